/*
 * Color attribute whose value starts as black instead of unset.
 */
#include "NDColorAttribute.h"

#include <QColor>

NDColorAttribute::NDColorAttribute(NDNodeBase *parentNode)
    : NDAttributeBase(parentNode)
{
    setValue(QColor(Qt::black));
}
