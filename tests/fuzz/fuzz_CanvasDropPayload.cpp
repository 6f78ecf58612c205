// What another program drops on the canvas: the input is the item-model
// drag payload as it arrives, decoded as the canvas decodes a drop. Any
// bytes give either no payload (and no roles) or the last entry's roles;
// a source is taken only with an int index and a text kind.

#include "FuzzApplication.h"
#include "UICanvasDropPayload.h"

#include <QApplication>
#include <QMimeData>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Pictures and colours among the roles need the GUI types, as in the client.
    FuzzApplication::make<QApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QMimeData mime;
    mime.setData(UICanvasDropPayload::mimeType(), FuzzApplication::bytes(data, size));
    QMap<int, QVariant> roles;
    roles.insert(1, QStringLiteral("left from before"));
    const bool decoded = UICanvasDropPayload::decode(&mime, roles);
    if (!decoded && !roles.isEmpty())
        FuzzApplication::finding("a refused payload left roles behind");
    int index = -1;
    QString kind;
    QVariant extra;
    if (UICanvasDropPayload::decodeSource(&mime, index, kind, extra)) {
        if (!decoded)
            FuzzApplication::finding("a source taken from a payload that does not decode");
        if (roles.value(Qt::UserRole).toInt() != index || roles.value(Qt::UserRole + 1).toString() != kind)
            FuzzApplication::finding("the source is not the payload's last entry");
    }
    // Under another type the same bytes are no payload.
    QMimeData other;
    other.setData(QStringLiteral("text/plain"), FuzzApplication::bytes(data, size));
    if (UICanvasDropPayload::decode(&other, roles) || !roles.isEmpty())
        FuzzApplication::finding("a payload of another type was taken");
    return 0;
}
