/*
 * Declares the attribute that reports RealType and adds range and step hints to the stored value.
 */
#pragma once

#include "NDAttributeBase.h"

class QUORREL_EXPORT NDRealAttribute : public NDAttributeBase
{
    Q_OBJECT

public:
    explicit NDRealAttribute(NDNodeBase *parentNode = nullptr);

    AttributeType getType() const override { return RealType; }

    // Editor hints; setValue does not clamp.
    void setValueRange(double minValue, double maxValue);
    double getMinValue() const;
    double getMaxValue() const;
    void setSingleStep(double step);
    double getSingleStep() const;

private:
    // Defaults until setValueRange or setSingleStep is called; a value beyond them is still
    // stored.
    double m_minValue = -1e9;
    double m_maxValue = 1e9;
    double m_singleStep = 0.1;
};
