/*
 * Defines the preview's log category, with debug lines off by default.
 */
#include "Preview/PreviewLogging.h"

Q_LOGGING_CATEGORY(lcPreview, "kr.client.preview", QtInfoMsg)
