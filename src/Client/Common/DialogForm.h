#pragma once

class QWidget;

// Behaviour shared by dialog forms that are the direct central widget of their dialog.
class DialogForm
{
public:
    // The form's Cancel: rejects the dialog that holds the form.
    static void rejectHolder(QWidget *form);
    // Accepts the dialog that holds the form.
    static void acceptHolder(QWidget *form);
};
