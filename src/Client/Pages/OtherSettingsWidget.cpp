/*
 * Only the object name is set; the widget stays blank.
 */
#include "Pages/OtherSettingsWidget.h"

OtherSettingsWidget::OtherSettingsWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OtherSettingsWidget"));
}
