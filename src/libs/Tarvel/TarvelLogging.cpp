/*
 * Defines the logging category object that the library's log lines share.
 */
#include "TarvelLogging.h"

Q_LOGGING_CATEGORY(lcTarvel, "kr.tarvel")
