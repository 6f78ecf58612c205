// The device library's operations against a peer that answers every request
// from the input: the library's whole reading path (link, request channel,
// reply matching, the operations' reply checks, the cache, the queued
// signals) and the search datagrams. The operations take no bytes, so the
// peer is a loopback socket of the harness on a free port.
//
// The input is a list of steps, each
//     op (1 byte) · flags (1 byte) · length (2 bytes, big-endian) · payload
// op picks the operation; every request it sends is answered as the step
// says: flags bit 0 ok, bit 1 with "res", bit 2 an unknown reply id first,
// bit 3 the reply twice, bit 4 a reply of another protocol version. The
// payload is a CBOR sequence: the result, then optionally a notification
// {"ev": name, "args": map} sent before the reply. A payload that is not
// CBOR (or claims strings longer than itself) is written to the link as it
// stands, and the peer closes the link.

#include "DeviceConfigManage.h"
#include "DeviceLink.h"
#include "FuzzApplication.h"
#include "FuzzCbor.h"
#include "NetSdkCodec.h"

#include <QCborStreamReader>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

#include <functional>
#include <memory>

using namespace NET_SDK;

namespace {

// Longest any wait of the harness may take; reached only when loopback
// loses a datagram, never as a way to let something happen.
constexpr int GuardMs = 2000;

struct Step
{
    int op = 0;
    int flags = 0;
    QCborValue result;
    QCborMap notification;
    QByteArray raw;
};

QList<Step> readSteps(const QByteArray &input)
{
    QList<Step> steps;
    int offset = 0;
    while (offset + 4 <= input.size() && steps.size() < 64) {
        Step step;
        step.op = uchar(input.at(offset));
        step.flags = uchar(input.at(offset + 1));
        const int length = qFromBigEndian<quint16>(input.constData() + offset + 2);
        offset += 4;
        const QByteArray payload = input.mid(offset, length);
        offset += payload.size();
        if (payload.isEmpty()) {
            steps.append(step);
            continue;
        }
        const bool honest = FuzzCbor::hasHonestLengths(payload);
        QCborStreamReader reader(payload);
        if (honest)
            step.result = QCborValue::fromCbor(reader);
        if (!honest || reader.lastError() != QCborError::NoError) {
            step.result = QCborValue();
            step.raw = payload;
        } else if (reader.currentOffset() < payload.size()) {
            const QCborValue notification = QCborValue::fromCbor(reader);
            if (reader.lastError() == QCborError::NoError && notification.isMap())
                step.notification = notification.toMap();
        }
        steps.append(step);
    }
    return steps;
}

// The device whose search answer the harness waits for.
QString sentinelMac()
{
    return QStringLiteral("02:00:00:00:00:01");
}

// The device side: answers each request of the connection with the current step.
class Peer
{
public:
    Peer()
    {
        m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
        m_search.bind(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&m_search, &QUdpSocket::readyRead, [this] { onSearchDatagrams(); });
    }

    quint16 port() const { return m_server.serverPort(); }
    quint16 searchPort() const { return m_search.localPort(); }
    bool isListening() const { return m_server.isListening() && m_search.state() == QAbstractSocket::BoundState; }

    bool accept()
    {
        if (!m_server.hasPendingConnections() && !m_server.waitForNewConnection(GuardMs))
            return false;
        m_socket.reset(m_server.nextPendingConnection());
        m_buffer.clear();
        m_closing = false;
        QObject::connect(m_socket.get(), &QTcpSocket::readyRead, [this] { onReadyRead(); });
        return true;
    }

    void close()
    {
        if (m_socket) {
            m_socket->disconnect();
            m_socket->abort();
            m_socket.reset();
        }
    }

    void setStep(const Step &step) { m_step = step; }

private:
    void onReadyRead()
    {
        m_buffer.append(m_socket->readAll());
        for (;;) {
            QCborMap frame;
            const DeviceLink::TakeResult result = DeviceLink::takeFrame(m_buffer, frame, nullptr);
            if (result == DeviceLink::TakeResult::NeedMore)
                return;
            if (result == DeviceLink::TakeResult::Bad)
                FuzzApplication::finding("the library sent a frame it cannot read itself");
            answer(frame.value(QLatin1String("id")).toInteger());
        }
    }

    QCborMap reply(qint64 id, int version) const
    {
        QCborMap frame;
        frame.insert(QLatin1String("v"), version);
        frame.insert(QLatin1String("t"), QLatin1String("rep"));
        frame.insert(QLatin1String("id"), id);
        const bool ok = m_step.flags & 1;
        frame.insert(QLatin1String("ok"), ok);
        frame.insert(QLatin1String("err"), ok ? QString() : QStringLiteral("refused"));
        if (m_step.flags & 2)
            frame.insert(QLatin1String("res"), m_step.result);
        return frame;
    }

    void answer(qint64 id)
    {
        if (m_closing)
            return;
        if (!m_step.raw.isEmpty()) {
            // Whatever the library makes of these bytes, the link ends after them.
            m_closing = true;
            m_socket->write(m_step.raw);
            m_socket->disconnectFromHost();
            return;
        }
        QByteArray out;
        if (!m_step.notification.isEmpty()) {
            QCborMap frame;
            frame.insert(QLatin1String("v"), 1);
            frame.insert(QLatin1String("t"), QLatin1String("ntf"));
            frame.insert(QLatin1String("ev"), m_step.notification.value(QLatin1String("ev")));
            frame.insert(QLatin1String("args"), m_step.notification.value(QLatin1String("args")));
            out += DeviceLink::encodeFrame(frame);
        }
        if (m_step.flags & 4)
            out += DeviceLink::encodeFrame(reply(id + 1000, 1));
        const QByteArray answer = DeviceLink::encodeFrame(reply(id, (m_step.flags & 16) ? 2 : 1));
        out += answer;
        if (m_step.flags & 8)
            out += answer;
        m_socket->write(out);
    }

    // A search is answered with the payload as a datagram of its own, then
    // with a sound answer the harness waits for; a network change gets its
    // acknowledgement the same way.
    void onSearchDatagrams()
    {
        while (m_search.hasPendingDatagrams()) {
            const QNetworkDatagram request = m_search.receiveDatagram();
            const QCborMap map = QCborValue::fromCbor(request.data()).toMap();
            const QString type = map.value(QLatin1String("t")).toString();
            const QByteArray payload = m_step.raw.isEmpty() ? m_step.result.toCbor() : m_step.raw;
            m_search.writeDatagram(payload, request.senderAddress(), quint16(request.senderPort()));
            QCborMap answer = DeviceLink::message(type == QLatin1String("search") ? QStringLiteral("found")
                                                                                  : QStringLiteral("setNetCfgAck"));
            if (type == QLatin1String("search")) {
                _NET_CFG cfg;
                cfg.mac = sentinelMac();
                answer.insert(QLatin1String("cfg"), NetSdkCodec::toCbor(cfg));
            } else {
                answer.insert(QLatin1String("id"), map.value(QLatin1String("id")));
                answer.insert(QLatin1String("ok"), bool(m_step.flags & 1));
            }
            m_search.writeDatagram(answer.toCborValue().toCbor(), request.senderAddress(),
                                   quint16(request.senderPort()));
        }
    }

    QTcpServer m_server;
    QUdpSocket m_search;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_buffer;
    Step m_step;
    bool m_closing = false;
};

// Runs the event loop until done() holds or the guard runs out.
void waitFor(const std::function<bool()> &done)
{
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(GuardMs);
    while (!done() && guard.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void search(DeviceConfigManage &device)
{
    bool found = false;
    const QMetaObject::Connection connection = QObject::connect(
        &device, &DeviceConfigManage::findDevice, [&found](QSharedPointer<NET_CFG> cfg) {
            if (cfg && cfg->mac == sentinelMac())
                found = true;
        });
    if (device.initBroadcast()) {
        device.searchDevice();
        waitFor([&found] { return found; });
    }
    QObject::disconnect(connection);
}

_WINDOW_INFO someWindow(DeviceConfigManage &device)
{
    const std::set<_WINDOW_INFO> windows = device.getWindowInfoList();
    if (!windows.empty())
        return *windows.begin();
    _WINDOW_INFO window;
    window.id = 1;
    window.groupIndex = device.currentGroupIndex();
    return window;
}

using Operation = std::function<void(DeviceConfigManage &)>;

const QList<Operation> &operations()
{
    using D = DeviceConfigManage;
    static const QList<Operation> table = {
        [](D &d) { d.Login(QStringLiteral("wexor"), QStringLiteral("wexor-emu")); },
        [](D &d) { _NET_CFG cfg; d.getNetCfg(cfg); },
        [](D &d) { d.getDevInfo(true); },
        [](D &d) { d.getInitData(); },
        [](D &d) { d.setPreviewFlag(true); },
        [](D &d) { d.setDeviceStatus(0); },
        [](D &d) { d.getInputCardPortList(true); },
        [](D &d) { d.getOutputCardPortList(true); },
        [](D &d) { d.reNameInputCardPort(0, QStringLiteral("camera")); },
        [](D &d) { d.getScreenGroupInfoList(true); },
        [](D &d) { d.setScreenGroupInfo(d.getScreenGroupInfo()); },
        [](D &d) { d.setCurrentGroupIndex(1); },
        [](D &d) { d.getWindowInfoListFromServer(0); },
        [](D &d) { d.updateWindowInfoList(); },
        [](D &d) { d.openWindow(someWindow(d)); },
        [](D &d) { d.moveWindow(someWindow(d)); },
        [](D &d) { d.closeWindow(someWindow(d)); },
        [](D &d) { d.changeWindowSource(someWindow(d)); },
        [](D &d) { d.topWindow(someWindow(d), true); },
        [](D &d) { d.bottomWindow(someWindow(d), true); },
        [](D &d) { d.setWindowAttribut(someWindow(d), QStringLiteral("lock"), true); },
        [](D &d) { d.clearWindow(); },
        [](D &d) { d.request(QStringLiteral("heartbeat")); },
        [](D &d) { search(d); },
        [](D &d) {
            _NET_CFG cfg;
            cfg.mac = sentinelMac();
            d.setNetCfgBroadcast(cfg);
        },
    };
    return table;
}

// What the getters answer from the cache, read after every step.
void readCache(DeviceConfigManage &device)
{
    device.getScreenSize();
    device.getMaxWindowCount();
    device.getWindowInfoList();
    device.getInputCardPortList();
    device.getOutputCardPortList();
    device.getInputCardPortInfo(0);
    device.getScreenGroupInfoList();
    device.getScreenGroupInfo();
    device.getLoginUserInfo();
    device.getDevInfo();
}

Peer *peer = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QCoreApplication>();
    peer = new Peer;
    if (!peer->isListening())
        FuzzApplication::finding("the harness's peer cannot listen on loopback");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<Step> steps = readSteps(FuzzApplication::bytes(data, size));
    if (steps.isEmpty())
        return 0;
    auto device = std::make_unique<DeviceConfigManage>();
    device->setRequestTimeout(GuardMs);
    device->setSearchTarget(QHostAddress(QHostAddress::LocalHost), peer->searchPort());
    if (!device->connectTcpServer(QStringLiteral("127.0.0.1"), peer->port()) || !peer->accept())
        FuzzApplication::finding("the library cannot connect to the harness's peer");
    const QList<Operation> &table = operations();
    for (const Step &step : steps) {
        if (!device->isConnected())
            break;
        peer->setStep(step);
        table.at(step.op % table.size())(*device);
        readCache(*device);
    }
    // The signals of the last steps are queued; they go out before the end.
    QCoreApplication::sendPostedEvents();
    device->closeConnection();
    peer->close();
    device.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
