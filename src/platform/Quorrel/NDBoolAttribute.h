/*
 * Declares the attribute that reports BoolType and starts as false.
 */
#pragma once

#include "NDAttributeBase.h"

class QUORREL_EXPORT NDBoolAttribute : public NDAttributeBase
{
    Q_OBJECT

public:
    explicit NDBoolAttribute(NDNodeBase *parentNode = nullptr);

    AttributeType getType() const override { return BoolType; }
};
