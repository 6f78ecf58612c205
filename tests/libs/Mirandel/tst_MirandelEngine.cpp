// The request engine against the decoder emulator: every result code, the
// frames it reads whole or skips, and what it leaves behind. The test class
// is the library's friend, so that it calls the private engine itself.

#include "DecoderFrameReader.h"
#include "DecoderLink.h"
#include "DecoderMessageTypes.h"
#include "LogCapture.h"
#include "LoginRequestProto.pb.h"
#include "Mirandel/DecoderCommunication.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

namespace pb = com::qz::protobuf;
namespace types = DecoderMessageTypes;

namespace {

// Leaves the stamp unset. The size is a parameter of its own, not taken from a body, so that a
// test can declare one that does not match, such as 4 for the 3 bytes of "abc".
_DECODER_MSG_HEAD_T request(quint8 type, quint8 subtype, int size)
{
    _DECODER_MSG_HEAD_T head;
    head.MSG_TYPE = type;
    head.MSG_SUBTYPE = subtype;
    head.MSG_SIZE = quint32(size);
    return head;
}

// Searches each captured message by itself; the tests use fragments because the full lines also
// hold values that change from run to run.
bool logged(const LogCapture& capture, const QString& fragment)
{
    for (const QString& line : capture.lines()) {
        if (line.contains(fragment))
            return true;
    }
    return false;
}

} // namespace

// The library names this class as its friend, so renaming it takes away the access to sendData,
// m_socket, m_reader, m_connected and m_heartFailures that the tests rely on.
class DecoderEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void results_data();
    void results();
    void sizeMismatchWritesNothingEvenWhenClosed();
    void notConnectedSocket();
    void requestFromAnotherRequestsWaitIsBusy();
    void refusalBodyIsDrainedByTheNextRequest();
    void requestWhileALateBodyArrives();
    void unsolicitedBytesAreDroppedAndCounted();
    void stampsIncrease();
    void heartbeatIsNotLoggedAndAnyHeaderIsASignOfLife();

private:
    // The way from the tests to the private sendData. It returns the engine's result code and
    // fills the response head and body, which the callers reuse from one request to the next.
    int send(DecoderCommunication* decoder, const _DECODER_MSG_HEAD_T& head, const QByteArray& body,
             _DECODER_MSG_HEAD_T& responseHead, QByteArray& responseBody, int timeoutMs)
    {
        return decoder->sendData(head, body, responseHead, responseBody, timeoutMs);
    }
};

void DecoderEngineTest::results_data()
{
    // linkSurvives separates failures that cost one request from those that end the connection;
    // the result alone does not tell, since 17 appears with both.
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subtype");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("withBody");
    QTest::addColumn<bool>("linkSurvives");
    QTest::addColumn<QString>("log");

    QTest::newRow("1 without body") << QStringList() << 2 << 1 << 6000 << 1 << false << true << "recv MSG_HEAD MSG_TYPE[2] MSG_SUBTYPE[1] MSG_RET_CODE[1] MSG_SIZE[0]";
    QTest::newRow("1 with body") << QStringList() << 3 << 7 << 6000 << 1 << true << true << "recv MSG_BODY MSG_TYPE[3] MSG_SUBTYPE[7]";
    QTest::newRow("decoder code") << QStringList{"fail 3 7 5"} << 3 << 7 << 6000 << 5 << false << true << "MSG_RET_CODE[5]";
    // The same command cuts two places: an answer without a body is cut in its header, and the
    // version answer of the next row in its body. Both give 17 and differ in the log.
    QTest::newRow("17 header cut by a close") << QStringList{"next cut"} << 2 << 1 << 6000 << 17 << false << false << "recv data-return-head fail";
    QTest::newRow("17 body cut by a close") << QStringList{"next cut"} << 3 << 7 << 6000 << 17 << false << false << "recv data-return-body fail";
    // A short time-out of 400 ms keeps the row quick. Silence gives 18 and leaves the link open,
    // unlike a cut.
    QTest::newRow("18 silence") << QStringList{"stall on"} << 3 << 7 << 400 << 18 << false << true << "recv data-return timeout";
    QTest::newRow("split header read whole") << QStringList{"split-header 250"} << 3 << 7 << 6000 << 1 << true << true << "recv MSG_HEAD MSG_TYPE[3]";
    // The frame that does not belong to the request is passed over and the wait goes on, so the
    // result is still 1 with the right body.
    QTest::newRow("foreign stamp skipped") << QStringList{"next foreign-stamp"} << 3 << 7 << 6000 << 1 << true << true << "skipped";
    QTest::newRow("foreign type skipped") << QStringList{"next foreign-type"} << 3 << 7 << 6000 << 1 << true << true << "skipped";
    // The body would take seconds; one deadline from the write ends it.
    QTest::newRow("trickled body ends at the deadline") << QStringList{"trickle 1 100"} << 3 << 7 << 800 << 17 << false << true << "数据接收超时";
    // With a size that cannot be believed the start of the next header is unknown, so the link is
    // closed, whereas the trickled row above also gives 17 but keeps it.
    QTest::newRow("huge size closes the link") << QStringList{"next huge-size"} << 3 << 7 << 6000 << 17 << false << false << "framing lost";
    // The 2 is the decoder's own code from a whole, valid answer, so the engine hands it on and
    // the link stays.
    QTest::newRow("unknown request answered with the code") << QStringList() << 9 << 9 << 6000 << 2 << false << true << "MSG_RET_CODE[2]";
}

void DecoderEngineTest::results()
{
    QFETCH(QStringList, commands);
    QFETCH(int, type);
    QFETCH(int, subtype);
    QFETCH(int, timeoutMs);
    QFETCH(int, result);
    QFETCH(bool, withBody);
    QFETCH(bool, linkSurvives);
    QFETCH(QString, log);

    DecoderLink link;
    // The commands follow the login, so a "next" fault meets the request under test and not the
    // login's answer.
    QVERIFY(link.open(commands));
    DecoderCommunication* decoder = link.decoder();
    QSignalSpy disconnected(decoder, &DecoderCommunication::disconnected);
    LogCapture capture;
    _DECODER_MSG_HEAD_T responseHead;
    QByteArray responseBody;
    QCOMPARE(send(decoder, request(quint8(type), quint8(subtype), 0), QByteArray(), responseHead, responseBody, timeoutMs),
             result);
    QVERIFY2(logged(capture, log), qPrintable(capture.lines().join('\n')));
    if (withBody) {
        pb::VersionInfo version;
        QVERIFY(version.ParseFromArray(responseBody.constData(), responseBody.size()));
        QCOMPARE(version.version(), std::string("MDC-EMU 1.0.0"));
        // The size in the header must equal the bytes handed over, so a body that was cut short or
        // ran into the next frame fails here.
        QCOMPARE(int(responseHead.MSG_SIZE), responseBody.size());
    } else {
        QVERIFY(responseBody.isEmpty());
    }
    // These codes came in the decoder's header and must be found there too. 17 and 18 are set by
    // the engine itself, so for them the header is not compared.
    if (result == 1 || result == 5 || result == 2)
        QCOMPARE(int(responseHead.MSG_RET_CODE), result);
    QCOMPARE(decoder->isConnected(), linkSurvives);
    if (!linkSurvives) {
        // Retried, as the signal may come only when events run after sendData has returned.
        QTRY_COMPARE(disconnected.size(), 1);
        return;
    }
    QCOMPARE(disconnected.size(), 0);
    // The link is as good as before.
    QVERIFY(link.peer().command({"stall off", "trickle off"}));
    // Shows that no remainder of the failed exchange is taken for this answer, for instance the
    // late bytes of the trickled body.
    QCOMPARE(send(decoder, request(types::Command, types::CommandReboot, 0), QByteArray(), responseHead, responseBody, 6000), 1);
}

void DecoderEngineTest::sizeMismatchWritesNothingEvenWhenClosed()
{
    DecoderLink link;
    QVERIFY(link.open());
    DecoderCommunication* decoder = link.decoder();
    // The journal already holds the login, so the test compares with this count and not with zero.
    const int before = link.peer().journal().size();
    LogCapture capture;
    _DECODER_MSG_HEAD_T responseHead;
    QByteArray responseBody;
    // The header declares 4 bytes and the body has 3.
    QCOMPARE(send(decoder, request(types::Read, types::Version, 4), QByteArrayLiteral("abc"), responseHead, responseBody, 6000), 27);
    QVERIFY(logged(capture, QStringLiteral("send data fail: 27")));
    decoder->closeConnection();
    // Closed and mismatched at once still gives 27, so the size is checked before the connection.
    // The next call, with sizes that agree, gets as far as the connection check and gives 34.
    QCOMPARE(send(decoder, request(types::Read, types::Version, 1), QByteArray(), responseHead, responseBody, 6000), 27);
    QCOMPARE(send(decoder, request(types::Read, types::Version, 0), QByteArray(), responseHead, responseBody, 6000), 34);
    QVERIFY(logged(capture, QStringLiteral("send data fail: 34")));
    QCOMPARE(link.peer().journal().size(), before);
}

void DecoderEngineTest::notConnectedSocket()
{
    DecoderLink link;
    QVERIFY(link.open());
    DecoderCommunication* decoder = link.decoder();
    // Drops the socket at once, without the closing steps of closeConnection.
    decoder->m_socket->abort();
    // The flag set while the socket is down: only the engine's own check stands.
    decoder->m_connected = true;
    LogCapture capture;
    _DECODER_MSG_HEAD_T responseHead;
    QByteArray responseBody;
    // The flag lets the request past the check that gives 34; the state of the socket itself then
    // gives 14.
    QCOMPARE(send(decoder, request(types::Read, types::Version, 0), QByteArray(), responseHead, responseBody, 6000), 14);
    QVERIFY(logged(capture, QStringLiteral("send data fail: 14")));
    // Puts the flag back in line with the socket before link's destructor works on the shared
    // instance.
    decoder->m_connected = false;
}

void DecoderEngineTest::requestFromAnotherRequestsWaitIsBusy()
{
    DecoderLink link;
    // Holds the first answer back for 400 ms, so the timer below surely fires while that request
    // waits.
    QVERIFY(link.open({"delay 400"}));
    DecoderCommunication* decoder = link.decoder();
    LogCapture capture;
    // Start values that the expected outcome cannot have, so a lambda that did not run fails the
    // checks.
    int inner = -1;
    bool innerOperation = true;
    // Due at once: it runs in the first round of events of the request's wait.
    QTimer::singleShot(0, [&] {
        _DECODER_MSG_HEAD_T h;
        QByteArray b;
        // Must return 0 at once: waiting here for the outer request would block the very event
        // loop that has to finish it. The public reboot() meets the same refusal and reports
        // false.
        inner = send(decoder, request(types::Command, types::CommandReboot, 0), QByteArray(), h, b, 6000);
        innerOperation = decoder->reboot();
    });
    _DECODER_MSG_HEAD_T responseHead;
    QByteArray responseBody;
    QCOMPARE(send(decoder, request(types::Read, types::Version, 0), QByteArray(), responseHead, responseBody, 6000), 1);
    QCOMPARE(inner, 0);
    QVERIFY(!innerOperation);
    QVERIFY(logged(capture, QStringLiteral("QMutex tryLock false")));
    QVERIFY(logged(capture, QStringLiteral("设备重启失败！")));
    QVERIFY(!responseBody.isEmpty());
    // Only the first request reached the decoder.
    QCOMPARE(link.peer().journal(types::Command, types::CommandReboot).size(), 0);
}

void DecoderEngineTest::refusalBodyIsDrainedByTheNextRequest()
{
    DecoderLink link;
    // The refusal's body comes after its header, a piece at a time: the
    // engine answers from the header and leaves the body behind.
    QVERIFY(link.open({"fail 3 7 5 1 00112233445566778899aabbccddeeff", "trickle 8 100"}));
    DecoderCommunication* decoder = link.decoder();
    _DECODER_MSG_HEAD_T responseHead;
    QByteArray responseBody;
    // The result is known from the header, so the call returns 5 without waiting for the body. The
    // header still announces the 16 bytes, the 32 hex digits of the command, while the body handed
    // back stays empty.
    QCOMPARE(send(decoder, request(types::Read, types::Version, 0), QByteArray(), responseHead, responseBody, 6000), 5);
    QVERIFY(responseBody.isEmpty());
    QCOMPARE(responseHead.MSG_SIZE, 16u);
    // The bytes may lie in the socket or in the reader, so both are added. The refusal's 24-byte
    // header still counts until the next request drains it, giving 24 + 16 = 40, the number
    // expected in the log below.
    QTRY_COMPARE(decoder->m_socket->bytesAvailable() + decoder->m_reader->bufferedBytes(), qint64(24 + 16));
    QVERIFY(link.peer().command({"trickle off"}));
    LogCapture capture;
    QCOMPARE(send(decoder, request(types::Read, types::Version, 0), QByteArray(), responseHead, responseBody, 6000), 1);
    QVERIFY(!responseBody.isEmpty());
    QVERIFY2(logged(capture, QStringLiteral("data-recv readAll: 40 bytes")), qPrintable(capture.lines().join('\n')));
}

void DecoderEngineTest::requestWhileALateBodyArrives()
{
    DecoderLink link;
    // The body is 64 hex digits, 32 bytes, sent in 8 pieces of 4, which leaves time to start the
    // next request before the last one arrives.
    QVERIFY(link.open({"fail 3 7 5 1 00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff", "trickle 4 50"}));
    DecoderCommunication* decoder = link.decoder();
    _DECODER_MSG_HEAD_T responseHead;
    QByteArray responseBody;
    QCOMPARE(send(decoder, request(types::Read, types::Version, 0), QByteArray(), responseHead, responseBody, 6000), 5);
    QVERIFY(link.peer().command({"trickle off"}));
    // At once: the rest of the refusal is still coming, and must not be
    // read as the header of the answer.
    QVERIFY(decoder->m_socket->bytesAvailable() + decoder->m_reader->bufferedBytes() < 24 + 32);
    LogCapture capture;
    QCOMPARE(send(decoder, request(types::Read, types::Version, 0), QByteArray(), responseHead, responseBody, 6000), 1);
    pb::VersionInfo version;
    QVERIFY(version.ParseFromArray(responseBody.constData(), responseBody.size()));
    QVERIFY(logged(capture, QStringLiteral("skipped")));
}

void DecoderEngineTest::unsolicitedBytesAreDroppedAndCounted()
{
    DecoderLink link;
    QVERIFY(link.open());
    DecoderCommunication* decoder = link.decoder();
    // Looks like a source's password: it must never reach the log.
    QVERIFY(link.peer().command({"unsolicited 7365637265742d70617373"}));
    // All 11 bytes, 22 hex digits in the command, must have arrived before the request starts.
    // Otherwise some would come during its wait and the logged count would differ.
    QTRY_COMPARE(decoder->m_socket->bytesAvailable(), qint64(11));
    LogCapture capture;
    _DECODER_MSG_HEAD_T responseHead;
    QByteArray responseBody;
    QCOMPARE(send(decoder, request(types::Read, types::Version, 0), QByteArray(), responseHead, responseBody, 6000), 1);
    QVERIFY(logged(capture, QStringLiteral("data-recv readAll: 11 bytes")));
    QVERIFY(!capture.lines().join('\n').contains(QStringLiteral("secret")));
}

void DecoderEngineTest::stampsIncrease()
{
    DecoderLink link;
    QVERIFY(link.open());
    DecoderCommunication* decoder = link.decoder();
    // Removes the login, so that the journal holds the 20 reboots alone; a stray heartbeat would
    // also show up as a 21st frame.
    link.peer().call([](DecoderEmulator& emulator) { emulator.clearJournal(); });
    for (int i = 0; i < 20; ++i)
        QVERIFY(decoder->reboot());
    const QList<DecoderJournal::Entry> frames = link.peer().journal();
    QCOMPARE(frames.size(), 20);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Strictly greater: several requests can fall into the same millisecond on loopback, and an
    // equal stamp would make an old answer look like the current one.
    for (int i = 1; i < frames.size(); ++i)
        QVERIFY(frames.at(i).head.MSG_STAMP > frames.at(i - 1).head.MSG_STAMP);
    // Stamps follow the clock; the first may be at most 1000 ms ahead of the time read after the
    // loop.
    QVERIFY(qint64(frames.first().head.MSG_STAMP) <= now + 1000);
}

void DecoderEngineTest::heartbeatIsNotLoggedAndAnyHeaderIsASignOfLife()
{
    DecoderLink link;
    QVERIFY(link.open({"heartbeat 9"}));
    DecoderCommunication* decoder = link.decoder();
    // The library's own heartbeat could otherwise reset the counter or add log lines during the
    // test.
    decoder->stopHeart();
    LogCapture capture;
    // One short of the three failures that close a silent link.
    decoder->m_heartFailures = 2;
    _DECODER_MSG_HEAD_T responseHead;
    QByteArray responseBody;
    // Code 9 is an error, yet a header did arrive, so the counter has to return to 0.
    QCOMPARE(send(decoder, request(types::Heartbeat, 0, 0), QByteArray(), responseHead, responseBody, 2000), 9);
    QCOMPARE(decoder->m_heartFailures, 0);
    // The heartbeat went through the same sendData as other requests, which log their headers, so
    // the missing lines show that the engine tells it apart by its type.
    const QString lines = capture.lines().join('\n');
    QVERIFY2(!lines.contains(QStringLiteral("send MSG_HEAD")) && !lines.contains(QStringLiteral("recv MSG_HEAD")),
             qPrintable(lines));
}

// A QCoreApplication without a display suffices for the sockets, timers and nested event loops
// used here.
QTEST_GUILESS_MAIN(DecoderEngineTest)
#include "tst_MirandelEngine.moc"
