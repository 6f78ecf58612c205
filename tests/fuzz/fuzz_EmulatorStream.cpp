// The emulator's side of the link: the input is what a client sends, after
// one byte that says how. The emulator reads from sockets and nothing else,
// so the harness runs one on free loopback ports, with its built-in state
// afresh for every input, and is its client.
// - first byte with bit 1 set: the rest is one search datagram; a sound
//   search follows it, and its answer shows the emulator has read both.
// - otherwise the rest is the byte stream of a fresh connection (framed
//   requests, or a preview request over HTTP); with bit 0 set the harness
//   logs in first, so that the stream also reaches what a logged-in client
//   may send. After the stream the client ends its side and reads until the
//   emulator has closed the connection.

#include "DeviceEmulator.h"
#include "DeviceLink.h"
#include "FuzzApplication.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostAddress>
#include <QMessageAuthenticationCode>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <functional>

#include <sys/socket.h>

namespace {

// Longest any wait of the harness may take; reached only when the emulator
// stops serving a client, which is a finding.
constexpr int GuardMs = 5000;

DeviceEmulator *emulator = nullptr;

bool waitFor(const std::function<bool()> &done)
{
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(GuardMs);
    while (!done() && guard.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

// Sends one request and waits for its reply; false when none came.
bool call(QTcpSocket &socket, QByteArray &buffer, qint64 id, const QString &op, const QCborMap &args,
          QCborMap *reply)
{
    QCborMap frame = DeviceLink::message(QStringLiteral("req"));
    frame.insert(QLatin1String("id"), id);
    frame.insert(QLatin1String("op"), op);
    frame.insert(QLatin1String("args"), args);
    socket.write(DeviceLink::encodeFrame(frame));
    bool done = false;
    waitFor([&] {
        buffer.append(socket.readAll());
        QCborMap answer;
        if (DeviceLink::takeFrame(buffer, answer, nullptr) == DeviceLink::TakeResult::Frame
            && answer.value(QLatin1String("id")).toInteger() == id) {
            *reply = answer;
            done = true;
        }
        return done || socket.state() != QAbstractSocket::ConnectedState;
    });
    return done;
}

bool logIn(QTcpSocket &socket)
{
    QByteArray buffer;
    QCborMap hello;
    if (!call(socket, buffer, 1, QStringLiteral("hello"), QCborMap(), &hello))
        return false;
    const QByteArray nonce = hello.value(QLatin1String("res")).toMap().value(QLatin1String("nonce")).toByteArray();
    QCborMap args;
    args.insert(QLatin1String("name"), QStringLiteral("wexor"));
    args.insert(QLatin1String("proof"),
                QMessageAuthenticationCode::hash(nonce, QByteArrayLiteral("wexor-emu"), QCryptographicHash::Sha256));
    QCborMap login;
    return call(socket, buffer, 2, QStringLiteral("login"), args, &login)
        && login.value(QLatin1String("ok")).toBool();
}

void sendDatagram(const QByteArray &datagram)
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress(QHostAddress::LocalHost), 0))
        FuzzApplication::finding("no loopback socket for the search");
    const QHostAddress target(QHostAddress::LocalHost);
    socket.writeDatagram(datagram, target, emulator->searchPort());
    socket.writeDatagram(DeviceLink::message(QStringLiteral("search")).toCborValue().toCbor(), target,
                         emulator->searchPort());
    // Loopback keeps datagrams, so a missing answer is the emulator's doing.
    bool answered = false;
    waitFor([&] {
        while (!answered && socket.hasPendingDatagrams()) {
            const QCborMap answer = QCborValue::fromCbor(socket.receiveDatagram().data()).toMap();
            answered = answer.value(QLatin1String("t")).toString() == QLatin1String("found");
        }
        return answered;
    });
    if (!answered)
        FuzzApplication::finding("the emulator no longer answers a search");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QCoreApplication>();
    emulator = new DeviceEmulator;
    emulator->model().loadDefaults(DeviceModel::Kind::Wall);
    DeviceEmulator::Limits limits = emulator->limits();
    // Wrong proofs are slowed down for a device's sake; the harness need not wait.
    limits.loginFailureDelayMs = 1;
    emulator->setLimits(limits);
    emulator->setFreeSearchPort();
    if (!emulator->start(QHostAddress(QHostAddress::LocalHost), 0))
        FuzzApplication::finding("the emulator cannot listen on loopback");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // What an earlier input changed (accounts, windows, settings) changes nothing here.
    emulator->model().loadDefaults(DeviceModel::Kind::Wall);
    if (data[0] & 2) {
        sendDatagram(FuzzApplication::bytes(data + 1, size - 1));
        return 0;
    }
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), emulator->port());
    if (!waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        FuzzApplication::finding("the emulator does not take a connection");
    if ((data[0] & 1) && !logIn(socket))
        FuzzApplication::finding("the harness cannot log in");

    socket.write(FuzzApplication::bytes(data + 1, size - 1));
    // The whole stream goes out before this side ends; the emulator answers
    // what it read and then sees the end of the stream.
    waitFor([&] {
        socket.readAll();
        return socket.bytesToWrite() == 0 || socket.state() != QAbstractSocket::ConnectedState;
    });
    if (socket.state() == QAbstractSocket::ConnectedState)
        ::shutdown(int(socket.socketDescriptor()), SHUT_WR);
    if (!waitFor([&] {
            socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState && emulator->clientCount() == 0;
        }))
        FuzzApplication::finding("the emulator keeps a connection whose client has gone");
    return 0;
}
