#pragma once

#include <QtCore/qglobal.h>

#if defined(VANTREL_LIBRARY)
#define VANTREL_EXPORT Q_DECL_EXPORT
#else
#define VANTREL_EXPORT Q_DECL_IMPORT
#endif
