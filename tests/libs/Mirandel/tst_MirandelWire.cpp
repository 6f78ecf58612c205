// The decoder frame without a socket: the header's bytes, the frame reader
// fed in pieces, the operations' bodies, and the schema's edge cases.

#include "DecoderBodies.h"
#include "DecoderFrameReader.h"
#include "DecoderHeadCodec.h"
#include "LoginRequestProto.pb.h"

#include <QtTest>

namespace pb = com::qz::protobuf;

// Test rows keep this struct in a QVariant, and both addColumn and QFETCH need its metatype. The
// macro has to stand at global scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(_DECODER_MSG_HEAD_T)

namespace {

// Sets the five fields that carry meaning. Type, subtype and code are adjacent quint8 arguments,
// so swapping two of them still compiles.
_DECODER_MSG_HEAD_T head(quint64 stamp, quint8 type, quint8 subtype, quint8 code, quint32 size)
{
    _DECODER_MSG_HEAD_T h;
    h.MSG_STAMP = stamp;
    h.MSG_TYPE = type;
    h.MSG_SUBTYPE = subtype;
    h.MSG_RET_CODE = code;
    h.MSG_SIZE = size;
    return h;
}

// Takes MSG_SIZE from the body itself, so header and body can't disagree. Tests that need a lying
// size build the header with head() instead. Subtype is fixed at 0 and the return code at 1.
QByteArray frame(quint64 stamp, quint8 type, const QByteArray& body)
{
    return DecoderHeadCodec::encode(head(stamp, type, 0, 1, quint32(body.size()))) + body;
}

// Aborts through qFatal because QVERIFY returns without a value and can't be used in a function
// that returns bytes.
QByteArray serialized(const google::protobuf::MessageLite& message)
{
    QByteArray body;
    if (!DecoderBodies::serialize(message, &body))
        qFatal("a test message does not serialise");
    return body;
}

} // namespace

// Qt Test pairs each _data slot with the slot of the same name without the suffix and runs that
// slot once per row, so both must be renamed together.
class MirandelWireTest : public QObject
{
    Q_OBJECT

private slots:
    void headerBytes_data();
    void headerBytes();
    void headerDecodeNeedsAll24Bytes();
    void readerCutsTheSameFramesHoweverBytesArrive_data();
    void readerCutsTheSameFramesHoweverBytesArrive();
    void readerRefusesAHugeSizeForGood();
    void readerPeeksAHeadBeforeItsBody();
    void viewModeBodyOrder();
    void macSeparators_data();
    void macSeparators();
    void decoderChoice_data();
    void decoderChoice();
    void requestBodies();
    void schemaEdges();
    void invalidUtf8FailsTheWholeParse_data();
    void invalidUtf8FailsTheWholeParse();
    void unknownFieldsAreKept();
};

// The rows fix the layout: bytes 0-7 stamp, 8 type, 9 subtype, 10 return code, 11 reserved, 12-15
// size, 16-23 reserved and written as zero. Both numbers are little-endian, so stamp
// 0x0000018f2a3b4c5d goes out as 5d4c3b2a8f010000 and size 30 as 1e000000. The heartbeat stamp has
// eight different bytes, which makes any swap visible.
void MirandelWireTest::headerBytes_data()
{
    QTest::addColumn<_DECODER_MSG_HEAD_T>("fields");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("heartbeat") << head(0x0102030405060708ull, 253, 0, 0, 0)
                               << QByteArray::fromHex("0807060504030201" "fd000000" "00000000" "0000000000000000");
    QTest::newRow("camera control 101, 30 bytes")
        << head(0x0000018f2a3b4c5dull, 2, 101, 0, 30)
        << QByteArray::fromHex("5d4c3b2a8f010000" "02650000" "1e000000" "0000000000000000");
    // Code 32 is byte 0x20, and size 0x00800000 becomes 00008000, which puts its one set bit in
    // the third size byte. The stamp has all 64 bits set, so a narrowed stamp would not survive.
    QTest::newRow("answer with code and large size")
        << head(~0ull, 3, 7, 32, 0x00800000u)
        << QByteArray::fromHex("ffffffffffffffff" "03072000" "00008000" "0000000000000000");
}

void MirandelWireTest::headerBytes()
{
    QFETCH(_DECODER_MSG_HEAD_T, fields);
    QFETCH(QByteArray, bytes);
    QCOMPARE(DecoderHeadCodec::encode(fields).toHex(), bytes.toHex());
    _DECODER_MSG_HEAD_T back;
    // Reserved bytes are never read: garbage there changes nothing.
    QByteArray noisy = bytes;
    // Byte 11 lies between the return code and the size, and bytes 16-23 close the header. Writing
    // to noisy detaches it, so bytes keeps the clean encoding.
    noisy[11] = '\x77';
    noisy.replace(16, 8, QByteArray(8, '\x5a'));
    QVERIFY(DecoderHeadCodec::decode(noisy, &back));
    QCOMPARE(back.MSG_STAMP, fields.MSG_STAMP);
    QCOMPARE(back.MSG_TYPE, fields.MSG_TYPE);
    QCOMPARE(back.MSG_SUBTYPE, fields.MSG_SUBTYPE);
    QCOMPARE(back.MSG_RET_CODE, fields.MSG_RET_CODE);
    QCOMPARE(back.MSG_SIZE, fields.MSG_SIZE);
}

void MirandelWireTest::headerDecodeNeedsAll24Bytes()
{
    const QByteArray bytes = DecoderHeadCodec::encode(head(7, 3, 1, 1, 5));
    _DECODER_MSG_HEAD_T out;
    // The 24 bytes are counted from the offset, not from the start of the array: offset 1 into a
    // 24-byte array leaves 23 and fails, while offset 2 after two extra bytes leaves a full
    // header. A negative offset and a null output are refused rather than followed.
    QVERIFY(!DecoderHeadCodec::decode(bytes.left(23), &out));
    QVERIFY(!DecoderHeadCodec::decode(bytes, &out, 1));
    QVERIFY(!DecoderHeadCodec::decode(bytes, &out, -1));
    QVERIFY(!DecoderHeadCodec::decode(bytes, nullptr));
    QVERIFY(DecoderHeadCodec::decode(QByteArray("xx") + bytes, &out, 2));
    QCOMPARE(out.MSG_SIZE, 5u);
}

void MirandelWireTest::readerCutsTheSameFramesHoweverBytesArrive_data()
{
    QTest::addColumn<int>("piece");
    // 23, 24 and 25 fall on either side of the header length, so a header arrives one byte short,
    // exactly whole, or with one body byte attached. The stream is 389 bytes long (34 + 24 + 324 +
    // 7), so 100000 delivers it in one append.
    for (int piece : {1, 2, 7, 23, 24, 25, 100, 100000})
        QTest::newRow(qPrintable(QStringLiteral("pieces of %1").arg(piece))) << piece;
}

void MirandelWireTest::readerCutsTheSameFramesHoweverBytesArrive()
{
    QFETCH(int, piece);
    const QByteArray stream = frame(1, 3, QByteArrayLiteral("first body")) + frame(2, 253, QByteArray())
                              + frame(3, 4, QByteArray(300, 'z')) + QByteArrayLiteral("partial");
    DecoderFrameReader reader;
    QList<DecoderFrameReader::Frame> frames;
    for (int at = 0; at < stream.size(); at += piece) {
        reader.append(stream.mid(at, piece));
        DecoderFrameReader::Frame f;
        // One append can complete several frames, so the reader is drained until it reports
        // something else. With pieces of 100, the first append holds frames one and two (58 bytes)
        // and 42 bytes of the third. With a single if, the one big piece would yield one frame
        // only.
        while (reader.next(&f) == DecoderFrameReader::Status::Frame)
            frames.append(f);
    }
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames.at(0).head.MSG_STAMP, 1ull);
    QCOMPARE(frames.at(0).body, QByteArrayLiteral("first body"));
    // headBytes are the raw 24 bytes as received, not a fresh encoding of the decoded head.
    QCOMPARE(frames.at(0).headBytes, stream.left(24));
    QCOMPARE(frames.at(1).head.MSG_TYPE, quint8(253));
    // A body of size 0 is a complete frame: the reader must hand it out as soon as the header is
    // there and not wait for more bytes.
    QVERIFY(frames.at(1).body.isEmpty());
    QCOMPARE(frames.at(2).body, QByteArray(300, 'z'));
    // The seven bytes of "partial" are too few for a header, so they stay buffered. clear()
    // returns how many bytes it dropped.
    QCOMPARE(reader.bufferedBytes(), 7);
    QCOMPARE(reader.clear(), 7);
    QCOMPARE(reader.bufferedBytes(), 0);
}

void MirandelWireTest::readerRefusesAHugeSizeForGood()
{
    DecoderFrameReader reader;
    // Only the header is appended, so the refusal rests on the size field alone and comes before
    // any body byte arrives.
    reader.append(DecoderHeadCodec::encode(head(9, 3, 7, 1, DecoderHeadCodec::MaxBodySize + 1)));
    DecoderFrameReader::Frame f;
    QCOMPARE(reader.next(&f), DecoderFrameReader::Status::TooLarge);
    // The head is filled in even on TooLarge, which lets a caller report the refused size.
    QCOMPARE(f.head.MSG_SIZE, DecoderHeadCodec::MaxBodySize + 1);
    QVERIFY(reader.isBroken());
    // Framing is lost: a sound frame after it is not taken for one.
    reader.append(frame(10, 3, QByteArrayLiteral("ok")));
    QCOMPARE(reader.next(&f), DecoderFrameReader::Status::TooLarge);
    QVERIFY(!reader.peekHead(&f.head));
    // clear() lifts the broken state as well as emptying the buffer. The same frame that was
    // refused above is now read normally.
    reader.clear();
    reader.append(frame(10, 3, QByteArrayLiteral("ok")));
    QCOMPARE(reader.next(&f), DecoderFrameReader::Status::Frame);

    // The largest size allowed is not refused, and nothing is reserved for it.
    DecoderFrameReader largest;
    largest.append(DecoderHeadCodec::encode(head(11, 3, 7, 1, DecoderHeadCodec::MaxBodySize)));
    QCOMPARE(largest.next(&f), DecoderFrameReader::Status::NeedMore);
    QCOMPARE(largest.bufferedBytes(), 24);
}

void MirandelWireTest::readerPeeksAHeadBeforeItsBody()
{
    DecoderFrameReader reader;
    const QByteArray bytes = frame(5, 3, QByteArray(10, 'b'));
    _DECODER_MSG_HEAD_T h;
    reader.append(bytes.left(23));
    QVERIFY(!reader.peekHead(&h));
    // 23 + 5 bytes make 28: the whole header and 4 of the 10 body bytes. The head can be read now,
    // but next() still needs the remaining 6.
    reader.append(bytes.mid(23, 5));
    QVERIFY(reader.peekHead(&h));
    QCOMPARE(h.MSG_STAMP, 5ull);
    // Null is allowed for the output. The status is the same, and on Frame the bytes are still
    // consumed, which is why the last peek finds no head.
    QCOMPARE(reader.next(nullptr), DecoderFrameReader::Status::NeedMore);
    reader.append(bytes.mid(28));
    QCOMPARE(reader.next(nullptr), DecoderFrameReader::Status::Frame);
    QVERIFY(!reader.peekHead(&h));
}

void MirandelWireTest::viewModeBodyOrder()
{
    // The second argument travels first: (1, 2, 3) becomes 02 01 03. Putting the bytes in argument
    // order would swap the first two on the wire.
    QCOMPARE(DecoderBodies::viewModeBody(1, 2, 3), QByteArray::fromHex("020103"));
    // Only the low 8 bits of each argument travel.
    QCOMPARE(DecoderBodies::viewModeBody(0x1ff, -1, 256), QByteArray::fromHex("ffff00"));
}

void MirandelWireTest::macSeparators_data()
{
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("wire");
    QTest::newRow("network page form") << "00-D8-61-35-66-FE" << "00:D8:61:35:66:FE";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("mixed") << "00-D8:61" << "00:D8:61";
}

void MirandelWireTest::macSeparators()
{
    QFETCH(QString, caller);
    QFETCH(QString, wire);
    QCOMPARE(QString::fromStdString(DecoderBodies::macForWire(caller.toStdString())), wire);
    // The way back turns every colon into a dash, so a mixed address doesn't return as it was:
    // 00-D8:61 goes out as 00:D8:61 and comes back as 00-D8-61.
    QCOMPARE(QString::fromStdString(DecoderBodies::macForCaller(wire.toStdString())), QString(caller).replace(':', '-'));

    pb::NetworkConfig sent;
    sent.set_mac(wire.toStdString());
    pb::NetworkConfig read;
    // readNetworkConfig converts the address itself after parsing. Callers get the dashed form and
    // need not call macForCaller.
    QVERIFY(DecoderBodies::readNetworkConfig(serialized(sent), &read));
    QCOMPARE(QString::fromStdString(read.mac()), QString(wire).replace(':', '-'));
}

// ids and styles are parallel lists with one entry per decoder; chosen is an index into them, or
// -1 when no decoder qualifies.
void MirandelWireTest::decoderChoice_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QList<int>>("styles");
    QTest::addColumn<int>("chosen");
    QTest::newRow("second has number 0") << QList<int>{1, 0} << QList<int>{4, 2} << 1;
    // With id 0 and style 0 both fields hold their defaults, so the first decoder is an empty
    // submessage. It matches number 0 but carries nothing, and the choice moves on to index 1.
    QTest::newRow("an empty decoder is passed over") << QList<int>{0, 0} << QList<int>{0, 3} << 1;
    QTest::newRow("first of two with number 0") << QList<int>{0, 0} << QList<int>{5, 6} << 0;
    QTest::newRow("none with number 0") << QList<int>{1, 2} << QList<int>{4, 4} << -1;
    QTest::newRow("no decoder at all") << QList<int>{} << QList<int>{} << -1;
}

void MirandelWireTest::decoderChoice()
{
    QFETCH(QList<int>, ids);
    QFETCH(QList<int>, styles);
    QFETCH(int, chosen);
    pb::DecoderManage manage;
    for (int i = 0; i < ids.size(); ++i) {
        pb::Decoder* d = manage.add_decoder();
        d->set_decoderid(ids.at(i));
        d->set_windowstyle(styles.at(i));
    }
    // 99 is a marker that no row uses. If it is still there after a failed pick, the output was
    // left untouched.
    pb::Decoder picked;
    picked.set_windowstyle(99);
    QCOMPARE(DecoderBodies::pickDecoder(serialized(manage), &picked), chosen >= 0);
    QCOMPARE(picked.windowstyle(), chosen >= 0 ? styles.at(chosen) : 99);
    // 0a 7f announces a field of 127 bytes and then ends, so the parse fails. That gives false,
    // just like a list without a match.
    QVERIFY(!DecoderBodies::pickDecoder(QByteArray("\x0a\x7f", 2), &picked));
}

void MirandelWireTest::requestBodies()
{
    pb::VideoSource source;
    source.set_name("cam");
    source.set_addr("127.0.0.9");
    // A source is bound by a Decoder with one Channel holding one VideoSource. decoderid and
    // windowstyle stay at 0 and so take no bytes on the wire.
    const pb::Decoder bind = DecoderBodies::channelSource(5, source);
    QCOMPARE(bind.decoderid(), 0);
    QCOMPARE(bind.windowstyle(), 0);
    QCOMPARE(bind.channel_size(), 1);
    QCOMPARE(bind.channel(0).channelid(), 5);
    QCOMPARE(bind.channel(0).videosource_size(), 1);
    QCOMPARE(bind.channel(0).videosource(0).name(), std::string("cam"));

    // One Decoder carrying only windowstyle 3.
    QCOMPARE(serialized(DecoderBodies::manageOf(DecoderBodies::windowStyle(3))).toHex(), QByteArray("0a021003"));
    // One Channel with channelid 2 and no source.
    QCOMPARE(serialized(DecoderBodies::closeChannel(2)).toHex(), QByteArray("0a041a020802"));
}

void MirandelWireTest::schemaEdges()
{
    QCOMPARE(serialized(pb::VideoSourceGroupManage()).size(), 0);
    pb::VersionInfo empty;
    empty.set_version("left over");
    // No bytes at all is a valid message with every field at its default. Parsing clears the
    // target first, so the old version text is gone.
    QVERIFY(DecoderBodies::parse(QByteArray(), &empty));
    QVERIFY(empty.version().empty());

    pb::NetworkConfig network;
    network.set_hostaddr("127.0.0.2");
    // A number at its default is not written, even when set explicitly. The expected bytes hold
    // just the nine characters of the address, so a reader can't tell port 0 from no port.
    network.set_port(0);
    QCOMPARE(serialized(network).toHex(), QByteArray("0a093132372e302e302e32"));
    network.set_port(5000);
    // 28 is the tag of field 5 as a varint. 5000 is 39 * 128 + 8, so the low group goes first as
    // 88 (8 plus the continuation bit), then 27 (39).
    QVERIFY(serialized(network).toHex().endsWith("288827"));

    pb::VideoSource onvif;
    onvif.set_name("a");
    // ONVIF is the enum's zero value and leaves no bytes. The target starts as SONY to prove that
    // the absent field is reset to ONVIF.
    onvif.set_devicetype(pb::ONVIF);
    QCOMPARE(serialized(onvif).toHex(), QByteArray("0a0161"));
    pb::VideoSource back;
    back.set_devicetype(pb::SONY);
    QVERIFY(DecoderBodies::parse(serialized(onvif), &back));
    QCOMPARE(back.devicetype(), pb::ONVIF);
    QCOMPARE(QString::fromStdString(pb::DeviceType_Name(back.devicetype())), QStringLiteral("ONVIF"));

    // A maker number beyond the list survives a round trip; it has no name.
    const QByteArray thirteen = QByteArray::fromHex("100d");
    pb::VideoSource beyond;
    QVERIFY(DecoderBodies::parse(thirteen, &beyond));
    QCOMPARE(int(beyond.devicetype()), 13);
    QCOMPARE(serialized(beyond), thirteen);
    QVERIFY(pb::DeviceType_Name(beyond.devicetype()).empty());
    QCOMPARE(QString::fromStdString(pb::DeviceType_Name(pb::OTHER)), QStringLiteral("OTHER"));
    QCOMPARE(QString::fromStdString(pb::VideoSource().GetTypeName()), QStringLiteral("com.qz.protobuf.VideoSource"));
}

void MirandelWireTest::invalidUtf8FailsTheWholeParse_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("parses");
    // ff fe is never valid UTF-8. The second field, "202", is sound, but one bad string fails the
    // message as a whole.
    QTest::newRow("version text") << "version" << QByteArray::fromHex("0a02fffe" "1203323032") << false;
    // c3 opens a two-byte character and 28 can't continue it. The next row differs only in the
    // last byte: c3 a9 is a valid character, so the failure comes from the text and not from the
    // nesting or the lengths.
    QTest::newRow("source name inside a group") << "group" << QByteArray::fromHex("0a0161" "1204" "0a02c328") << false;
    QTest::newRow("same group, sound UTF-8") << "group" << QByteArray::fromHex("0a0161" "1204" "0a02c3a9") << true;
    // The lengths nest as 8, 6, 4 and 2: Decoder, Channel, VideoSource, then the bad name.
    QTest::newRow("source name deep in a decoder")
        << "decoders" << QByteArray::fromHex("0a08" "1a06" "1204" "0a02fffe") << false;
}

void MirandelWireTest::invalidUtf8FailsTheWholeParse()
{
    QFETCH(QString, message);
    QFETCH(QByteArray, body);
    QFETCH(bool, parses);
    pb::VersionInfo version;
    pb::VideoSourceGroup group;
    pb::DecoderManage decoders;
    // The branches have three unrelated pointer types, so the casts give the conditional a common
    // base. Any name other than "version" or "group" selects decoders.
    google::protobuf::MessageLite* target = message == QLatin1String("version") ? static_cast<google::protobuf::MessageLite*>(&version)
                                            : message == QLatin1String("group") ? static_cast<google::protobuf::MessageLite*>(&group)
                                                                                : &decoders;
    QCOMPARE(DecoderBodies::parse(body, target), parses);
}

void MirandelWireTest::unknownFieldsAreKept()
{
    // Field 9 is no field of VersionInfo; the decoder may be newer than us.
    const QByteArray body = QByteArray::fromHex("0a0176" "4a03787878");
    pb::VersionInfo version;
    QVERIFY(DecoderBodies::parse(body, &version));
    QCOMPARE(version.version(), std::string("v"));
    // 4a 03 is field 9 with three bytes. Unknown fields are written after the known ones, and here
    // field 9 is already last, so the output equals the input byte for byte.
    QCOMPARE(serialized(version), body);
}

// No GUI application is created, so these tests run without a display. The .moc include below is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(MirandelWireTest)
#include "tst_MirandelWire.moc"
