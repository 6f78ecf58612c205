#include "Scene/SceneCommands.h"

#include "Common/Notice.h"
#include "EditWindow/EditWindow.h"
#include "EditWindow/EditWindowAttributWidget.h"
#include "InputPanel/EditWindowLeftWidget.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Scene/PollingListWidget.h"
#include "Scene/SceneListWidget.h"
#include "Scene/SceneSaveDialog.h"
#include "Scene/SceneSnapshot.h"

#include "DeviceConfigManage.h"
#include "UICanvasView.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

namespace {

DeviceConfigManage *device()
{
    return DeviceConfigManage::getInstance();
}

Q_LOGGING_CATEGORY(lcScenes, "client.scenes")

} // namespace

SceneCommands::SceneCommands(EditWindow *page)
    : QObject(page)
    , m_page(page)
{
    DeviceConfigManage *d = device();
    connect(d, &DeviceConfigManage::presetLoaded, this, &SceneCommands::onPresetLoaded);
    connect(d, &DeviceConfigManage::pollingStatus, this, [this](int, bool) {
        if (m_page->canvasView())
            updateLock();
    });
    connect(d, &DeviceConfigManage::syncSceneSave, this, &SceneCommands::onSceneSaved);
    connect(d, &DeviceConfigManage::syncSceneInfo, this,
            [this](const NET_SDK::_SCENE_INFO &) { m_page->leftWidget()->sceneListWidget()->refresh(); });
    connect(d, &DeviceConfigManage::syncScenePollingPara, this,
            [this] { m_page->leftWidget()->pollingListWidget()->refresh(); });
}

bool SceneCommands::snapshotNow(int group, int scene)
{
    // The canvas of a custom layout being drawn shows areas, not the scene.
    UICanvasView *view = m_page->canvasView();
    if (!view || m_page->currentGroupIndex() != group || m_page->isLayoutEditMode())
        return false;
    return SceneSnapshot::write(view, group, scene);
}

void SceneCommands::snapshotLater(int delayMs, int group, int scene, bool reloadThumbnails)
{
    QTimer::singleShot(delayMs, this, [this, group, scene, reloadThumbnails] {
        if (snapshotNow(group, scene) && reloadThumbnails)
            m_page->leftWidget()->sceneListWidget()->reloadThumbnails();
    });
}

void SceneCommands::save()
{
    SceneSaveDialog dialog(m_page);
    dialog.setSceneIndex(device()->getFreeSceneIndex());
    QPointer<SceneCommands> self(this);
    if (dialog.exec() != QDialog::Accepted || !self)
        return;
    const int index = dialog.sceneIndex();
    const QString name = dialog.sceneName();
    MaskGuard mask;
    QCoreApplication::processEvents();
    const bool saved = self && device()->saveScene(index, name);
    if (!self)
        return;
    if (!saved) {
        MessageBoxDialog::critical(nullptr, tr("保存场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    mask.close();
    const int group = m_page->currentGroupIndex();
    QTimer::singleShot(SaveSnapshotDelayMs, this, [this, group, index, name] {
        const bool written = snapshotNow(group, index);
        m_page->leftWidget()->sceneListWidget()->refresh();
        if (!written)
            return;
        QPointer<SceneCommands> alive(this);
        const bool uploaded = device()->uploadSceneSnap(name, SceneSnapshot::path(group, index));
        if (!alive || uploaded)
            return;
        Notice::warning(tr("上传场景快照失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
    });
}

void SceneCommands::callScene(int index)
{
    QPointer<SceneCommands> self(this);
    // The mask goes up before the call: the device library lets events run
    // while it waits for the reply, which paints the overlay, so no event
    // pass of its own is needed, and between the device's reply and the
    // rebuild of the canvas nothing else runs.
    MaskGuard mask;
    const bool called = self && device()->callScene(index, true);
    if (!self)
        return;
    if (!called) {
        mask.close();
        Notice::error(tr("调用场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const int group = m_page->currentGroupIndex();
    m_page->clearWindow(false);
    m_page->reloadWindow();
    mask.close();
    snapshotLater(RecallSnapshotDelayMs, group, index, true);
}

void SceneCommands::onPresetLoaded(int index)
{
    qCDebug(lcScenes) << "presetLoaded" << index;
    // The areas of a custom layout being drawn are not the device's windows.
    if (!m_page->canvasView() || m_page->isLayoutEditMode())
        return;
    m_page->clearWindow(false);
    m_page->reloadWindow();
    const int group = m_page->currentGroupIndex();
    // A plan of another group loads its scene there: this group's picture stays.
    if (index >= 0 && device()->getScreenGroupInfo(group).currentScene == index)
        snapshotLater(RecallSnapshotDelayMs, group, index, true);
}

void SceneCommands::onSceneSaved(const NET_SDK::_SCENE_INFO &scene)
{
    // Only the group on the canvas can give the scene its picture.
    if (scene.index >= 0 && scene.groupIndex == m_page->currentGroupIndex())
        snapshotNow(scene.groupIndex, scene.index);
    m_page->leftWidget()->sceneListWidget()->refresh();
}

void SceneCommands::groupShown(int group)
{
    EditWindowLeftWidget *panel = m_page->leftWidget();
    panel->sceneListWidget()->refresh();
    panel->setPollingPageShown(group == 0, QCoreApplication::translate("EditWindow", "Scene Plans"));
    updateLock();
}

void SceneCommands::updateLock()
{
    // While the custom layout is drawn the canvas holds areas, not the
    // device's windows: a plan does not lock them, nor the buttons that
    // leave or save the drawing.
    const bool locked = device()->isPollingSceneCurrent() && !m_page->isLayoutEditMode();
    if (UICanvasView *view = m_page->canvasView())
        view->setEnabled(!locked);
    m_page->attributeWidget()->setEnabled(!locked);
    m_page->toolBarWidget()->setEnabled(!locked);
}
