/*
 * Boolean attribute whose value starts as false instead of unset.
 */
#include "NDBoolAttribute.h"

NDBoolAttribute::NDBoolAttribute(NDNodeBase *parentNode)
    : NDAttributeBase(parentNode)
{
    setValue(false);
}
