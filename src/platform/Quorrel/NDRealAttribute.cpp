/*
 * Floating-point attribute that starts at 0.0 and carries range and step hints. The hints are
 * stored as given, without comparing them with the value or each other.
 */
#include "NDRealAttribute.h"

NDRealAttribute::NDRealAttribute(NDNodeBase *parentNode)
    : NDAttributeBase(parentNode)
{
    setValue(0.0);
}

void NDRealAttribute::setValueRange(double minValue, double maxValue)
{
    m_minValue = minValue;
    m_maxValue = maxValue;
}

double NDRealAttribute::getMinValue() const
{
    return m_minValue;
}

double NDRealAttribute::getMaxValue() const
{
    return m_maxValue;
}

void NDRealAttribute::setSingleStep(double step)
{
    m_singleStep = step;
}

double NDRealAttribute::getSingleStep() const
{
    return m_singleStep;
}
