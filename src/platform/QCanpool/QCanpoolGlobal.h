/*
 * Switches the kit's classes between export, when building the library, and import.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(QCANPOOL_LIBRARY)
#define QCANPOOL_EXPORT Q_DECL_EXPORT
#else
#define QCANPOOL_EXPORT Q_DECL_IMPORT
#endif
