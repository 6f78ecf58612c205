#include "UICanvasDropPayload.h"

#include "SourceItemRole.h"

#include <QByteArray>
#include <QDataStream>
#include <QMimeData>

QString UICanvasDropPayload::mimeType()
{
    return QStringLiteral("application/x-qabstractitemmodeldatalist");
}

bool UICanvasDropPayload::decode(const QMimeData *mimeData, QMap<int, QVariant> &roles)
{
    roles.clear();
    if (!mimeData || !mimeData->hasFormat(mimeType()))
        return false;
    QByteArray data = mimeData->data(mimeType());
    QDataStream stream(&data, QIODevice::ReadOnly);
    QMap<int, QVariant> last;
    bool any = false;
    while (!stream.atEnd()) {
        int row = 0;
        int column = 0;
        QMap<int, QVariant> entry;
        stream >> row >> column >> entry;
        // A payload of another program: whatever does not decode completely
        // counts as no payload at all.
        if (stream.status() != QDataStream::Ok)
            return false;
        last = entry;
        any = true;
    }
    if (!any)
        return false;
    roles = last;
    return true;
}

bool UICanvasDropPayload::decodeSource(const QMimeData *mimeData, int &index, QString &kind, QVariant &extra)
{
    QMap<int, QVariant> roles;
    if (!decode(mimeData, roles))
        return false;
    const QVariant indexValue = roles.value(SourceIndexRole);
    const QVariant kindValue = roles.value(SourceKindRole);
    if (indexValue.userType() != QMetaType::Int || kindValue.userType() != QMetaType::QString)
        return false;
    index = indexValue.toInt();
    kind = kindValue.toString();
    extra = roles.value(SourceExtraRole);
    return true;
}
