/*
 * Exports the library's symbols while building it and imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(KESTRANE_LIBRARY)
#define KESTRANE_EXPORT Q_DECL_EXPORT
#else
#define KESTRANE_EXPORT Q_DECL_IMPORT
#endif
