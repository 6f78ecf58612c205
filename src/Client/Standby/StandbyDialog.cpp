/*
 * Wraps the standby form in a small dialog that cannot be maximized and accepts on syncWakeup,
 * even when its own button was not pressed.
 */
#include "Standby/StandbyDialog.h"

#include "Standby/StandbyWidget.h"

#include "DeviceConfigManage.h"

StandbyDialog::StandbyDialog(QWidget *parent)
    : QCanpool::FancyDialog(parent)
    , m_widget(new StandbyWidget(this))
{
    setWindowTitle(tr("提示"));
    setWidgetResizable(false);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setCentralWidget(m_widget);
    resize(320, 180);
    connect(DeviceConfigManage::getInstance(), &DeviceConfigManage::syncWakeup, this, &QDialog::accept);
}
