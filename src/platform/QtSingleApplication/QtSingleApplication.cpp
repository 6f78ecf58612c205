/*
 * Lets one process per user hold an identifier and receive text messages from later starts. The
 * constructor tries a lock file: the winner starts a local server, the others set m_running and
 * can call sendMessage. On the server side, readMessage collects the bytes of each connection
 * until a message is whole, answers it, then activates the window and emits messageReceived. The
 * lock decides who owns the socket path, so the server must start after locking and close before
 * unlocking.
 */
#include "QtSingleApplication.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

#include <unistd.h>

namespace {

// A message is a 32-bit big-endian length and that many bytes of UTF-8; the
// receiver answers with one byte once it has the whole message.
constexpr quint32 MaxMessageSize = 1 << 20;
constexpr char Ack = 'A';
// Socket property that holds the bytes of a message not yet complete, so each connection has its
// own buffer.
const char *const BufferProperty = "kr_single_buffer";

QString baseName(const QString &appId)
{
    // The identifier may hold any characters: the file names use a hash.
    const QByteArray hash = QCryptographicHash::hash(appId.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    // Only ASCII letters and digits are kept, at most 24: "my-app 2" gives "myapp2". Identifiers
    // that share this part still differ in the hash. The bound also matters because Unix socket
    // paths have a small length limit.
    QString readable;
    for (const QChar c : appId) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            readable.append(c);
        if (readable.size() >= 24)
            break;
    }
    return QStringLiteral("qtsingleapp-%1-%2").arg(readable, QString::fromLatin1(hash));
}

} // namespace

QtSingleApplication::QtSingleApplication(const QString &appId, int &argc, char **argv)
    : QApplication(argc, argv)
    , m_id(appId)
{
    const QString folder = runtimeFolder();
    const QString base = baseName(appId);
    m_lockPath = folder + QLatin1Char('/') + base + QStringLiteral(".lock");
    m_serverName = folder + QLatin1Char('/') + base + QStringLiteral(".socket");

    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // Never stale while the holder lives; a dead holder's lock is taken over.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        startServer();
    } else {
        // Only this error means that another process holds the lock. After any other error
        // isRunning stays false and no server is started. The flag is set once here and does not
        // follow a later exit of the holder.
        m_running = m_lock->error() == QLockFile::LockFailedError;
        if (!m_running)
            qWarning("QtSingleApplication: cannot use the lock file %s", qPrintable(m_lockPath));
    }
}

QtSingleApplication::~QtSingleApplication()
{
    releaseInstance();
}

QString QtSingleApplication::runtimeFolder()
{
    // The fallback under the temporary folder carries the user id, so that users do not share one
    // folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/qtsingleapp-%1").arg(getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

bool QtSingleApplication::isRunning() const
{
    return m_running;
}

QString QtSingleApplication::id() const
{
    return m_id;
}

void QtSingleApplication::startServer()
{
    // A socket file left by a holder that died would block listen().
    QLocalServer::removeServer(m_serverName);
    // The constructor calls startServer only with the lock held, so the socket file just removed
    // is not that of a live instance.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        qWarning("QtSingleApplication: cannot listen on %s: %s", qPrintable(m_serverName),
                 qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Bytes may have arrived before readyRead was connected, and no further signal would
            // announce them.
            readMessage(socket);
        }
    });
}

void QtSingleApplication::readMessage(QLocalSocket *socket)
{
    // A message can come in pieces, so each call joins the saved bytes with the new ones and
    // starts parsing again from the first byte.
    QByteArray buffer = socket->property(BufferProperty).toByteArray() + socket->readAll();
    if (buffer.size() < 4) {
        socket->setProperty(BufferProperty, buffer);
        return;
    }
    // The casts through quint8 keep bytes above 127 from being sign-extended. Bytes 0, 0, 1, 2
    // give 256 + 2 = 258.
    const quint32 length = (quint32(quint8(buffer[0])) << 24) | (quint32(quint8(buffer[1])) << 16)
        | (quint32(quint8(buffer[2])) << 8) | quint32(quint8(buffer[3]));
    // Checked before waiting for the body: it bounds what is buffered and keeps 4 + length from
    // wrapping around.
    if (length > MaxMessageSize) {
        socket->abort();
        return;
    }
    if (quint32(buffer.size()) < 4 + length) {
        socket->setProperty(BufferProperty, buffer);
        return;
    }
    socket->setProperty(BufferProperty, QVariant());
    const QString message = QString::fromUtf8(buffer.constData() + 4, int(length));
    // The answer goes out before the window is activated and the signal emitted, so slow slots do
    // not use up the sender's timeout.
    socket->write(&Ack, 1);
    socket->flush();
    socket->disconnectFromServer();

    if (m_activateOnMessage)
        activateWindow();
    emit messageReceived(message);
}

bool QtSingleApplication::sendMessage(const QString &message, int timeout)
{
    if (!m_running)
        return false;
    const QByteArray body = message.toUtf8();
    if (quint32(body.size()) > MaxMessageSize)
        return false;

    // One deadline covers connecting, writing and waiting for the answer. A negative timeout
    // becomes 0, since Qt's wait functions take -1 as no limit.
    QDeadlineTimer deadline(qMax(0, timeout));
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;

    QByteArray packet(4, '\0');
    const quint32 length = quint32(body.size());
    // Highest byte first, as readMessage expects: a body of 258 bytes gets the header 0, 0, 1, 2.
    packet[0] = char(length >> 24);
    packet[1] = char(length >> 16);
    packet[2] = char(length >> 8);
    packet[3] = char(length);
    packet += body;
    socket.write(packet);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    // Running out of time here does not prove that the message was lost: the receiver may have
    // handled it and answered too late.
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == Ack;
}

void QtSingleApplication::setActivationWindow(QWidget *window, bool activateOnMessage)
{
    m_window = window;
    m_activateOnMessage = activateOnMessage;
}

QWidget *QtSingleApplication::activationWindow() const
{
    return m_window;
}

void QtSingleApplication::activateWindow()
{
    if (!m_window)
        return;
    // Clears only the minimized bit, so a maximized window comes back maximized.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void QtSingleApplication::releaseInstance()
{
    // Closing comes before unlocking; otherwise close could remove the socket file of the next
    // holder. A second call, such as the destructor's, finds nothing left to do.
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock && m_lock->isLocked())
        m_lock->unlock();
}
