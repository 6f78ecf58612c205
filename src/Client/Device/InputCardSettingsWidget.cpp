/*
 * Ties the shared port page to the input side: records and renames go through the device manager's
 * input port calls, while the base class keeps the field and its checks.
 */
#include "Device/InputCardSettingsWidget.h"

#include "DeviceConfigManage.h"

InputCardSettingsWidget::InputCardSettingsWidget(QWidget *parent)
    : CardPortSettingsWidget(QSize(350, 461), parent)
{
    setObjectName(QStringLiteral("InputCardSettingsWidget"));
}

NET_SDK::_CARD_PORT_INFO InputCardSettingsWidget::readPort(int port) const
{
    return DeviceConfigManage::getInstance()->getInputCardPortInfo(port);
}

bool InputCardSettingsWidget::renamePort(int port, const QString &name)
{
    return DeviceConfigManage::getInstance()->reNameInputCardPort(port, name);
}
