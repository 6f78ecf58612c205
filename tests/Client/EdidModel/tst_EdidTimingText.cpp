// Numbers to and from the texts of the timing editors, the hexadecimal
// texts, and the dash of a negative polarity.

#include "EdidModel/EdidSentinels.h"
#include "EdidModel/EdidText.h"

#include <WinApi/ActiveCodePage.h>

#include <QByteArray>
#include <QTest>

#include <climits>
#include <cstring>

namespace {

// Returns the text, or "refused:" and the first four buffer bytes if the call fails. Since the
// buffer starts out full of x, "refused:xxxx" shows that those bytes were left alone. The size
// must not exceed the 32 bytes of the buffer.
QByteArray intText(int value, int size = 32)
{
    char out[32];
    std::memset(out, 'x', sizeof out);
    if (!IntToText(value, out, size))
        return QByteArray("refused:") + QByteArray(out, 4);
    return QByteArray(out);
}

// Works like intText. Mind the order of the arguments: decimals comes before maxLength here, but
// after it in FixedToText.
QByteArray fixedText(qint64 value, int decimals, int maxLength = 64, int size = 64)
{
    char out[64];
    std::memset(out, 'x', sizeof out);
    if (!FixedToText(value, maxLength, decimals, out, size))
        return QByteArray("refused:") + QByteArray(out, 4);
    return QByteArray(out);
}

} // namespace

// Most tests only convert values and keep no state. The exception is dash, which changes the code
// page and the stored choice of the dash, both of which outlive a data row.
class tst_EdidTimingText : public QObject
{
    Q_OBJECT

private slots:
    void intToText_data();
    void intToText();
    void fixedToText_data();
    void fixedToText();
    void textToFixed_data();
    void textToFixed();
    void fixedRoundTrip_data();
    void fixedRoundTrip();
    void hexTextToBytes_data();
    void hexTextToBytes();
    void bytesToHexText();
    void dash_data();
    void dash();
};

void tst_EdidTimingText::intToText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("text");

    // Unset and invalid are handled differently: unset succeeds with an empty text, while invalid
    // is refused and writes nothing.
    QTest::newRow("unset is empty") << EdidUnset << 32 << QByteArray("");
    QTest::newRow("invalid leaves the buffer") << EdidInvalid << 32 << QByteArray("refused:xxxx");
    QTest::newRow("0") << 0 << 32 << QByteArray("0");
    QTest::newRow("-7") << -7 << 32 << QByteArray("-7");
    QTest::newRow("INT_MAX") << INT_MAX << 32 << QByteArray("2147483647");
    // The sum needs no brackets, because + binds more tightly than <<.
    QTest::newRow("smallest number") << INT_MIN + 2 << 32 << QByteArray("-2147483646");
    // Too small a buffer keeps the least significant digits.
    QTest::newRow("cut") << 12345 << 4 << QByteArray("345");
    // One byte has room only for the terminator. In the same way, the size of 4 above leaves room
    // for three digits, 345.
    QTest::newRow("size 1") << 5 << 1 << QByteArray("");
}

void tst_EdidTimingText::intToText()
{
    QFETCH(int, value);
    QFETCH(int, size);
    QFETCH(QByteArray, text);
    QCOMPARE(intText(value, size), text);
}

void tst_EdidTimingText::fixedToText_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("60.000") << qint64(60000) << 3 << 64 << QByteArray("60.000");
    // A whole part of zero is still written as a digit before the point.
    QTest::newRow("0.500") << qint64(500) << 3 << 64 << QByteArray("0.500");
    QTest::newRow("-1.500") << qint64(-1500) << 3 << 64 << QByteArray("-1.500");
    QTest::newRow("0.00") << qint64(0) << 2 << 64 << QByteArray("0.00");
    QTest::newRow("7") << qint64(7) << 0 << 64 << QByteArray("7");
    // Three characters would give "60.", so the point is dropped as well rather than left at the
    // end.
    QTest::newRow("cut before the point") << qint64(60000) << 3 << 3 << QByteArray("60");
    QTest::newRow("cut at the point") << qint64(60000) << 3 << 2 << QByteArray("60");
    // The cut removes characters from the end, 59.940 becoming 59.94. IntToText does the opposite
    // and keeps the last digits.
    QTest::newRow("cut drops fraction digits") << qint64(59940) << 3 << 5 << QByteArray("59.94");
    QTest::newRow("INT64_MAX") << qint64(INT64_MAX) << 3 << 64 << QByteArray("9223372036854775.807");
    // The two values below this one are not numbers: INT64_MIN stands for unset and INT64_MIN + 1
    // for invalid.
    QTest::newRow("smallest number") << qint64(INT64_MIN + 2) << 0 << 64 << QByteArray("-9223372036854775806");
    QTest::newRow("unset is empty") << EdidUnset64 << 3 << 64 << QByteArray("");
    QTest::newRow("invalid leaves the buffer") << EdidInvalid64 << 3 << 64 << QByteArray("refused:xxxx");
}

void tst_EdidTimingText::fixedToText()
{
    QFETCH(qint64, value);
    QFETCH(int, decimals);
    QFETCH(int, maxLength);
    QFETCH(QByteArray, text);
    QCOMPARE(fixedText(value, decimals, maxLength), text);
}

void tst_EdidTimingText::textToFixed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("value");

    QTest::newRow("60.0") << QByteArray("60.0") << 3 << qint64(60000);
    QTest::newRow("blanks and plus") << QByteArray(" +1.5 ") << 3 << qint64(1500);
    QTest::newRow("trailing point") << QByteArray("12.") << 3 << qint64(12000);
    QTest::newRow("point first") << QByteArray(".5") << 3 << qint64(500);
    // Extra digits are dropped, not rounded: 1.23456 at three decimals gives 1234, where rounding
    // would give 1235.
    QTest::newRow("extra digits cut") << QByteArray("1.23456") << 3 << qint64(1234);
    // The sign must survive a whole part of zero: -0.5 at two decimals is -50.
    QTest::newRow("two decimals") << QByteArray("-0.5") << 2 << qint64(-50);
    QTest::newRow("no decimals") << QByteArray("7.9") << 0 << qint64(7);
    // No text at all means unset, and so do blanks alone. A sign or a point without a digit is
    // invalid instead.
    QTest::newRow("empty") << QByteArray("") << 3 << EdidUnset64;
    QTest::newRow("blanks") << QByteArray("   ") << 3 << EdidUnset64;
    QTest::newRow("lone minus") << QByteArray("-") << 3 << EdidInvalid64;
    QTest::newRow("lone point") << QByteArray(".") << 3 << EdidInvalid64;
    QTest::newRow("sign and point") << QByteArray("+.") << 3 << EdidInvalid64;
    // With no decimals the digits after the point do not count, so nothing is left to form a
    // number. In 7.9 above, the 7 remains.
    QTest::newRow("point and digits at 0 decimals") << QByteArray(".5") << 0 << EdidInvalid64;
    QTest::newRow("exponent") << QByteArray("1e3") << 3 << EdidInvalid64;
    QTest::newRow("inner blank") << QByteArray("1 2") << 3 << EdidInvalid64;
    QTest::newRow("second point") << QByteArray("1.2.3") << 3 << EdidInvalid64;
    QTest::newRow("a tab is no blank") << QByteArray("\t1") << 3 << EdidInvalid64;
    QTest::newRow("letters") << QByteArray("abc") << 2 << EdidInvalid64;
    // Numbers that do not fit never wrap round.
    QTest::newRow("25 digits") << QByteArray("1234567890123456789012345") << 0 << EdidInvalid64;
    // The digits alone fit 64 bits, but multiplied by 1000 they exceed 9223372036854775807, so the
    // range has to be checked after scaling too.
    QTest::newRow("beyond 64 bits after scaling") << QByteArray("9223372036854776") << 3 << EdidInvalid64;
    // Scaled, this is exactly INT64_MIN. It fits 64 bits, but returning it would read as unset, so
    // the result is invalid.
    QTest::newRow("lands on unset") << QByteArray("-9223372036854775.808") << 3 << EdidInvalid64;
    QTest::newRow("lands on invalid") << QByteArray("-9223372036854775807") << 0 << EdidInvalid64;
    QTest::newRow("INT64_MAX is a number") << QByteArray("9223372036854775807") << 0 << qint64(INT64_MAX);
    QTest::newRow("INT64_MAX with decimals") << QByteArray("9223372036854775.807") << 3 << qint64(INT64_MAX);
    // The limit applies to the value, not to the number of digits: thirty characters are accepted
    // when all but the last are zeros.
    QTest::newRow("leading zeros") << QByteArray("000000000000000000000000000001") << 0 << qint64(1);
    // Ten to the power of 40 does not fit 64 bits, yet zero times it is still zero. The size of
    // the scale factor alone must not lead to a refusal.
    QTest::newRow("zero at many decimals") << QByteArray("0") << 40 << qint64(0);
}

void tst_EdidTimingText::textToFixed()
{
    QFETCH(QByteArray, text);
    QFETCH(int, decimals);
    QFETCH(qint64, value);
    QCOMPARE(TextToFixed(text.constData(), decimals), value);
}

void tst_EdidTimingText::fixedRoundTrip_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("decimals");
    // The values include both ends of the number range and small negatives: -9 at two decimals is
    // written as -0.09, where only the sign character carries the minus.
    for (qint64 v : {qint64(0), qint64(1), qint64(-1), qint64(59940), qint64(-9), qint64(INT64_MAX),
                     qint64(INT64_MIN + 2)}) {
        // Seven values at three settings make 21 rows, each with a formatted name. The cast
        // matches the %lld in the format.
        for (int decimals : {0, 2, 3})
            QTest::addRow("%lld, %d decimals", static_cast<long long>(v), decimals) << v << decimals;
    }
}

void tst_EdidTimingText::fixedRoundTrip()
{
    QFETCH(qint64, value);
    QFETCH(int, decimals);
    // The temporary byte array lives until the whole expression ends, so the pointer stays valid
    // during the call.
    QCOMPARE(TextToFixed(fixedText(value, decimals).constData(), decimals), value);
}

void tst_EdidTimingText::hexTextToBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");

    // The expected bytes are given with their length, because a zero byte as in the rows below
    // would otherwise end them early.
    QTest::newRow("blanks around") << QByteArray(" 0aFf ") << 2 << false << true << QByteArray("\x0A\xFF", 2);
    QTest::newRow("reversed") << QByteArray(" 0aFf ") << 2 << true << true << QByteArray("\xFF\x0A", 2);
    // Bytes read before the fault stay written.
    QTest::newRow("odd digit count") << QByteArray("0aF") << 2 << false << false << QByteArray("\x0A\x00", 2);
    // Both bytes are filled before the surplus digits cause the refusal, so the buffer holds the
    // complete first part.
    QTest::newRow("too many digits") << QByteArray("0aFf01") << 2 << false << false << QByteArray("\x0A\xFF", 2);
    // Blanks are accepted around the digits but not between them. Reading stops after 0A, and the
    // second byte keeps its zero.
    QTest::newRow("inner blank") << QByteArray("0a Ff") << 2 << false << false << QByteArray("\x0A\x00", 2);
    QTest::newRow("no count, blank text") << QByteArray("  ") << 0 << false << true << QByteArray();
    QTest::newRow("no count, digits") << QByteArray("00") << 0 << false << false << QByteArray();
}

void tst_EdidTimingText::hexTextToBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QFETCH(bool, reverse);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);

    // Starting from zeros gives the bytes that were not written a known value in the refused rows.
    QByteArray out(count, '\0');
    QCOMPARE(HexTextToBytes(text.constData(), reinterpret_cast<uchar *>(out.data()), count, reverse), ok);
    QCOMPARE(out, bytes);
    // With no buffer the text is only checked.
    QCOMPARE(HexTextToBytes(text.constData(), nullptr, count, reverse), ok);
    QVERIFY(!HexTextToBytes(nullptr, nullptr, count, reverse));
}

void tst_EdidTimingText::bytesToHexText()
{
    const uchar bytes[] = {0x0A, 0xFF};
    // Two digits for each of the two bytes plus the terminator. The call is given no buffer size,
    // so the caller must provide 2 * count + 1 bytes.
    char out[5];
    QVERIFY(BytesToHexText(bytes, 2, out, false));
    QCOMPARE(QLatin1String(out), QLatin1String("0AFF"));
    QVERIFY(BytesToHexText(bytes, 2, out, true));
    QCOMPARE(QLatin1String(out), QLatin1String("FF0A"));
    // A count of zero still writes the terminator, which replaces the FF0A left by the call
    // before.
    QVERIFY(BytesToHexText(bytes, 0, out, false));
    QCOMPARE(QLatin1String(out), QLatin1String(""));
    QVERIFY(IsHexDigit('f') && IsHexDigit('F') && IsHexDigit('9'));
    QVERIFY(!IsHexDigit('g') && !IsHexDigit(' ') && !IsHexDigit('\0'));
}

void tst_EdidTimingText::dash_data()
{
    QTest::addColumn<uint>("codePage");
    QTest::addColumn<QByteArray>("dash");
    // A lone byte 0x96 is not valid UTF-8, so this code page gets the plain hyphen.
    QTest::newRow("UTF-8") << 65001u << QByteArray("-");
    QTest::newRow("1252") << 1252u << QByteArray("\x96");
    QTest::newRow("1250") << 1250u << QByteArray("\x96");
    QTest::newRow("1258") << 1258u << QByteArray("\x96");
    QTest::newRow("874") << 874u << QByteArray("\x96");
    // In code page 936 the byte 0x96 starts a two-byte character and would swallow the one after
    // it, so the hyphen is used here too.
    QTest::newRow("936") << 936u << QByteArray("-");
    // 1259 is just past 1258, the highest of the listed pages that have the dash at 0x96.
    QTest::newRow("1259") << 1259u << QByteArray("-");
}

void tst_EdidTimingText::dash()
{
    QFETCH(uint, codePage);
    QFETCH(QByteArray, dash);
    // The dash is chosen once and then kept, so each row has to set its own code page first.
    // Otherwise the choice made for an earlier row would still apply.
    SetDashCodePageForTest(codePage);
    QCOMPARE(QByteArray(GetDashText()), dash);
    // Chosen once: a later code page is not seen.
    SetDashCodePageForTest(codePage);
    const char *first = GetDashText();
    // Row 1252 switches to UTF-8 and the other rows to 1252. In the UTF-8 row, for example, a
    // fresh choice would now give 0x96 instead of the hyphen.
    SetActiveCodePage(codePage == 1252u ? 65001u : 1252u);
    // QCOMPARE compares the characters of two C strings, not their addresses.
    QCOMPARE(GetDashText(), first);
    // Leaves the dash set for UTF-8 once the row has passed.
    SetDashCodePageForTest(65001u);
}

QTEST_GUILESS_MAIN(tst_EdidTimingText)
#include "tst_EdidTimingText.moc"
