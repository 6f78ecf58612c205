#pragma once

#include <QString>

// A number on the command line: base 10, and text that is not a number reads
// as 0 ("07" is 7).
int argumentNumber(const QString &text);
