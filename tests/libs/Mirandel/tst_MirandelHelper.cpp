// Mirandel::Helper: conversions, address tests, waits and the online check.

#include "LoopbackHost.h"
#include "Mirandel/Helper.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

using Mirandel::Helper;

// Checks the text, number and bit conversions of Helper, its address tests, its two waits and its
// connection check against fixed expectations. Most slots are table driven: Qt Test calls the slot
// ending in _data first, then runs the slot of the same name once for each row, and QFETCH picks
// the columns by name and type. The slots share no members, so the order in which they run does
// not matter. Those at the end also depend on the machine: on elapsed time, on its network
// interfaces and on a server listening on loopback.
class MirandelHelperTest : public QObject
{
    Q_OBJECT

private slots:
    void escapedText_data();
    void escapedText();
    void escapedTextReadsNamesLetterByLetter_data();
    void escapedTextReadsNamesLetterByLetter();
    void everyByteRoundTrips();
    void hexPairs_data();
    void hexPairs();
    void convertHexChar();
    void numberTexts();
    void bits_data();
    void bits();
    void limitString_data();
    void limitString();
    void numbersInText();
    void xorText_data();
    void xorText();
    void addresses_data();
    void addresses();
    void lanAddresses_data();
    void lanAddresses();
    void hostAddresses();
    void sleepRunsEvents();
    void sleep2RunsNoEvents();
    void decoderOnLine();
};

void MirandelHelperTest::escapedText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Blank and backslash are escaped too: 41 stays A, 00 gets its name, 20, ff and 5c become hex.
    // The comparison is case-sensitive, so 5C must come in capitals and ff in small letters.
    QTest::newRow("the five bytes") << QByteArray::fromHex("410020ff5c") << "A\\NUL\\x20\\xff\\x5C";
    QTest::newRow("control names") << QByteArray::fromHex("000a1b1f") << "\\NUL\\LF\\ESC\\US";
    QTest::newRow("delete") << QByteArray::fromHex("7f") << "\\x7F";
    QTest::newRow("printable") << QByteArray("a~{") << "a~{";
    QTest::newRow("high bytes lower case") << QByteArray::fromHex("80abcd") << "\\x80\\xab\\xcd";
    QTest::newRow("empty") << QByteArray() << "";
}

void MirandelHelperTest::escapedText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Helper::ByteArrayToAsciiStr(bytes), text);
    // Going back must give the same bytes. Hex on both sides keeps zeros and control bytes
    // readable in a failure message.
    QCOMPARE(Helper::AsciiStrToByteArray(text).toHex(), bytes.toHex());
}

void MirandelHelperTest::escapedTextReadsNamesLetterByLetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // SO is a complete name as well, so the reader has to look at the H before it settles on 0e or
    // 01.
    QTest::newRow("SOH wins over SO") << "\\SOH" << QByteArray::fromHex("01");
    QTest::newRow("SO then a letter") << "\\SOX" << QByteArray::fromHex("0e58");
    QTest::newRow("SO at the end") << "\\SO" << QByteArray::fromHex("0e");
    // CR and LF are complete after two letters, so the A and the F behind them are plain text: 0d
    // 41 and 0a 46.
    QTest::newRow("two-letter names end after two") << "\\CRA\\LFF" << QByteArray::fromHex("0d410a46");
    QTest::newRow("DC and a digit") << "\\DC3" << QByteArray::fromHex("13");
    // DC needs a digit. X does not fit, so D and C vanish with the backslash, while X itself is
    // kept.
    QTest::newRow("a broken name drops its letters") << "\\DCX" << QByteArray("X");
    QTest::newRow("broken after one letter") << "\\SQ1" << QByteArray("Q1");
    // The second backslash is the character that did not fit after E. It comes out as plain text
    // and starts no new escape, so x41 stays three letters instead of becoming the byte 41.
    QTest::newRow("the letter that did not fit is read as itself") << "\\E\\x41" << QByteArray("\\x41");
    QTest::newRow("name cut by the end") << "a\\ES" << QByteArray("a");
    QTest::newRow("backslash at the end") << "a\\" << QByteArray("a");
    // Two backslashes give one, and the n after them is ordinary text. In the next two rows a
    // single backslash before a character that begins no name is kept along with it.
    QTest::newRow("two backslashes") << "\\\\n" << QByteArray("\\n");
    QTest::newRow("no name begins so") << "\\q\\1" << QByteArray("\\q\\1");
    QTest::newRow("lower case begins no name") << "\\nul" << QByteArray("\\nul");
    QTest::newRow("hex either case") << "\\xAb\\x0F" << QByteArray::fromHex("ab0f");
    // Two characters are taken after the x whatever they are: G1 is no number and gives 00, then z
    // is read as text.
    QTest::newRow("hex no number gives 0") << "\\xG1z" << QByteArray::fromHex("007a");
    QTest::newRow("hex cut by the end") << "\\x4" << QByteArray::fromHex("04");
    QTest::newRow("not Latin-1") << QStringLiteral("\u4e2d") << QByteArray("?");
}

void MirandelHelperTest::escapedTextReadsNamesLetterByLetter()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Helper::AsciiStrToByteArray(text).toHex(), bytes.toHex());
}

void MirandelHelperTest::everyByteRoundTrips()
{
    QByteArray all;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Helper::ByteArrayToAsciiStr(all);
    QVERIFY(!text.startsWith(QLatin1Char(' ')) && !text.endsWith(QLatin1Char(' ')));
    // Ascending order avoids the ambiguous pair: 0e is followed by 0f, whose text begins with a
    // backslash and not with H.
    QCOMPARE(Helper::AsciiStrToByteArray(text), all);
    // The one pair the names cannot tell apart.
    QCOMPARE(Helper::AsciiStrToByteArray(Helper::ByteArrayToAsciiStr(QByteArray("\x0eH", 2))), QByteArray("\x01"));
}

void MirandelHelperTest::hexPairs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("blank between pairs") << "01 a2FF" << QByteArray::fromHex("01a2ff");
    // The pair 1G is bad, so reading ends there and the good pair 23 behind it is not reached.
    QTest::newRow("second character no digit") << "1G23" << QByteArray();
    QTest::newRow("lone last digit") << "123" << QByteArray::fromHex("12");
    // Blanks may stand between pairs but not inside one: here the first pair would be 1 and a
    // blank.
    QTest::newRow("blank inside a pair ends it") << "1 23" << QByteArray();
    QTest::newRow("leading and many blanks") << "  0a   0b " << QByteArray::fromHex("0a0b");
    QTest::newRow("stops at the first bad pair") << "0a0bzz0c" << QByteArray::fromHex("0a0b");
}

void MirandelHelperTest::hexPairs()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Helper::HexStrToByteArray(text).toHex(), bytes.toHex());
    // The text form follows the same pair rules and gives one Latin-1 character per byte, so a2
    // becomes U+00A2.
    QCOMPARE(Helper::StrHexToStr(text), QString::fromLatin1(bytes));
}

void MirandelHelperTest::convertHexChar()
{
    // Plain char may be signed. Without the step through uchar the 255 expected for a non-digit
    // could compare as -1.
    QCOMPARE(int(uchar(Helper::ConvertHexChar('7'))), 7);
    QCOMPARE(int(uchar(Helper::ConvertHexChar('b'))), 11);
    QCOMPARE(int(uchar(Helper::ConvertHexChar('F'))), 15);
    QCOMPARE(int(uchar(Helper::ConvertHexChar('g'))), 255);
    QCOMPARE(int(uchar(Helper::ConvertHexChar(' '))), 255);
}

void MirandelHelperTest::numberTexts()
{
    // The second argument is a minimum width: 255 is padded to four digits, while 0x12345 keeps
    // its five digits at width 2.
    QCOMPARE(Helper::DecimalToStrHex(255, 4), QStringLiteral("00ff"));
    QCOMPARE(Helper::DecimalToStrHex(0x12345, 2), QStringLiteral("12345"));
    QCOMPARE(Helper::DecimalToStrBin1(5), QStringLiteral("00000101"));
    QCOMPARE(Helper::DecimalToStrBin1(0x1ff), QStringLiteral("111111111"));
    QCOMPARE(Helper::DecimalToStrBin2(5), QStringLiteral("0000000000000101"));
    QCOMPARE(Helper::StrBinToStrHex(QStringLiteral("101")), QStringLiteral("05"));
    // Short input is padded on the left, so 101 gives 05. From ten bits the first eight, 11110000,
    // are used and the last two are dropped.
    QCOMPARE(Helper::StrBinToStrHex(QStringLiteral("1111000011")), QStringLiteral("f0"));
    // Here the low byte counts: 1A5 loses its leading 1 and A5 gives 10100101.
    QCOMPARE(Helper::StrHexToStrBin(QStringLiteral("1A5")), QStringLiteral("10100101"));
    QCOMPARE(Helper::StrHexToStrBin(QStringLiteral("zz")), QStringLiteral("00000000"));
    QCOMPARE(Helper::StrBinToDecimal(QStringLiteral("1011")), 11);
    // Bad digits give 0, so a caller cannot tell them from a real zero.
    QCOMPARE(Helper::StrBinToDecimal(QStringLiteral("12")), 0);
    QCOMPARE(Helper::StrDecimalToDecimal(QStringLiteral("-42")), -42);
    QCOMPARE(Helper::StrDecimalToDecimal(QStringLiteral("4x")), 0);
    QCOMPARE(Helper::StrHexToDecimal(QStringLiteral("ff")), 255);
    QCOMPARE(Helper::StrHexToDecimal(QStringLiteral("fg")), 0);
}

void MirandelHelperTest::bits_data()
{
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QByteArray>("bytes");
    // The first bit is the highest of its byte: 10000001 is 81, and the remaining 11 is filled up
    // on the right to 11000000, which is c0.
    QTest::newRow("ten bits") << "1000000111" << QByteArray::fromHex("81c0");
    QTest::newRow("one byte") << "01010101" << QByteArray::fromHex("55");
    QTest::newRow("none") << "" << QByteArray();
}

void MirandelHelperTest::bits()
{
    QFETCH(QString, bits);
    QFETCH(QByteArray, bytes);
    QBitArray array(bits.size());
    for (int i = 0; i < bits.size(); ++i)
        array.setBit(i, bits.at(i) == QLatin1Char('1'));
    QCOMPARE(Helper::bitsToBytes(array).toHex(), bytes.toHex());
    const QBitArray back = Helper::bytesToBits(bytes);
    QCOMPARE(back.size(), bytes.size() * 8);
    // Ten bits come back as sixteen. The size test keeps testBit inside the original array and
    // demands zeros in the six filling bits.
    for (int i = 0; i < back.size(); ++i)
        QCOMPARE(back.testBit(i), i < array.size() && array.testBit(i));
}

void MirandelHelperTest::limitString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("limited");
    QTest::newRow("fits") << "abc" << 3 << "abc";
    QTest::newRow("cut") << "abcdef" << 4 << "abcd";
    // Two ideographs use 4 of 5 columns and the third would need 6, so the cut is there. The
    // narrow letter after it is not pulled forward, though one column is free.
    QTest::newRow("ideographs count two") << QStringLiteral("视频源a") << 5 << QStringLiteral("视频");
    QTest::newRow("mixed exactly") << QStringLiteral("a视b") << 4 << QStringLiteral("a视b");
    QTest::newRow("full-width letters") << QStringLiteral("ＡＢ") << 3 << QStringLiteral("Ａ");
    // U+20000 takes two UTF-16 units but counts as one character two columns wide, and the cut
    // must not split it.
    QTest::newRow("a pair is one character") << QStringLiteral("\U00020000x") << 2 << QStringLiteral("\U00020000");
    QTest::newRow("zero width") << "abc" << 0 << "";
    QTest::newRow("negative width") << "abc" << -1 << "";
}

void MirandelHelperTest::limitString()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, limited);
    QCOMPARE(Helper::getLimitString(text, width), limited);
}

void MirandelHelperTest::numbersInText()
{
    QCOMPARE(Helper::getNumber(QStringLiteral("ch12-x3 7")), QList<int>({12, 3, 7}));
    // The first number does not fit an int. It gives 0 but keeps its place in the list, so
    // positions still match the text.
    QCOMPARE(Helper::getNumber(QStringLiteral("99999999999 1")), QList<int>({0, 1}));
    QCOMPARE(Helper::getNumber(QStringLiteral("none")), QList<int>());
}

void MirandelHelperTest::xorText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("key");
    QTest::addColumn<QString>("once");
    QTest::newRow("round trip") << "decoder" << char(0x5a) << QString();
    // The a, 61, xor 5a gives 3b. The Z xors with itself to zero, and the expected text ends
    // before that character, so the c is lost too.
    QTest::newRow("second character is the key") << "aZc" << 'Z' << QStringLiteral("\x3b");
}

void MirandelHelperTest::xorText()
{
    QFETCH(QString, text);
    QFETCH(char, key);
    QFETCH(QString, once);
    const QString encrypted = Helper::getXorEncryptDecrypt(text, key);
    // A row without an expected text is checked by applying the same key twice, the others by the
    // result of one pass.
    if (once.isEmpty())
        QCOMPARE(Helper::getXorEncryptDecrypt(encrypted, key), text);
    else
        QCOMPARE(encrypted, once);
    QVERIFY(Helper::checkAccessRight(text));
}

void MirandelHelperTest::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ip");
    QTest::addColumn<bool>("mac");
    QTest::newRow("address") << "192.168.1.250" << true << false;
    QTest::newRow("leading zeros") << "010.001.000.255" << true << false;
    QTest::newRow("part above 255") << "192.168.1.256" << false << false;
    QTest::newRow("three parts") << "192.168.1" << false << false;
    QTest::newRow("trailing text") << "1.2.3.4x" << false << false;
    QTest::newRow("MAC with hyphens") << "00-D8-61-35-66-FE" << false << true;
    QTest::newRow("MAC mixed separators") << "00:d8,61-35:66:fe" << false << true;
    QTest::newRow("MAC five pairs") << "00-D8-61-35-66" << false << false;
    QTest::newRow("MAC bad digit") << "00-D8-61-35-66-FG" << false << false;
}

void MirandelHelperTest::addresses()
{
    QFETCH(QString, text);
    QFETCH(bool, ip);
    QFETCH(bool, mac);
    QCOMPARE(Helper::isIP(text), ip);
    QCOMPARE(Helper::isMAC(text), mac);
}

void MirandelHelperTest::lanAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lan");
    // The 172 rows sit at the edges of the private block: a second part of 15 is outside, 16 and
    // 31 are inside.
    QTest::newRow("172.15.0.1") << "172.15.0.1" << false;
    QTest::newRow("172.16.0.1") << "172.16.0.1" << true;
    QTest::newRow("172.31.255.255") << "172.31.255.255" << true;
    // Being multicast is not enough: 225 is refused while 224 in the next row is accepted.
    QTest::newRow("225.0.0.1") << "225.0.0.1" << false;
    QTest::newRow("224.1.2.3") << "224.1.2.3" << true;
    QTest::newRow("10.0.0.1") << "10.0.0.1" << true;
    QTest::newRow("192.168.3.4") << "192.168.3.4" << true;
    QTest::newRow("127.9.9.9") << "127.9.9.9" << true;
    QTest::newRow("broadcast") << "255.255.255.255" << true;
    QTest::newRow("public") << "8.8.8.8" << false;
    QTest::newRow("no address") << "decoder" << false;
}

void MirandelHelperTest::lanAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, lan);
    QCOMPARE(Helper::isLanIP(text), lan);
}

void MirandelHelperTest::hostAddresses()
{
    const QString ip = Helper::getHostIpAddress();
    QVERIFY(Helper::isIP(ip));
    QVERIFY(ip != QLatin1String("0.0.0.0"));
    const QString mac = Helper::getHostMacAddress();
    // A machine may report no hardware address, so an empty result passes.
    QVERIFY(mac.isEmpty() || mac.contains(QLatin1Char(':')));
}

void MirandelHelperTest::sleepRunsEvents()
{
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);
    QElapsedTimer clock;
    clock.start();
    Helper::Sleep(300);
    QVERIFY(clock.elapsed() >= 300);
    // Timeouts are delivered by the event loop, so a tick shows that Sleep kept it running. The
    // exact number depends on the load of the machine.
    QVERIFY(ticks > 0);
}

void MirandelHelperTest::sleep2RunsNoEvents()
{
    int ticks = 0;
    QTimer::singleShot(0, [&ticks] { ++ticks; });
    QElapsedTimer clock;
    clock.start();
    Helper::Sleep2(100);
    QVERIFY(clock.elapsed() >= 100);
    // The zero timer was due at once, so a count of 0 after 100 ms shows that Sleep2 processed no
    // events. The next line runs the loop and proves that the timer was really waiting.
    QCOMPARE(ticks, 0);
    QTRY_COMPARE(ticks, 1);
}

void MirandelHelperTest::decoderOnLine()
{
    const QString host = LoopbackHost::next();
    QTcpServer server;
    // Port 0 lets the system pick a free one, which serverPort() then reports.
    QVERIFY(server.listen(QHostAddress(host), 0));
    // No code accepts the connection: the system completes it for a listening socket.
    QVERIFY(Helper::DecoderOnLine(host, server.serverPort(), 5000));
    // Read before close(), because a closed server reports port 0.
    const quint16 port = server.serverPort();
    server.close();
    QVERIFY(!Helper::DecoderOnLine(host, port, 5000));
    // 70000 is above 65535 and must fail as it is. Cut to 16 bits it would become port 4464.
    QVERIFY(!Helper::DecoderOnLine(host, 70000, 100));
}

// This main creates a QCoreApplication, which gives the timers an event loop without needing a
// display. The moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(MirandelHelperTest)
#include "tst_MirandelHelper.moc"
