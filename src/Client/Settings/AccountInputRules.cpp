#include "Settings/AccountInputRules.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

void AccountInputRules::applyName(QLineEdit *edit)
{
    edit->setMaxLength(MaxLength);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9]+$")), edit));
}

void AccountInputRules::applyPassword(QLineEdit *edit)
{
    edit->setMaxLength(MaxLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ ]+$")), edit));
}
