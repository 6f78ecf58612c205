#pragma once

#include "FancyDialog.h"

class CommunicateSettingWidget;

// How the client reaches the device: address and port, with a device search.
class CommunicateSettingDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit CommunicateSettingDialog(QWidget *parent = nullptr);

    CommunicateSettingWidget *form() const { return m_widget; }

private:
    CommunicateSettingWidget *m_widget = nullptr;
};
