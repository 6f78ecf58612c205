/*
 * Shows one card port's name and renames it on the device. setPort() has to run first: it fills
 * m_port through the subclass's readPort(), and the rename button passes the port index kept there
 * to renamePort().
 */
#include "Device/CardPortSettingsWidget.h"

#include "Common/NameLengthRule.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ui_CardPortSettingsWidget.h"

CardPortSettingsWidget::CardPortSettingsWidget(const QSize &formSize, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CardPortSettingsWidget)
{
    ui->setupUi(this);
    resize(formSize);
}

CardPortSettingsWidget::~CardPortSettingsWidget()
{
    delete ui;
}

void CardPortSettingsWidget::setPort(int port)
{
    m_port = readPort(port);
    ui->lineEditName->setText(m_port.displayName());
}

void CardPortSettingsWidget::on_lineEditName_textChanged(const QString &text)
{
    NameLengthRule::apply(ui->lineEditName, text);
}

void CardPortSettingsWidget::on_pushButtonRename_clicked()
{
    const QString name = ui->lineEditName->text().trimmed();
    // A name of blanks only is trimmed to nothing and refused here, before the kept record or the
    // device is touched.
    if (name.isEmpty()) {
        MessageBoxDialog::critical(nullptr, tr("The name cannot be empty!"), __FILE__, __LINE__, Q_FUNC_INFO);
        ui->lineEditName->setFocus();
        return;
    }
    m_port.name = name;
    if (!renamePort(m_port.portIndex, name))
        MessageBoxDialog::critical(nullptr, tr("Failed to modify the name!"), __FILE__, __LINE__, Q_FUNC_INFO);
}
