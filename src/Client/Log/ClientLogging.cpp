/*
 * Gives the logging category its single definition and its filter name.
 */
#include "Log/ClientLogging.h"

Q_LOGGING_CATEGORY(lcClient, "kr.client")
