#include "Mask/MaskGuard.h"

#include "Common/MainWindowHook.h"
#include "Mask/MaskDialog.h"

#include "NestedLoopCheck.h"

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
    m_overlay = new MaskDialog(target);
    m_overlay->setGeometry(area);
    m_overlay->show();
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
        overlay->close();
        // Closing deletes it later (delete-on-close); delete it now so nothing is left.
        delete overlay;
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
