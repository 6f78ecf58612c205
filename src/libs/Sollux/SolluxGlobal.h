/*
 * Exports marked classes when building the library, imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(SOLLUX_LIBRARY)
#define SOLLUX_EXPORT Q_DECL_EXPORT
#else
#define SOLLUX_EXPORT Q_DECL_IMPORT
#endif
