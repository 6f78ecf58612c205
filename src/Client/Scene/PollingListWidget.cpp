/*
 * Shows the scenes of the current group's plan and starts or stops that plan from one toggle
 * button. The list is a copy taken by refresh(), which runs among other times after the page is
 * shown, after a successful start or stop and after the settings dialog is accepted. Between
 * rebuilds the library's signals move the selection or redraw the button without touching the
 * items. The view mode is kept in the two mode buttons and applied again at the end of each
 * rebuild.
 */
#include "Scene/PollingListWidget.h"

#include "Common/AfterShow.h"

#include "MessageBox/MessageBoxDialog.h"
#include "Scene/PollingSettingsDialog.h"
#include "Scene/SceneListItems.h"
#include "ui_PollingListWidget.h"

#include "DeviceConfigManage.h"

#include <QPointer>

namespace {
DeviceConfigManage *device()
{
    return DeviceConfigManage::getInstance();
}
} // namespace

PollingListWidget::PollingListWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PollingListWidget)
{
    ui->setupUi(this);
    // refresh() reads the view mode from these two buttons, so they need a defined state before
    // the first rebuild.
    ui->toolButtonListMode->setChecked(true);
    ui->toolButtonIconMode->setChecked(false);
    connect(device(), &DeviceConfigManage::presetLoaded, this, &PollingListWidget::onPresetLoaded);
    connect(device(), &DeviceConfigManage::pollingStatus, this, &PollingListWidget::onPollingStatus);
}

PollingListWidget::~PollingListWidget()
{
    delete ui;
}

QListWidget *PollingListWidget::listWidget() const
{
    return ui->listWidgetScene;
}

QToolButton *PollingListWidget::pollingButton() const
{
    return ui->toolButtonPolling;
}

void PollingListWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { refresh(); });
}

void PollingListWidget::refresh()
{
    QListWidget *list = ui->listWidgetScene;
    list->clear();
    // Kept for the icon mode, which looks up snapshots by group; it has to be set before
    // applyViewMode() runs below.
    m_groupIndex = device()->currentGroupIndex();
    const NET_SDK::_SCREEN_GROUP_INFO group = device()->getScreenGroupInfo();
    for (int index : group.pollingScenes) {
        // A scene deleted after the plan was made shows what the library
        // holds for its number (no name); the entry keeps its number.
        const NET_SDK::_SCENE_INFO scene = device()->getSceneInfo(index);
        QListWidgetItem *item = SceneListItems::make(index, scene.name, font());
        item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);
        list->addItem(item);
        // With a scene planned twice the last match wins: for plan 3, 5, 3 and current scene 3,
        // row 0 is selected first and row 2 replaces it.
        if (index == group.currentScene)
            list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    }
    updatePollingButton();
    // New items come in list form without an icon, so the mode is applied after the list is
    // filled; otherwise icon mode would show bare rows.
    applyViewMode();
}

void PollingListWidget::updatePollingButton()
{
    const bool playing = device()->isPollingSceneCurrent();
    ui->toolButtonPolling->setChecked(playing);
    ui->toolButtonPolling->setIcon(QIcon(playing ? QStringLiteral(":/icons/polling-stop")
                                                 : QStringLiteral(":/icons/polling-play")));
    ui->toolButtonPolling->setToolTip(playing ? tr("Stop") : tr("Start"));
}

void PollingListWidget::onPresetLoaded(int index)
{
    // A hidden page can skip this, because showing it rebuilds the list and selects the current
    // scene.
    if (isVisible())
        SceneListItems::selectScene(ui->listWidgetScene, index);
}

void PollingListWidget::onPollingStatus(int group, bool running)
{
    // The signal may concern another group, so the button is set from the current group's state
    // instead of the arguments.
    Q_UNUSED(group)
    Q_UNUSED(running)
    updatePollingButton();
}

void PollingListWidget::on_toolButtonPolling_clicked()
{
    // The click has toggled the button already.
    if (ui->toolButtonPolling->isChecked())
        startPolling();
    else
        stopPolling();
}

void PollingListWidget::startPolling()
{
    if (ui->listWidgetScene->count() == 0) {
        MessageBoxDialog::warning(nullptr, tr("场景列表为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        ui->toolButtonPolling->setChecked(false);
        return;
    }
    // The page may be destroyed while the device call or the message box runs, so self is tested
    // before a member is used again.
    QPointer<PollingListWidget> self(this);
    const bool started = device()->startPollingScene();
    if (!self)
        return;
    if (started) {
        // The rebuild also sets the button from the library's state, so only the failure path has
        // to undo the click by hand.
        refresh();
        return;
    }
    MessageBoxDialog::critical(nullptr, tr("开启场景轮巡失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
    if (self)
        ui->toolButtonPolling->setChecked(false);
}

void PollingListWidget::stopPolling()
{
    QPointer<PollingListWidget> self(this);
    const bool stopped = device()->stopPollingScene();
    if (!self)
        return;
    if (stopped) {
        refresh();
        return;
    }
    MessageBoxDialog::critical(nullptr, tr("停止场景轮巡失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
    // The click unchecked the button but left its icon and tool tip alone, so restoring the
    // checked state is enough after a failed stop.
    if (self)
        ui->toolButtonPolling->setChecked(true);
}

void PollingListWidget::on_toolButtonSettings_clicked()
{
    PollingSettingsDialog dialog(nullptr);
    dialog.setModal(true);
    QPointer<PollingListWidget> self(this);
    if (dialog.exec() == QDialog::Accepted && self)
        refresh();
}

void PollingListWidget::applyViewMode()
{
    if (ui->toolButtonIconMode->isChecked())
        SceneListItems::setIconMode(ui->listWidgetScene, m_groupIndex, false);
    else
        SceneListItems::setListMode(ui->listWidgetScene, false);
}

void PollingListWidget::on_toolButtonIconMode_clicked()
{
    // Both buttons are set explicitly, so clicking the mode that is already active leaves it
    // checked.
    ui->toolButtonListMode->setChecked(false);
    ui->toolButtonIconMode->setChecked(true);
    SceneListItems::setIconMode(ui->listWidgetScene, m_groupIndex, false);
}

void PollingListWidget::on_toolButtonListMode_clicked()
{
    ui->toolButtonListMode->setChecked(true);
    ui->toolButtonIconMode->setChecked(false);
    SceneListItems::setListMode(ui->listWidgetScene, false);
}
