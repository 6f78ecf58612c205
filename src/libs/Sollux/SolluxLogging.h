#pragma once

#include <QLoggingCategory>

// Every log line of the style library goes through this category, so a host
// or a test can filter it with the rule "kr.sollux".
Q_DECLARE_LOGGING_CATEGORY(lcSollux)
