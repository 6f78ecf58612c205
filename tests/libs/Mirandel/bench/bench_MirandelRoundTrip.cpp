// Round trip of a getVersion through the library against the emulator core,
// and of a bare 24-byte echo between the same kind of peers (a Qt socket on
// this thread, a Qt server on a thread of its own), measured in one run.
// Prints the medians, the 99th percentiles and the ratio of the medians.
//
//   bench_MirandelRoundTrip [ROUNDS]     (default 2000)

#include "DecoderPeer.h"
#include "LoginRequestProto.pb.h"
#include "LoopbackHost.h"
#include "Mirandel/DecoderCommunication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int FrameSize = 24;
constexpr int WarmUp = 200;

// Sends back whatever it receives.
class EchoServer : public QTcpServer
{
public:
    EchoServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                connect(socket, &QIODevice::readyRead, socket, [socket] { socket->write(socket->readAll()); });
            }
        });
    }
};

struct Figures
{
    double median = 0;
    double p99 = 0;
};

Figures figures(std::vector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    Figures f;
    f.median = nanoseconds[nanoseconds.size() / 2] / 1000.0;
    f.p99 = nanoseconds[std::min(nanoseconds.size() - 1, nanoseconds.size() * 99 / 100)] / 1000.0;
    return f;
}

bool measureEngine(int rounds, std::vector<qint64>* times)
{
    DecoderPeer peer;
    if (!peer.start())
        return false;
    DecoderCommunication* decoder = DecoderCommunication::getInstance();
    if (!decoder->connectTcpServer(peer.host(), peer.port()))
        return false;
    decoder->stopHeart();
    com::qz::protobuf::VersionInfo info;
    QElapsedTimer clock;
    for (int i = 0; i < WarmUp + rounds; ++i) {
        clock.start();
        if (!decoder->getVersion(&info))
            return false;
        if (i >= WarmUp)
            times->push_back(clock.nsecsElapsed());
    }
    decoder->closeConnection();
    return true;
}

bool measureEcho(int rounds, std::vector<qint64>* times)
{
    QThread thread;
    thread.start();
    auto* server = new EchoServer;
    server->moveToThread(&thread);
    const QString host = LoopbackHost::next();
    bool listening = false;
    QMetaObject::invokeMethod(
        server, [&] { listening = server->listen(QHostAddress(host), 0); }, Qt::BlockingQueuedConnection);
    bool ok = listening;
    if (ok) {
        QTcpSocket socket;
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket.connectToHost(host, server->serverPort());
        ok = socket.waitForConnected(5000);
        const QByteArray frame(FrameSize, '\x5a');
        QElapsedTimer clock;
        for (int i = 0; ok && i < WarmUp + rounds; ++i) {
            clock.start();
            socket.write(frame);
            socket.flush();
            while (ok && socket.bytesAvailable() < FrameSize)
                ok = socket.waitForReadyRead(5000);
            socket.read(FrameSize);
            if (i >= WarmUp)
                times->push_back(clock.nsecsElapsed());
        }
    }
    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(10, QByteArray(argv[1]).toInt()) : 2000;
    // The figures are the exchange's, not the terminal's: the library's
    // debug lines and the emulator's notes are left out.
    QLoggingCategory::setFilterRules(QStringLiteral("kr.mirandel.debug=false\nkr.decoder-emulator.info=false"));

    std::vector<qint64> engine;
    std::vector<qint64> echo;
    if (!measureEngine(rounds, &engine) || !measureEcho(rounds, &echo)) {
        std::fprintf(stderr, "bench_MirandelRoundTrip: a round trip failed\n");
        return 1;
    }
    const Figures a = figures(engine);
    const Figures b = figures(echo);
    std::printf("%d rounds of getVersion and of a 24-byte echo on loopback\n", rounds);
    std::printf("round trip 99th percentile: engine %.1f us, echo %.1f us\n", a.p99, b.p99);
    std::printf("round trip median: engine %.1f us, echo %.1f us, ratio %.2f\n", a.median, b.median, a.median / b.median);
    return 0;
}
