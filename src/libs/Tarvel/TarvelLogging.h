#pragma once

#include <QLoggingCategory>

// Every log line of the canvas library goes through this category, so a host
// or a test can filter it with the rule "kr.tarvel".
Q_DECLARE_LOGGING_CATEGORY(lcTarvel)
