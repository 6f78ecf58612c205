#include "Mask/MaskGuard.h"

#include "Common/MainWindowHook.h"
#include "Mask/MaskDialog.h"

#include "NestedLoopCheck.h"

namespace {

// The overlay a target keeps between masks: made at the first mask, then
// only shown and hidden. A mask raised while the kept one is up (masks
// nest) gets one of its own, deleted at its release.
MaskDialog *keptOverlay(QWidget *target)
{
    const QList<MaskDialog *> overlays = target->findChildren<MaskDialog *>(QString(), Qt::FindDirectChildrenOnly);
    for (MaskDialog *overlay : overlays) {
        if (overlay->isKept() && !overlay->isInUse())
            return overlay;
    }
    for (MaskDialog *overlay : overlays) {
        if (overlay->isKept())
            return nullptr; // in use: the new mask gets one of its own
    }
    auto *overlay = new MaskDialog(target);
    overlay->setKept(true);
    return overlay;
}

} // namespace

MaskGuard::MaskGuard(QWidget *target, QWidget *geometrySource)
{
    // A mask is always followed by an event pass and a device call.
    NestedLoopCheck::check("busy mask");
    if (!target) {
        if (!MainWindowHook::isMainWindowCreated())
            return;
        target = MainWindowHook::mainWindow();
    }
    const QRect area = geometrySource ? geometrySource->geometry() : target->geometry();
    // The overlay covers the target: repainting it in its disabled look (a
    // wall canvas of hundreds of windows) would only cost time. It is drawn
    // once, as it is then, when the mask goes.
    target->setUpdatesEnabled(false);
    target->setDisabled(true);
    m_target = target;
    MaskDialog *overlay = keptOverlay(target);
    if (!overlay)
        overlay = new MaskDialog(target);
    overlay->setInUse(true);
    if (overlay->geometry() != area)
        overlay->setGeometry(area);
    m_overlay = overlay;
    overlay->show();
    m_active = true;
}

MaskGuard::~MaskGuard()
{
    close();
}

void MaskGuard::close()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_target) {
        m_target->setDisabled(false);
        m_target->setUpdatesEnabled(true);
    }
    if (m_overlay) {
        MaskDialog *overlay = m_overlay.data();
        m_overlay = nullptr;
        overlay->setInUse(false);
        if (overlay->isKept()) {
            // Hidden, not closed: closing would delete it.
            overlay->hide();
        } else {
            overlay->close();
            // Closing deletes it later (delete-on-close); delete it now so nothing is left.
            delete overlay;
        }
    }
    m_overlay = nullptr;
}

bool MaskGuard::isActive() const
{
    return m_active;
}

MaskDialog *MaskGuard::overlay() const
{
    return m_overlay.data();
}

QWidget *MaskGuard::target() const
{
    return m_target.data();
}
