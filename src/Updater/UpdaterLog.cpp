/*
 * Defines the logging category that the tile tool writes to.
 */
#include "UpdaterLog.h"

Q_LOGGING_CATEGORY(lcUpdater, "kr.updater")
