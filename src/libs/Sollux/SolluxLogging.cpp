/*
 * Defines the category object behind every lcSollux log call.
 */
#include "SolluxLogging.h"

Q_LOGGING_CATEGORY(lcSollux, "kr.sollux")
