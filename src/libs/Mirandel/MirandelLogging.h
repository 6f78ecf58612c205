#pragma once

#include <QLoggingCategory>

// Everything the decoder library logs, so that the client's log and a test's
// output can be filtered ("kr.mirandel.debug=false").
Q_DECLARE_LOGGING_CATEGORY(lcMirandel)
