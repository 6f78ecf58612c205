/*
 * Puts an icon and a text into the message form and turns the clicks on its two buttons into the
 * accepted and rejected signals. The widget closes nothing itself, so its owner has to connect
 * those signals.
 */
#include "MessageBox/MessageBoxWidget.h"

#include "MessageBox/MessageBoxDialog.h"
#include "ui_MessageBoxWidget.h"

MessageBoxWidget::MessageBoxWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MessageBoxDialog)
{
    // Also connects the on_..._clicked slots by object name, so a button renamed in the form loses
    // its slot at run time, not at compile time.
    ui->setupUi(this);
}

MessageBoxWidget::~MessageBoxWidget()
{
    delete ui;
}

Ui::MessageBoxDialog *MessageBoxWidget::form() const
{
    return ui;
}

void MessageBoxWidget::setMessage(int icon, const QString &text)
{
    ui->labelMsg->setText(text);
    // Hidden on each call and shown again only for Question, so a reused form does not keep Cancel
    // from an earlier question.
    ui->pushButtonCancel->hide();
    switch (icon) {
    case MessageBoxDialog::NoIcon:
        ui->labelIcon->clear();
        break;
    case MessageBoxDialog::Ok:
        ui->labelIcon->setPixmap(QPixmap(QStringLiteral(":/icons/ok")));
        break;
    case MessageBoxDialog::Information:
        ui->labelIcon->setPixmap(QPixmap(QStringLiteral(":/icons/info")));
        break;
    case MessageBoxDialog::Warning:
        ui->labelIcon->setPixmap(QPixmap(QStringLiteral(":/icons/warn")));
        break;
    case MessageBoxDialog::Error:
        ui->labelIcon->setPixmap(QPixmap(QStringLiteral(":/icons/error")));
        break;
    case MessageBoxDialog::Question:
        ui->labelIcon->setPixmap(QPixmap(QStringLiteral(":/icons/question")));
        ui->pushButtonCancel->show();
        break;
    // An unknown value keeps the earlier icon, though the text has changed.
    default:
        break;
    }
}

void MessageBoxWidget::on_pushButtonOk_clicked()
{
    emit accepted();
}

void MessageBoxWidget::on_pushButtonCancel_clicked()
{
    emit rejected();
}
