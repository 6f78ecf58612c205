/*
 * Defines the emulator's logging category once for all its users.
 */
#include "EmulatorLogging.h"

Q_LOGGING_CATEGORY(lcEmulator, "kr.emulator")
