// Reading the screen rectangles of Info.dat and scaling them to the
// picture: the array convention of the settings store, values that are not
// numbers, and the even rounding with its limits.

#include "ReadScreenData.h"
#include "ScaleScreenRect.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

// Table-driven checks of readScreenData and scaleScreenRect, called directly without starting the
// tool. Qt Test runs each test slot once for every row its _data partner adds, and the slot
// fetches that row's columns by name. Rectangles are compared as text made by describe, so a
// failed comparison prints the numbers. The metatype declaration is what lets a ScreenRect be a
// column of a row.
Q_DECLARE_METATYPE(ScreenRect)
Q_DECLARE_METATYPE(ScreenRects)

namespace {

// Writes each entry as index:(x,y,w,h), separated by blanks, in the container's iteration order.
// The expected texts list the lower index first, so they rely on iteration by ascending index. No
// entries give an empty text, which is what the rows without rectangles expect.
QString describe(const ScreenRects &rects)
{
    QStringList parts;
    for (auto it = rects.cbegin(); it != rects.cend(); ++it)
        parts << QStringLiteral("%1:(%2,%3,%4,%5)").arg(it.key()).arg(it->x).arg(it->y).arg(it->w).arg(it->h);
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestScreenRects : public QObject
{
    Q_OBJECT

private slots:
    void readScreenData_data();
    void readScreenData();
    void scaleScreenRect_data();
    void scaleScreenRect();
};

void TestScreenRects::readScreenData_data()
{
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("rects");

    // The file counts array elements from 1, the result counts from 0: element 1 becomes index 0
    // and element 2 becomes index 1.
    QTest::newRow("two screens") << QByteArray("[ScreenGroup2]\nsize=2\n1\\x=0\n1\\y=0\n1\\w=1920\n1\\h=1080\n"
                                               "2\\x=1920\n2\\y=0\n2\\w=1920\n2\\h=1080\n")
                                 << "2" << true << "0:(0,0,1920,1080) 1:(1920,0,1920,1080)";
    // Element 2 has no keys and yields no rectangle, yet the later one is not moved up: element 3
    // stays index 2. Tile names are built from this index.
    QTest::newRow("element without keys") << QByteArray("[ScreenGroup2]\nsize=3\n1\\x=1\n1\\y=2\n1\\w=3\n1\\h=4\n"
                                                        "3\\x=5\n3\\y=6\n3\\w=7\n3\\h=8\n")
                                          << "2" << true << "0:(1,2,3,4) 2:(5,6,7,8)";
    // One key is enough for an element to exist; its other values are then 0. Refusing such a
    // rectangle is left to the scaling.
    QTest::newRow("missing keys read 0") << QByteArray("[ScreenGroup1]\nsize=1\n1\\w=640\n") << "1" << true << "0:(0,0,640,0)";
    // A value counts only if the whole text is an integer that fits an int. So 1.5 reads 0, not 1,
    // and 99999999999 reads 0 because it is above 2147483647.
    QTest::newRow("text reads 0") << QByteArray("[ScreenGroup1]\nsize=1\n1\\x=left\n1\\y=1.5\n1\\w=99999999999\n1\\h=12\n")
                                  << "1" << true << "0:(0,0,0,12)";
    // The group argument is turned into a number before the section name is built, so 07 reads
    // ScreenGroup7 and the section ScreenGroup07 is left alone.
    QTest::newRow("group 07 is group 7") << QByteArray("[ScreenGroup7]\nsize=1\n1\\x=1\n1\\y=1\n1\\w=2\n1\\h=2\n"
                                                       "[ScreenGroup07]\nsize=1\n1\\x=9\n1\\y=9\n1\\w=9\n1\\h=9\n")
                                         << "07" << true << "0:(1,1,2,2)";
    QTest::newRow("group not a number is 0") << QByteArray("[ScreenGroup0]\nsize=1\n1\\x=3\n1\\y=3\n1\\w=3\n1\\h=3\n") << "first"
                                             << true << "0:(3,3,3,3)";
    QTest::newRow("element beyond size") << QByteArray("[ScreenGroup1]\nsize=1\n1\\x=1\n2\\x=2\n") << "1" << true << "0:(1,0,0,0)";
    // Only the plain spelling of an index counts. The key 01\x leaves element 1 without keys, and
    // element 2 is read as index 1.
    QTest::newRow("element 01 is not element 1") << QByteArray("[ScreenGroup1]\nsize=2\n01\\x=1\n2\\x=2\n") << "1" << true
                                                 << "1:(2,0,0,0)";
    // The work has to follow the keys present, not the announced size: stepping through 2147483647
    // indexes for one rectangle would stall the test.
    QTest::newRow("huge size, one element") << QByteArray("[ScreenGroup1]\nsize=2147483647\n5\\x=1\n5\\y=2\n5\\w=3\n5\\h=4\n") << "1"
                                            << true << "4:(1,2,3,4)";
    QTest::newRow("negative size") << QByteArray("[ScreenGroup1]\nsize=-4\n1\\x=1\n") << "1" << false << "";
    QTest::newRow("other group only") << QByteArray("[ScreenGroup3]\nsize=1\n1\\x=1\n") << "2" << false << "";
    QTest::newRow("empty file") << QByteArray("") << "1" << false << "";
    // A null array means that no file is written, while the row above has an empty but non-null
    // array and gets a file of no bytes.
    QTest::newRow("no file") << QByteArray() << "1" << false << "";
}

void TestScreenRects::readScreenData()
{
    QFETCH(QByteArray, info);
    QFETCH(QString, group);
    QFETCH(bool, read);
    QFETCH(QString, rects);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!info.isNull()) {
        QFile file(folder.filePath(QStringLiteral("Info.dat")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(info);
    }
    // The entry 99 is planted beforehand. No row expects it, so the read must drop old contents
    // even when it returns false.
    ScreenRects screenRects{{99, ScreenRect{9, 9, 9, 9}}};
    // The list has the layout of a process's arguments, program name first, which puts the group
    // at position 5 and the folder at 6. The leading :: picks the free function over this method
    // of the same name.
    QCOMPARE(::readScreenData({"Updater", "token", "picture", "1920", "1080", group, folder.path()}, screenRects), read);
    QCOMPARE(describe(screenRects), rects);
}

void TestScreenRects::scaleScreenRect_data()
{
    QTest::addColumn<ScreenRect>("rect");
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<ScreenRect>("scaled");

    const int intMax = std::numeric_limits<int>::max();
    const int intMin = std::numeric_limits<int>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();

    // 101 * 1.5 = 151.5 is cut to 151, which is odd and becomes 152; 1001 * 1.5 = 1501.5 ends at
    // 1502 the same way. 1080 * 1.5 = 1620 is even and stays.
    QTest::newRow("worked example") << ScreenRect{101, 0, 1001, 1080} << 1.5 << 1.5 << true << ScreenRect{152, 0, 1502, 1620};
    QTest::newRow("odd values raised") << ScreenRect{3, 5, 101, 51} << 1.0 << 1.0 << true << ScreenRect{4, 6, 102, 52};
    QTest::newRow("odd negative toward zero") << ScreenRect{-3, -5, 2, 2} << 1.0 << 1.0 << true << ScreenRect{-2, -4, 2, 2};
    // The fraction goes first, then an odd result gains 1: -3.5 gives -3, then -2; 3.5 gives 3,
    // then 4; 6.5 gives 6, which is already even.
    QTest::newRow("cut toward zero first") << ScreenRect{-7, 7, 11, 13} << 0.5 << 0.5 << true << ScreenRect{-2, 4, 6, 6};
    QTest::newRow("one pixel becomes two") << ScreenRect{0, 0, 1, 1} << 1.0 << 1.0 << true << ScreenRect{0, 0, 2, 2};
    // The limit of 16384 is inclusive and applies after the rounding: 16383 is raised to exactly
    // 16384 and kept, while 16385 in the next row would become 16386.
    QTest::newRow("side at the limit") << ScreenRect{0, 0, 16383, 16384} << 1.0 << 1.0 << true << ScreenRect{0, 0, 16384, 16384};
    QTest::newRow("side over the limit") << ScreenRect{0, 0, 16385, 100} << 1.0 << 1.0 << false << ScreenRect{};
    QTest::newRow("scaled over the limit") << ScreenRect{0, 0, 9000, 100} << 2.0 << 1.0 << false << ScreenRect{};
    QTest::newRow("zero width") << ScreenRect{0, 0, 0, 100} << 1.0 << 1.0 << false << ScreenRect{};
    QTest::newRow("negative height") << ScreenRect{0, 0, 100, -100} << 1.0 << 1.0 << false << ScreenRect{};
    QTest::newRow("scaled to nothing") << ScreenRect{0, 0, 1, 100} << 0.5 << 1.0 << false << ScreenRect{};
    QTest::newRow("beyond int") << ScreenRect{2000000000, 0, 10, 10} << 2.0 << 1.0 << false << ScreenRect{};
    // 2147483647 is odd, and adding 1 would overflow an int, so the rectangle is refused. The int
    // minimum in the next row is even, needs no step and is kept.
    QTest::newRow("odd int maximum") << ScreenRect{intMax, 0, 10, 10} << 1.0 << 1.0 << false << ScreenRect{};
    QTest::newRow("int minimum") << ScreenRect{intMin, intMin, 10, 10} << 1.0 << 1.0 << true << ScreenRect{intMin, intMin, 10, 10};
    QTest::newRow("not a number") << ScreenRect{0, 0, 10, 10} << nan << 1.0 << false << ScreenRect{};
    QTest::newRow("infinite") << ScreenRect{0, 0, 10, 10} << 1.0 << infinity << false << ScreenRect{};
}

void TestScreenRects::scaleScreenRect()
{
    QFETCH(ScreenRect, rect);
    QFETCH(double, sx);
    QFETCH(double, sy);
    QFETCH(bool, kept);
    QFETCH(ScreenRect, scaled);

    QString why;
    const std::optional<ScreenRect> result = ::scaleScreenRect(rect, sx, sy, &why);
    // This check comes before the result is dereferenced: on a mismatch QCOMPARE leaves the
    // method, so an empty result is not read below.
    QCOMPARE(result.has_value(), kept);
    if (kept)
        QCOMPARE(describe({{0, *result}}), describe({{0, scaled}}));
    else
        QVERIFY(!why.isEmpty());
}

QTEST_GUILESS_MAIN(TestScreenRects)
#include "tst_ScreenRects.moc"
