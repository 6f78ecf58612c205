#pragma once

#include "ScreenRect.h"

#include <QStringList>

// Fills screenRects with the rectangles of screen group args[5] from the file
// Info.dat in the folder args[6] (the tool's command line). Element k of the
// array "ScreenGroup<N>" (counted from 1) becomes index k - 1; an element
// without any key is left out, a missing or non-numeric value reads as 0.
// Returns false, with one log line, when the file is missing or damaged or
// holds no rectangle for the group.
bool readScreenData(const QStringList &args, ScreenRects &screenRects);
