#pragma once

#include <QLoggingCategory>

// Everything the tile tool logs; the launcher reads it on the tool's error
// output ("kr.updater.debug=false" keeps only the failures).
Q_DECLARE_LOGGING_CATEGORY(lcUpdater)
