/*
 * Completes a path that has no suffix from the chosen dialog filter: "edid" with "Binary (*.bin)"
 * becomes "edid.bin", while "edid.dat" is returned unchanged.
 */
#include "FilterSuffix.h"

#include <QFileInfo>

namespace FilterSuffix {

QString withSuffix(const QString &path, const QString &selectedFilter)
{
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    const int dot = selectedFilter.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return path;
    QString suffix = selectedFilter.mid(dot);
    const int close = suffix.lastIndexOf(QLatin1Char(')'));
    if (close >= 0)
        suffix.truncate(close);
    return path + suffix;
}

} // namespace FilterSuffix
