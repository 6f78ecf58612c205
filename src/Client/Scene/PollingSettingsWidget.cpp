/*
 * Edits a working copy of the plan in two lists and writes it to the device on OK. The constructor
 * reads the scenes, the plan and the interval once, and the move buttons then shift items between
 * the lists without calling the device. OK first stops the plan, then stores the right list in row
 * order together with the interval, and finally accepts the holding dialog. A failure of either
 * device call leaves the dialog open.
 */
#include "Scene/PollingSettingsWidget.h"

#include "Common/DialogForm.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Scene/SceneListItems.h"
#include "ui_PollingSettingsWidget.h"

#include "DeviceConfigManage.h"

#include <QPointer>

namespace {

DeviceConfigManage *device()
{
    return DeviceConfigManage::getInstance();
}

} // namespace

PollingSettingsWidget::PollingSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PollingSettingsDialog)
{
    ui->setupUi(this);
    // Into the plan, at the drop position, and within it; never back out.
    ui->listWidget_1->setAcceptDrops(false);
    ui->listWidget_2->setAcceptDrops(true);
    ui->listWidget_1->setDragEnabled(true);
    ui->listWidget_2->setDragEnabled(true);
    ui->listWidget_1->clear();
    ui->listWidget_2->clear();

    const std::set<NET_SDK::_SCENE_INFO> scenes = device()->getSceneInfoList();
    const NET_SDK::_SCREEN_GROUP_INFO group = device()->getScreenGroupInfo();
    // An interval outside the range is pulled to its nearest end, so 0 shows as 5 and 300 as 120,
    // and OK then stores the value shown.
    ui->spinBoxInterval->setValue(qBound(MinInterval, group.pollingInterval, MaxInterval));
    for (int index : group.pollingScenes) {
        // The entry keeps its own number, also when its scene is gone.
        ui->listWidget_2->addItem(SceneListItems::planItem(index, device()->getSceneInfo(index).name));
    }
    for (const NET_SDK::_SCENE_INFO &scene : scenes) {
        // Keeps each saved scene on one side: with scenes 1, 2, 3 and plan 3, 1 the right list
        // holds 3, 1 and the left one 2.
        if (!group.pollingScenes.contains(scene.index))
            ui->listWidget_1->addItem(SceneListItems::planItem(scene.index, scene.name));
    }
    if (ui->listWidget_1->count() > 0)
        ui->listWidget_1->setCurrentRow(0);
}

PollingSettingsWidget::~PollingSettingsWidget()
{
    delete ui;
}

QList<int> PollingSettingsWidget::plan() const
{
    return SceneListItems::sceneIndexes(ui->listWidget_2);
}

void PollingSettingsWidget::on_pushButtonAdd_clicked()
{
    SceneListItems::moveCurrent(ui->listWidget_1, ui->listWidget_2);
}

void PollingSettingsWidget::on_pushButtonAddAll_clicked()
{
    SceneListItems::moveAll(ui->listWidget_1, ui->listWidget_2);
}

void PollingSettingsWidget::on_pushButtonRemove_clicked()
{
    SceneListItems::moveCurrent(ui->listWidget_2, ui->listWidget_1);
}

void PollingSettingsWidget::on_pushButtonRemoveAll_clicked()
{
    SceneListItems::moveAll(ui->listWidget_2, ui->listWidget_1);
}

void PollingSettingsWidget::on_pushButtonOk_clicked()
{
    QPointer<PollingSettingsWidget> self(this);
    // Stopping comes before storing, and a failed stop returns with the stored plan unchanged.
    if (!device()->stopPollingScene()) {
        MessageBoxDialog::critical(nullptr, tr("停止场景轮巡失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!self)
        return;
    // An empty plan is stored as well: the operator emptied it.
    const bool stored = device()->pollingScene(plan(), true, ui->spinBoxInterval->value(), true);
    if (!self)
        return;
    // The plan has been stopped by now, but the edited lists are still there, so OK can be pressed
    // again.
    if (!stored) {
        MessageBoxDialog::critical(nullptr, tr("保存场景轮巡参数失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    DialogForm::acceptHolder(this);
}

void PollingSettingsWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}
