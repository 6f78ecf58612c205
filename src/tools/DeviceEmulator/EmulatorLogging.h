#pragma once

#include <QLoggingCategory>

// Everything the device emulator logs, so that a test's output can be
// filtered ("kr.emulator.info=false") apart from the client's and the library's.
Q_DECLARE_LOGGING_CATEGORY(lcEmulator)
