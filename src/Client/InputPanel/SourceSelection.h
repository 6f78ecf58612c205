#pragma once

#include <QVariantHash>

// The input the operator has chosen in the input panel: "index" (the input
// port) and "clip"; both -1 when no input is chosen.
using SourceSelection = QVariantHash;
