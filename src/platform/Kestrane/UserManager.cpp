/*
 * Carries account requests to the device and turns its replies into user records. Operations that
 * need just a yes or no end in call, while those that read a reply use m_device directly.
 * getAllUser refills m_users each time, and both getUserInfo overloads go through it, so a lookup
 * by name or id costs a request and renews the cache too. getFreeIndex reads its own list and
 * leaves the cache alone.
 */
#include "UserManager.h"

#include "DeviceConfigManage.h"
#include "KestraneLogging.h"
#include "NetSdkCodec.h"

#include <QCborArray>
#include <QCborMap>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

using namespace NET_SDK;

UserManager *UserManager::getInstance()
{
    static UserManager instance;
    return &instance;
}

UserManager::UserManager()
    : m_device(DeviceConfigManage::getInstance())
{
}

UserManager::UserManager(DeviceConfigManage *device, QObject *parent)
    : QObject(parent)
    , m_device(device)
{
}

// Only the operation and the device's reason are logged: the arguments may
// hold passwords.
bool UserManager::call(const char *op, const QCborMap &args)
{
    QString error;
    if (m_device->request(QLatin1String(op), args, nullptr, &error))
        return true;
    qCWarning(lcKestrane).noquote() << op << "refused:" << error;
    return false;
}

std::set<_USER_INFO> UserManager::getAllUser()
{
    // Emptied before the request, so both failure paths return an empty set rather than accounts
    // from an earlier read.
    m_users.clear();
    QCborValue res;
    QString error;
    if (!m_device->request(QStringLiteral("getAllUser"), QCborMap(), &res, &error)) {
        qCWarning(lcKestrane).noquote() << "getAllUser refused:" << error;
        return m_users;
    }
    std::set<_USER_INFO> users;
    if (!NetSdkCodec::fromCborArray(res, users)) {
        qCWarning(lcKestrane) << "getAllUser: malformed account list, no accounts shown";
        return m_users;
    }
    // Set elements are const, so each one is copied to clear its password before it enters the
    // cache.
    for (_USER_INFO user : users) {
        user.password.clear();
        m_users.insert(user);
    }
    return m_users;
}

_USER_INFO UserManager::getUserInfo(const QString &name)
{
    for (const _USER_INFO &user : getAllUser()) {
        if (user.name == name)
            return user;
    }
    return _USER_INFO();
}

_USER_INFO UserManager::getUserInfo(int id)
{
    for (const _USER_INFO &user : getAllUser()) {
        if (user.id == id)
            return user;
    }
    return _USER_INFO();
}

int UserManager::getFreeIndex()
{
    QCborValue res;
    if (!m_device->request(QStringLiteral("getAllUser"), QCborMap(), &res))
        return -1;
    std::set<_USER_INFO> users;
    if (!NetSdkCodec::fromCborArray(res, users))
        return -1;
    // Counts up alongside the ids and relies on the set giving them in ascending order from 0: for
    // 0, 1 and 3 the third comparison is 3 against 2, so 2 is returned. An empty list gives 0.
    int id = 0;
    for (const _USER_INFO &user : users) {
        if (user.id != id)
            break;
        ++id;
    }
    return id;
}

bool UserManager::addUser(const _USER_INFO &user)
{
    QCborMap args;
    args.insert(QLatin1String("user"), NetSdkCodec::toCbor(user));
    return call("addUser", args);
}

bool UserManager::ModifyPwd(int id, const QString &oldPassword, const QString &newPassword)
{
    QCborMap args;
    args.insert(QLatin1String("id"), id);
    args.insert(QLatin1String("old"), oldPassword);
    args.insert(QLatin1String("new"), newPassword);
    return call("ModifyPwd", args);
}

bool UserManager::verify(_USER_INFO *user)
{
    if (!user)
        return false;
    QCborValue hello;
    if (!m_device->request(QStringLiteral("hello"), QCborMap(), &hello)) {
        qCWarning(lcKestrane) << "verify: no hello";
        return false;
    }
    const QByteArray nonce = hello.toMap().value(QLatin1String("nonce")).toByteArray();
    // A nonce that is missing or not a byte array comes out empty and fails here, before any proof
    // is computed.
    if (nonce.size() < 8 || nonce.size() > 256) {
        qCWarning(lcKestrane) << "verify: the device sent no usable nonce";
        return false;
    }
    QCborMap args;
    args.insert(QLatin1String("name"), user->name);
    // The proof is an HMAC-SHA256 of the nonce, keyed with the UTF-8 password, so it changes with
    // each new nonce.
    args.insert(QLatin1String("proof"),
                QMessageAuthenticationCode::hash(nonce, user->password.toUtf8(), QCryptographicHash::Sha256));
    return call("verify", args);
}

bool UserManager::ModifyUserRole(int id, int role)
{
    QCborMap args;
    args.insert(QLatin1String("id"), id);
    args.insert(QLatin1String("role"), role);
    return call("ModifyUserRole", args);
}

bool UserManager::remove(int id)
{
    QCborMap args;
    args.insert(QLatin1String("id"), id);
    return call("removeUser", args);
}
