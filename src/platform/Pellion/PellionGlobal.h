/*
 * Makes PELLION_EXPORT export symbols while PELLION_LIBRARY is defined and import them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(PELLION_LIBRARY)
#define PELLION_EXPORT Q_DECL_EXPORT
#else
#define PELLION_EXPORT Q_DECL_IMPORT
#endif
