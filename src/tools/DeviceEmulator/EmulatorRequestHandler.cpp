#include "EmulatorRequestHandler.h"

#include "NetSdkCodec.h"

#include <QCborArray>
#include <QRandomGenerator>

using namespace NET_SDK;

namespace {

using Reply = EmulatorRequestHandler::Reply;

Reply ok(const QCborValue& result = QCborMap())
{
    Reply r;
    r.ok = true;
    r.result = result;
    return r;
}

Reply refuse(const QString& error)
{
    Reply r;
    r.ok = false;
    r.error = error;
    return r;
}

Reply fromResult(const DeviceModel::Result& result, const QCborValue& value = QCborMap())
{
    return result ? ok(value) : refuse(result.error);
}

const QString kBadArguments = QStringLiteral("bad arguments");

// Argument readers: false when the key is absent or has the wrong type or range.
bool argInt(const QCborMap& args, const char* key, int& out, qint64 min = INT_MIN, qint64 max = INT_MAX)
{
    return NetSdkCodec::readInt(args.value(QLatin1String(key)), out, min, max);
}

bool argBool(const QCborMap& args, const char* key, bool& out)
{
    return NetSdkCodec::readBool(args.value(QLatin1String(key)), out);
}

bool argText(const QCborMap& args, const char* key, QString& out)
{
    return NetSdkCodec::readText(args.value(QLatin1String(key)), out);
}

bool argBytes(const QCborMap& args, const char* key, QByteArray& out, int maxSize)
{
    const QCborValue v = args.value(QLatin1String(key));
    if (!v.isByteArray() || v.toByteArray().size() > maxSize)
        return false;
    out = v.toByteArray();
    return true;
}

template<typename T>
bool argRecord(const QCborMap& args, const char* key, T& out)
{
    const QCborValue v = args.value(QLatin1String(key));
    return v.isMap() && NetSdkCodec::fromCbor(v, out);
}

void appendWithoutPasswords(const std::set<USER_INFO>& users, QCborArray* array)
{
    for (USER_INFO u : users) {
        u.password.clear();
        array->append(NetSdkCodec::toCbor(u));
    }
}

} // namespace

EmulatorRequestHandler::EmulatorRequestHandler(DeviceModel& model)
    : m_model(model)
{
}

bool EmulatorRequestHandler::allowedBeforeLogin(const QString& op)
{
    return op == QLatin1String("hello") || op == QLatin1String("login") || op == QLatin1String("heartbeat");
}

EmulatorRequestHandler::Reply EmulatorRequestHandler::handle(Session& session, const QString& op,
                                                             const QCborMap& args)
{
    if (!session.loggedIn && !allowedBeforeLogin(op))
        return refuse(QStringLiteral("not logged in"));
    if (session.loggedIn && !allowedBeforeLogin(op)) {
        const DeviceModel::Result allowed = m_model.authorize(session.user, op);
        if (!allowed)
            return refuse(allowed.error);
    }
    return dispatch(session, op, args);
}

EmulatorRequestHandler::Reply EmulatorRequestHandler::dispatch(Session& session, const QString& op,
                                                               const QCborMap& args)
{
    DeviceModel& m = m_model;

    // The window reply W: the window as stored and its group's window list.
    auto windowReply = [&m](const WINDOW_INFO& window) {
        QCborMap res;
        res.insert(QStringLiteral("window"), NetSdkCodec::toCbor(window));
        res.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m.windows(window.groupIndex)));
        return res;
    };

    // --- session ---
    if (op == QLatin1String("hello")) {
        QByteArray nonce(16, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nonce.data()), 4);
        session.nonce = nonce;
        QCborMap res;
        res.insert(QStringLiteral("nonce"), nonce);
        return ok(res);
    }
    if (op == QLatin1String("login")) {
        QString name;
        QByteArray proof;
        const QByteArray nonce = session.nonce;
        session.nonce.clear(); // one try per hello
        if (!argText(args, "name", name) || !argBytes(args, "proof", proof, 256))
            return refuse(QStringLiteral("login refused"));
        USER_INFO user;
        const DeviceModel::Result result = m.loginWithProof(name, nonce, proof, &user);
        if (!result)
            return refuse(result.error);
        session.loggedIn = true;
        session.user = user;
        QCborMap res;
        res.insert(QStringLiteral("user"), NetSdkCodec::toCbor(user));
        res.insert(QStringLiteral("matrix"), m.isMatrix());
        return ok(res);
    }
    if (op == QLatin1String("heartbeat"))
        return ok();

    // --- device data ---
    if (op == QLatin1String("getNetCfg"))
        return ok(NetSdkCodec::toCbor(m.netCfg()));
    if (op == QLatin1String("getDevInfo"))
        return ok(NetSdkCodec::toCbor(m.devInfo()));
    if (op == QLatin1String("getInitData")) {
        QCborMap res;
        res.insert(QStringLiteral("inputs"), NetSdkCodec::toCborArray(m.inputPorts()));
        res.insert(QStringLiteral("outputs"), NetSdkCodec::toCborArray(m.outputPorts()));
        res.insert(QStringLiteral("groups"), NetSdkCodec::toCborArray(m.screenGroups()));
        res.insert(QStringLiteral("currentGroup"), m.currentGroupIndex());
        res.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m.windows()));
        res.insert(QStringLiteral("maxWindowCount"), m.maxWindowCount());
        res.insert(QStringLiteral("preview"), m.previewFlag());
        res.insert(QStringLiteral("scenes"), NetSdkCodec::toCborArray(m.scenes()));
        res.insert(QStringLiteral("osd"), NetSdkCodec::toCbor(m.osdInfo()));
        res.insert(QStringLiteral("resolutions"), NetSdkCodec::toCborArray(m.resolutions()));
        res.insert(QStringLiteral("standby"), m.isStandby());
        res.insert(QStringLiteral("audioOut"), m.audioOut());
        return ok(res);
    }
    if (op == QLatin1String("getInputCardPortList"))
        return ok(NetSdkCodec::toCborArray(m.inputPorts()));
    if (op == QLatin1String("getOutputCardPortList"))
        return ok(NetSdkCodec::toCborArray(m.outputPorts()));
    if (op == QLatin1String("getScreenGroupInfoList"))
        return ok(NetSdkCodec::toCborArray(m.screenGroups()));
    if (op == QLatin1String("getSceneInfoList"))
        return ok(NetSdkCodec::toCborArray(m.scenes()));
    if (op == QLatin1String("getScreenOSDInfo"))
        return ok(NetSdkCodec::toCbor(m.osdInfo()));
    if (op == QLatin1String("getFreeSceneIndex")) {
        QCborMap res;
        res.insert(QStringLiteral("index"), m.freeSceneIndex());
        return ok(res);
    }
    if (op == QLatin1String("getAudioOut")) {
        QCborMap res;
        res.insert(QStringLiteral("source"), m.audioOut());
        return ok(res);
    }
    if (op == QLatin1String("getWindowInfoList")) {
        int group = 0;
        if (!argInt(args, "group", group))
            return refuse(kBadArguments);
        if (m.screenGroup(group).index < 0)
            return refuse(QStringLiteral("no such group"));
        return ok(NetSdkCodec::toCborArray(m.windows(group)));
    }

    // --- ports ---
    if (op == QLatin1String("reNameInputCardPort") || op == QLatin1String("reNameOutputCardPort")) {
        int port = -1;
        QString name;
        if (!argInt(args, "port", port) || !argText(args, "name", name))
            return refuse(kBadArguments);
        const bool input = op == QLatin1String("reNameInputCardPort");
        const DeviceModel::Result result = input ? m.renameInputPort(port, name) : m.renameOutputPort(port, name);
        QCborMap res;
        res.insert(QStringLiteral("port"),
                   NetSdkCodec::toCbor(input ? m.inputPort(port) : m.outputPort(port)));
        return fromResult(result, res);
    }

    // --- screen groups ---
    if (op == QLatin1String("setScreenGroupInfo")) {
        SCREEN_GROUP_INFO group;
        if (!argRecord(args, "group", group))
            return refuse(kBadArguments);
        const DeviceModel::Result result = m.setScreenGroupInfo(group);
        QCborMap res;
        res.insert(QStringLiteral("group"), NetSdkCodec::toCbor(m.screenGroup(group.index)));
        return fromResult(result, res);
    }
    if (op == QLatin1String("setCurrentGroupIndex") || op == QLatin1String("clearWindow")
        || op == QLatin1String("deleteScreenGroup")) {
        int group = -1;
        if (!argInt(args, "group", group))
            return refuse(kBadArguments);
        DeviceModel::Result result;
        if (op == QLatin1String("setCurrentGroupIndex"))
            result = m.setCurrentGroupIndex(group);
        else if (op == QLatin1String("clearWindow"))
            result = m.clearWindow(group);
        else
            result = m.deleteScreenGroup(group);
        QCborMap res;
        res.insert(QStringLiteral("group"), group);
        if (op != QLatin1String("deleteScreenGroup"))
            res.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m.windows(group)));
        return fromResult(result, res);
    }
    if (op == QLatin1String("reNameScreenGroup")) {
        int group = -1;
        QString name;
        if (!argInt(args, "group", group) || !argText(args, "name", name))
            return refuse(kBadArguments);
        return fromResult(m.renameScreenGroup(group, name));
    }
    if (op == QLatin1String("setCurrentGroupSplitLayout")) {
        int layout = 0;
        if (!argInt(args, "layout", layout))
            return refuse(kBadArguments);
        return fromResult(m.setCurrentGroupSplitLayout(layout));
    }
    if (op == QLatin1String("setErrorPortList")) {
        QList<int> ports;
        if (!NetSdkCodec::readIntList(args.value(QStringLiteral("ports")), ports))
            return refuse(kBadArguments);
        return fromResult(m.setErrorPortList(ports));
    }
    if (op == QLatin1String("setScreenOSDInfo")) {
        SCREEN_OSD_INFO osd;
        if (!argRecord(args, "osd", osd))
            return refuse(kBadArguments);
        return fromResult(m.setScreenOSDInfo(osd));
    }

    // --- windows ---
    if (op == QLatin1String("openWindow") || op == QLatin1String("moveWindow")
        || op == QLatin1String("closeWindow") || op == QLatin1String("changeWindowSource")
        || op == QLatin1String("topWindow") || op == QLatin1String("bottomWindow")
        || op == QLatin1String("setWindowAttribut")) {
        WINDOW_INFO window;
        if (!argRecord(args, "window", window))
            return refuse(kBadArguments);
        DeviceModel::Result result;
        if (op == QLatin1String("openWindow")) {
            result = m.openWindow(window);
        } else if (op == QLatin1String("moveWindow")) {
            result = m.moveWindow(window);
        } else if (op == QLatin1String("closeWindow")) {
            const WINDOW_INFO closed = m.window(window.groupIndex, window.id);
            result = m.closeWindow(window);
            return fromResult(result, windowReply(closed));
        } else if (op == QLatin1String("changeWindowSource")) {
            result = m.changeWindowSource(window);
        } else if (op == QLatin1String("topWindow")) {
            result = m.topWindow(window);
        } else if (op == QLatin1String("bottomWindow")) {
            result = m.bottomWindow(window);
        } else {
            QString name;
            bool value = false;
            if (!argText(args, "name", name) || !argBool(args, "value", value))
                return refuse(kBadArguments);
            result = m.setWindowAttribut(window, name, value);
        }
        return fromResult(result, windowReply(m.window(window.groupIndex, window.id)));
    }

    // --- scenes ---
    if (op == QLatin1String("saveScene") || op == QLatin1String("reNameScene")) {
        int index = -1;
        QString name;
        if (!argInt(args, "index", index) || !argText(args, "name", name))
            return refuse(kBadArguments);
        return fromResult(op == QLatin1String("saveScene") ? m.saveScene(index, name) : m.renameScene(index, name));
    }
    if (op == QLatin1String("callScene") || op == QLatin1String("deleteScene")) {
        int index = -1;
        if (!argInt(args, "index", index))
            return refuse(kBadArguments);
        if (op == QLatin1String("deleteScene"))
            return fromResult(m.deleteScene(index));
        const DeviceModel::Result result = m.callScene(index);
        QCborMap res;
        res.insert(QStringLiteral("group"), m.currentGroupIndex());
        res.insert(QStringLiteral("windows"), NetSdkCodec::toCborArray(m.windows(m.currentGroupIndex())));
        return fromResult(result, res);
    }
    if (op == QLatin1String("clearScene"))
        return fromResult(m.clearScene());
    if (op == QLatin1String("pollingScene")) {
        QList<int> scenes;
        int seconds = 0;
        if (!NetSdkCodec::readIntList(args.value(QStringLiteral("scenes")), scenes)
            || !argInt(args, "seconds", seconds))
            return refuse(kBadArguments);
        return fromResult(m.pollingScene(scenes, seconds));
    }
    if (op == QLatin1String("startPollingScene"))
        return fromResult(m.startPollingScene());
    if (op == QLatin1String("stopPollingScene"))
        return fromResult(m.stopPollingScene());

    // --- matrix and audio ---
    if (op == QLatin1String("switchVideo")) {
        int input = -1;
        int type = 0;
        QList<int> outputs;
        if (!argInt(args, "input", input) || !argInt(args, "type", type)
            || !NetSdkCodec::readIntList(args.value(QStringLiteral("outputs")), outputs))
            return refuse(kBadArguments);
        return fromResult(m.switchVideo(input, outputs, type));
    }
    if (op == QLatin1String("switchVideoOneByOne"))
        return fromResult(m.switchVideoOneByOne());
    if (op == QLatin1String("setAudioOut")) {
        int source = -1;
        bool on = false;
        if (!argInt(args, "source", source) || !argBool(args, "on", on))
            return refuse(kBadArguments);
        return fromResult(m.setAudioOut(source, on));
    }

    // --- device ---
    if (op == QLatin1String("setPreviewFlag")) {
        bool flag = false;
        if (!argBool(args, "flag", flag))
            return refuse(kBadArguments);
        return fromResult(m.setPreviewFlag(flag));
    }
    if (op == QLatin1String("setDeviceStatus")) {
        int status = -1;
        if (!argInt(args, "status", status))
            return refuse(kBadArguments);
        return fromResult(m.setDeviceStatus(status));
    }
    if (op == QLatin1String("setNetCfg")) {
        NET_CFG cfg;
        if (!argRecord(args, "cfg", cfg))
            return refuse(kBadArguments);
        return fromResult(m.setNetCfg(cfg));
    }
    if (op == QLatin1String("reboot"))
        return ok();
    if (op == QLatin1String("restoreFactory"))
        return fromResult(m.restoreFactory());

    // --- accounts ---
    if (op == QLatin1String("getAllUser")) {
        QCborArray users;
        const USER_INFO me = m.user(session.user.name);
        std::set<USER_INFO> visible;
        for (const USER_INFO& u : m.users()) {
            if (me.role == 0 || u.name == me.name)
                visible.insert(u);
        }
        appendWithoutPasswords(visible, &users);
        return ok(users);
    }
    if (op == QLatin1String("addUser")) {
        USER_INFO user;
        if (!argRecord(args, "user", user))
            return refuse(kBadArguments);
        return fromResult(m.addUser(user));
    }
    if (op == QLatin1String("removeUser")) {
        int id = -1;
        if (!argInt(args, "id", id))
            return refuse(kBadArguments);
        return fromResult(m.removeUser(session.user, id));
    }
    if (op == QLatin1String("ModifyPwd")) {
        int id = -1;
        QString oldPassword, newPassword;
        if (!argInt(args, "id", id) || !argText(args, "old", oldPassword) || !argText(args, "new", newPassword))
            return refuse(kBadArguments);
        return fromResult(m.modifyPassword(session.user, id, oldPassword, newPassword));
    }
    if (op == QLatin1String("ModifyUserRole")) {
        int id = -1;
        int role = -1;
        if (!argInt(args, "id", id) || !argInt(args, "role", role))
            return refuse(kBadArguments);
        return fromResult(m.modifyUserRole(session.user, id, role));
    }
    if (op == QLatin1String("verify")) {
        // The password is proven against this session's nonce, as at login.
        QString name;
        QByteArray proof;
        if (!argText(args, "name", name) || !argBytes(args, "proof", proof, 256))
            return refuse(kBadArguments);
        const QByteArray nonce = session.nonce;
        session.nonce.clear();
        return fromResult(m.loginWithProof(name, nonce, proof, nullptr));
    }

    return refuse(QStringLiteral("unknown op"));
}
