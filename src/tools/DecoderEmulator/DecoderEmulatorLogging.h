#pragma once

#include <QLoggingCategory>

// Everything the decoder emulator logs, apart from the library's lines
// ("kr.decoder-emulator.info=false" silences it in a test).
Q_DECLARE_LOGGING_CATEGORY(lcDecoderEmulator)
