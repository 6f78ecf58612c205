#pragma once

#include <QString>

// The save dialogs' rule for a name typed without a suffix: the selected
// filter's last pattern suffix is appended ("BIN File (*.bin)" gives
// ".bin"); a name with any suffix is kept as it is.
namespace FilterSuffix {

QString withSuffix(const QString &path, const QString &selectedFilter);

} // namespace FilterSuffix
