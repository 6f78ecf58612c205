/*
 * Lists the current group's scenes and turns user actions into device requests or into signals on
 * EditWindowLeftWidget. A show queues refresh, which rebuilds the rows and renews m_groupIndex and
 * m_pollingCurrent, the values that thumbnails, snapshot removal and input blocking rely on.
 * Deleting and renaming take the scene number out of the item first, ask the device, and touch the
 * list or the snapshot file only after it agrees. Events may run during boxes and device calls, so
 * these methods hold a QPointer to the page and stop once it is gone.
 */
#include "Scene/SceneListWidget.h"

#include "Common/AfterShow.h"

#include "Common/InputEvents.h"
#include "InputPanel/EditWindowLeftWidget.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Scene/SceneListItems.h"
#include "Scene/SceneRenameDialog.h"
#include "Scene/SceneSnapshot.h"
#include "ui_SceneListWidget.h"

#include "DeviceConfigManage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

DeviceConfigManage *device()
{
    return DeviceConfigManage::getInstance();
}

} // namespace

SceneListWidget::SceneListWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SceneListWidget)
{
    ui->setupUi(this);
    ui->toolButtonListMode->setChecked(true);
    ui->toolButtonIconMode->setChecked(false);
    // The list itself takes the keys, its viewport the mouse.
    ui->listWidgetScene->installEventFilter(this);
    ui->listWidgetScene->viewport()->installEventFilter(this);
    // Watched too, so that nothing can be cleared while a plan plays. The two mode buttons are not
    // watched, so the view can still be switched then.
    ui->toolButtonClear->installEventFilter(this);

    m_menu.addAction(QIcon(QStringLiteral(":/icons/scene-call")), tr("调用场景"), this, &SceneListWidget::callScene);
    m_menu.addAction(QIcon(QStringLiteral(":/icons/delete")), tr("删除场景"), this, &SceneListWidget::deleteScene);

    connect(device(), &DeviceConfigManage::presetLoaded, this, &SceneListWidget::onPresetLoaded);
    // The signal's arguments are ignored and the flag is read from the device again, the same
    // source refresh uses.
    connect(device(), &DeviceConfigManage::pollingStatus, this,
            [this](int, bool) { m_pollingCurrent = device()->isPollingSceneCurrent(); });
}

SceneListWidget::~SceneListWidget()
{
    delete ui;
}

QListWidget *SceneListWidget::listWidget() const
{
    return ui->listWidgetScene;
}

void SceneListWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // refresh tests the visibility itself when it runs, so a page hidden in the meantime is left
    // alone.
    AfterShow::queue(this, [this] { refresh(); });
}

void SceneListWidget::refresh()
{
    if (!isVisible())
        return;
    QListWidget *list = ui->listWidgetScene;
    // This destroys the items: an item pointer taken before a refresh must not be used after it.
    list->clear();
    // Kept as the group the rows belong to. Thumbnails and snapshot removal use this value until
    // the next refresh.
    m_groupIndex = device()->currentGroupIndex();
    const NET_SDK::_SCREEN_GROUP_INFO group = device()->getScreenGroupInfo();
    m_pollingCurrent = device()->isPollingSceneCurrent();
    const std::set<NET_SDK::_SCENE_INFO> scenes = device()->getSceneInfoList();
    for (const NET_SDK::_SCENE_INFO &scene : scenes) {
        QListWidgetItem *item = SceneListItems::make(scene.index, scene.name, font());
        list->addItem(item);
        // The scene the running plan shows now.
        if (m_pollingCurrent && scene.index == group.currentScene)
            list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    }
    // Comes last, so that the mode is applied to the finished set of rows.
    applyViewMode();
}

void SceneListWidget::applyViewMode()
{
    if (ui->toolButtonIconMode->isChecked())
        SceneListItems::setIconMode(ui->listWidgetScene, m_groupIndex, true);
    else
        SceneListItems::setListMode(ui->listWidgetScene, true);
}

void SceneListWidget::reloadThumbnails()
{
    if (ui->toolButtonIconMode->isChecked())
        SceneListItems::setThumbnails(ui->listWidgetScene, m_groupIndex);
}

bool SceneListWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the event before the list, its viewport or the clear button sees it.
    // Events that isInput does not name still go through.
    if (m_pollingCurrent && InputEvents::isInput(event->type()))
        return true;
    return QWidget::eventFilter(watched, event);
}

void SceneListWidget::onPresetLoaded(int index)
{
    if (isVisible())
        SceneListItems::selectScene(ui->listWidgetScene, index);
}

void SceneListWidget::callScene()
{
    QListWidgetItem *item = ui->listWidgetScene->currentItem();
    // The recall is not done here: the signal is emitted on the EditWindowLeftWidget instance, and
    // without an instance or a current item nothing happens.
    if (item && EditWindowLeftWidget::instance())
        emit EditWindowLeftWidget::instance()->callScene(SceneListItems::sceneIndex(item));
}

void SceneListWidget::on_listWidgetScene_itemDoubleClicked(QListWidgetItem *item)
{
    if (item && EditWindowLeftWidget::instance())
        emit EditWindowLeftWidget::instance()->callScene(SceneListItems::sceneIndex(item));
}

void SceneListWidget::on_listWidgetScene_customContextMenuRequested(const QPoint &pos)
{
    // pos is in viewport coordinates, which itemAt expects too, so the global position is mapped
    // from the viewport and not from the list. Empty space opens no menu.
    if (ui->listWidgetScene->itemAt(pos))
        m_menu.exec(ui->listWidgetScene->viewport()->mapToGlobal(pos));
}

void SceneListWidget::deleteScene()
{
    QListWidgetItem *item = ui->listWidgetScene->currentItem();
    if (!item)
        return;
    // Number and group are copied before the device call, because a refresh during it would free
    // the item and could change m_groupIndex.
    const int index = SceneListItems::sceneIndex(item);
    const int group = m_groupIndex;
    QPointer<SceneListWidget> self(this);
    const bool deleted = device()->deleteScene(index, true);
    if (!self)
        return;
    if (!deleted) {
        MessageBoxDialog::critical(nullptr, tr("删除场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    SceneSnapshot::remove(group, index);
    // The list may have been rebuilt while the device answered.
    for (int row = 0; row < ui->listWidgetScene->count(); ++row) {
        if (SceneListItems::sceneIndex(ui->listWidgetScene->item(row)) == index) {
            // takeItem hands the item to the caller, so it has to be deleted here.
            delete ui->listWidgetScene->takeItem(row);
            break;
        }
    }
}

void SceneListWidget::on_toolButtonClear_clicked()
{
    QPointer<SceneListWidget> self(this);
    const int answer = MessageBoxDialog::question(nullptr, tr("是否要删除全部场景？"), __FILE__, __LINE__, Q_FUNC_INFO);
    if (!self || answer != QDialog::Accepted)
        return;
    MaskGuard mask;
    // Runs the pending events, painting among them, before the series of device calls starts.
    QCoreApplication::processEvents();
    bool refused = false;
    const int group = m_groupIndex;
    // A local copy, so the deletions below cannot disturb the loop.
    const std::set<NET_SDK::_SCENE_INFO> scenes = device()->getSceneInfoList();
    for (const NET_SDK::_SCENE_INFO &scene : scenes) {
        // Only the pictures of scenes the device really let go.
        if (device()->deleteScene(scene.index, true))
            SceneSnapshot::remove(group, scene.index);
        else
            refused = true;
        if (!self)
            return;
    }
    // Closed by hand, so that the box below does not open while the mask is still up.
    mask.close();
    if (refused)
        MessageBoxDialog::critical(nullptr, tr("删除场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
    // Also runs after a refusal, so the list shows the scenes the device still holds. The box
    // above runs an event loop, hence the second test of self.
    if (self)
        refresh();
}

void SceneListWidget::reNameScene()
{
    QListWidgetItem *item = ui->listWidgetScene->currentItem();
    if (!item)
        return;
    const int index = SceneListItems::sceneIndex(item);
    // The full name: the item's text may be elided.
    const QString initial = item->toolTip();
    SceneRenameDialog dialog(nullptr);
    dialog.setSceneIndex(index);
    dialog.setSceneName(initial);
    QPointer<SceneListWidget> self(this);
    if (dialog.exec() != QDialog::Accepted || !self)
        return;
    const QString name = dialog.sceneName();
    // The form's own Ok button already turns down blank text; this covers an empty name from a
    // dialog accepted in another way.
    if (name.isEmpty()) {
        MessageBoxDialog::critical(nullptr, tr("名称不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const bool renamed = device()->reNameScene(index, name);
    if (!self)
        return;
    if (!renamed) {
        MessageBoxDialog::critical(nullptr, tr("修改场景名称失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The row is looked up again by scene number, since the item read at the start may be gone by
    // now. Only its name changes, without a full refresh.
    for (int row = 0; row < ui->listWidgetScene->count(); ++row) {
        QListWidgetItem *shown = ui->listWidgetScene->item(row);
        if (SceneListItems::sceneIndex(shown) == index)
            SceneListItems::setName(shown, name, font());
    }
}

void SceneListWidget::on_toolButtonIconMode_clicked()
{
    // A click toggles a checkable button, so pressing the active mode again would uncheck it.
    // Setting both keeps exactly one checked, and applyViewMode relies on the icon button's state.
    ui->toolButtonListMode->setChecked(false);
    ui->toolButtonIconMode->setChecked(true);
    SceneListItems::setIconMode(ui->listWidgetScene, m_groupIndex, true);
}

void SceneListWidget::on_toolButtonListMode_clicked()
{
    ui->toolButtonListMode->setChecked(true);
    ui->toolButtonIconMode->setChecked(false);
    SceneListItems::setListMode(ui->listWidgetScene, true);
}
