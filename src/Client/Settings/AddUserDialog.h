/*
 * Wraps the new-account form in a dialog and hands that form out through form().
 */
#pragma once

#include "FancyDialog.h"

class AddUserWidget;

// Creates a device account.
class AddUserDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit AddUserDialog(QWidget *parent = nullptr);

    AddUserWidget *form() const { return m_widget; }

private:
    AddUserWidget *m_widget = nullptr;
};
