#pragma once

class QLineEdit;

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

    AccountInputRules() = delete;
};
