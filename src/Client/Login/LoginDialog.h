#pragma once

#include "FancyDialog.h"

class LoginWidget;

// Connects to the device, logs in, reads the first device data and remembers
// the user; accepted only after a complete login.
class LoginDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit LoginDialog(QWidget *parent = nullptr);

    LoginWidget *form() const { return m_widget; }

private:
    LoginWidget *m_widget = nullptr;
};
