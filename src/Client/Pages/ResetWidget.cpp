/*
 * Creates a bare widget whose one setting is its name.
 */
#include "Pages/ResetWidget.h"

ResetWidget::ResetWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ResetWidget"));
}
