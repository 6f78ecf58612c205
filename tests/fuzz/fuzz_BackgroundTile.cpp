// A background tile as the device sends it (VodaCommunication::downloadBKG):
// the input is the bytes of the answer's "picture". The library reads only
// from its link, so the device is a loopback peer of the harness that
// answers every request with them. Whatever they hold, the tile is null or
// a picture no larger than a tile can be.

#include "DeviceConfigManage.h"
#include "DeviceLink.h"
#include "FuzzApplication.h"
#include "VodaCommunication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

// Bounds both the wait for a connection and the library's requests, so a lost answer costs one
// input about two seconds instead of hanging the run.
constexpr int GuardMs = 2000;

class Peer
{
public:
    // Port 0 lets the system pick a free port, so harnesses running side by side do not collide;
    // port() reports the one chosen.
    Peer() { m_server.listen(QHostAddress(QHostAddress::LocalHost), 0); }

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    void setPicture(const QByteArray &picture) { m_picture = picture; }

    bool accept()
    {
        if (!m_server.hasPendingConnections() && !m_server.waitForNewConnection(GuardMs))
            return false;
        // Replacing the socket deletes the one before it, and clearing the buffer keeps half a
        // frame from the old connection from being read as the start of the new one.
        m_socket.reset(m_server.nextPendingConnection());
        m_buffer.clear();
        QObject::connect(m_socket.get(), &QTcpSocket::readyRead, [this] { onReadyRead(); });
        return true;
    }

private:
    void onReadyRead()
    {
        m_buffer.append(m_socket->readAll());
        // TCP keeps no frame boundaries: one read may bring several frames or part of one. Each
        // complete frame is answered in turn, and a partial one waits in m_buffer for the next
        // readyRead.
        for (;;) {
            QCborMap frame;
            const DeviceLink::TakeResult result = DeviceLink::takeFrame(m_buffer, frame, nullptr);
            if (result == DeviceLink::TakeResult::NeedMore)
                return;
            if (result == DeviceLink::TakeResult::Bad)
                FuzzApplication::finding("the library sent a frame it cannot read itself");
            QCborMap reply;
            reply.insert(QLatin1String("v"), 1);
            reply.insert(QLatin1String("t"), QLatin1String("rep"));
            // Echoing the request's id ties the reply to the request it answers.
            reply.insert(QLatin1String("id"), frame.value(QLatin1String("id")));
            reply.insert(QLatin1String("ok"), true);
            reply.insert(QLatin1String("err"), QString());
            QCborMap res;
            // The input goes in as a byte string inside a well-formed reply, so even an empty or
            // malformed picture arrives in a valid frame.
            res.insert(QLatin1String("picture"), m_picture);
            reply.insert(QLatin1String("res"), res);
            m_socket->write(DeviceLink::encodeFrame(reply));
        }
    }

    QTcpServer m_server;
    // Declared after m_server so that it is destroyed first: the server is the socket's QObject
    // parent and would otherwise delete it too.
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_buffer;
    QByteArray m_picture;
};

Peer *peer = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QGuiApplication>();
    peer = new Peer;
    if (!peer->isListening())
        FuzzApplication::finding("the harness's device cannot listen on loopback");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // The connection is kept from one input to the next and made again only once it is lost.
    if (!device->isConnected()) {
        device->setRequestTimeout(GuardMs);
        if (!device->connectTcpServer(QStringLiteral("127.0.0.1"), peer->port()) || !peer->accept())
            FuzzApplication::finding("the library cannot connect to the harness's device");
    }
    // Must come before the download, since the reply is built from it while that call waits.
    peer->setPicture(FuzzApplication::bytes(data, size));
    const QImage tile = VodaCommunication::getInstance()->downloadBKG(0, 0, 0, 0);
    if (!tile.isNull() && (tile.width() > VodaCommunication::MaxTileSide || tile.height() > VodaCommunication::MaxTileSide))
        FuzzApplication::finding("a tile larger than any screen was decoded");
    QCoreApplication::sendPostedEvents();
    return 0;
}
