#include "Common/NameLengthRule.h"

#include <QLineEdit>

namespace {

int utf8Length(const QChar *data, int size)
{
    int bytes = 0;
    for (int i = 0; i < size; ++i) {
        const ushort u = data[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(data[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else if (u < 0x80) {
            bytes += 1;
        } else if (u < 0x800) {
            bytes += 2;
        } else {
            bytes += 3; // a lone surrogate is encoded as a 3-byte replacement
        }
    }
    return bytes;
}

} // namespace

QString NameLengthRule::fitted(const QString &text, int maxBytes)
{
    int size = text.size();
    while (size > 0 && utf8Length(text.constData(), size) > maxBytes) {
        // Drop the whole last character: both halves of a surrogate pair go together.
        if (size >= 2 && text.at(size - 1).isLowSurrogate() && text.at(size - 2).isHighSurrogate())
            size -= 2;
        else
            size -= 1;
    }
    return text.left(size);
}

void NameLengthRule::apply(QLineEdit *lineEdit, const QString &text, int maxBytes)
{
    if (!lineEdit || text.toUtf8().size() <= maxBytes)
        return;
    // Cut in one step (the result equals dropping one character per textChanged) so
    // that a long paste does not recurse once per dropped character.
    lineEdit->setText(fitted(text, maxBytes));
}
