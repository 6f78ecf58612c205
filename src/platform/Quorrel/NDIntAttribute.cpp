/*
 * Integer attribute that starts at 0 and carries range and step hints. The hints are stored
 * unchecked: a range of 0 to 10 leaves a value of 50 alone.
 */
#include "NDIntAttribute.h"

NDIntAttribute::NDIntAttribute(NDNodeBase *parentNode)
    : NDAttributeBase(parentNode)
{
    setValue(0);
}

void NDIntAttribute::setValueRange(int minValue, int maxValue)
{
    m_minValue = minValue;
    m_maxValue = maxValue;
}

int NDIntAttribute::getMinValue() const
{
    return m_minValue;
}

int NDIntAttribute::getMaxValue() const
{
    return m_maxValue;
}

void NDIntAttribute::setSingleStep(int step)
{
    m_singleStep = step;
}

int NDIntAttribute::getSingleStep() const
{
    return m_singleStep;
}
