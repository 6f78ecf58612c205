#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"

#include <QCborMap>
#include <QObject>
#include <QString>

#include <set>

class DeviceConfigManage;

// Device-side user accounts; its operations travel over the link of
// DeviceConfigManage. The device checks every account rule itself; this class
// only carries the requests. Passwords pass as arguments and are never logged
// nor kept: the account cache holds the records as the device sent them,
// passwords empty.
class KESTRANE_EXPORT UserManager : public QObject
{
    Q_OBJECT

public:
    static UserManager *getInstance();

    // For a client beside the singleton (tests, tools).
    explicit UserManager(DeviceConfigManage *device, QObject *parent = nullptr);

    // Reads the accounts afresh: every account for an administrator, only the
    // own one otherwise. An empty set when the device refused or sent a
    // malformed list (the cache is then emptied as well).
    std::set<NET_SDK::_USER_INFO> getAllUser();
    // The account of that name or id as the device holds it now; a default
    // record (id -1, name empty) when there is none.
    NET_SDK::_USER_INFO getUserInfo(const QString &name);
    NET_SDK::_USER_INFO getUserInfo(int id);
    // The smallest id no account uses (from a fresh list); -1 when the list
    // cannot be read.
    int getFreeIndex();
    // What the last getAllUser returned.
    std::set<NET_SDK::_USER_INFO> cachedUsers() const { return m_users; }

    bool addUser(const NET_SDK::_USER_INFO &user);
    bool ModifyPwd(int id, const QString &oldPassword, const QString &newPassword);
    // True when the record's name and password match an account: proven over
    // the nonce of a fresh hello, as the login does; the password never
    // crosses the link.
    bool verify(NET_SDK::_USER_INFO *user);
    bool ModifyUserRole(int id, int role);
    bool remove(int id);

private:
    UserManager();
    // Sends op and logs a refusal without its arguments.
    bool call(const char *op, const QCborMap &args);

    DeviceConfigManage *m_device = nullptr;
    std::set<NET_SDK::_USER_INFO> m_users;
};
