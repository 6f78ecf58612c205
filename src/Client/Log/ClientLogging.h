#pragma once

#include <QLoggingCategory>

// Everything the client program logs itself, so that its lines can be told
// from the libraries' in the log file and filtered ("kr.client.debug=false").
Q_DECLARE_LOGGING_CATEGORY(lcClient)
