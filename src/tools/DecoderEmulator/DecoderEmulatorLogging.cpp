/*
 * Defines the one logging category object that the header declares.
 */
#include "DecoderEmulatorLogging.h"

Q_LOGGING_CATEGORY(lcDecoderEmulator, "kr.decoder-emulator")
