#pragma once

#include <QString>

// The remembered login password, kept in the desktop's secret store. The
// settings key User/pwd holds only a marker that the secret store has it;
// the password itself is never written to the settings.
class PasswordVault
{
public:
    // Marker written to User/pwd when the secret store took the password.
    static QString storedMarker();

    // Stores the password; false when no secret store answered (then nothing
    // is remembered).
    static bool store(const QString &password);
    // The remembered password for the value of User/pwd; empty (ok false)
    // when the value is not the marker or the store cannot give it back.
    static QString load(const QString &settingValue, bool *ok = nullptr);
    // Forgets the password in the secret store.
    static void clear();

    PasswordVault() = delete;
};
