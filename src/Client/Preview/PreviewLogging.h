#pragma once

#include <QLoggingCategory>

// The live preview's own lines (starts, stops, pauses): debug level, off
// unless asked for ("kr.client.preview.debug=true"), so that the terminal
// the operator watches is not written to at every tab change.
Q_DECLARE_LOGGING_CATEGORY(lcPreview)
