/*
 * Splits the device's presets into two lists, those outside the plan and those in it, and lets the
 * operator move items between them. The lists themselves are the working copy: the buttons only
 * move items, and plan() reads the right-hand list when OK is pressed. Only then do the order and
 * the interval go to the device, and the dialog is accepted if that succeeds.
 */
#include "Matrix/MatrixPollingSettingsWidget.h"

#include "ui_MatrixPollingSettingsWidget.h"

#include "Common/DialogForm.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Scene/SceneListItems.h"

#include "DeviceConfigManage.h"

#include <list>

using namespace NET_SDK;

namespace {

DeviceConfigManage *device()
{
    return DeviceConfigManage::getInstance();
}

} // namespace

MatrixPollingSettingsWidget::MatrixPollingSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MatrixPollingSettingsDialog)
{
    ui->setupUi(this);
    ui->listWidget_1->setAcceptDrops(false);
    ui->listWidget_2->setAcceptDrops(true);

    const std::set<_SCENE_INFO> scenes = device()->getSceneInfoList();
    const _SCREEN_GROUP_INFO group = device()->getScreenGroupInfo();
    // A stored interval outside the box's range shows clamped.
    ui->spinBoxInterval->setValue(group.pollingInterval);
    // Follows the stored order, not the order of the preset set, because the rows' order is the
    // playing order.
    for (int index : group.pollingScenes) {
        const _SCENE_INFO scene = device()->getSceneInfo(index);
        ui->listWidget_2->addItem(SceneListItems::planItem(scene.index, scene.name));
    }
    // With presets 1 to 4 and a plan of 3, 1, the right list shows 3, 1 and the left one gets 2
    // and 4, so no preset appears in both.
    for (const _SCENE_INFO &scene : scenes)
        if (!group.pollingScenes.contains(scene.index))
            ui->listWidget_1->addItem(SceneListItems::planItem(scene.index, scene.name));
    if (ui->listWidget_1->count() > 0)
        ui->listWidget_1->setCurrentRow(0);
}

MatrixPollingSettingsWidget::~MatrixPollingSettingsWidget()
{
    delete ui;
}

QList<int> MatrixPollingSettingsWidget::plan() const
{
    return SceneListItems::sceneIndexes(ui->listWidget_2);
}

void MatrixPollingSettingsWidget::on_pushButtonAdd_clicked()
{
    SceneListItems::moveCurrent(ui->listWidget_1, ui->listWidget_2);
}

void MatrixPollingSettingsWidget::on_pushButtonAddAll_clicked()
{
    SceneListItems::moveAll(ui->listWidget_1, ui->listWidget_2);
}

void MatrixPollingSettingsWidget::on_pushButtonRemove_clicked()
{
    SceneListItems::moveCurrent(ui->listWidget_2, ui->listWidget_1);
}

void MatrixPollingSettingsWidget::on_pushButtonRemoveAll_clicked()
{
    SceneListItems::moveAll(ui->listWidget_2, ui->listWidget_1);
}

void MatrixPollingSettingsWidget::on_pushButtonOk_clicked()
{
    // Read from the rows as they stand now, so dragging within the plan counts as well. An empty
    // list gives an empty order, which is sent like any other.
    const QList<int> scenes = plan();
    const std::list<int> order(scenes.cbegin(), scenes.cend());
    if (!device()->pollingScene(order, true, ui->spinBoxInterval->value(), true)) {
        // The dialog stays open with the operator's lists.
        MessageBoxDialog::critical(nullptr, tr("保存场景轮巡参数失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    DialogForm::acceptHolder(this);
}

void MatrixPollingSettingsWidget::on_pushButtonCancel_clicked()
{
    // Nothing has to be undone: until OK, moves change only the list widgets.
    DialogForm::rejectHolder(this);
}
