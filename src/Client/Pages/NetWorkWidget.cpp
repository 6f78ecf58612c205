/*
 * Names the widget for lookup and styling; it has no children.
 */
#include "Pages/NetWorkWidget.h"

NetWorkWidget::NetWorkWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NetWorkWidget"));
}
