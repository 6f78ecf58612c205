/*
 * Exports marked classes when building the library, imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(MIRANDEL_LIBRARY)
#define MIRANDEL_EXPORT Q_DECL_EXPORT
#else
#define MIRANDEL_EXPORT Q_DECL_IMPORT
#endif
