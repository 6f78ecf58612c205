#pragma once

#include "PellionGlobal.h"

class NDNodeBase;
class QWidget;

// Builds editors for the attributes of a node.
class PELLION_EXPORT UINodeAttrControl
{
public:
    // One titled section per attribute group; edits go through
    // NDAttributeBase::setValue(value, true), so they become undo steps of the
    // canvas. Null for a null node. The caller owns the widget.
    static QWidget *createNodeWidget(NDNodeBase *node, QWidget *parent = nullptr);
};
