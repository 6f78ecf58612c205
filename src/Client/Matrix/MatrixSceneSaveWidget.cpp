/*
 * Names the slot buttons after the device's presets and hands OK and Cancel on to the dialog that
 * holds the form. Clicking a slot copies its caption into the name field, where each change passes
 * through the length rule; OK is refused while the name is blank.
 */
#include "Matrix/MatrixSceneSaveWidget.h"

#include "Common/DialogForm.h"
#include "Common/NameLengthRule.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ui_MatrixSceneSaveWidget.h"

#include "DeviceConfigManage.h"

#include <QPushButton>

MatrixSceneSaveWidget::MatrixSceneSaveWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MatrixSceneSaveDialog)
{
    ui->setupUi(this);
    // Slot k stands for preset k - 1.
    for (int k = 1; k <= 16; ++k) {
        if (auto *button = findChild<QPushButton *>(QStringLiteral("pushButton_%1").arg(k)))
            ui->buttonGroup->setId(button, k - 1);
    }
    for (const NET_SDK::_SCENE_INFO &scene : DeviceConfigManage::getInstance()->getSceneInfoList()) {
        // Preset indexes count from 0, button names from 1: index 4 renames pushButton_5. An index
        // without such a button is skipped.
        if (auto *button = findChild<QPushButton *>(QStringLiteral("pushButton_%1").arg(scene.index + 1))) {
            button->setText(scene.name);
            button->setToolTip(scene.name);
        }
    }
    // Must come after the ids and captions are set: the click runs on_buttonGroup_buttonClicked()
    // through the connection setupUi() made by name, which copies the caption into the name field.
    if (QAbstractButton *first = ui->buttonGroup->button(0))
        first->click();
}

MatrixSceneSaveWidget::~MatrixSceneSaveWidget()
{
    delete ui;
}

void MatrixSceneSaveWidget::on_buttonGroup_buttonClicked(QAbstractButton *button)
{
    ui->lineEdit->setText(button->text());
}

void MatrixSceneSaveWidget::on_lineEdit_textChanged(const QString &text)
{
    NameLengthRule::apply(ui->lineEdit, text);
}

void MatrixSceneSaveWidget::on_pushButtonOk_clicked()
{
    // Trimmed for this test only, so a name of nothing but spaces counts as empty.
    if (ui->lineEdit->text().trimmed().isEmpty()) {
        MessageBoxDialog::critical(this, tr("场景名称不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        ui->lineEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    DialogForm::acceptHolder(this);
}

void MatrixSceneSaveWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}
