/*
 * Applies the account rules to the users held in the shared device state; the book itself stores
 * nothing but a reference to it. Logins come either with the password or with a proof computed
 * from it, and both end in the same checks and the same refusal. The changing methods run all
 * their checks before they touch the set, so a refused request leaves it as it was. Rights are a
 * separate question put to authorize(), which add(), remove() and modifyRole() do not call
 * themselves.
 */
#include "AccountBook.h"

#include "NetSdkRules.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

using namespace NET_SDK;

namespace {

// One answer for every refused login, so that a reply does not tell which names exist.
QString refusedLogin()
{
    return QStringLiteral("login refused");
}

// The account the device keeps under id, or end().
std::set<USER_INFO>::const_iterator findId(const std::set<USER_INFO>& users, int id)
{
    // Only the id is filled in: the lookup goes by the set's ordering, not by comparing whole
    // accounts.
    USER_INFO key;
    key.id = id;
    return users.find(key);
}

// The client's default account: it can be neither removed nor demoted.
const QLatin1String BuiltInAccount("wexor");

// A login accepted: the account handed out without its password.
DeviceResult accepted(const USER_INFO& stored, USER_INFO* out)
{
    // Callers that only want the verdict pass null, as modifyPassword() does.
    if (out) {
        *out = stored;
        out->password.clear();
    }
    return DeviceResult::success();
}

} // namespace

AccountBook::AccountBook(DeviceState& state)
    : m_state(state)
{
}

bool AccountBook::validName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9]{1,16}$"));
    return pattern.match(name).hasMatch();
}

bool AccountBook::validPassword(const QString& password)
{
    // Length counts UTF-16 units, so a character outside the basic plane takes two of the 16.
    return !password.isEmpty() && password.size() <= 16 && !password.contains(QLatin1Char(' '));
}

DeviceResult AccountBook::login(const QString& name, const QString& password, USER_INFO* out) const
{
    // A negative id marks a name that was not found; the role must be one of 0, 1 and 2.
    const USER_INFO u = m_state.user(name);
    if (u.id < 0 || u.name.isEmpty() || u.role < 0 || u.role > 2)
        return DeviceResult::failure(refusedLogin());
    // Compare digests so that the time taken does not depend on where the texts differ.
    const QByteArray a = QCryptographicHash::hash(u.password.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
    if (a != b)
        return DeviceResult::failure(refusedLogin());
    return accepted(u, out);
}

DeviceResult AccountBook::loginWithProof(const QString& name, const QByteArray& nonce, const QByteArray& proof,
                                         USER_INFO* out) const
{
    const USER_INFO u = m_state.user(name);
    if (u.id < 0 || u.name.isEmpty() || u.role < 0 || u.role > 2 || nonce.isEmpty())
        return DeviceResult::failure(refusedLogin());
    // The proof is an HMAC-SHA256 with the nonce as the message and the UTF-8 password as the key,
    // so the client shows that it knows the password without sending it. The bytes must match the
    // raw digest, not its hex text.
    const QByteArray expected =
        QMessageAuthenticationCode::hash(nonce, u.password.toUtf8(), QCryptographicHash::Sha256);
    // Equal lengths are needed before the loop, which indexes both arrays by the size of the
    // expected one.
    if (proof.size() != expected.size())
        return DeviceResult::failure(refusedLogin());
    // Differences are gathered over the whole digest instead of stopping at the first one, so the
    // time does not tell how many leading bytes were right.
    int diff = 0;
    for (int i = 0; i < expected.size(); ++i)
        diff |= expected.at(i) ^ proof.at(i);
    if (diff != 0)
        return DeviceResult::failure(refusedLogin());
    return accepted(u, out);
}

DeviceResult AccountBook::authorize(const USER_INFO& actor, int right, bool administratorOnly) const
{
    // The account is looked up again by name, and the caller's copy is not relied on: a role or
    // right changed since the login counts at once, and a removed account is refused. A negative
    // right skips the rights test, and role 0 is the administrator.
    const USER_INFO current = m_state.user(actor.name);
    if (current.id < 0)
        return DeviceResult::failure(QStringLiteral("no such account"));
    if (right >= 0 && !hasRight(current, _USER_RIGHT(right)))
        return DeviceResult::failure(QStringLiteral("permission denied"));
    if (administratorOnly && current.role != 0)
        return DeviceResult::failure(QStringLiteral("permission denied"));
    return DeviceResult::success();
}

int AccountBook::freeId() const
{
    // Walks the users in ascending id order and stops at the first gap: ids 0, 1, 3 give 2, ids 0,
    // 1, 2 give 3, and an empty set gives 0.
    int id = 0;
    for (const USER_INFO& u : m_state.users) {
        if (u.id != id)
            break;
        ++id;
    }
    return id;
}

DeviceResult AccountBook::add(const USER_INFO& u)
{
    if (!validName(u.name))
        return DeviceResult::failure(QStringLiteral("bad user name"));
    if (!validPassword(u.password))
        return DeviceResult::failure(QStringLiteral("bad password"));
    if (u.role < 0 || u.role > 2)
        return DeviceResult::failure(QStringLiteral("bad role"));
    if (m_state.user(u.name).id >= 0)
        return DeviceResult::failure(QStringLiteral("user exists"));
    if (m_state.users.size() >= size_t(MaxUsers))
        return DeviceResult::failure(QStringLiteral("too many users"));
    USER_INFO stored = u;
    // A requested id is kept when it is free. A negative or taken one is replaced, because
    // inserting an equal key into the set would silently do nothing.
    if (stored.id < 0 || m_state.users.count(stored))
        stored.id = freeId();
    m_state.users.insert(stored);
    return DeviceResult::success();
}

DeviceResult AccountBook::remove(const USER_INFO& actor, int id)
{
    const auto it = findId(m_state.users, id);
    if (it == m_state.users.end())
        return DeviceResult::failure(QStringLiteral("no such user"));
    // Both refusals compare names, not ids, and come before the erase, which invalidates the
    // iterator.
    if (it->name == BuiltInAccount)
        return DeviceResult::failure(QStringLiteral("the built-in account cannot be removed"));
    if (it->name == actor.name)
        return DeviceResult::failure(QStringLiteral("an account cannot remove itself"));
    m_state.users.erase(it);
    return DeviceResult::success();
}

DeviceResult AccountBook::modifyPassword(const USER_INFO& actor, int id, const QString& oldPassword,
                                         const QString& newPassword)
{
    const auto it = findId(m_state.users, id);
    if (it == m_state.users.end())
        return DeviceResult::failure(QStringLiteral("no such user"));
    // Role 0 may change anyone's password, the others only their own. Even role 0 has to supply
    // the old password of the account being changed, as the login() check below applies to every
    // actor.
    if (m_state.user(actor.name).role != 0 && it->name != actor.name)
        return DeviceResult::failure(QStringLiteral("permission denied"));
    if (!login(it->name, oldPassword, nullptr))
        return DeviceResult::failure(QStringLiteral("wrong password"));
    if (!validPassword(newPassword))
        return DeviceResult::failure(QStringLiteral("bad password"));
    // Elements of a set are const, so the account is copied, erased and inserted again. The copy
    // has to come first, since the iterator is dead after the erase; the id stays the same, so the
    // slot is free for the insert.
    USER_INFO changed = *it;
    changed.password = newPassword;
    m_state.users.erase(it);
    m_state.users.insert(changed);
    return DeviceResult::success();
}

DeviceResult AccountBook::modifyRole(const USER_INFO& actor, int id, int role)
{
    // The actor plays no part in the decision; only the target account and the new role are
    // checked.
    Q_UNUSED(actor)
    const auto it = findId(m_state.users, id);
    if (it == m_state.users.end())
        return DeviceResult::failure(QStringLiteral("no such user"));
    if (it->name == BuiltInAccount)
        return DeviceResult::failure(QStringLiteral("the built-in account keeps its role"));
    if (role < 0 || role > 2)
        return DeviceResult::failure(QStringLiteral("bad role"));
    USER_INFO changed = *it;
    changed.role = role;
    m_state.users.erase(it);
    m_state.users.insert(changed);
    return DeviceResult::success();
}
