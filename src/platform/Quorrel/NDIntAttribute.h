/*
 * Declares the attribute that reports IntType and adds range and step hints to the stored value.
 */
#pragma once

#include "NDAttributeBase.h"

class QUORREL_EXPORT NDIntAttribute : public NDAttributeBase
{
    Q_OBJECT

public:
    explicit NDIntAttribute(NDNodeBase *parentNode = nullptr);

    AttributeType getType() const override { return IntType; }

    // Editor hints; setValue does not clamp.
    void setValueRange(int minValue, int maxValue);
    int getMinValue() const;
    int getMaxValue() const;
    void setSingleStep(int step);
    int getSingleStep() const;

private:
    // The default range is symmetric; the lowest 32-bit int, -2147483648, lies just outside it.
    int m_minValue = -2147483647;
    int m_maxValue = 2147483647;
    int m_singleStep = 1;
};
