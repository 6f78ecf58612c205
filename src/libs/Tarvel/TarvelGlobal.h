/*
 * Exports marked symbols while the library is built and imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(TARVEL_LIBRARY)
#define TARVEL_EXPORT Q_DECL_EXPORT
#else
#define TARVEL_EXPORT Q_DECL_IMPORT
#endif
