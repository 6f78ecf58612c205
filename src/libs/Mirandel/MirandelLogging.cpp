/*
 * Defines the category object behind every lcMirandel log call in the library.
 */
#include "MirandelLogging.h"

Q_LOGGING_CATEGORY(lcMirandel, "kr.mirandel")
