/*
 * Reads a decimal int; a number past the int range also gives 0.
 */
#include "ArgumentNumber.h"

int argumentNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}
