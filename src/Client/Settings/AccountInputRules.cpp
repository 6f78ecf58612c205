/*
 * Prepares the name and password fields of an account form and checks them before they are sent.
 * The validators limit what can be typed, while checkFilled() catches the empty field, which a
 * validator still lets stand during typing.
 */
#include "Settings/AccountInputRules.h"

#include "MessageBox/MessageBoxDialog.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

void AccountInputRules::applyName(QLineEdit *edit)
{
    edit->setMaxLength(MaxLength);
    // The whole text has to match, so ab12 passes and a-b does not. The field is made the parent
    // because setValidator() does not take ownership.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9]+$")), edit));
}

void AccountInputRules::applyPassword(QLineEdit *edit)
{
    edit->setMaxLength(MaxLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ ]+$")), edit));
}

bool AccountInputRules::checkFilled(QWidget *form, QLineEdit *name, QLineEdit *password)
{
    const struct
    {
        QLineEdit *field;
        const char *message;
    } steps[] = {
        {name, QT_TRANSLATE_NOOP("AddUserWidget", "User name cannot be empty!")},
        {password, QT_TRANSLATE_NOOP("AddUserWidget", "Password cannot be empty!")},
    };
    for (const auto &step : steps) {
        if (!step.field->text().trimmed().isEmpty())
            continue;
        // The form's own catalog entry first, the new-account form's else.
        QString text = QCoreApplication::translate(form->metaObject()->className(), step.message);
        // translate() gives back the source text when it finds no entry, so an unchanged text
        // means the form has none of its own.
        if (text == QString::fromUtf8(step.message))
            text = QCoreApplication::translate("AddUserWidget", step.message);
        MessageBoxDialog::critical(form, text, __FILE__, __LINE__, Q_FUNC_INFO);
        step.field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}
