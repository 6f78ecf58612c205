// The detailed timing record against its byte layouts: the 18-byte EDID
// descriptor, the 20-byte DisplayID timings, the per-field view of an
// interlaced timing, its texts, and the list of one block's descriptors.

#include "EdidTimingFixture.h"

#include "EdidModel/DetailedResolutionClass.h"
#include "EdidModel/DetailedResolutionListClass.h"
#include "EdidModel/EdidSentinels.h"
#include "EdidModel/EdidText.h"

#include <QTest>

#include <climits>

using namespace EdidTimingFixture;

namespace {

// Runs the detailed timing record through its byte layouts and back. Bytes go in through Read,
// which fills the fields in frame lines and keeps a snapshot; the tests then check fields,
// getters, texts and the bytes that Write gives back. For the 18-byte descriptor an interlaced
// timing is halved to field lines at the edges, in getters, setters and bytes, while DisplayID
// timings pass their values through unchanged. The last cases do the same for a list of 18-byte
// slots. Refused calls are checked as closely as accepted ones, since they must leave the record
// or buffer as it was.
QByteArray written(DetailedResolutionClass &t, int length)
{
    // The 0x55 filling shows which bytes Write did not reach. A refusal comes back as a null
    // array, which callers test with isNull.
    QByteArray out(length, char(0x55));
    if (!t.Write(reinterpret_cast<uchar *>(out.data()), length))
        return QByteArray();
    return out;
}

// On a refusal the returned text includes the buffer, so a failed comparison also shows whether
// GetDescription wrote to it. The minus argument is the text printed for a negative polarity.
QString description(const DetailedResolutionClass &t, const char *minus = "-")
{
    char text[128] = "untouched";
    if (!t.GetDescription(text, sizeof text, minus))
        return QStringLiteral("refused: ") + QLatin1String(text);
    return QLatin1String(text);
}

using TextGetter = bool (DetailedResolutionClass::*)(char *, int) const;

// Takes the getter as a member pointer, so that one helper serves the line texts of all the
// vertical values.
QString lineText(const DetailedResolutionClass &t, TextGetter getter)
{
    char text[64] = {};
    if (!(t.*getter)(text, sizeof text))
        return QStringLiteral("refused");
    return QLatin1String(text);
}

} // namespace

class tst_EdidTimingDescriptor : public QObject
{
    Q_OBJECT

private slots:
    void defaultRecord();
    void interlacedDescriptor();
    void interlacedDescriptorWritesBack();
    void scanSwitchKeepsTheFrame();
    void refusedReads_data();
    void refusedReads();
    void stereoAndFlags();
    void displayIdTiming();
    void wideTimingNeedsTheWiderKind();
    void kindSevenCountsKilohertz();
    void kindChangeWithoutAClock();
    void perFieldSetters_data();
    void perFieldSetters();
    void timingModeNames_data();
    void timingModeNames();
    void outOfRangeMode();
    void snapshotRestore();
    void descriptionIsBounded();
    void listSkipsDisplayDescriptors();
    void listCapacityFollowsLength();
    void listWriteNeedsRoom();
};

void tst_EdidTimingDescriptor::defaultRecord()
{
    const DetailedResolutionClass t(0);
    QCOMPARE(t.descriptorKind, 0);
    QCOMPARE(t.timingMode, 0);
    QCOMPARE(t.hActive, 1024);
    QCOMPARE(t.hFront, 24);
    QCOMPARE(t.hSync, 136);
    QCOMPARE(t.hBack, 160);
    QCOMPARE(t.hTotal, 1344);
    QCOMPARE(t.vActive, 768);
    QCOMPARE(t.vFront, 3);
    QCOMPARE(t.vSync, 6);
    QCOMPARE(t.vBack, 29);
    QCOMPARE(t.vTotal, 806);
    QVERIFY(!t.hPolarity);
    QVERIFY(!t.vPolarity);
    // The clock counts 10 kHz steps here: 6500 is 65.00 MHz.
    QCOMPARE(t.actualPixelClock, qint64(6500));
    QCOMPARE(t.vRate, qint64(60000));
    // The requested rate is 60000 mHz, but 65 MHz over 1344 * 806 pixels gives 60.0038 Hz, cut to
    // 60003. The description shows this actual rate.
    QCOMPARE(t.actualVRate, qint64(60003));
    QCOMPARE(t.snapshot.actualPixelClock, qint64(6500));
    QCOMPARE(t.GetClockDecimals(), 2);
    QCOMPARE(t.GetRateDecimals(), 3);
    QCOMPARE(description(t), QStringLiteral("1024x768 @ 60.003 Hz (65.00 MHz) [-/-]"));
}

void tst_EdidTimingDescriptor::interlacedDescriptor()
{
    DetailedResolutionClass t(0);
    // The mode and input markers get values other than their defaults first, so that the checks
    // after Read can show they were not reset.
    t.timingMode = 9;
    t.blankingInput = 2;
    t.rateInput = 1;
    QVERIFY(t.Read(data(descriptor1080i()), 18));

    // The record holds frames.
    QCOMPARE(t.hActive, 1920);
    QCOMPARE(t.hBlank, 280);
    QCOMPARE(t.hFront, 88);
    QCOMPARE(t.hSync, 44);
    QCOMPARE(t.vActive, 1080);
    // The descriptor stores 22 blank lines per field; the frame has 2 * 22 + 1 = 45, the odd line
    // being the two half lines of the fields.
    QCOMPARE(t.vBlank, 45);
    QCOMPARE(t.vFront, 4);
    QCOMPARE(t.vSync, 10);
    QVERIFY(t.interlaced);
    QCOMPARE(t.fieldsPerFrame, 2);
    QCOMPARE(t.actualPixelClock, qint64(7425));
    QCOMPARE(t.hBack, 148);
    QCOMPARE(t.hTotal, 2200);
    // The back porch is what remains of the blanking, 45 - 4 - 10 = 31, so it carries the odd
    // line.
    QCOMPARE(t.vBack, 31);
    QCOMPARE(t.vTotal, 1125);
    QVERIFY(t.hPolarity);
    QVERIFY(t.vPolarity);
    QVERIFY(!t.preferred);
    // This is the field rate: 74.25 MHz over 2200 * 1125 pixels is 30 frames, times 2 fields, 60
    // Hz.
    QCOMPARE(t.vRate, qint64(60000));
    QCOMPARE(t.hRate, qint64(33750));
    // Reading leaves the mode and the input markers alone.
    QCOMPARE(t.timingMode, 9);
    QCOMPARE(t.blankingInput, 2);
    QCOMPARE(t.rateInput, 1);
    QCOMPARE(t.snapshot.vBlank, 45);
    QCOMPARE(t.snapshot.actualPixelClock, qint64(7425));

    // The getters and setters speak fields.
    QCOMPARE(t.GetVActive(), 540);
    QCOMPARE(t.GetVFront(), 2);
    QCOMPARE(t.GetVSync(), 5);
    // Halving drops the odd line: 31 becomes 15, the blanking of 45 becomes 22 and the total of
    // 1125 becomes 562.
    QCOMPARE(t.GetVBack(), 15);
    QCOMPARE(t.GetVBlank(), 22);
    QCOMPARE(t.GetVTotal(), 562);

    QCOMPARE(lineText(t, &DetailedResolutionClass::GetVActiveText), QStringLiteral("lines = 1080"));
    // The texts split the odd line between the two porches, 4.5 + 10 + 30.5 = 45, whereas the
    // record keeps it whole in vBack.
    QCOMPARE(lineText(t, &DetailedResolutionClass::GetVFrontText), QStringLiteral("lines = 4.5"));
    QCOMPARE(lineText(t, &DetailedResolutionClass::GetVSyncText), QStringLiteral("lines = 10"));
    QCOMPARE(lineText(t, &DetailedResolutionClass::GetVBackText), QStringLiteral("lines = 30.5"));
    QCOMPARE(lineText(t, &DetailedResolutionClass::GetVBlankText), QStringLiteral("lines = 45"));
    QCOMPARE(lineText(t, &DetailedResolutionClass::GetVTotalText), QStringLiteral("lines = 1125"));
    QCOMPARE(description(t), QStringLiteral("1920x1080i @ 60.000 Hz (74.25 MHz) [+/+]"));

    // A value that fails its check shows plain lines.
    t.vBlank = 0;
    QCOMPARE(lineText(t, &DetailedResolutionClass::GetVBlankText), QStringLiteral("lines"));
    // So does every value of a progressive timing.
    DetailedResolutionClass p(0);
    QCOMPARE(lineText(p, &DetailedResolutionClass::GetVFrontText), QStringLiteral("lines"));
}

void tst_EdidTimingDescriptor::interlacedDescriptorWritesBack()
{
    DetailedResolutionClass t(0);
    QVERIFY(t.Read(data(descriptor1080i()), 18));
    // Only the image size (480 x 135 mm) and the borders differ from what was read.
    const QByteArray expected = bytes({0x01, 0x1D, 0x80, 0x18, 0x71, 0x1C, 0x16, 0x20, 0x58, 0x2C, 0x25, 0x00, 0xE0,
                                       0x87, 0x10, 0x00, 0x00, 0x9E});
    // The vertical values go out per field: 0x21C is 540 active lines, 0x16 is 22 blank lines and
    // 0x25 packs front porch 2 with sync 5. In the last byte, 0x80 is the interlace flag.
    QCOMPARE(written(t, 18), expected);
    // The record keeps its frames.
    QCOMPARE(t.vActive, 1080);
    // Write halves the values only for its output. If it changed the record, a second Write would
    // halve them again.
    QCOMPARE(t.vBlank, 45);
    QCOMPARE(t.vFront, 4);
    QCOMPARE(t.vSync, 10);
    // Bytes past the descriptor are not touched.
    QCOMPARE(written(t, 20).mid(18), QByteArray(2, char(0x55)));
    // Too short a buffer is refused and left as it was.
    QByteArray shortBuffer(17, char(0x55));
    QVERIFY(!t.Write(reinterpret_cast<uchar *>(shortBuffer.data()), 17));
    QCOMPARE(shortBuffer, QByteArray(17, char(0x55)));
    QVERIFY(!t.Write(nullptr, 18));
}

// Interlacing is an input like the sizes: switched off, the 1080-line
// interlaced frame becomes a 1080-line progressive one, and switched on again
// the frame is back in its interlaced form.
void tst_EdidTimingDescriptor::scanSwitchKeepsTheFrame()
{
    DetailedResolutionClass t(0);
    QVERIFY(t.Read(data(descriptor1080i()), 18));
    QVERIFY(t.SetInterlaced(false));
    QVERIFY(!t.GetInterlaced());
    QCOMPARE(t.fieldsPerFrame, 1);
    // With one field per frame the getters return the stored frame values undivided.
    QCOMPARE(t.GetVActive(), 1080);
    QCOMPARE(t.GetVFront(), 4);
    QCOMPARE(t.GetVSync(), 10);
    QCOMPARE(t.GetVBlank(), 45);
    QCOMPARE(t.GetVTotal(), 1125);
    QCOMPARE(lineText(t, &DetailedResolutionClass::GetVActiveText), QStringLiteral("lines"));
    // Typed sizes are frame lines now.
    QVERIFY(t.SetVActive(720));
    QCOMPARE(t.vActive, 720);

    QVERIFY(t.SetVActive(1080));
    // An odd front porch is typed on purpose: it has no whole number of lines per field, so
    // switching to interlaced must bring it down to 4.
    QVERIFY(t.SetVFront(5));
    QVERIFY(t.SetInterlaced(true));
    QVERIFY(t.GetInterlaced());
    QCOMPARE(t.fieldsPerFrame, 2);
    QCOMPARE(t.vActive, 1080);
    QCOMPARE(t.vFront, 4); // an interlaced frame has even porches
    QCOMPARE(t.vBlank % 2, 1); // and the half line in its blanking
    QCOMPARE(t.GetVActive(), 540);
    QCOMPARE(t.GetVFront(), 2);

    // DisplayID timings are stored as read either way.
    DetailedResolutionClass d(1);
    // An odd height would lose a line if this kind were halved and doubled like the 18-byte
    // descriptor.
    d.vActive = 1081;
    QVERIFY(d.SetInterlaced(true));
    QCOMPARE(d.vActive, 1081);
    QCOMPARE(d.GetVActive(), 1081);
}

void tst_EdidTimingDescriptor::refusedReads_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("length");

    QTest::newRow("18 zero bytes: a display descriptor") << 0 << QByteArray(18, '\0') << 18;
    // Two zero clock bytes mark a display descriptor, whatever the other 16 bytes hold.
    QTest::newRow("clock bytes 0 before a timing") << 0 << QByteArray(2, '\0') + descriptor1080i().mid(2) << 18;
    QTest::newRow("17 bytes") << 0 << descriptor1080i().left(17) << 17;
    QTest::newRow("negative length") << 0 << descriptor1080i() << -1;
    QTest::newRow("null") << 0 << QByteArray() << 18;
    // The bytes are not zero, so it is the length, one short of 20, that is refused.
    QTest::newRow("DisplayID 19 bytes") << 1 << QByteArray(19, '\x10') << 19;
    QTest::newRow("DisplayID null") << 2 << QByteArray() << 20;
}

void tst_EdidTimingDescriptor::refusedReads()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, input);
    QFETCH(int, length);

    // The column holds kinds, but the constructor takes types: a record built with 7 reports kind
    // 2.
    DetailedResolutionClass t(descriptorTypeOfKind(kind));
    const QVector<qint64> before = recordOf(t);
    // A null QByteArray still hands out a non-null pointer, so the null rows need nullptr passed
    // explicitly.
    QVERIFY(!t.Read(input.isNull() ? nullptr : data(input), length));
    QCOMPARE(recordOf(t), before);
}

void tst_EdidTimingDescriptor::stereoAndFlags()
{
    // Byte 17 with stereo bits 0x61: normal display (0x01) counts as none.
    QByteArray normal = descriptor1080p(14850);
    // Stereo lives in bits 6, 5 and 0. With bits 6 and 5 clear, bit 0 has no meaning, so the flags
    // must read as 0 and not as 1.
    normal[17] = char(0x1E | 0x01);
    DetailedResolutionClass t(0);
    QVERIFY(t.Read(data(normal), 18));
    QCOMPARE(t.stereoFlags, 0);
    QCOMPARE(description(t), QStringLiteral("1920x1080 @ 60.000 Hz (148.50 MHz) [+/+]"));

    QByteArray stereo = descriptor1080p(14850);
    stereo[17] = char(0x1E | 0x40 | 0x01);
    QVERIFY(t.Read(data(stereo), 18));
    // Bit 6 is set now, so bit 0 counts and is kept: 0x40 | 0x01 = 0x41. Writing must restore both
    // bits.
    QCOMPARE(t.stereoFlags, 0x41);
    QCOMPARE(description(t, "\x96"), QStringLiteral("1920x1080 @ 60.000 Hz (148.50 MHz) [+/+] (3D)"));
    QCOMPARE(written(t, 18), stereo);

    // The sync type is normalised to digital separate; the polarities stay.
    QByteArray analog = descriptor1080p(14850);
    analog[17] = char(0x02);
    QVERIFY(t.Read(data(analog), 18));
    QVERIFY(t.hPolarity);
    QVERIFY(!t.vPolarity);
    QCOMPARE(description(t, "~"), QStringLiteral("1920x1080 @ 60.000 Hz (148.50 MHz) [+/~]"));
    // Writing sets bits 4 and 3, the digital separate sync type, and keeps the positive horizontal
    // polarity: 0x18 | 0x02 = 0x1A.
    QCOMPARE(written(t, 18).at(17), char(0x1A));
}

// DisplayID type VII: every 16-bit field holds its value minus 1; the clock
// counts kilohertz.
void tst_EdidTimingDescriptor::displayIdTiming()
{
    // 3840 x 2160 at 60 Hz, 594 MHz, preferred, both polarities positive.
    const QByteArray typeVii = bytes({0x4F, 0x10, 0x09, 0x80, 0xFF, 0x0E, 0x2F, 0x02, 0xAF, 0x80, 0x57, 0x00,
                                      0x6F, 0x08, 0x59, 0x00, 0x07, 0x80, 0x09, 0x00});
    DetailedResolutionClass t(7);
    QVERIFY(t.Read(data(typeVii), 20));
    QCOMPARE(t.descriptorKind, 2);
    // The three clock bytes, low byte first, are 0x09104F = 593999, also stored minus 1.
    QCOMPARE(t.actualPixelClock, qint64(594000));
    QVERIFY(t.preferred);
    QCOMPARE(t.hActive, 3840);
    QCOMPARE(t.hBlank, 560);
    // The top bit of the front porch field is the polarity. 0x80AF is a positive sync with 0xAF +
    // 1 = 176 pixels, so the bit must be masked off before the value is used.
    QCOMPARE(t.hFront, 176);
    QCOMPARE(t.hSync, 88);
    QCOMPARE(t.hBack, 296);
    QCOMPARE(t.vActive, 2160);
    QCOMPARE(t.vBlank, 90);
    QCOMPARE(t.vFront, 8);
    QCOMPARE(t.vSync, 10);
    QCOMPARE(t.vBack, 72);
    QVERIFY(t.hPolarity);
    QVERIFY(t.vPolarity);
    QCOMPARE(t.vRate, qint64(60000));
    QCOMPARE(t.GetClockDecimals(), 3);
    // The trailing star stands for the preferred flag, which comes from bit 7 of the fourth byte.
    QCOMPARE(description(t), QStringLiteral("3840x2160 @ 60.000 Hz (594.000 MHz) [+/+]*"));
    QCOMPARE(written(t, 20), typeVii);
    // 18 bytes are too few for this layout.
    QVERIFY(written(t, 18).isNull());

    // Type I: the same layout, 10 kHz steps; an interlaced timing is not halved.
    const QByteArray typeI = bytes({0x00, 0x1D, 0x00, 0x10, 0x7F, 0x07, 0x17, 0x01, 0x57, 0x00, 0x2B, 0x00,
                                    0x37, 0x04, 0x2C, 0x00, 0x03, 0x00, 0x09, 0x00});
    DetailedResolutionClass i(1);
    QVERIFY(i.Read(data(typeI), 20));
    // 0x001D00 + 1 = 7425 steps of 10 kHz, or 74.25 MHz.
    QCOMPARE(i.actualPixelClock, qint64(7425));
    QVERIFY(i.interlaced);
    QCOMPARE(i.fieldsPerFrame, 2);
    // All 1080 lines are in the bytes, as 0x0437 + 1, and the getter returns them undivided
    // although the timing has two fields.
    QCOMPARE(i.vActive, 1080);
    QCOMPARE(i.GetVActive(), 1080);
    QCOMPARE(i.vTotal, 1125);
    QCOMPARE(written(i, 20), typeI);
}

void tst_EdidTimingDescriptor::wideTimingNeedsTheWiderKind()
{
    DetailedResolutionClass t(0);
    t.SetHActive(4096);
    QCOMPARE(t.hTotal, 4416);
    // The setter keeps the rate of 60 Hz and recomputes the clock: 4416 * 806 * 60 is 213.558 MHz,
    // stored as 21356.
    QCOMPARE(t.actualPixelClock, qint64(21356));
    // The 18-byte descriptor has 12 bits for the active width, at most 4095.
    QVERIFY(!t.FitsHActive());
    QVERIFY(!t.IsEncodable());
    // There is room for 20 bytes, so this refusal is about the value and not the buffer.
    QVERIFY(written(t, 20).isNull());
    char text[64] = "untouched";
    QVERIFY(!t.GetDescription(text, sizeof text, "-"));
    QCOMPARE(QLatin1String(text), QLatin1String("untouched"));

    QVERIFY(t.SetDescriptorKind(1));
    QVERIFY(t.IsEncodable());
    QCOMPARE(description(t), QStringLiteral("4096x768 @ 60.000 Hz (213.56 MHz) [-/-]"));
    // The values are stored minus 1: the clock 21356 as 0x536B, the width 4096 as 0x0FFF, which
    // fits in the 16 bits of this layout.
    QCOMPARE(written(t, 20), bytes({0x6B, 0x53, 0x00, 0x00, 0xFF, 0x0F, 0x3F, 0x01, 0x17, 0x00, 0x87, 0x00,
                                    0xFF, 0x02, 0x25, 0x00, 0x02, 0x00, 0x05, 0x00}));
    // An 18-byte list slot is too short for it.
    DetailedResolutionListClass list(4);
    QVERIFY(!list.Add(t));
    QCOMPARE(list.GetCount(), 0);
}

void tst_EdidTimingDescriptor::kindSevenCountsKilohertz()
{
    DetailedResolutionClass t(0);
    QVERIFY(t.Read(data(descriptor1080i()), 18));
    QVERIFY(t.SetDescriptorKind(7));
    QCOMPARE(t.descriptorKind, 2);
    // The same 74.25 MHz in steps of 1 kHz is ten times the number. The snapshot must be rescaled
    // with it, or a later restore would give a tenth of the clock.
    QCOMPARE(t.actualPixelClock, qint64(74250));
    QCOMPARE(t.snapshot.actualPixelClock, qint64(74250));
    QCOMPARE(t.GetClockDecimals(), 3);
    QCOMPARE(t.vRate, qint64(60000));
    QCOMPARE(description(t), QStringLiteral("1920x1080i @ 60.000 Hz (74.250 MHz) [+/+]"));
    // And back: the frequency stays.
    QVERIFY(t.SetDescriptorKind(0));
    QCOMPARE(t.actualPixelClock, qint64(7425));
    QCOMPARE(t.snapshot.actualPixelClock, qint64(7425));
}

// A clock that is no number cannot be rescaled: it becomes invalid and
// stays red, and nothing overflows.
void tst_EdidTimingDescriptor::kindChangeWithoutAClock()
{
    DetailedResolutionClass t(0);
    t.SetPixelClock(TextToFixed("abc", t.GetClockDecimals()));
    QCOMPARE(t.actualPixelClock, EdidInvalid64);
    QVERIFY(t.SetDescriptorKind(7));
    QCOMPARE(t.actualPixelClock, EdidInvalid64);
    QCOMPARE(t.snapshot.actualPixelClock, qint64(65000));
    QVERIFY(!t.FitsActualPixelClock());
    // Without a usable clock no rate can be derived, so vRate is unset rather than left at its old
    // value.
    QCOMPARE(t.vRate, EdidUnset64);

    DetailedResolutionClass u(0);
    u.snapshot.actualPixelClock = EdidUnset64;
    QVERIFY(u.SetDescriptorKind(7));
    QCOMPARE(u.actualPixelClock, qint64(65000));
    // The clock and the snapshot are converted separately: an unset snapshot clock turns invalid
    // while the record's own clock is still scaled to 65000.
    QCOMPARE(u.snapshot.actualPixelClock, EdidInvalid64);

    DetailedResolutionClass v(0);
    // This value fits in 64 bits, but ten times it does not, so the conversion has to check before
    // multiplying.
    v.actualPixelClock = INT64_MAX / 5;
    QVERIFY(v.SetDescriptorKind(7));
    QCOMPARE(v.actualPixelClock, EdidInvalid64);

    // An unset clock stays unset.
    DetailedResolutionClass w(0);
    w.actualPixelClock = EdidUnset64;
    QVERIFY(w.SetDescriptorKind(7));
    // The snapshot keeps its 6500 here, whereas the invalid clock of the first case still let it
    // be rescaled to 65000.
    QCOMPARE(w.snapshot.actualPixelClock, qint64(6500));
}

void tst_EdidTimingDescriptor::perFieldSetters_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");

    // The back porch of a frame takes the odd line: 2 * 15 + 1 = 31, and the getter halves that to
    // 15 again.
    QTest::newRow("15") << 15 << 31 << 15;
    QTest::newRow("0") << 0 << 1 << 0;
    // Negative values and the sentinels are not doubled, so the error they stand for survives the
    // way in and out.
    QTest::newRow("-1 stays") << -1 << -1 << -1;
    QTest::newRow("unset stays") << EdidUnset << EdidUnset << EdidUnset;
    QTest::newRow("invalid stays") << EdidInvalid << EdidInvalid << EdidInvalid;
    // A field count whose frame form is beyond an int is no number.
    QTest::newRow("INT_MAX") << INT_MAX << EdidInvalid << EdidInvalid;
}

void tst_EdidTimingDescriptor::perFieldSetters()
{
    QFETCH(int, value);
    QFETCH(int, stored);
    QFETCH(int, shown);

    DetailedResolutionClass t(0);
    QVERIFY(t.Read(data(descriptor1080i()), 18));
    t.SetVBack(value);
    QCOMPARE(t.vBack, stored);
    QCOMPARE(t.GetVBack(), shown);
    QVERIFY(t.IsBlankingInput(0));
    // The active lines, front porch and sync width double without the half line.
    t.SetVFront(value);
    // For 15 this expects 2 * 15 = 30, one less than the back porch. Values that pass unchanged,
    // and the overflow that becomes invalid, are the same for both.
    QCOMPARE(t.vFront, stored == value || stored == EdidInvalid ? stored : stored - 1);
    // A DisplayID timing stores what it is given.
    DetailedResolutionClass d(1);
    d.interlaced = true;
    d.fieldsPerFrame = 2;
    d.SetVBack(value);
    // Even INT_MAX is kept, since nothing is doubled for this kind.
    QCOMPARE(d.vBack, value);
}

void tst_EdidTimingDescriptor::timingModeNames_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    // The position in this array is the mode number, so the order matters.
    const char *const names[] = {"Manual", "Automatic PC", "Automatic HDTV", "Automatic CRT", "Native PC",
                                 "Native HDTV", "Exact", "Exact reduced", "Exact CRT", "CVT standard",
                                 "CVT-RB standard", "CVT-RB2 standard", "GTF standard", "Vertical total calculator"};
    for (int mode = 0; mode < 14; ++mode)
        QTest::addRow("%d", mode) << mode << QString::fromLatin1(names[mode]);
}

void tst_EdidTimingDescriptor::timingModeNames()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    char text[64] = {};
    QVERIFY(DetailedResolutionClass::GetTimingModeName(mode, text, sizeof text));
    QCOMPARE(QLatin1String(text), name);
    // Cut to fit, always terminated.
    char small[4] = {'x', 'x', 'x', 'x'};
    QVERIFY(DetailedResolutionClass::GetTimingModeName(mode, small, sizeof small));
    // Four bytes hold three characters and the terminator, so Manual becomes Man. Cutting the name
    // still counts as success.
    QCOMPARE(QLatin1String(small), name.left(3));
}

void tst_EdidTimingDescriptor::outOfRangeMode()
{
    DetailedResolutionClass t(0);
    t.SetTimingMode(14);
    // The getter reports an unknown mode as -1, while the field keeps the 14 it was given.
    QCOMPARE(t.GetTimingMode(), -1);
    QCOMPARE(t.timingMode, 14);
    char text[32] = "untouched";
    QVERIFY(!DetailedResolutionClass::GetTimingModeName(t.GetTimingMode(), text, sizeof text));
    QVERIFY(!DetailedResolutionClass::GetTimingModeName(14, text, sizeof text));
    QCOMPARE(QLatin1String(text), QLatin1String("untouched"));
    // Rate setters mark their input only in Manual.
    t.SetTimingMode(9);
    t.SetHRate(50000);
    // In a calculated mode the setter must not claim the horizontal rate as the user's input; the
    // same call in mode 0 does.
    QCOMPARE(t.rateInput, 0);
    t.SetTimingMode(0);
    t.SetHRate(50000);
    QCOMPARE(t.rateInput, 1);
}

void tst_EdidTimingDescriptor::snapshotRestore()
{
    DetailedResolutionClass t(0);
    QVERIFY(t.Read(data(descriptor1080i()), 18));
    t.SetTimingMode(9);
    t.SetHActive(1280);
    t.SetVActive(360);
    // The setter takes field lines, so 360 is stored as a frame of 720.
    QCOMPARE(t.vActive, 720);
    QVERIFY(t.RestoreSnapshot());
    // Restoring also returns the mode from 9 to 0, which is Manual, along with the sizes, porches
    // and clock that Read had recorded.
    QCOMPARE(t.timingMode, 0);
    QCOMPARE(t.hActive, 1920);
    QCOMPARE(t.vActive, 1080);
    QCOMPARE(t.hFront, 88);
    QCOMPARE(t.vBack, 31);
    QCOMPARE(t.actualPixelClock, qint64(7425));
    QCOMPARE(t.vRate, qint64(60000));
    QCOMPARE(t.fieldsPerFrame, 2);
}

void tst_EdidTimingDescriptor::descriptionIsBounded()
{
    DetailedResolutionClass t(0);
    char text[9];
    std::fill(std::begin(text), std::end(text), 'x');
    QVERIFY(t.GetDescription(text, sizeof text, "-"));
    // Nine bytes hold exactly the eight characters of the size and the terminator; the rest of the
    // description is cut.
    QCOMPARE(QLatin1String(text), QLatin1String("1024x768"));
    char lines[4];
    std::fill(std::begin(lines), std::end(lines), 'x');
    QVERIFY(t.GetVTotalText(lines, sizeof lines));
    QCOMPARE(QLatin1String(lines), QLatin1String("lin"));
    // The result says whether the timing can be described, not whether the text fitted, so no
    // buffer at all still gives true.
    QVERIFY(t.GetDescription(nullptr, 0, "-"));
}

void tst_EdidTimingDescriptor::listSkipsDisplayDescriptors()
{
    // A monitor name descriptor (clock bytes 0) between timings.
    const QByteArray name = bytes({0x00, 0x00, 0x00, 0xFC, 0x00, 'W', 'a', 'l', 'l', '\n', ' ', ' ', ' ', ' ', ' ',
                                   ' ', ' ', ' '});
    // A timing the descriptor cannot hold: sync width 0.
    QByteArray noSync = descriptor1080p(14850);
    // Byte 9 is the low byte of the sync width, whose value of 44 has no upper bits, so clearing
    // it makes the width 0.
    noSync[9] = 0;
    const QByteArray block = descriptor1080i() + name + noSync + descriptor1080p(14850) + descriptor1080p(14836);
    DetailedResolutionListClass list(4);
    QVERIFY(list.Read(data(block), block.size()));
    // Five slots are read with a capacity of 4. The name and the timing without sync take no
    // place, so the fifth slot is still reached.
    QCOMPARE(list.GetCount(), 3);
    QCOMPARE(list.GetSize(), 54);

    QByteArray out(72, char(0x55));
    QVERIFY(list.Write(reinterpret_cast<uchar *>(out.data()), out.size()));
    // Kept in the form the record writes: the image size from the active size.
    DetailedResolutionClass t(0);
    QVERIFY(t.Read(data(descriptor1080i()), 18));
    QCOMPARE(out.left(18), written(t, 18));
    // The kept timings are written one after another without the gaps they had in the block, and
    // the room behind them is left alone.
    QCOMPARE(out.mid(18, 18), descriptor1080p(14850));
    QCOMPARE(out.mid(36, 18), descriptor1080p(14836));
    QCOMPARE(out.mid(54), QByteArray(18, char(0x55)));

    DetailedResolutionClass item(0);
    QVERIFY(list.Get(2, item));
    // 148.36 MHz over 2200 * 1125 pixels is 59.943 Hz; vRate holds the nominal 59.940 instead.
    QCOMPARE(item.vRate, qint64(59940));
    QVERIFY(!list.Read(nullptr, 72));
}

void tst_EdidTimingDescriptor::listCapacityFollowsLength()
{
    const QByteArray block = descriptor1080p(14850) + descriptor1080i() + descriptor1080p(14836) + descriptor1080i();
    DetailedResolutionListClass list(4);
    QVERIFY(list.Read(data(block), 40));
    // 40 bytes hold two whole slots of 18; the remaining 4 bytes are not read.
    QCOMPARE(list.GetMaxCount(), 2);
    QCOMPARE(list.GetCount(), 2);
    // A length of -18 or less is refused and leaves the list empty.
    QVERIFY(list.Read(data(block), 72));
    // The limit of two from the shorter read does not stick: it is worked out again from each
    // length, up to the 4 given at construction.
    QCOMPARE(list.GetCount(), 4);
    QVERIFY(!list.Read(data(block), -18));
    QCOMPARE(list.GetCount(), 0);
    QVERIFY(list.Read(data(block), -17));
    // The limit follows a division by 18 that cuts toward zero: -17 gives 0 slots and is accepted,
    // while -18 gives -1 and is refused.
    QCOMPARE(list.GetMaxCount(), 0);
    // Never beyond the capacity it was built with.
    DetailedResolutionListClass small(1);
    QVERIFY(small.Read(data(block), 72));
    QCOMPARE(small.GetCount(), 1);
}

void tst_EdidTimingDescriptor::listWriteNeedsRoom()
{
    const QByteArray block = descriptor1080p(14850) + descriptor1080i();
    DetailedResolutionListClass list(4);
    QVERIFY(list.Read(data(block), block.size()));
    QByteArray out(35, char(0x55));
    // One byte is missing for two slots. The list is refused as a whole, so not even the first
    // timing is written.
    QVERIFY(!list.Write(reinterpret_cast<uchar *>(out.data()), out.size()));
    QCOMPARE(out, QByteArray(35, char(0x55)));
    QVERIFY(!list.Write(nullptr, 36));
    out = QByteArray(36, char(0x55));
    QVERIFY(list.Write(reinterpret_cast<uchar *>(out.data()), out.size()));
}

QTEST_GUILESS_MAIN(tst_EdidTimingDescriptor)
#include "tst_EdidTimingDescriptor.moc"
