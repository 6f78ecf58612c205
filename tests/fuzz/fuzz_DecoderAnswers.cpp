// The decoder library's answer handling against a decoder that answers from
// the input: frames whose stamp or type belong to no request, refusals with
// and without a body, size fields shorter or longer than the body that
// follows, bytes that are no frame, and what such an answer leaves behind
// for the next request. The library reads only from its socket, so the
// decoder is a loopback server of the harness on a free port.
//
// The input: byte 0 picks the request (its type and subtype; bit 7 a sound
// answer after the pieces), then pieces,
// each
//     flags (1 byte) · code (1 byte) · length (2 bytes, little-endian) · bytes
// flags bit 0 the request's stamp (else one of no request), bit 1 the
// request's type and subtype (else another), bit 2 a size field of half the
// bytes, bit 3 a size field of twice the bytes, bit 4 the bytes alone
// without a header, bit 5 written apart from the pieces before it. Every
// piece goes out as the answer to the first request; a second request gets
// a sound answer, and whatever the first left behind must not be taken for
// it.

#include "Mirandel/DecoderCommunication.h"
#include "DecoderHeadCodec.h"
#include "FuzzApplication.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// The wait of a request whose answer never comes whole; short, so that such
// an input costs little, and long enough for loopback.
constexpr int RequestMs = 150;

struct Piece
{
    int flags = 0;
    quint8 code = 1;
    QByteArray bytes;
};

struct Script
{
    quint8 type = 3;
    quint8 subtype = 7;
    // A sound answer after the pieces: the request ends without waiting
    // unless the pieces hold it up.
    bool soundLast = false;
    QList<Piece> pieces;
};

// Requests of a decoder and two it does not know.
constexpr quint8 Requests[][2] = {{3, 7}, {3, 1}, {2, 1}, {253, 0}, {4, 3}, {9, 9}, {0, 0}, {255, 255}};

Script readScript(const QByteArray &input)
{
    Script script;
    if (input.isEmpty())
        return script;
    const auto &request = Requests[uchar(input.at(0)) % (sizeof(Requests) / sizeof(Requests[0]))];
    script.type = request[0];
    script.subtype = request[1];
    script.soundLast = uchar(input.at(0)) & 0x80;
    int offset = 1;
    while (offset + 4 <= input.size() && script.pieces.size() < 32) {
        Piece piece;
        piece.flags = uchar(input.at(offset));
        piece.code = quint8(input.at(offset + 1));
        const int length = uchar(input.at(offset + 2)) | (uchar(input.at(offset + 3)) << 8);
        offset += 4;
        piece.bytes = input.mid(offset, length);
        offset += piece.bytes.size();
        script.pieces.append(piece);
    }
    return script;
}

// The decoder: answers the login soundly, the first request of an input
// with the script, every later one soundly.
class Peer
{
public:
    Peer() { m_server.listen(QHostAddress(QHostAddress::LocalHost), 0); }

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }

    void start(const Script &script)
    {
        m_script = script;
        m_scripted = false;
    }

    void acceptAll()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            m_socket.reset(socket);
            m_buffer.clear();
            QObject::connect(socket, &QTcpSocket::readyRead, [this] { onReadyRead(); });
        }
    }

    bool hasPending() const { return m_server.hasPendingConnections(); }

private:
    void onReadyRead()
    {
        m_buffer.append(m_socket->readAll());
        for (;;) {
            _DECODER_MSG_HEAD_T head;
            if (!DecoderHeadCodec::decode(m_buffer, &head))
                return;
            if (head.MSG_SIZE > DecoderHeadCodec::MaxBodySize)
                FuzzApplication::finding("the library sent a size above its own bound");
            if (quint32(m_buffer.size()) < DecoderHeadCodec::HeadSize + head.MSG_SIZE)
                return;
            m_buffer.remove(0, int(DecoderHeadCodec::HeadSize + head.MSG_SIZE));
            answer(head);
        }
    }

    void answer(const _DECODER_MSG_HEAD_T &request)
    {
        const bool login = request.MSG_TYPE == 1 && request.MSG_SUBTYPE == 0;
        if (login || m_scripted) {
            _DECODER_MSG_HEAD_T reply = request;
            reply.MSG_RET_CODE = 1;
            reply.MSG_SIZE = 0;
            m_socket->write(DecoderHeadCodec::encode(reply));
            return;
        }
        m_scripted = true;
        for (const Piece &piece : qAsConst(m_script.pieces)) {
            if (piece.flags & 32)
                m_socket->flush();
            if (piece.flags & 16) {
                m_socket->write(piece.bytes);
                continue;
            }
            _DECODER_MSG_HEAD_T head;
            head.MSG_STAMP = (piece.flags & 1) ? request.MSG_STAMP : request.MSG_STAMP - 1 - (piece.flags >> 6);
            head.MSG_TYPE = (piece.flags & 2) ? request.MSG_TYPE : quint8(request.MSG_TYPE + 1);
            head.MSG_SUBTYPE = (piece.flags & 2) ? request.MSG_SUBTYPE : quint8(request.MSG_SUBTYPE ^ 0x80);
            head.MSG_RET_CODE = piece.code;
            quint32 size = quint32(piece.bytes.size());
            if (piece.flags & 4)
                size /= 2;
            if (piece.flags & 8)
                size = size * 2 + 1;
            head.MSG_SIZE = size;
            m_socket->write(DecoderHeadCodec::encode(head));
            m_socket->write(piece.bytes);
        }
        if (m_script.soundLast) {
            _DECODER_MSG_HEAD_T reply = request;
            reply.MSG_RET_CODE = 1;
            reply.MSG_SIZE = 0;
            m_socket->write(DecoderHeadCodec::encode(reply));
        }
        m_socket->flush();
    }

    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_buffer;
    Script m_script;
    bool m_scripted = true;
};

Peer *peer = nullptr;

} // namespace

// The library's engine opens itself to a class of this name.
class DecoderEngineTest
{
public:
    static int send(DecoderCommunication *decoder, quint8 type, quint8 subtype, _DECODER_MSG_HEAD_T &responseHead,
                    QByteArray &responseBody)
    {
        _DECODER_MSG_HEAD_T head;
        head.MSG_TYPE = type;
        head.MSG_SUBTYPE = subtype;
        return decoder->sendData(head, QByteArray(), responseHead, responseBody, RequestMs);
    }
};

namespace {

bool connectDecoder(DecoderCommunication *decoder)
{
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [] { peer->acceptAll(); });
    accept.start(0);
    const bool connected = decoder->connectTcpServer(QStringLiteral("127.0.0.1"), peer->port());
    peer->acceptAll();
    decoder->stopHeart();
    return connected;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QCoreApplication>();
    peer = new Peer;
    if (!peer->isListening())
        FuzzApplication::finding("the harness's decoder cannot listen on loopback");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Script script = readScript(FuzzApplication::bytes(data, size));
    if (script.pieces.isEmpty())
        return 0;
    DecoderCommunication *decoder = DecoderCommunication::getInstance();
    if (!decoder->isConnected() && !connectDecoder(decoder))
        FuzzApplication::finding("the library cannot log in to the harness's decoder");
    peer->start(script);

    _DECODER_MSG_HEAD_T head;
    QByteArray body;
    const int result = DecoderEngineTest::send(decoder, script.type, script.subtype, head, body);
    if (result == 1) {
        if (head.MSG_TYPE != script.type || head.MSG_SUBTYPE != script.subtype || head.MSG_RET_CODE != 1)
            FuzzApplication::finding("an answer of another request was taken");
        if (qint64(body.size()) != qint64(head.MSG_SIZE))
            FuzzApplication::finding("an answer body of another length than its header says");
    }
    if (!decoder->isConnected())
        return 0;

    // The next request: a frame left whole before it is dropped, the rest of
    // one still in flight is skipped once complete; a sound answer to it is
    // never mistaken for another.
    _DECODER_MSG_HEAD_T nextHead;
    QByteArray nextBody;
    const int next = DecoderEngineTest::send(decoder, 3, 7, nextHead, nextBody);
    if (next == 1 && (nextHead.MSG_TYPE != 3 || nextHead.MSG_SUBTYPE != 7 || !nextBody.isEmpty()))
        FuzzApplication::finding("the second request took what the first left behind");
    if (next == 0)
        FuzzApplication::finding("the second request found the engine busy");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
