/*
 * Holds no version text yet, just a named empty widget.
 */
#include "Pages/VersionWidget.h"

VersionWidget::VersionWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("VersionWidget"));
}
