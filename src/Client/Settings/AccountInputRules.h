#pragma once

class QLineEdit;
class QWidget;

// What the account forms let the operator type; the device checks the same
// rules again on its side.
class AccountInputRules
{
public:
    static constexpr int MaxLength = 16;

    // Latin letters and digits, at most 16.
    static void applyName(QLineEdit *edit);
    // No blank, at most 16, shown as dots.
    static void applyPassword(QLineEdit *edit);

    // The name, then the password, as an account form sends them (trimmed):
    // the first one left empty is told in a critical box over the form and
    // takes the focus. True when both are filled.
    static bool checkFilled(QWidget *form, QLineEdit *name, QLineEdit *password);

    AccountInputRules() = delete;
};
