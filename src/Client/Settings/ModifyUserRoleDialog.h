#pragma once

#include "FancyDialog.h"

class ModifyUserRoleWidget;

// Changes an account's role once that account's password is verified.
class ModifyUserRoleDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit ModifyUserRoleDialog(QWidget *parent = nullptr);

    // Loads the account with that id from the device into the form.
    void setUserId(int id);
    ModifyUserRoleWidget *form() const { return m_widget; }

private:
    ModifyUserRoleWidget *m_widget = nullptr;
};
