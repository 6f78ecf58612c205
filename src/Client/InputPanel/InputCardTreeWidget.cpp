/*
 * Creates the row delegate without a parent, sets it on the tree, and detaches it before deleting
 * it at the end.
 */
#include "InputPanel/InputCardTreeWidget.h"

#include "InputPanel/InputCardTreeDelegate.h"

InputCardTreeWidget::InputCardTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
    , m_delegate(new InputCardTreeDelegate)
{
    setItemDelegate(m_delegate);
}

InputCardTreeWidget::~InputCardTreeWidget()
{
    // The view does not own its delegate.
    setItemDelegate(nullptr);
    delete m_delegate;
}
