#include "Common/NameLengthRule.h"

#include "NetSdkRules.h"

#include <QLineEdit>

QString NameLengthRule::fitted(const QString &text, int maxBytes)
{
    // The device library's rule: whole characters, a surrogate pair never split.
    return NET_SDK::fitUtf8(text, maxBytes);
}

void NameLengthRule::apply(QLineEdit *lineEdit, const QString &text, int maxBytes)
{
    if (!lineEdit)
        return;
    // Cut in one step (the result equals dropping one character per textChanged) so
    // that a long paste does not recurse once per dropped character.
    const QString kept = fitted(text, maxBytes);
    if (kept.size() != text.size())
        lineEdit->setText(kept);
}
