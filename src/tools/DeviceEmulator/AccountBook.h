#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

#include <QByteArray>

// The device's accounts: login, rights and account changes.
class AccountBook
{
public:
    static constexpr int MaxUsers = 12;

    explicit AccountBook(DeviceState& state);

    // 1..16 letters or digits.
    static bool validName(const QString& name);
    // 1..16 characters without blanks.
    static bool validPassword(const QString& password);

    // Checks the name and the password; fills user (password blanked) on success.
    DeviceResult login(const QString& name, const QString& password, NET_SDK::_USER_INFO* user) const;
    // The same with proof = HMAC-SHA256(key = UTF-8 password, message = nonce).
    DeviceResult loginWithProof(const QString& name, const QByteArray& nonce, const QByteArray& proof,
                                NET_SDK::_USER_INFO* user) const;
    // Judged on the account as the device holds it now, so that a right or role
    // taken away since the login counts at once. right -1: none needed.
    DeviceResult authorize(const NET_SDK::_USER_INFO& actor, int right, bool administratorOnly) const;

    DeviceResult add(const NET_SDK::_USER_INFO& user);
    DeviceResult remove(const NET_SDK::_USER_INFO& actor, int id);
    DeviceResult modifyPassword(const NET_SDK::_USER_INFO& actor, int id, const QString& oldPassword,
                                const QString& newPassword);
    DeviceResult modifyRole(const NET_SDK::_USER_INFO& actor, int id, int role);
    int freeId() const;

private:
    DeviceState& m_state;
};
