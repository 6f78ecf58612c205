#pragma once

#include <QByteArray>
#include <QSize>
#include <QTcpSocket>

// The client side of telnet (RFC 854, option negotiation after RFC 855) over
// a TCP socket opened with connectToHost. It separates the server's commands
// from the user data, answers the option negotiation on its own (binary,
// echo, option 2, terminal type, end of record, window size; every other
// option is refused), and hands the user data on through newData. Nothing the server sends grows
// memory: a read and the user data found in it use two fixed buffers, and a
// subnegotiation longer than MaxSubnegotiation bytes is dropped.
class QTelnet : public QTcpSocket
{
    Q_OBJECT

public:
    enum NegotiationState {
        Data,
        Iac,
        IacSb,
        IacWill,
        IacDo,
        IacWont,
        IacDont,
        IacSbIac,
        SbData,
        SbDataIac,
        DataCr,
        DataLf,
        StateCount
    };

    // One read from the socket, and the user data found in it.
    static constexpr int BufferSize = 1500;
    static constexpr int MaxSubnegotiation = 1024;

    explicit QTelnet(QObject *parent = nullptr);

    // Sends the operator's input: IAC doubled, each line end (CR LF, CR or
    // LF within this call) as CR LF. False when the socket did not take it.
    bool sendData(const QByteArray &data);

    // The terminal size in characters (each side 0..65535), reported by
    // NAWS when the server asks (DO 31) and, once agreed, on every change.
    void setWindowSize(QSize size);

signals:
    // buff points into this object's buffer and is valid only while the
    // signal is being emitted: connect directly, and copy what is kept. A
    // queued connection is wrong here; Qt would carry the bare pointer (it
    // queues any pointer as void *) and the slot would read a buffer that
    // has changed or is gone.
    void newData(const char *buff, int len);
    void endOfRecord();
    // True when the client should echo typed characters itself, false when
    // the server echoes them.
    void echoLocal(bool echo);

public slots:
    void onReadyRead();
    void socketError(QAbstractSocket::SocketError err);

protected:
    // Translates one read: answers the commands in it and writes the user
    // data to the output buffer; returns the number of bytes there. Reads
    // exactly length bytes of data and never writes past the output buffer
    // (a longer call hands each full buffer on through newData first).
    qint64 translateIncoming(const char *data, qint64 length);

    void replyToDo(uchar option, uchar reply);
    void replyToDont(uchar option, uchar reply);
    void replyToWill(uchar option, uchar reply);
    void replyToWont(uchar option, uchar reply);
    void answerSubnegotiation();

    int negotiationState = Data;
    QSize windowSize{80, 24};
    QSize sentWindowSize;
    // The last command per option; 0 is none of DO, DONT, WILL and WONT.
    uchar receivedDoDont[256] = {};
    uchar receivedWillWont[256] = {};
    uchar sentDoDont[256] = {};
    uchar sentWillWont[256] = {};
    QByteArray subnegotiationBuffer;
    int subnegotiationOption = 0;

private:
    // Plain functions: GCC's bounds sanitizer misreads an index into an
    // array of member function pointers of a polymorphic class.
    using StateHandler = void (*)(QTelnet &telnet, uchar b);
    struct NegotiationRule;
    static const StateHandler s_stateHandlers[StateCount];
    static const NegotiationRule s_negotiationRules[4];

    void inData(uchar b);
    void inHeldLineEnd(uchar b);
    void inIac(uchar b);
    void inNegotiation(uchar option);
    void inIacSb(uchar b);
    void inIacSbIac(uchar b);
    void inSbData(uchar b);
    void inSbDataIac(uchar b);

    void output(char b);
    void appendSubnegotiation(uchar b);
    void answerWindowSizeRequest();
    void sendWindowSize();
    void clearSubnegotiation();
    void writeCommand(uchar command, uchar option);
    void writeRaw(const char *bytes, qint64 length);
    bool windowSizeAgreed() const;

    char m_inputBuffer[BufferSize];
    char m_outputBuffer[BufferSize];
    int m_outputLength = 0;
};
