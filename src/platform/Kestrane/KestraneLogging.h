#pragma once

#include <QLoggingCategory>

// Everything the device library logs, so a test's output and the client's log
// can be filtered ("kr.kestrane.debug=false").
Q_DECLARE_LOGGING_CATEGORY(lcKestrane)
