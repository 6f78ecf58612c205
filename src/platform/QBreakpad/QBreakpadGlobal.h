/*
 * Makes QBREAKPAD_EXPORT export symbols while QBREAKPAD_LIBRARY is defined and import them
 * otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(QBREAKPAD_LIBRARY)
#define QBREAKPAD_EXPORT Q_DECL_EXPORT
#else
#define QBREAKPAD_EXPORT Q_DECL_IMPORT
#endif
