// What another local process sends the running instance: the input is the
// byte stream of one connection to its socket, written in pieces whose
// sizes the first byte picks. A whole message (a 32-bit big-endian length
// and that many bytes, at most 1 MiB) is acknowledged with one byte and
// handed on as its UTF-8 text; a longer length ends the connection unread;
// a stream cut short hands on nothing. Bytes after a whole message are not
// sent (the instance closes after one). The connection is gone from the
// instance once the sender has gone.

#include "FuzzApplication.h"
#include "QtSingleApplication.h"

#include <QDir>
#include <QEventLoop>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// Longest any wait may take; reached only when the instance stops serving.
constexpr int GuardMs = 5000;
constexpr quint32 MaxMessageSize = 1 << 20;

QtSingleApplication *application = nullptr;
QString serverName;
QStringList received;

bool waitFor(const std::function<bool()> &done)
{
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(GuardMs);
    while (!done() && guard.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

int openConnections()
{
    return application->findChildren<QLocalSocket *>().size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    {
        [[maybe_unused]] FuzzApplication::SetUpScope setUp;
        // A runtime folder of the run's own: no other instance, no user's.
        static QTemporaryDir runtime;
        if (!runtime.isValid())
            FuzzApplication::finding("no temporary runtime folder");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("FUZZ_VERBOSE"))
            qInstallMessageHandler(FuzzApplication::quietHandler);
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        application = new QtSingleApplication(QStringLiteral("fuzzsingle"), argc, argv);
    }
    if (application->isRunning())
        FuzzApplication::finding("the run's own identifier is taken");
    const QStringList sockets = QDir(QtSingleApplication::runtimeFolder())
                                    .entryList({QStringLiteral("qtsingleapp-fuzzsingle-*.socket")}, QDir::System);
    if (sockets.size() != 1)
        FuzzApplication::finding("the instance's socket is not in its runtime folder");
    serverName = QtSingleApplication::runtimeFolder() + QLatin1Char('/') + sockets.first();
    application->setActivationWindow(nullptr, false);
    QObject::connect(application, &QtSingleApplication::messageReceived,
                     [](const QString &message) { received.append(message); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    QByteArray stream = FuzzApplication::bytes(data + 1, size - 1);
    const int piece = 1 + data[0] % 16;
    received.clear();
    quint32 length = 0;
    if (stream.size() >= 4)
        length = (quint32(uchar(stream[0])) << 24) | (quint32(uchar(stream[1])) << 16) | (quint32(uchar(stream[2])) << 8)
            | quint32(uchar(stream[3]));
    const bool whole = stream.size() >= 4 && length <= MaxMessageSize && quint32(stream.size()) >= 4 + length;
    // A sender sends one message: what would follow it meets a closed socket.
    if (whole)
        stream.truncate(int(4 + length));

    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(GuardMs))
        FuzzApplication::finding("the instance takes no connection");
    for (int offset = 0; offset < stream.size() && socket.state() == QLocalSocket::ConnectedState; offset += piece) {
        socket.write(stream.mid(offset, piece));
        socket.flush();
        QCoreApplication::processEvents();
    }
    socket.flush();

    if (whole) {
        QByteArray answer;
        if (!waitFor([&] {
                answer += socket.readAll();
                return !answer.isEmpty() || socket.state() == QLocalSocket::UnconnectedState;
            })
            || answer != "A")
            FuzzApplication::finding("a whole message is not acknowledged");
        waitFor([&] { return !received.isEmpty(); });
        if (received.size() != 1 || received.first() != QString::fromUtf8(stream.constData() + 4, int(length)))
            FuzzApplication::finding("a whole message is not handed on as sent");
    } else {
        QCoreApplication::processEvents();
        if (!received.isEmpty())
            FuzzApplication::finding("a message handed on that was not sent whole");
        if (stream.size() >= 4 && length > MaxMessageSize
            && !waitFor([&] { return socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(10); }))
            FuzzApplication::finding("a length above the bound does not end the connection");
    }
    socket.disconnectFromServer();
    socket.abort();
    if (!waitFor([] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return openConnections() == 0;
        }))
        FuzzApplication::finding("the instance keeps a connection whose sender has gone");
    return 0;
}
