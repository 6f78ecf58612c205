/*
 * Switches the class export macro between exporting, while QUORREL_LIBRARY is defined, and
 * importing.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(QUORREL_LIBRARY)
#define QUORREL_EXPORT Q_DECL_EXPORT
#else
#define QUORREL_EXPORT Q_DECL_IMPORT
#endif
