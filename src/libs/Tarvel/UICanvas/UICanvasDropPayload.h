#pragma once

#include "TarvelGlobal.h"

#include <QMap>
#include <QString>
#include <QVariant>

class QMimeData;

// The roles of the last entry of an item-model drag payload.
class TARVEL_EXPORT UICanvasDropPayload
{
public:
    static QString mimeType();

    // False when the payload is absent, damaged (does not decode completely)
    // or empty; roles is left empty then.
    static bool decode(const QMimeData *mimeData, QMap<int, QVariant> &roles);

    // Decodes and checks that role 256 is an int and role 257 a string.
    static bool decodeSource(const QMimeData *mimeData, int &index, QString &kind, QVariant &extra);
};
