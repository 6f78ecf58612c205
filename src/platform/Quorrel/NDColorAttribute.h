/*
 * Declares the attribute that reports ColorType and starts as black.
 */
#pragma once

#include "NDAttributeBase.h"

class QUORREL_EXPORT NDColorAttribute : public NDAttributeBase
{
    Q_OBJECT

public:
    explicit NDColorAttribute(NDNodeBase *parentNode = nullptr);

    AttributeType getType() const override { return ColorType; }
};
