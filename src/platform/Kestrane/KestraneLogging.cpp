/*
 * Defines the logging category object that the library's messages use.
 */
#include "KestraneLogging.h"

Q_LOGGING_CATEGORY(lcKestrane, "kr.kestrane")
