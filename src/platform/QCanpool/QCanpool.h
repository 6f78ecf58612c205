#pragma once

#include "QCanpoolGlobal.h"

#include <QColor>
#include <QString>

namespace QCanpool {

// "AARRGGBB" (eight hexadecimal digits, an optional leading '#') to a colour;
// "RRGGBB" gives an opaque colour. Anything else gives an invalid QColor.
QCANPOOL_EXPORT QColor argbToColor(const QString &argb);

// Settings store (organisation, application) the kit reads its own keys from
// (the window background reads "skin").
QCANPOOL_EXPORT void setSysSettings(const QString &organization, const QString &application);
QCANPOOL_EXPORT QString sysOrganization();
QCANPOOL_EXPORT QString sysApplication();

} // namespace QCanpool
