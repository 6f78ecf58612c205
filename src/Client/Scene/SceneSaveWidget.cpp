/*
 * Proposes a name whenever the scene number changes, limits its length while it is typed, and lets
 * the dialog be accepted only with a name that is not blank.
 */
#include "Scene/SceneSaveWidget.h"

#include "Common/DialogForm.h"
#include "Common/NameLengthRule.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ui_SceneSaveWidget.h"

#include "DeviceConfigManage.h"

SceneSaveWidget::SceneSaveWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SceneSaveDialog)
{
    ui->setupUi(this);
}

SceneSaveWidget::~SceneSaveWidget()
{
    delete ui;
}

void SceneSaveWidget::on_spinBox_valueChanged(int value)
{
    // Number 3 looks up index 2; if that slot is empty, the name becomes "场景3". Either branch
    // replaces what was typed before, and the new text passes through on_lineEdit_textChanged as
    // well.
    const NET_SDK::_SCENE_INFO scene = DeviceConfigManage::getInstance()->getSceneInfo(value - 1);
    // An empty slot gets a fresh name; a used one keeps the name of the scene it replaces.
    if (scene.index < 0 || scene.groupIndex < 0)
        ui->lineEdit->setText(tr("场景") + QString::number(value));
    else
        ui->lineEdit->setText(scene.name);
}

void SceneSaveWidget::on_lineEdit_textChanged(const QString &text)
{
    NameLengthRule::apply(ui->lineEdit, text);
}

void SceneSaveWidget::on_pushButtonOk_clicked()
{
    if (ui->lineEdit->text().trimmed().isEmpty()) {
        MessageBoxDialog::critical(this, tr("场景名称不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        // Done after the box has closed, so the user can type at once.
        ui->lineEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    DialogForm::acceptHolder(this);
}

void SceneSaveWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}
