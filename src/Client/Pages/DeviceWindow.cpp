/*
 * Gives the widget its object name and no content yet.
 */
#include "Pages/DeviceWindow.h"

DeviceWindow::DeviceWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DeviceWindow"));
}
