#pragma once

#include "FancyDialog.h"

class ChangePasswordWidget;

// Changes an account's password; the device checks the old one.
class ChangePasswordDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit ChangePasswordDialog(QWidget *parent = nullptr);

    // Loads the account with that id from the device into the form.
    void setUserId(int id);
    ChangePasswordWidget *form() const { return m_widget; }

private:
    ChangePasswordWidget *m_widget = nullptr;
};
