/*
 * Finds devices and changes their network settings by exchanging single CBOR datagrams with one
 * target address. A socket bound on first use serves both search() and setNetCfg(). Answers arrive
 * in onDatagrams(), which emits found or hands an acknowledgement to the callback that setNetCfg()
 * has installed. setNetCfg() blocks in a local event loop until that callback or a timer ends it.
 * Changing the target discards the socket, and the next use binds one that suits the new address.
 */
#include "DeviceSearch.h"

#include "DeviceLink.h"
#include "KestraneLogging.h"
#include "NetSdkCodec.h"
#include "NetSdkRules.h"

#include <QEventLoop>
#include <QNetworkDatagram>
#include <QSettings>
#include <QTimer>
#include <QUdpSocket>

using namespace NET_SDK;

namespace {
constexpr int MaxDatagramSize = 8192;
}

DeviceSearch::DeviceSearch(QObject *parent)
    : QObject(parent)
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Kestrane"));
    m_address = QHostAddress(settings.value(QStringLiteral("SearchAddress"), defaultSearchAddress()).toString());
    if (m_address.isNull())
        m_address = QHostAddress(defaultSearchAddress());
    // toInt() gives 0 for text that is no number, so such text falls back to the default just as 0
    // or 70000 does.
    const int port = settings.value(QStringLiteral("SearchPort"), DefaultSearchPort).toInt();
    m_port = (port > 0 && port <= 65535) ? quint16(port) : DefaultSearchPort;
}

bool DeviceSearch::open()
{
    if (m_socket && m_socket->state() == QAbstractSocket::BoundState)
        return true;
    delete m_socket;
    m_socket = new QUdpSocket(this);
    // Answers to a loopback target come back on loopback; only a search
    // beyond this machine needs a socket on every interface.
    const QHostAddress bindAddress =
        m_address.isLoopback() ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(QHostAddress::AnyIPv4);
    // Port 0 lets the system pick a free local port.
    if (!m_socket->bind(bindAddress, 0)) {
        qCWarning(lcKestrane).noquote() << "initBroadcast: cannot bind:" << m_socket->errorString();
        delete m_socket;
        m_socket = nullptr;
        return false;
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &DeviceSearch::onDatagrams);
    return true;
}

void DeviceSearch::setTarget(const QHostAddress &address, quint16 port)
{
    m_address = address;
    m_port = port;
    delete m_socket; // rebound for the new target on next use
    m_socket = nullptr;
}

QHostAddress DeviceSearch::address() const
{
    return m_address;
}

quint16 DeviceSearch::port() const
{
    return m_port;
}

void DeviceSearch::search()
{
    if (!open())
        return;
    const QCborMap datagram = DeviceLink::message(QStringLiteral("search"));
    m_socket->writeDatagram(datagram.toCborValue().toCbor(), m_address, m_port);
}

bool DeviceSearch::setNetCfg(const _NET_CFG &netCfg, int timeoutMs)
{
    if (!open())
        return false;
    const qint64 id = m_nextId++;
    QCborMap datagram = DeviceLink::message(QStringLiteral("setNetCfg"));
    datagram.insert(QLatin1String("id"), id);
    datagram.insert(QLatin1String("cfg"), NetSdkCodec::toCbor(netCfg));

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool answered = false;
    bool accepted = false;
    // The lambda refers to locals of this call, so it must be removed before returning. The id
    // filters late answers: if call 1 timed out and its acknowledgement arrives during call 2, 1
    // differs from 2 and the wait goes on. There is one callback slot, so calls must not overlap.
    m_netCfgAck = [&](qint64 ackId, bool ok) {
        if (ackId != id)
            return;
        answered = true;
        accepted = ok;
        loop.quit();
    };
    m_socket->writeDatagram(datagram.toCborValue().toCbor(), m_address, m_port);
    timer.start(timeoutMs);
    loop.exec();
    m_netCfgAck = nullptr;
    if (!answered)
        qCWarning(lcKestrane) << "setNetCfgBroadcast: no answer";
    return answered && accepted;
}

void DeviceSearch::onDatagrams()
{
    // Drains the socket, as one readyRead can stand for several datagrams. A datagram that cannot
    // be used is skipped and the rest are still read.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        // Reading one byte over the limit makes an oversized datagram show: 9000 bytes arrive cut
        // to 8193 and are skipped, where a read of 8192 would let the cut data through.
        const QNetworkDatagram datagram = m_socket->receiveDatagram(MaxDatagramSize + 1);
        const QByteArray data = datagram.data();
        if (data.isEmpty() || data.size() > MaxDatagramSize)
            continue;
        QCborMap map;
        if (!DeviceLink::decodeMap(data, map, nullptr))
            continue;
        if (map.value(QLatin1String("v")).toInteger() != DeviceLink::ProtocolVersion)
            continue;
        const QString type = map.value(QLatin1String("t")).toString();
        if (type == QLatin1String("found")) {
            auto cfg = QSharedPointer<NET_CFG>::create();
            if (!NetSdkCodec::fromCbor(map.value(QLatin1String("cfg")), *cfg))
                continue;
            emit found(cfg);
        } else if (type == QLatin1String("setNetCfgAck")) {
            const QCborValue id = map.value(QLatin1String("id"));
            const QCborValue ok = map.value(QLatin1String("ok"));
            if (id.isInteger() && ok.isBool() && m_netCfgAck)
                m_netCfgAck(id.toInteger(), ok.toBool());
        }
    }
}
