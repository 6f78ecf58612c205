#pragma once

#include "Mirandel/DecoderMessageHead.h"
#include "Mirandel/DecoderTypes.h"
#include "Mirandel/MirandelGlobal.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>

class DecoderFrameReader;
class QDeadlineTimer;
class QTcpSocket;
class QTimer;

namespace google::protobuf {
class MessageLite;
}

namespace com::qz::protobuf {
class Decoder;
class NetworkConfig;
class VersionInfo;
class VideoSource;
class VideoSourceGroup;
class VideoSourceGroupManage;
} // namespace com::qz::protobuf

// The one connection of the program to a network video decoder: connect and
// log in, a heartbeat that notices a silent decoder, and the decoder's
// operations. Strictly request and response over one TCP connection; every
// exchange goes through the private engine sendData.
//
// Everything runs on the GUI thread. A call blocks until its answer or its
// time-out, but every wait runs the application's events in slices of at
// most 100 ms, so the program never freezes for a time-out. A call started
// from such an event while another waits gets false at once (the engine's
// call lock answers 0): the slots here and the callers' handlers may be
// re-entered and must not rely on a call succeeding from there.
//
// The message classes are the caller's own copy of the generated code
// (see Protobuf/); the library does not export its copy.
class MIRANDEL_EXPORT DecoderCommunication : public QObject
{
    Q_OBJECT

public:
    // The decoder's port. connectTcpServer takes another one only so that a
    // decoder played on a free port of a test can be reached.
    static constexpr quint16 DefaultPort = 5000;

    // Made on first use; closed when the application is about to quit and
    // deleted with the application object.
    static DecoderCommunication* getInstance();
    ~DecoderCommunication() override;

    // Closes any previous connection, connects (at most 6000 ms) and logs in
    // (at most 6000 ms more); true when logged in.
    bool connectTcpServer(const QString& host, quint16 port = DefaultPort);
    // Closes without a signal.
    void closeConnection();
    bool isConnected() const { return m_connected; }
    void startHeart();
    void stopHeart();
    // The account the login sends; both default to "wexor". Never logged.
    void setLoginAccount(const QString& name, const QString& password);
    QString loginUserName() const { return m_userName; }

    bool reboot();
    bool restoreFactory();
    // The body is the low bytes of b, a and c, in this order.
    bool setViewMode(int a, int b, int c);
    bool ptzControl(_MSG_DECODER_CONTROL_TYPE type, const com::qz::protobuf::VideoSource& source);
    // The MAC is handed back with "-" separators.
    bool getNetworkPara(com::qz::protobuf::NetworkConfig* config);
    bool onvifSearch(com::qz::protobuf::VideoSourceGroup* group);
    bool getVideoSource(com::qz::protobuf::VideoSourceGroupManage* groups);
    // The first decoder of the answer that is not empty and has the number 0.
    bool getDecoder(com::qz::protobuf::Decoder* decoder);
    bool getVersion(com::qz::protobuf::VersionInfo* info);
    // Sends the MAC with ":" separators; on success the connection is closed
    // (disconnected() is emitted), since the decoder answers at its new address.
    bool setNetworkPara(const com::qz::protobuf::NetworkConfig& config);
    bool setVideoSource(const com::qz::protobuf::VideoSourceGroupManage& groups);
    // Waits up to 120000 ms: the decoder rebuilds its outputs before it answers.
    bool setDecoder(const com::qz::protobuf::Decoder& decoder);
    bool setChannelVideoSource(int channel, const com::qz::protobuf::VideoSource& source);
    bool setWindowStyle(_DECODER_WINDOW_STYLE style);
    bool closeChannel(int channel);

signals:
    void disconnected();
    void connected();

public slots:
    // Hides QObject::disconnect: the class's own code calls the base's by
    // its full name.
    void disconnect();
    // Connected to the socket's readyRead; all reading is done by the engine.
    void readData();
    void keepLife();

private:
    friend class DecoderEngineTest;
    struct Operation;
    class RequestScope;

    explicit DecoderCommunication(QObject* parent);

    void initTcpSocket();
    void initData();
    void initConnect();
    void initConfig();
    void onSocketError(QAbstractSocket::SocketError error);

    int sendData(const _DECODER_MSG_HEAD_T& head, const QByteArray& body, _DECODER_MSG_HEAD_T& responseHead,
                 QByteArray& responseBody, int timeoutMs);
    int sendData(const _DECODER_MSG_HEAD_T& head, const QByteArray& body, int timeoutMs);
    int sendData(const _DECODER_MSG_HEAD_T& head, int timeoutMs);

    int exchange(const _DECODER_MSG_HEAD_T& head, const QByteArray& body, _DECODER_MSG_HEAD_T& responseHead,
                 QByteArray& responseBody, int timeoutMs, bool* framingLost);
    int awaitResponse(const _DECODER_MSG_HEAD_T& request, const QDeadlineTimer& deadline,
                      _DECODER_MSG_HEAD_T& responseHead, QByteArray& responseBody, bool* framingLost);
    void dropLeftovers();
    void takeArrivedBytes();
    // Runs events until something happens on the socket, at most one slice.
    void waitSlice(const QDeadlineTimer& deadline);
    bool waitConnected(const QDeadlineTimer& deadline);
    quint64 nextStamp();

    bool runOperation(const Operation& operation, const QByteArray& body, QByteArray* responseBody, int subtype = -1);
    // Serialises the message as the body; false without a request when it is too large for a frame.
    bool runOperation(const Operation& operation, const google::protobuf::MessageLite& message, int subtype = -1);

    QTimer* m_heartTimer = nullptr;
    int m_heartFailures = 0;
    QTcpSocket* m_socket = nullptr;
    QMutex m_callLock;
    bool m_connected = false;
    bool m_connecting = false;
    QString m_userName;
    QString m_password;
    DecoderFrameReader* m_reader = nullptr;
    quint64 m_lastStamp = 0;
    // The first stamp of the current connection: an answer with a stamp from
    // here to m_lastStamp answers one of its requests.
    quint64 m_linkFirstStamp = 1;
    // Counts the connections closed: a wait that sees it change knows that
    // its link is gone, even when a new one stands on the same socket.
    quint64 m_linkSerial = 0;
};
