/*
 * Shows the device's playback plan and starts or stops it. refreshPolling() rebuilds the list at
 * each show and after accepted settings, while the device's signals update the marked preset and
 * the button in between. m_polling is the shared lock: the start and stop handler, the status
 * signal and the refresh set it, and the event filter reads it to hold back input.
 */
#include "Matrix/MatrixPollingWidget.h"

#include "Common/AfterShow.h"

#include "ui_MatrixPollingWidget.h"

#include "Common/InputEvents.h"
#include "Matrix/MatrixPollingSettingsDialog.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Scene/SceneListItems.h"

#include "DeviceConfigManage.h"

#include <QPointer>

using namespace NET_SDK;

namespace {

DeviceConfigManage *device()
{
    return DeviceConfigManage::getInstance();
}

} // namespace

MatrixPollingWidget::MatrixPollingWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MatrixPollingWidget)
{
    ui->setupUi(this);
    // The list needs two filters because mouse events go to its viewport and keys to the list
    // itself. The playback and view mode buttons get none and so keep working during playback.
    ui->listWidgetScene->installEventFilter(this);
    ui->listWidgetScene->viewport()->installEventFilter(this);
    ui->toolButtonSettings->installEventFilter(this);
    connect(device(), &DeviceConfigManage::presetLoaded, this, &MatrixPollingWidget::onPresetLoaded);
    connect(device(), &DeviceConfigManage::pollingStatus, this, &MatrixPollingWidget::onPollingStatus);
}

MatrixPollingWidget::~MatrixPollingWidget()
{
    delete ui;
}

void MatrixPollingWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { refreshPolling(); });
}

void MatrixPollingWidget::refreshPolling()
{
    QListWidget *list = ui->listWidgetScene;
    list->clear();
    // Read before the view mode is applied at the end, since icon mode uses it.
    m_groupIndex = device()->currentGroupIndex();
    const _SCREEN_GROUP_INFO group = device()->getScreenGroupInfo();
    m_polling = device()->isPollingScene();
    for (int index : group.pollingScenes) {
        const _SCENE_INFO scene = device()->getSceneInfo(index);
        QListWidgetItem *item = SceneListItems::make(scene.index, scene.name, font());
        list->addItem(item);
        if (scene.index == group.currentScene)
            item->setSelected(true);
    }
    updatePollingButton();
    // The new items need the view mode applied again. List mode is the default when the icon
    // button is not checked.
    if (ui->toolButtonIconMode->isChecked())
        on_toolButtonIconMode_clicked();
    else
        on_toolButtonListMode_clicked();
}

void MatrixPollingWidget::updatePollingButton()
{
    // The button follows isPollingSceneCurrent() and the input lock isPollingScene(). These are
    // separate queries, so one must not stand in for the other.
    const bool current = device()->isPollingSceneCurrent();
    ui->toolButtonPolling->setChecked(current);
    ui->toolButtonPolling->setIcon(
        QIcon(current ? QStringLiteral(":/icons/polling-stop") : QStringLiteral(":/icons/polling-play")));
    ui->toolButtonPolling->setToolTip(current ? tr("Stop") : tr("Start"));
}

void MatrixPollingWidget::on_toolButtonIconMode_clicked()
{
    // Clicking the mode that is already active can uncheck its button; setting both leaves exactly
    // one checked.
    ui->toolButtonIconMode->setChecked(true);
    ui->toolButtonListMode->setChecked(false);
    SceneListItems::setIconMode(ui->listWidgetScene, m_groupIndex, false);
}

void MatrixPollingWidget::on_toolButtonListMode_clicked()
{
    ui->toolButtonListMode->setChecked(true);
    ui->toolButtonIconMode->setChecked(false);
    SceneListItems::setListMode(ui->listWidgetScene, false);
}

void MatrixPollingWidget::on_toolButtonPolling_clicked()
{
    // Device calls and message boxes can run events in which this page is deleted, so self is
    // tested after each of them before any member is used.
    QPointer<MatrixPollingWidget> self(this);
    // A checkable button toggles before clicked is sent, so this is the state the operator wants:
    // checked asks for a start, unchecked for a stop.
    if (ui->toolButtonPolling->isChecked()) {
        if (ui->listWidgetScene->count() == 0) {
            MessageBoxDialog::warning(nullptr, tr("场景列表为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
            if (self)
                ui->toolButtonPolling->setChecked(false);
            return;
        }
        const bool started = device()->startPollingScene();
        if (!self)
            return;
        if (started) {
            // Locks the list and the settings at once, without waiting for the device's status
            // signal.
            m_polling = true;
            updatePollingButton();
            return;
        }
        MessageBoxDialog::critical(nullptr, tr("开启场景轮巡失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        if (self)
            ui->toolButtonPolling->setChecked(false);
        return;
    }
    const bool stopped = device()->stopPollingScene();
    if (!self)
        return;
    if (stopped) {
        m_polling = device()->isPollingScene();
        updatePollingButton();
        return;
    }
    MessageBoxDialog::critical(nullptr, tr("停止场景轮巡失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
    // The failed stop leaves playback as it was, so the button returns to checked, the state
    // before the click.
    if (self)
        ui->toolButtonPolling->setChecked(true);
}

void MatrixPollingWidget::on_toolButtonSettings_clicked()
{
    MatrixPollingSettingsDialog dialog;
    // Accepted means the device has stored a new plan, so the list is read again; after a cancel
    // it is still right.
    if (dialog.exec() == QDialog::Accepted)
        refreshPolling();
}

void MatrixPollingWidget::onPresetLoaded(int index)
{
    // A hidden page can skip this, as the rebuild at its next show selects the group's current
    // preset.
    if (isVisible())
        SceneListItems::markScene(ui->listWidgetScene, index);
}

void MatrixPollingWidget::onPollingStatus()
{
    // A hidden page catches up at its next show.
    if (!isVisible())
        return;
    m_polling = device()->isPollingScene();
    updatePollingButton();
}

bool MatrixPollingWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The watched object is not tested, so the same rule covers all three filtered widgets. Events
    // that are not input, such as painting, pass on and the plan stays visible.
    if (m_polling && InputEvents::isInput(event->type()))
        return true;
    return QWidget::eventFilter(watched, event);
}
