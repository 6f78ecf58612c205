/*
 * Ties the shared port page to the output side: records and renames go through the device
 * manager's output port calls, while the base class keeps the field and its checks.
 */
#include "Device/OutputCardSettingsWidget.h"

#include "DeviceConfigManage.h"

OutputCardSettingsWidget::OutputCardSettingsWidget(QWidget *parent)
    : CardPortSettingsWidget(QSize(232, 463), parent)
{
    setObjectName(QStringLiteral("OutputCardSettingsWidget"));
}

NET_SDK::_CARD_PORT_INFO OutputCardSettingsWidget::readPort(int port) const
{
    return DeviceConfigManage::getInstance()->getOutputCardPortInfo(port);
}

bool OutputCardSettingsWidget::renamePort(int port, const QString &name)
{
    return DeviceConfigManage::getInstance()->reNameOutputCardPort(port, name);
}
