/*
 * Talks to a decoder over one TCP socket, one request at a time. The public operations go through
 * runOperation() to sendData(), which refuses the call or takes the call lock; exchange() then
 * writes the frame, and awaitResponse() runs events in short slices until a frame with the same
 * type and stamp arrives. connectTcpServer() must have opened the link and logged in first.
 * Because waiting runs events, other calls can enter in the middle of a request: the lock,
 * m_connected and m_linkSerial are what keep them apart. A timer sends heartbeats when no request
 * has run for an interval.
 */
#include "Mirandel/DecoderCommunication.h"

#include "DecoderBodies.h"
#include "DecoderFrameReader.h"
#include "DecoderHeadCodec.h"
#include "DecoderMessageTypes.h"
#include "LoginRequestProto.pb.h"
#include "MirandelLogging.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QScopedValueRollback>
#include <QTcpSocket>
#include <QTimer>

#include <google/protobuf/stubs/logging.h>

namespace pb = com::qz::protobuf;
namespace types = DecoderMessageTypes;

namespace {

constexpr int HeartbeatIntervalMs = 5000;
constexpr int HeartbeatTimeoutMs = 2000;
// Three attempts in one round are enough to pass the failure limit of 2, so a decoder that falls
// silent is dropped about 5 + 3 * 2 = 11 seconds after its last answered request.
constexpr int HeartbeatAttempts = 3;
// More failed heartbeats in a row than this close the connection.
constexpr int HeartbeatFailureLimit = 2;
constexpr int ConnectTimeoutMs = 6000;
constexpr int RequestTimeoutMs = 6000;
constexpr int DecoderTimeoutMs = 120000;
// The longest time a wait runs events before it looks at the clock again.
constexpr int EventSliceMs = 100;
// What the socket holds for the engine: more than the largest frame, so that
// an answer is never starved, and a bound on what a flooding peer can fill.
constexpr qint64 ReadBufferBytes = 16 * 1024 * 1024;
const char* const DefaultAccount = "wexor";

// Engine results that are not a decoder's code.
constexpr int ResultBusy = 0;
// Also the MSG_RET_CODE with which a decoder reports success. Any other code it sends is handed to
// the caller unchanged, as the result of sendData().
constexpr int ResultSuccess = 1;
constexpr int ResultNotConnected = 14;
constexpr int ResultWriteFailed = 16;
constexpr int ResultReadFailed = 17;
constexpr int ResultNoResponse = 18;
constexpr int ResultSizeMismatch = 27;
constexpr int ResultNotLoggedIn = 34;

DecoderCommunication* s_instance = nullptr;
// Guards the creation and deletion of the instance, not the use of the object afterwards.
QBasicMutex s_instanceMutex;

// Runs as a post routine when the application object is destroyed. Clearing the pointer makes a
// later getInstance() build a new object instead of returning the deleted one.
void destroyInstance()
{
    QMutexLocker lock(&s_instanceMutex);
    delete s_instance;
    s_instance = nullptr;
}

// The runtime reports a body that does not parse on standard error, beside
// the program's log; it goes to the library's category instead, where the
// operation's own warning follows it.
void protobufToLog(google::protobuf::LogLevel level, const char* file, int line, const std::string& message)
{
    // A fatal report means that protobuf cannot go on, so the process is ended here rather than
    // returning to it.
    if (level >= google::protobuf::LOGLEVEL_FATAL)
        qFatal("protobuf %s:%d: %s", file, line, message.c_str());
    qCDebug(lcMirandel).noquote() << "protobuf:" << QString::fromStdString(message);
}

// The stamp is left for exchange() to fill in. The size must equal that of the body sent with this
// header, or sendData() refuses the request with ResultSizeMismatch.
_DECODER_MSG_HEAD_T requestHead(quint8 type, quint8 subtype, int size)
{
    _DECODER_MSG_HEAD_T head;
    head.MSG_TYPE = type;
    head.MSG_SUBTYPE = subtype;
    head.MSG_SIZE = quint32(size);
    return head;
}

// The subtype is not compared. The stamp is what separates a late answer to an earlier request of
// the same type from the answer to this one.
bool answers(const _DECODER_MSG_HEAD_T& response, const _DECODER_MSG_HEAD_T& request)
{
    return response.MSG_TYPE == request.MSG_TYPE && response.MSG_STAMP == request.MSG_STAMP;
}

} // namespace

// One row per decoder operation: its header, its time-out and the warning it
// logs when it fails.
struct DecoderCommunication::Operation
{
    quint8 type;
    // A default that runOperation() can override: the Camera row holds the first camera subtype,
    // and ptzControl() passes the wanted one with each call.
    quint8 subtype;
    int timeoutMs;
    const char* warning;

    // Only declared here, because Operation is still an incomplete type inside its own body; the
    // values are defined below it.
    static const Operation Reboot;
    static const Operation Factory;
    static const Operation ViewMode;
    static const Operation Camera;
    static const Operation ReadNetwork;
    static const Operation Onvif;
    static const Operation ReadSources;
    static const Operation ReadDecoder;
    static const Operation ReadVersion;
    static const Operation WriteNetwork;
    static const Operation WriteSources;
    static const Operation WriteDecoder;
    static const Operation CloseChannel;
};

const DecoderCommunication::Operation DecoderCommunication::Operation::Reboot{
    types::Command, types::CommandReboot, RequestTimeoutMs, "设备重启失败！"};
const DecoderCommunication::Operation DecoderCommunication::Operation::Factory{
    types::Command, types::CommandFactory, RequestTimeoutMs, "恢复出厂设置失败！"};
const DecoderCommunication::Operation DecoderCommunication::Operation::ViewMode{
    types::Command, types::CommandViewMode, RequestTimeoutMs, "控制失败！"};
const DecoderCommunication::Operation DecoderCommunication::Operation::Camera{
    types::Command, types::CommandCameraFirst, RequestTimeoutMs, "控制失败！"};
const DecoderCommunication::Operation DecoderCommunication::Operation::ReadNetwork{
    types::Read, types::Network, RequestTimeoutMs, "获取网络参数失败！"};
const DecoderCommunication::Operation DecoderCommunication::Operation::Onvif{
    types::Read, types::OnvifSearch, RequestTimeoutMs, "ONVIF搜索失败！"};
const DecoderCommunication::Operation DecoderCommunication::Operation::ReadSources{
    types::Read, types::VideoSources, RequestTimeoutMs, "获取视频源失败！"};
const DecoderCommunication::Operation DecoderCommunication::Operation::ReadDecoder{
    types::Read, types::DecoderConfig, RequestTimeoutMs, "获取解码器配置失败！"};
const DecoderCommunication::Operation DecoderCommunication::Operation::ReadVersion{
    types::Read, types::Version, RequestTimeoutMs, "获取版本信息失败！"};
const DecoderCommunication::Operation DecoderCommunication::Operation::WriteNetwork{
    types::Write, types::Network, RequestTimeoutMs, "设置网络参数失败！"};
const DecoderCommunication::Operation DecoderCommunication::Operation::WriteSources{
    types::Write, types::VideoSources, RequestTimeoutMs, "设置视频源失败！"};
// The one row with the long time-out: it may wait 120 seconds instead of 6. setDecoder(),
// setChannelVideoSource() and setWindowStyle() all go through it.
const DecoderCommunication::Operation DecoderCommunication::Operation::WriteDecoder{
    types::Write, types::DecoderConfig, DecoderTimeoutMs, "配置解码器失败！"};
const DecoderCommunication::Operation DecoderCommunication::Operation::CloseChannel{
    types::Write, types::CloseChannel, RequestTimeoutMs, "配置解码器失败！"};

// Holds the call lock for one request and, on every way out, restarts the
// heartbeat a full interval from then and lets the lock go.
class DecoderCommunication::RequestScope
{
public:
    // The caller must already hold m_callLock: this constructor does not take it, yet the
    // destructor releases it. The timer is stopped so that no heartbeat fires from the events run
    // while the request waits.
    explicit RequestScope(DecoderCommunication* owner)
        : m_owner(owner)
    {
        m_owner->m_heartTimer->stop();
    }
    ~RequestScope()
    {
        // Started even when the link was closed during the request; keepLife() then returns at
        // once, because m_connected is false.
        m_owner->m_heartTimer->start();
        m_owner->m_callLock.unlock();
    }
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;

private:
    DecoderCommunication* m_owner;
};

DecoderCommunication* DecoderCommunication::getInstance()
{
    QMutexLocker lock(&s_instanceMutex);
    if (!s_instance) {
        s_instance = new DecoderCommunication(nullptr);
        // Nothing of the connection outlives the application object: closed
        // when the event loop ends, deleted when the application goes.
        qAddPostRoutine(destroyInstance);
        // If no application object exists at the first call, this connection is not made and the
        // post routine alone ends the link.
        if (QCoreApplication* app = QCoreApplication::instance())
            connect(app, &QCoreApplication::aboutToQuit, s_instance, &DecoderCommunication::closeConnection);
    }
    return s_instance;
}

DecoderCommunication::DecoderCommunication(QObject* parent)
    : QObject(parent)
    , m_heartTimer(new QTimer(this))
    , m_userName(QLatin1String(DefaultAccount))
    , m_password(QLatin1String(DefaultAccount))
    , m_reader(new DecoderFrameReader)
{
    // The timer comes from the initialiser list, so these steps may use it; m_socket does not
    // exist before initTcpSocket().
    initData();
    initConnect();
    initConfig();
    initTcpSocket();
    // The handler is set for the whole process, so it also receives what protobuf reports for
    // other users of the library.
    google::protobuf::SetLogHandler(protobufToLog);
}

DecoderCommunication::~DecoderCommunication()
{
    m_heartTimer->stop();
    // Signals are cut before abort(), which would otherwise call disconnect() and emit
    // disconnected() from an object being destroyed.
    QObject::disconnect(m_socket, nullptr, this, nullptr);
    m_socket->abort();
    // The reader has no parent and is deleted by hand; the timer and the socket are children and
    // go with the base class.
    delete m_reader;
}

void DecoderCommunication::initTcpSocket()
{
    m_socket = new QTcpSocket(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    m_socket->setReadBufferSize(ReadBufferBytes);
    connect(m_socket, &QTcpSocket::disconnected, this, &DecoderCommunication::disconnect);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &DecoderCommunication::onSocketError);
    connect(m_socket, &QIODevice::readyRead, this, &DecoderCommunication::readData);
}

void DecoderCommunication::initData()
{
    m_heartFailures = 0;
    m_connected = false;
    // Precise: a heartbeat must never come before a full interval without requests.
    m_heartTimer->setTimerType(Qt::PreciseTimer);
    m_heartTimer->setInterval(HeartbeatIntervalMs);
}

void DecoderCommunication::initConnect()
{
    connect(m_heartTimer, &QTimer::timeout, this, &DecoderCommunication::keepLife);
}

void DecoderCommunication::initConfig()
{
}

void DecoderCommunication::onSocketError(QAbstractSocket::SocketError error)
{
    // Errors before the link is up are left to connectTcpServer(), which logs a failed connect
    // itself.
    if (!m_connected)
        return;
    qCWarning(lcMirandel).noquote() << "socket error:" << m_socket->errorString() << int(error);
    // An unknown error or a socket time-out leaves the link open; every other error closes it and
    // tells listeners through disconnected().
    if (error != QAbstractSocket::UnknownSocketError && error != QAbstractSocket::SocketTimeoutError)
        disconnect();
}

bool DecoderCommunication::connectTcpServer(const QString& host, quint16 port)
{
    // The connect wait runs events: a connect asked for from one of them
    // must not pull the socket away under the first.
    if (m_connecting) {
        qCWarning(lcMirandel).noquote() << "connectToHost already in progress";
        return false;
    }
    // Stays set through the login too and is restored on every return, so a nested call is refused
    // until this one has finished.
    QScopedValueRollback<bool> connecting(m_connecting, true);
    closeConnection();
    m_socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (!waitConnected(QDeadlineTimer(ConnectTimeoutMs, Qt::PreciseTimer))) {
        qCWarning(lcMirandel).noquote() << "connectToHost timeout" << host << port;
        // A connect still under way would reach the old host after a retry.
        m_socket->abort();
        return false;
    }
    qCDebug(lcMirandel).noquote() << "connectToHost" << host << port;
    // Set before the login because sendData() refuses every request without it, the login
    // included. Outside listeners hear of the link only through connected(), after the login is
    // accepted.
    m_connected = true;
    // Bytes left from the former link would be read as the start of the first frame on this one
    // and shift all frames after it.
    m_reader->clear();
    // Each request on this link gets this stamp or a higher one, which lets dropLeftovers()
    // recognise answers that belong to the link.
    m_linkFirstStamp = m_lastStamp + 1;
    qCDebug(lcMirandel).noquote() << "用户登录";

    pb::LoginRequest login;
    login.set_username(m_userName.toStdString());
    login.set_password(m_password.toStdString());
    QByteArray body;
    DecoderBodies::serialize(login, &body);
    _DECODER_MSG_HEAD_T responseHead;
    QByteArray responseBody;
    const int result = sendData(requestHead(types::Login, 0, body.size()), body, responseHead, responseBody,
                                RequestTimeoutMs);
    // Codes from the decoder and the engine's own results arrive in the same int; the two login
    // refusals have their own log line, and the rest are logged by number.
    switch (result) {
    case ResultSuccess:
        qCDebug(lcMirandel).noquote() << "登录验证成功！";
        m_heartFailures = 0;
        emit connected();
        startHeart();
        return true;
    case types::UnknownUser:
        qCDebug(lcMirandel).noquote() << "用户不存在！";
        break;
    case types::WrongPassword:
        qCDebug(lcMirandel).noquote() << "用户名密码错误！";
        break;
    default:
        qCDebug(lcMirandel).noquote() << QStringLiteral("登录设备失败，错误码%1").arg(result);
        break;
    }
    // closeConnection() emits nothing, unlike disconnect(), which suits a login that never led to
    // connected().
    closeConnection();
    return false;
}

bool DecoderCommunication::waitConnected(const QDeadlineTimer& deadline)
{
    // closeConnection() raises the serial, so a close asked for by an event during the wait makes
    // it fail, whatever state the socket is in by then.
    const quint64 link = m_linkSerial;
    while (m_socket->state() != QAbstractSocket::ConnectedState) {
        // connectToHost() leaves the unconnected state at once. Finding that state here means the
        // attempt has failed, and the wait ends without using up its 6 seconds.
        if (m_socket->state() == QAbstractSocket::UnconnectedState || deadline.hasExpired() || link != m_linkSerial)
            return false;
        waitSlice(deadline);
    }
    return link == m_linkSerial;
}

// Closes without a signal and may be called when nothing is open.
void DecoderCommunication::closeConnection()
{
    m_heartTimer->stop();
    if (m_connected) {
        qCDebug(lcMirandel).noquote() << "closeConnection";
        // Cleared before the socket is touched: flush() and abort() can raise socket signals, and
        // their slots return early while this is false.
        m_connected = false;
        // abort() throws unsent bytes away, so whatever the system accepts right now is written
        // first.
        m_socket->flush();
    }
    // Raised on every call, so that a connect or a request still waiting in waitSlice() notices
    // that its link is gone.
    ++m_linkSerial;
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    m_socket->close();
}

// Closes the link and reports it once: a second call, or one caused by the closing itself, finds
// m_connected false and stops. The signal comes last, so a slot may connect again at once.
void DecoderCommunication::disconnect()
{
    m_heartTimer->stop();
    if (!m_connected)
        return;
    qCDebug(lcMirandel).noquote() << "disconnect";
    closeConnection();
    emit disconnected();
}

// Takes nothing: bytes that arrive between requests stay in the socket until dropLeftovers() sorts
// them, and during a wait the handler in waitSlice() reads them.
void DecoderCommunication::readData()
{
}

void DecoderCommunication::startHeart()
{
    m_heartTimer->start();
}

void DecoderCommunication::stopHeart()
{
    m_heartTimer->stop();
}

// Used by the next connectTcpServer(); a link that is already open keeps its login.
void DecoderCommunication::setLoginAccount(const QString& name, const QString& password)
{
    m_userName = name;
    m_password = password;
}

void DecoderCommunication::keepLife()
{
    for (int attempt = 0; attempt < HeartbeatAttempts; ++attempt) {
        // Checked before each attempt, because events run during the one before may have closed
        // the link.
        if (!m_connected)
            return;
        if (sendData(requestHead(types::Heartbeat, 0, 0), HeartbeatTimeoutMs) == ResultSuccess) {
            m_heartFailures = 0;
            return;
        }
        qCDebug(lcMirandel).noquote() << "HEART BEAT TIMEOUT";
        // awaitResponse() sets the count back to 0 for every header that arrives, even a foreign
        // one. The limit is therefore passed only by failures with no sign of life between them: 1
        // and 2 are tolerated, 3 closes the link.
        if (++m_heartFailures > HeartbeatFailureLimit) {
            qCWarning(lcMirandel).noquote() << "心跳超时";
            m_heartFailures = 0;
            disconnect();
            return;
        }
    }
}

int DecoderCommunication::sendData(const _DECODER_MSG_HEAD_T& head, int timeoutMs)
{
    return sendData(head, QByteArray(), timeoutMs);
}

// For callers that need only the result code; the header and body of the answer are dropped.
int DecoderCommunication::sendData(const _DECODER_MSG_HEAD_T& head, const QByteArray& body, int timeoutMs)
{
    _DECODER_MSG_HEAD_T responseHead;
    QByteArray responseBody;
    return sendData(head, body, responseHead, responseBody, timeoutMs);
}

int DecoderCommunication::sendData(const _DECODER_MSG_HEAD_T& head, const QByteArray& body,
                                   _DECODER_MSG_HEAD_T& responseHead, QByteArray& responseBody, int timeoutMs)
{
    int refused = 0;
    // Nothing is written for a refused request, and the first test that applies decides the code.
    // Sizes are compared in 64 bits, because MSG_SIZE is unsigned while a body size is signed.
    if (qint64(body.size()) != qint64(head.MSG_SIZE))
        refused = ResultSizeMismatch;
    else if (!m_connected)
        refused = ResultNotLoggedIn;
    else if (m_socket->state() != QAbstractSocket::ConnectedState)
        refused = ResultNotConnected;
    if (refused != 0) {
        qCWarning(lcMirandel).noquote() << "send data fail:" << refused;
        return refused;
    }
    // Blocking here could last forever: this call may come from an event that the request holding
    // the lock is running, and that request cannot finish before this call returns.
    if (!m_callLock.tryLock()) {
        qCWarning(lcMirandel).noquote() << "QMutex tryLock false";
        return ResultBusy;
    }
    bool framingLost = false;
    int result = ResultReadFailed;
    {
        RequestScope scope(this);
        result = exchange(head, body, responseHead, responseBody, timeoutMs, &framingLost);
    }
    // Closed only once the request is over, so that whoever acts on
    // disconnected() finds the engine free.
    if (framingLost)
        disconnect();
    return result;
}

int DecoderCommunication::exchange(const _DECODER_MSG_HEAD_T& head, const QByteArray& body,
                                   _DECODER_MSG_HEAD_T& responseHead, QByteArray& responseBody, int timeoutMs,
                                   bool* framingLost)
{
    // Must come before nextStamp(): leftovers are judged against m_lastStamp, which still names
    // the previous request at this point.
    dropLeftovers();

    _DECODER_MSG_HEAD_T request = head;
    request.MSG_STAMP = nextStamp();
    // One deadline for the whole answer, from the write: a body that
    // trickles in cannot hold the request beyond its time-out.
    const QDeadlineTimer deadline(qMax(0, timeoutMs), Qt::PreciseTimer);
    if (m_socket->write(DecoderHeadCodec::encode(request)) != DecoderHeadCodec::HeadSize) {
        qCDebug(lcMirandel).noquote().nospace() << "send data-head fail:" << m_socket->errorString();
        return ResultWriteFailed;
    }
    const bool heartbeat = request.MSG_TYPE == types::Heartbeat;
    if (!heartbeat) {
        qCDebug(lcMirandel).noquote() << QStringLiteral("send MSG_HEAD MSG_TYPE[%1] MSG_SUBTYPE[%2] MSG_SIZE[%3]")
                                             .arg(request.MSG_TYPE)
                                             .arg(request.MSG_SUBTYPE)
                                             .arg(request.MSG_SIZE);
    }
    if (request.MSG_SIZE > 0) {
        if (m_socket->write(body) != qint64(request.MSG_SIZE)) {
            qCDebug(lcMirandel).noquote().nospace() << "send data-body fail:" << m_socket->errorString();
            return ResultWriteFailed;
        }
        qCDebug(lcMirandel).noquote() << QStringLiteral("send MSG_BODY MSG_TYPE[%1] MSG_SUBTYPE[%2] MSG_SIZE[%3]")
                                             .arg(request.MSG_TYPE)
                                             .arg(request.MSG_SUBTYPE)
                                             .arg(request.MSG_SIZE);
    }
    // Starts sending now instead of when the event loop next serves the socket.
    m_socket->flush();
    return awaitResponse(request, deadline, responseHead, responseBody, framingLost);
}

int DecoderCommunication::awaitResponse(const _DECODER_MSG_HEAD_T& request, const QDeadlineTimer& deadline,
                                        _DECODER_MSG_HEAD_T& responseHead, QByteArray& responseBody,
                                        bool* framingLost)
{
    const bool heartbeat = request.MSG_TYPE == types::Heartbeat;
    const quint64 link = m_linkSerial;
    // Whether the header of the frame at the front of the reader has been
    // seen already (counted as a sign of life, logged, judged).
    bool frontSeen = false;
    // Runs once for each frame, either when its header is first seen at the front or when the
    // whole frame is taken out. A header of any kind counts as a sign of life.
    auto seeHead = [&](const _DECODER_MSG_HEAD_T& head) {
        m_heartFailures = 0;
        if (!answers(head, request)) {
            qCDebug(lcMirandel).noquote()
                << QStringLiteral("recv foreign MSG_HEAD MSG_TYPE[%1] MSG_SUBTYPE[%2] MSG_RET_CODE[%3] MSG_SIZE[%4], skipped")
                       .arg(head.MSG_TYPE)
                       .arg(head.MSG_SUBTYPE)
                       .arg(head.MSG_RET_CODE)
                       .arg(head.MSG_SIZE);
        } else if (!heartbeat) {
            qCDebug(lcMirandel).noquote()
                << QStringLiteral("recv MSG_HEAD MSG_TYPE[%1] MSG_SUBTYPE[%2] MSG_RET_CODE[%3] MSG_SIZE[%4]")
                       .arg(head.MSG_TYPE)
                       .arg(head.MSG_SUBTYPE)
                       .arg(head.MSG_RET_CODE)
                       .arg(head.MSG_SIZE);
        }
    };

    // Each round takes the bytes, empties the reader of complete frames, looks at the header of an
    // unfinished one, and only then tests whether to give up. An answer that came in together with
    // the deadline or a close is therefore still found.
    for (;;) {
        takeArrivedBytes();
        for (;;) {
            DecoderFrameReader::Frame frame;
            const DecoderFrameReader::Status status = m_reader->next(&frame);
            if (status == DecoderFrameReader::Status::TooLarge) {
                qCWarning(lcMirandel).noquote()
                    << QStringLiteral("recv MSG_SIZE[%1] above %2 bytes: framing lost, closing the connection")
                           .arg(frame.head.MSG_SIZE)
                           .arg(DecoderHeadCodec::MaxBodySize);
                *framingLost = true;
                return ResultReadFailed;
            }
            if (status == DecoderFrameReader::Status::NeedMore)
                break;
            // A header already judged while its body was on the way is not logged again. The flag
            // is then cleared, because the next frame is a new one.
            if (!frontSeen)
                seeHead(frame.head);
            frontSeen = false;
            // A foreign frame is already out of the reader here, so going on skips its header and
            // body together.
            if (!answers(frame.head, request))
                continue;
            responseHead = frame.head;
            if (frame.head.MSG_RET_CODE != ResultSuccess)
                return frame.head.MSG_RET_CODE;
            if (frame.head.MSG_SIZE > 0) {
                // An answer without a body leaves responseBody as the caller passed it, and a
                // refusal does the same.
                responseBody = frame.body;
                if (!heartbeat) {
                    qCDebug(lcMirandel).noquote()
                        << QStringLiteral("recv MSG_BODY MSG_TYPE[%1] MSG_SUBTYPE[%2] MSG_SIZE[%3]")
                               .arg(frame.head.MSG_TYPE)
                               .arg(frame.head.MSG_SUBTYPE)
                               .arg(frame.head.MSG_SIZE);
                }
            }
            return ResultSuccess;
        }
        _DECODER_MSG_HEAD_T front;
        if (!frontSeen && m_reader->peekHead(&front)) {
            frontSeen = true;
            seeHead(front);
            // A refusal is judged by its header; its body, if any, is thrown
            // away when the next request starts.
            if (answers(front, request) && front.MSG_RET_CODE != ResultSuccess) {
                responseHead = front;
                return front.MSG_RET_CODE;
            }
        }
        // A link closed by an event ends the wait early, even if the socket has been connected
        // again since.
        if (deadline.hasExpired() || link != m_linkSerial || m_socket->state() != QAbstractSocket::ConnectedState)
            break;
        waitSlice(deadline);
    }

    // Separates the failures: a matching header whose body never completed, or a header that is
    // itself incomplete, gives ResultReadFailed. In the remaining cases the result is
    // ResultNoResponse.
    _DECODER_MSG_HEAD_T front;
    if (m_reader->peekHead(&front) && answers(front, request)) {
        responseHead = front;
        qCDebug(lcMirandel).noquote() << "recv data-return-body fail";
        qCWarning(lcMirandel).noquote() << QStringLiteral("数据接收超时: %1").arg(m_socket->errorString());
        return ResultReadFailed;
    }
    if (m_reader->bufferedBytes() > 0 && !m_reader->peekHead(&front)) {
        qCDebug(lcMirandel).noquote() << "recv data-return-head fail";
        return ResultReadFailed;
    }
    qCDebug(lcMirandel).noquote() << "recv data-return timeout";
    return ResultNoResponse;
}

void DecoderCommunication::dropLeftovers()
{
    const QByteArray arrived = m_socket->readAll();
    qint64 dropped = 0;
    // A reader that has lost the framing cannot find another frame start, so its bytes and the new
    // ones are dropped and counted together.
    if (m_reader->isBroken()) {
        dropped = m_reader->clear() + arrived.size();
    } else {
        m_reader->append(arrived);
        DecoderFrameReader::Frame frame;
        // No complete frame found here can belong to the coming request, whose stamp has not been
        // given out yet.
        while (m_reader->next(&frame) == DecoderFrameReader::Status::Frame)
            dropped += DecoderHeadCodec::HeadSize + frame.body.size();
        // The rest of an answer to an earlier request on this link, its body
        // still on the way (a refusal, or a request that gave up): kept, so
        // that it is skipped whole once complete instead of its body being
        // read as a header. Anything else is thrown away.
        _DECODER_MSG_HEAD_T front;
        // With a first stamp of 1000 and a last of 1005, an unfinished frame stamped 1003 is kept;
        // one stamped 999 or 1006 is cleared.
        const bool answerInFlight = m_reader->peekHead(&front) && front.MSG_STAMP >= m_linkFirstStamp
                                    && front.MSG_STAMP <= m_lastStamp;
        if (!answerInFlight)
            dropped += m_reader->clear();
    }
    // Only the count: a late body may carry a source's password.
    if (dropped > 0)
        qCDebug(lcMirandel).noquote() << "data-recv readAll:" << dropped << "bytes";
}

// Moves what the socket holds into the reader, which keeps an unfinished frame until the rest
// comes. Called at the top of each round of awaitResponse() and from the handler in waitSlice().
void DecoderCommunication::takeArrivedBytes()
{
    if (m_socket->bytesAvailable() > 0)
        m_reader->append(m_socket->readAll());
}

void DecoderCommunication::waitSlice(const QDeadlineTimer& deadline)
{
    // A nested loop: timers, user input and other slots run inside it, so callers must test the
    // link and the deadline again after each slice. The connections below name the loop as their
    // context and end with it.
    QEventLoop loop;
    // Bytes are taken as they come, before a close reported in the same
    // round of events can throw them away with the socket.
    connect(m_socket, &QIODevice::readyRead, &loop, [this, &loop] {
        takeArrivedBytes();
        loop.quit();
    });
    // Ends the slice at once when the socket connects or closes.
    connect(m_socket, &QAbstractSocket::stateChanged, &loop, &QEventLoop::quit);
    QTimer slice;
    slice.setSingleShot(true);
    slice.setTimerType(Qt::PreciseTimer);
    connect(&slice, &QTimer::timeout, &loop, &QEventLoop::quit);
    // With 5000 ms left the slice is 100 ms, with 30 ms left it is 30, and after the deadline it
    // is 0.
    slice.start(int(qBound<qint64>(0, deadline.remainingTime(), EventSliceMs)));
    loop.exec();
}

quint64 DecoderCommunication::nextStamp()
{
    // Strictly increasing, even within one millisecond or when the clock is
    // set back, so that a late answer never matches a later request.
    const quint64 now = quint64(qMax<qint64>(0, QDateTime::currentMSecsSinceEpoch()));
    // If the last stamp is 1000 and the clock also says 1000, the result is 1001; with the clock
    // set back to 900, the next is 1002.
    m_lastStamp = qMax(now, m_lastStamp + 1);
    return m_lastStamp;
}

bool DecoderCommunication::runOperation(const Operation& operation, const QByteArray& body, QByteArray* responseBody,
                                        int subtype)
{
    // A negative subtype selects the one in the table; otherwise the low byte of the argument is
    // sent.
    const quint8 sub = subtype < 0 ? operation.subtype : quint8(subtype & 0xff);
    _DECODER_MSG_HEAD_T responseHead;
    QByteArray response;
    const int result = sendData(requestHead(operation.type, sub, body.size()), body, responseHead, response,
                                operation.timeoutMs);
    if (result != ResultSuccess) {
        // The cause was logged further down by its code; this line adds which operation it was.
        qCWarning(lcMirandel).noquote() << operation.warning;
        return false;
    }
    // Written on success only, so a caller's buffer keeps its content after a failure. Null means
    // that the answer's body is not wanted.
    if (responseBody)
        *responseBody = response;
    return true;
}

// Serves the operations that send a message. When the message cannot be serialized, nothing is
// sent and the link stays as it was.
bool DecoderCommunication::runOperation(const Operation& operation, const google::protobuf::MessageLite& message,
                                        int subtype)
{
    QByteArray body;
    if (!DecoderBodies::serialize(message, &body)) {
        qCWarning(lcMirandel).noquote() << operation.warning << "(the message is too large for one frame)";
        return false;
    }
    return runOperation(operation, body, nullptr, subtype);
}

// True means that the decoder accepted the command. The link is not closed here, unlike in
// setNetworkPara().
bool DecoderCommunication::reboot()
{
    return runOperation(Operation::Reboot, QByteArray(), nullptr);
}

bool DecoderCommunication::restoreFactory()
{
    return runOperation(Operation::Factory, QByteArray(), nullptr);
}

bool DecoderCommunication::setViewMode(int a, int b, int c)
{
    return runOperation(Operation::ViewMode, DecoderBodies::viewModeBody(a, b, c), nullptr);
}

// The table row supplies the type, time-out and warning, while the low byte of the control type
// becomes the subtype.
bool DecoderCommunication::ptzControl(_MSG_DECODER_CONTROL_TYPE type, const pb::VideoSource& source)
{
    return runOperation(Operation::Camera, source, int(type) & 0xff);
}

// The pattern of the reading operations: a null target is refused before anything is sent,
// runOperation() logs its own failures, and a body that does not parse is logged here with the
// same warning. True therefore means that the request and the parsing both succeeded.
bool DecoderCommunication::getNetworkPara(pb::NetworkConfig* config)
{
    QByteArray body;
    if (!config || !runOperation(Operation::ReadNetwork, QByteArray(), &body))
        return false;
    if (DecoderBodies::readNetworkConfig(body, config))
        return true;
    qCWarning(lcMirandel).noquote() << Operation::ReadNetwork.warning;
    return false;
}

bool DecoderCommunication::onvifSearch(pb::VideoSourceGroup* group)
{
    QByteArray body;
    if (!group || !runOperation(Operation::Onvif, QByteArray(), &body))
        return false;
    if (DecoderBodies::parse(body, group))
        return true;
    qCWarning(lcMirandel).noquote() << Operation::Onvif.warning;
    return false;
}

bool DecoderCommunication::getVideoSource(pb::VideoSourceGroupManage* groups)
{
    QByteArray body;
    if (!groups || !runOperation(Operation::ReadSources, QByteArray(), &body))
        return false;
    if (DecoderBodies::parse(body, groups))
        return true;
    qCWarning(lcMirandel).noquote() << Operation::ReadSources.warning;
    return false;
}

bool DecoderCommunication::getDecoder(pb::Decoder* decoder)
{
    QByteArray body;
    if (!decoder || !runOperation(Operation::ReadDecoder, QByteArray(), &body))
        return false;
    // The answer goes through pickDecoder() instead of a plain parse, and a false from it counts
    // as a failed read.
    if (DecoderBodies::pickDecoder(body, decoder))
        return true;
    qCWarning(lcMirandel).noquote() << Operation::ReadDecoder.warning;
    return false;
}

bool DecoderCommunication::getVersion(pb::VersionInfo* info)
{
    QByteArray body;
    if (!info || !runOperation(Operation::ReadVersion, QByteArray(), &body))
        return false;
    if (DecoderBodies::parse(body, info))
        return true;
    qCWarning(lcMirandel).noquote() << Operation::ReadVersion.warning;
    return false;
}

bool DecoderCommunication::setNetworkPara(const pb::NetworkConfig& config)
{
    // The address is rewritten in a copy, so the caller's configuration keeps its own form.
    pb::NetworkConfig wire = config;
    wire.set_mac(DecoderBodies::macForWire(config.mac()));
    if (!runOperation(Operation::WriteNetwork, wire))
        return false;
    // An accepted change ends the link and emits disconnected(), so the caller must connect again
    // before the next request. After a failure the link is left as it is.
    disconnect();
    return true;
}

bool DecoderCommunication::setVideoSource(const pb::VideoSourceGroupManage& groups)
{
    return runOperation(Operation::WriteSources, groups);
}

// setChannelVideoSource() and setWindowStyle() also end here, so they share its time-out and
// warning.
bool DecoderCommunication::setDecoder(const pb::Decoder& decoder)
{
    return runOperation(Operation::WriteDecoder, DecoderBodies::manageOf(decoder));
}

// Sends a message built from these two arguments alone; the decoder's current configuration is not
// read first.
bool DecoderCommunication::setChannelVideoSource(int channel, const pb::VideoSource& source)
{
    return setDecoder(DecoderBodies::channelSource(channel, source));
}

bool DecoderCommunication::setWindowStyle(_DECODER_WINDOW_STYLE style)
{
    return setDecoder(DecoderBodies::windowStyle(int(style)));
}

// Has its own message type and waits at most 6 seconds, not the 120 of setDecoder().
bool DecoderCommunication::closeChannel(int channel)
{
    return runOperation(Operation::CloseChannel, DecoderBodies::closeChannel(channel));
}
