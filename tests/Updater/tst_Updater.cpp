// The tile tool run as the outside launcher runs it: refused calls, the
// settings store's token, the Info.dat array convention, the scaling and
// the tiles (checked against ImageMagick's cut of the same picture), and
// every failure that must not pass for success.

#include "UpdaterLauncher.h"
#include "WallPicture.h"

#include "LaunchToken.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRect>
#include <QtTest>

#include <memory>

namespace {

// Runs the built tool as a separate process and judges it by its exit code, its output and the
// exact names left in the work folder. The tests expect exit code 0 with no output for a refused
// call, 1 when the tiles were made, and 2 for a failure even if some tiles were made. Helpers
// build the pictures, whole or malformed, and the kinds below choose one for a row of failures.
// Most tests share one launcher and its temporary folder, so they use differently named work
// folders to keep the listings apart.
enum PictureKind { GoodPicture, MissingPicture, TextPicture, TruncatedJpeg, OversizedHeader, WideGifScreen, FarGifFrame, PngChunkBeyondFile };

// Encodes into memory instead of a file, so that a caller can cut the bytes before writing them;
// failures keeps only the first half for its truncated picture.
QByteArray jpegOf(const QImage &picture, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPG");
    writer.setQuality(quality);
    writer.write(picture);
    return data;
}

// A BMP header that claims 40000 x 100 pixels and brings a few bytes.
QByteArray oversizedBmp()
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, and BMP fields are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    // Raw writing, because the stream operator for text would put a length in front of the two
    // letters.
    out.writeRawData("BM", 2);
    // The file size is 54 bytes of headers plus the 16 bytes appended at the end, and pixel data
    // starts at 54. The integer types matter here, as each one fixes how many bytes go out.
    out << quint32(54 + 16) << quint32(0) << quint32(54);
    out << quint32(40) << qint32(40000) << qint32(100) << quint16(1) << quint16(24) << quint32(0) << quint32(0) << qint32(2835)
        << qint32(2835) << quint32(0) << quint32(0);
    out.writeRawData("0123456789abcdef", 16);
    return data;
}

// A GIF of one 3 x 3 frame on a logical screen of 40000 x 8: the image
// library decodes onto the screen and reports the frame's size.
QByteArray wideGifScreen()
{
    // The frame alone would pass any size limit; only the screen width of 40000 is above the 32768
    // that failures_data expects as the limit. A check of the frame's size would miss it.
    return QByteArray::fromHex("474946383961"     // GIF89a
                               "409c0800f00000"   // screen 40000 x 8, two colours
                               "ffffff000000"     // the colours
                               "21f9040000000000" // graphic control
                               "2c00000000030003000002"
                               "03a47f05003b");   // the frame and the end
}

// The same frame placed at x 40000 on a screen of 3 x 3: the image library
// widens the screen to the frame.
QByteArray farGifFrame()
{
    // Here the screen looks harmless and the frame's position does the damage: 40000 + 3 gives the
    // width of 40003 that failures_data looks for in the message.
    return QByteArray::fromHex("474946383961"
                               "03000300f00000"
                               "ffffff000000"
                               "21f9040000000000"
                               "2c409c0000030003000002"
                               "03a47f05003b");
}

// A good PNG whose text chunk then announces a gigabyte.
QByteArray pngChunkBeyondFile()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    const QByteArray chunk = QByteArray::fromHex("40000000") + "tEXt" + "comment";
    // The closing chunk of a PNG takes 12 bytes: length, type and checksum of 4 bytes each, with
    // no data. Inserting before it leaves the image data whole and puts the bad chunk where a
    // reader still expects one. Its length field 0x40000000 is 1073741824, but only a few bytes
    // follow.
    return png.insert(png.size() - 12, chunk);
}

// True only if the file opened and took every byte. The file is closed on return, so the tool
// started afterwards sees the full contents.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Lists hidden files and folders too, so a leftover under a temporary name cannot go unnoticed.
// The result is sorted by name, and expected lists must be in that order. A folder that does not
// exist also gives an empty list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Lets the tables hold QRect, which Qt already knows as a column type, while the launcher's
// helpers take ScreenRect.
ScreenRect screenRect(const QRect &rect)
{
    return ScreenRect{rect.x(), rect.y(), rect.width(), rect.height()};
}

} // namespace

// Qt Test calls initTestCase once before the other slots, and they depend on the launcher and
// token it sets. The launcher's temporary folder lives as long as this object, so pictures made by
// one test are still there for the next.
class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedCalls_data();
    void refusedCalls();
    void tokenFromSettingsStore();
    void groupWithLeadingZero();
    void emptyElementLeavesGap();
    void tilesMatchImageMagick_data();
    void tilesMatchImageMagick();
    void wallOf16MatchesImageMagick();
    void largeTilesWithinAMemoryBound();
    void failures_data();
    void failures();

private:
    // Runs the tool; every run's output is checked for the token.
    UpdaterLauncher::Run launch(const QStringList &arguments);
    QStringList call(const QString &picture, const QString &referenceWidth, const QString &referenceHeight, const QString &group,
                     const QString &folder) const;
    QString pngPicture(const QSize &size);

    // Created in initTestCase. No test may store a token through it, because the other tests rely
    // on the built-in token and refusedCalls expects its settings folder to be empty.
    std::unique_ptr<UpdaterLauncher> m_launcher;
    QByteArray m_token;
    // True only if both convert and compare were found: the first cuts the reference tile and the
    // second counts the differing pixels.
    bool m_imageMagick = false;
};

void TestUpdater::initTestCase()
{
    // Without the built program every later test would fail for the same reason; the message names
    // the path that was looked for.
    QVERIFY2(QFile::exists(UpdaterLauncher::program()), qPrintable(UpdaterLauncher::program()));
    m_launcher = std::make_unique<UpdaterLauncher>();
    QVERIFY(m_launcher->isValid());
    m_token = defaultLaunchToken();
    m_imageMagick = !UpdaterLauncher::imageMagick(QStringLiteral("convert")).isEmpty()
        && !UpdaterLauncher::imageMagick(QStringLiteral("compare")).isEmpty();
}

UpdaterLauncher::Run TestUpdater::launch(const QStringList &arguments)
{
    const UpdaterLauncher::Run run = m_launcher->run(arguments);
    // QVERIFY leaves its function with a plain return, which does not compile in a function that
    // returns a value. Calling qVerify directly records the failure, but the calling test goes on
    // with the returned run.
    QTest::qVerify(run.finished, "the tool ended by itself", "", __FILE__, __LINE__);
    QTest::qVerify(!run.output.contains(m_token), "the token appears in the output", run.output.constData(), __FILE__, __LINE__);
    return run;
}

QStringList TestUpdater::call(const QString &picture, const QString &referenceWidth, const QString &referenceHeight,
                              const QString &group, const QString &folder) const
{
    // The order is the tool's argument order: token, picture, reference width, reference height,
    // group, folder. The numbers stay text so that tests can pass values such as 07 or tall.
    return {QString::fromLatin1(m_token), picture, referenceWidth, referenceHeight, group, folder};
}

QString TestUpdater::pngPicture(const QSize &size)
{
    const QString path = m_launcher->path(QStringLiteral("pictures/%1x%2.png").arg(size.width()).arg(size.height()));
    // Each size is made once and then shared by all tests and rows that ask for it, so no test may
    // change the file. The generator's default seed gives the same picture whichever test comes
    // first.
    if (!QFile::exists(path)) {
        QDir().mkpath(QFileInfo(path).path());
        WallPicture::make(size.width(), size.height()).save(path, "PNG");
    }
    return path;
}

void TestUpdater::refusedCalls_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString token = QString::fromLatin1(defaultLaunchToken());
    const QString picture = QStringLiteral("picture.png");
    const QString folder = QStringLiteral("@folder@");
    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("five arguments") << QStringList{token, picture, "640", "360", "2"};
    QTest::newRow("seven arguments") << QStringList{token, picture, "640", "360", "2", folder, "extra"};
    QTest::newRow("wrong token") << QStringList{"KRZOV-TILES2", picture, "640", "360", "2", folder};
    // Together with the two rows below, this demands an exact match of the whole token: neither
    // another case, nor a longer text, nor a beginning of it is accepted.
    QTest::newRow("token in other case") << QStringList{token.toLower(), picture, "640", "360", "2", folder};
    QTest::newRow("token and more") << QStringList{token + "X", picture, "640", "360", "2", folder};
    QTest::newRow("token cut short") << QStringList{token.left(11), picture, "640", "360", "2", folder};
    // The folder named here does not exist, and a refused call must not create it.
    QTest::newRow("wrong token, new folder") << QStringList{"nothing-here", picture, "640", "360", "2", "@new@"};
}

void TestUpdater::refusedCalls()
{
    QFETCH(QStringList, arguments);
    const QString folder = m_launcher->path(QStringLiteral("refused"));
    const QString newFolder = m_launcher->path(QStringLiteral("refused-new"));
    // The folder holds a valid rectangle and the picture exists, so a missing tile can only come
    // from the refusal and not from input that could not be used.
    UpdaterLauncher::writeInfo(folder, 2, {ScreenRect{0, 0, 320, 180}});
    const QString picture = pngPicture(QSize(640, 360));
    arguments.replaceInStrings(QStringLiteral("picture.png"), picture);
    arguments.replaceInStrings(QStringLiteral("@folder@"), folder);
    arguments.replaceInStrings(QStringLiteral("@new@"), newFolder);
    QFile info(folder + QStringLiteral("/Info.dat"));
    QVERIFY(info.open(QIODevice::ReadOnly));
    const QByteArray infoBefore = info.readAll();
    // Closed so that it can be opened again after the run and read from the start; the two
    // readings must be equal byte for byte.
    info.close();

    const UpdaterLauncher::Run run = launch(arguments);
    // A refused call says nothing: exit code 0, no output, no tile.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, QByteArray());
    QCOMPARE(entries(folder), QStringList{"Info.dat"});
    QVERIFY(info.open(QIODevice::ReadOnly));
    QCOMPARE(info.readAll(), infoBefore);
    QVERIFY(!QFileInfo::exists(newFolder));
    // The settings folder was created empty, so any entry would mean that the tool had written
    // settings of its own.
    QCOMPARE(entries(m_launcher->configFolder()), QStringList());
}

void TestUpdater::tokenFromSettingsStore()
{
    // A launcher of its own, since the token stored below would otherwise make the tool refuse the
    // calls of all later tests.
    UpdaterLauncher launcher;
    const QString folder = launcher.path(QStringLiteral("work"));
    UpdaterLauncher::writeInfo(folder, 1, {ScreenRect{0, 0, 320, 180}});
    const QString picture = pngPicture(QSize(640, 360));
    const QString siteToken = QStringLiteral("Site-Token-9");
    launcher.storeToken(siteToken);

    // A stored token replaces the built-in one rather than adding to it, so the built-in token is
    // now refused as silently as any wrong one.
    UpdaterLauncher::Run run = launcher.run({QString::fromLatin1(m_token), picture, "640", "360", "1", folder});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.output, QByteArray());
    QCOMPARE(entries(folder), QStringList{"Info.dat"});

    run = launcher.run({siteToken, picture, "640", "360", "1", folder});
    QCOMPARE(run.exitCode, 1);
    // This test calls run directly and skips the token check in launch, which looks for the
    // built-in token only; the site's token is therefore checked here.
    QVERIFY2(!run.output.contains(siteToken.toLatin1()), run.output.constData());
    QCOMPARE(entries(folder), (QStringList{"1_0.jpg", "Info.dat"}));
}

// The section is written for group 7 and the call says 07. The tile is expected as 7_0.jpg, so its
// name comes from the number and not from the argument's text.
void TestUpdater::groupWithLeadingZero()
{
    const QString folder = m_launcher->path(QStringLiteral("group07"));
    UpdaterLauncher::writeInfo(folder, 7, {ScreenRect{0, 0, 320, 180}});
    const UpdaterLauncher::Run run = launch(call(pngPicture(QSize(640, 360)), "640", "360", "07", folder));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(entries(folder), (QStringList{"7_0.jpg", "Info.dat"}));
}

void TestUpdater::emptyElementLeavesGap()
{
    const QString folder = m_launcher->path(QStringLiteral("gap"));
    // The middle element is written without keys. The third keeps its index 2 and its tile is
    // named 2_2.jpg; closing the gap would send it to the wrong screen.
    UpdaterLauncher::writeInfo(folder, 2, {ScreenRect{0, 0, 320, 180}, std::nullopt, ScreenRect{320, 180, 320, 180}});
    const UpdaterLauncher::Run run = launch(call(pngPicture(QSize(640, 360)), "640", "360", "2", folder));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(entries(folder), (QStringList{"2_0.jpg", "2_2.jpg", "Info.dat"}));
}

// The screen is given in the coordinates of the reference size, the tile in pixels of the picture
// after scaling and even rounding.
void TestUpdater::tilesMatchImageMagick_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("reference");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("tile");

    QTest::newRow("worked example") << QSize(2880, 1620) << QSize(1920, 1080) << QRect(101, 0, 1001, 1080)
                                    << QRect(152, 0, 1502, 1620);
    QTest::newRow("reference equals picture") << QSize(640, 360) << QSize(640, 360) << QRect(3, 5, 101, 51) << QRect(4, 6, 102, 52);
    QTest::newRow("even values kept") << QSize(640, 360) << QSize(640, 360) << QRect(100, 50, 200, 100) << QRect(100, 50, 200, 100);
    // The tile spans x 500 to 799 and y 300 to 499 on a picture of 640 x 360, so its right 160
    // columns and lower 140 rows must be black. It keeps its full size.
    QTest::newRow("beyond the picture") << QSize(640, 360) << QSize(640, 360) << QRect(500, 300, 300, 200)
                                        << QRect(500, 300, 300, 200);
    QTest::newRow("left of the picture") << QSize(640, 360) << QSize(640, 360) << QRect(-101, -31, 301, 201)
                                         << QRect(-100, -30, 302, 202);
    // Nothing of the picture falls into this tile, and it still counts as a success: a black tile
    // of 64 x 64.
    QTest::newRow("wholly outside") << QSize(640, 360) << QSize(640, 360) << QRect(1000, 1000, 64, 64) << QRect(1000, 1000, 64, 64);
    // The factor is 960 / 1920 = 0.5: 101 gives 50.5, cut to 50, and 1001 gives 500.5, cut to 500.
    // Both are even, so nothing is raised.
    QTest::newRow("picture smaller than reference") << QSize(960, 540) << QSize(1920, 1080) << QRect(101, 0, 1001, 1080)
                                                    << QRect(50, 0, 500, 540);
}

void TestUpdater::tilesMatchImageMagick()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, reference);
    QFETCH(QRect, screen);
    QFETCH(QRect, tile);

    // A folder for each row, named after its tag, so that the listing below cannot show another
    // row's tile.
    const QString folder = m_launcher->path(QStringLiteral("cut-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    UpdaterLauncher::writeInfo(folder, 5, {screenRect(screen)});
    const QString picture = pngPicture(pictureSize);
    const UpdaterLauncher::Run run = launch(call(picture, QString::number(reference.width()), QString::number(reference.height()),
                                                 "5", folder));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(entries(folder), (QStringList{"5_0.jpg", "Info.dat"}));
    // The logged line is expected to hold the index 0, the rectangle and then its size once more;
    // one arg call fills both places of %3, and likewise %4. For the worked example the text is 0
    // 152 0 1502 1620 1502 1620. The final line break keeps a longer number from matching.
    const QByteArray line = QStringLiteral(" 0 %1 %2 %3 %4 %3 %4\n").arg(tile.x()).arg(tile.y()).arg(tile.width()).arg(tile.height()).toLatin1();
    QVERIFY2(run.output.contains(line), run.output.constData());

    const QString tilePath = folder + QStringLiteral("/5_0.jpg");
    const QImage made(tilePath);
    // A tile that could not be loaded has size 0 x 0 and fails here, before its pixels are read.
    QCOMPARE(made.size(), tile.size());
    // Pixels outside the picture are 0 (a few pixels off the edge, beyond
    // what the JPEG blurs across it).
    const QRect inside = QRect(QPoint(0, 0), pictureSize).adjusted(-8, -8, 8, 8);
    // Every fifth pixel in both directions is enough to find a wrongly filled area. With the tile
    // at x 500 of a picture 640 wide, column 145 is picture x 645, within the margin of 8, and is
    // passed over; column 150 is x 650 and must be nearly black, unless the row is outside
    // already.
    for (int y = 0; y < made.height(); y += 5) {
        for (int x = 0; x < made.width(); x += 5) {
            if (inside.contains(tile.x() + x, tile.y() + y))
                continue;
            const QRgb pixel = made.pixel(x, y);
            QVERIFY2(qRed(pixel) < 24 && qGreen(pixel) < 24 && qBlue(pixel) < 24, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }

    // Placed after the size and edge checks, so that these still run on a machine without
    // ImageMagick.
    if (!m_imageMagick)
        QSKIP("ImageMagick's convert and compare are missing (scripts/setup.sh installs them)");
    // An empty name gives the temporary folder itself, where the reference cut is written; in the
    // work folder it would stand beside the tiles. The result -1, for a comparison that failed,
    // does not equal 0 and fails the test too.
    QCOMPARE(UpdaterLauncher::pixelsApart(picture, tilePath, screenRect(tile), m_launcher->path(QString())), qint64(0));
}

void TestUpdater::wallOf16MatchesImageMagick()
{
    // An 8K wall picture of a 4 x 4 wall, as a JPEG from a camera.
    const QString picture = m_launcher->path(QStringLiteral("pictures/wall8k.jpg"));
    QDir().mkpath(QFileInfo(picture).path());
    QVERIFY(writeFile(picture, jpegOf(WallPicture::make(7680, 4320, 7), 90)));
    QVector<std::optional<ScreenRect>> screens;
    // Screens go row by row, so tile i belongs to row i / 4 and column i % 4: tile 5 starts at
    // (1920, 1080).
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            screens.append(ScreenRect{column * 1920, row * 1080, 1920, 1080});
    }
    const QString folder = m_launcher->path(QStringLiteral("wall"));
    UpdaterLauncher::writeInfo(folder, 3, screens);

    // The reference size equals the picture's and all coordinates are even, so scaling changes
    // nothing and the same rectangles serve for the comparison below.
    const UpdaterLauncher::Run run = launch(call(picture, "7680", "4320", "3", folder));
    QCOMPARE(run.exitCode, 1);
    QStringList expected{"Info.dat"};
    for (int i = 0; i < 16; ++i)
        expected << QStringLiteral("3_%1.jpg").arg(i);
    // Sorted as text to match the listing: 3_10.jpg comes before 3_2.jpg, and Info.dat comes last.
    expected.sort();
    QCOMPARE(entries(folder), expected);

    if (!m_imageMagick)
        QSKIP("ImageMagick's convert and compare are missing (scripts/setup.sh installs them)");
    for (int i = 0; i < 16; ++i) {
        const QString tile = folder + QStringLiteral("/3_%1.jpg").arg(i);
        QVERIFY2(UpdaterLauncher::pixelsApart(picture, tile, *screens.at(i), m_launcher->path(QString())) == 0, qPrintable(tile));
    }
}

void TestUpdater::failures_data()
{
    QTest::addColumn<QString>("info");          // text of Info.dat; empty: no file
    // Kept as int because the enum is not declared as a metatype; failures casts it back.
    QTest::addColumn<int>("picture");            // PictureKind
    QTest::addColumn<QStringList>("reference");  // width, height
    QTest::addColumn<QString>("blocked");        // a folder made where this tile goes
    QTest::addColumn<QStringList>("tiles");      // the tiles made nonetheless
    QTest::addColumn<QString>("logged");

    const QString one = QStringLiteral("[ScreenGroup2]\nsize=1\n1\\x=0\n1\\y=0\n1\\w=320\n1\\h=180\n");
    const QString two = QStringLiteral("[ScreenGroup2]\nsize=2\n1\\x=0\n1\\y=0\n1\\w=320\n1\\h=180\n"
                                       "2\\x=320\n2\\y=180\n2\\w=320\n2\\h=180\n");
    // Takes the values as text so that a row can put a word where a number belongs.
    const auto single = [](const QString &x, const QString &y, const QString &w, const QString &h) {
        return QStringLiteral("[ScreenGroup2]\nsize=1\n1\\x=%1\n1\\y=%2\n1\\w=%3\n1\\h=%4\n").arg(x, y, w, h);
    };
    // The size of the good picture, which makes the factor 1 and leaves the rectangles as written.
    const QStringList same{"640", "360"};
    const QStringList none;

    QTest::newRow("picture missing") << one << int(MissingPicture) << same << QString() << none << "the picture cannot be read";
    QTest::newRow("picture is text") << one << int(TextPicture) << same << QString() << none << "the picture cannot be decoded";
    // JPEG decoders commonly deliver a picture whose missing part is filled in, so this row makes
    // sure that half a picture is not cut into tiles.
    QTest::newRow("truncated JPEG") << one << int(TruncatedJpeg) << same << QString() << none << "the picture is damaged";
    QTest::newRow("picture header above the limits") << one << int(OversizedHeader) << same << QString() << none
                                                     << "the picture is larger than";
    // Both refused from the file's bytes, before anything is decoded.
    QTest::newRow("GIF screen above the limits") << one << int(WideGifScreen) << same << QString() << none
                                                 << "the picture is larger than 32768 x 16384 pixels (40000 x 8)";
    QTest::newRow("GIF frame beyond the limits") << one << int(FarGifFrame) << same << QString() << none
                                                 << "the picture is larger than 32768 x 16384 pixels (40003 x 3)";
    QTest::newRow("PNG chunk beyond the file") << one << int(PngChunkBeyondFile) << same << QString() << none
                                               << "a chunk announces 1073741824 bytes";
    QTest::newRow("Info.dat missing") << QString() << int(GoodPicture) << same << QString() << none << "Info.dat is missing";
    // A copy is made first because replace changes the string it is called on, and the other rows
    // need it unchanged.
    QTest::newRow("group missing") << QString(one).replace(QStringLiteral("ScreenGroup2"), QStringLiteral("ScreenGroup3")) << int(GoodPicture)
                                   << same << QString() << none << "no screen rectangle for group 2";
    QTest::newRow("empty array") << QStringLiteral("[ScreenGroup2]\nsize=0\n") << int(GoodPicture) << same << QString() << none
                                 << "no screen rectangle for group 2";
    // The text abc reads as width 0, so the element exists but its rectangle is refused when it is
    // scaled.
    QTest::newRow("text where numbers belong") << single("0", "0", "abc", "180") << int(GoodPicture) << same << QString() << none
                                               << "screen 0 skipped";
    QTest::newRow("negative height") << single("0", "0", "320", "-180") << int(GoodPicture) << same << QString() << none
                                     << "screen 0 skipped";
    QTest::newRow("side above the limit") << single("0", "0", "20000", "180") << int(GoodPicture) << same << QString() << none
                                          << "above 16384";
    // The reference is half the picture's size, so the factor is 2 and x becomes 4000000000, above
    // the int maximum of 2147483647.
    QTest::newRow("value beyond int") << single("2000000000", "0", "320", "180") << int(GoodPicture) << QStringList{"320", "180"}
                                      << QString() << none << "does not fit an int";
    QTest::newRow("reference width 0") << one << int(GoodPicture) << QStringList{"0", "360"} << QString() << none
                                       << "reference size";
    QTest::newRow("reference height text") << one << int(GoodPicture) << QStringList{"640", "tall"} << QString() << none
                                           << "reference size";
    QTest::newRow("negative reference") << one << int(GoodPicture) << QStringList{"-640", "360"} << QString() << none
                                        << "reference size";
    // A folder already bears the first tile's name, so that tile cannot be saved. The second must
    // still be made, and the run still counts as failed.
    QTest::newRow("tile cannot be saved") << two << int(GoodPicture) << same << QStringLiteral("2_0.jpg") << QStringList{"2_1.jpg"}
                                          << "the tile";
    // The size is raised to 3 and a third element without extent is added. The two good tiles are
    // made, yet the exit code must report the failure.
    QTest::newRow("bad rectangle among good") << QString(two).replace(QStringLiteral("size=2"), QStringLiteral("size=3"))
                                                         + QStringLiteral("3\\x=0\n3\\y=0\n3\\w=0\n3\\h=0\n")
                                              << int(GoodPicture) << same << QString() << QStringList{"2_0.jpg", "2_1.jpg"}
                                              << "screen 2 skipped";
}

void TestUpdater::failures()
{
    QFETCH(QString, info);
    QFETCH(int, picture);
    QFETCH(QStringList, reference);
    QFETCH(QString, blocked);
    QFETCH(QStringList, tiles);
    QFETCH(QString, logged);

    const QString folder = m_launcher->path(QStringLiteral("failure-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(QDir().mkpath(folder));
    if (!info.isEmpty())
        QVERIFY(writeFile(folder + QStringLiteral("/Info.dat"), info.toUtf8()));
    if (!blocked.isEmpty())
        QVERIFY(QDir().mkpath(folder + QLatin1Char('/') + blocked));

    const QImage wall = WallPicture::make(640, 360);
    const QString scratch = m_launcher->path(QStringLiteral("failure-pictures"));
    QVERIFY(QDir().mkpath(scratch));
    // The extension says nothing about the format, so the content has to decide how the file is
    // read. The number keeps the kinds apart, and rows of the same kind write the same file again.
    QString picturePath = scratch + QStringLiteral("/%1.picture").arg(picture);
    switch (PictureKind(picture)) {
    case GoodPicture:
        picturePath = pngPicture(QSize(640, 360));
        break;
    case MissingPicture:
        picturePath = scratch + QStringLiteral("/missing.png");
        break;
    case TextPicture:
        QVERIFY(writeFile(picturePath, "This is a list of screens, not a picture.\n"));
        break;
    case TruncatedJpeg: {
        const QByteArray jpeg = jpegOf(wall, 90);
        QVERIFY(writeFile(picturePath, jpeg.left(jpeg.size() / 2)));
        break;
    }
    case OversizedHeader:
        QVERIFY(writeFile(picturePath, oversizedBmp()));
        break;
    case WideGifScreen:
        QVERIFY(writeFile(picturePath, wideGifScreen()));
        break;
    case FarGifFrame:
        QVERIFY(writeFile(picturePath, farGifFrame()));
        break;
    case PngChunkBeyondFile:
        QVERIFY(writeFile(picturePath, pngChunkBeyondFile()));
        break;
    }

    const UpdaterLauncher::Run run = launch(call(picturePath, reference.at(0), reference.at(1), "2", folder));
    // The same code for every row, including those that made some tiles, so that the launcher
    // cannot take a partial result for a success.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.output.contains(logged.toUtf8()), run.output.constData());
    QStringList expected = tiles;
    if (!info.isEmpty())
        expected << QStringLiteral("Info.dat");
    // The blocking folder is part of the listing, because entries shows folders as well as files.
    if (!blocked.isEmpty())
        expected << blocked;
    expected.sort();
    // Nothing else: no empty tile, no partial tile under a temporary name.
    QCOMPARE(entries(folder), expected);
}

// Starts the tests with a QCoreApplication, so no display is needed; the tool under test is a
// process of its own.
QTEST_GUILESS_MAIN(TestUpdater)
// Tiles that are copies (they reach past the picture) of 256 MiB each: cut
// on every core at once they would take 1.5 GiB; the tool holds at most
// 512 MiB of tile copies beside the picture and the encoder.
void TestUpdater::largeTilesWithinAMemoryBound()
{
    const int tiles = 6;
    const int side = 8192;
    const QString folder = m_launcher->path(QStringLiteral("large"));
    QVector<std::optional<ScreenRect>> rects;
    for (int i = 0; i < tiles; ++i)
        rects.append(ScreenRect{-i * 2, 0, side, side});
    // The left edges go from 0 to -10 in even steps, so rounding leaves them alone, and each tile
    // is far larger than the 64 x 64 picture. A small picture also keeps its own share of the
    // measured memory negligible.
    UpdaterLauncher::writeInfo(folder, 2, rects);
    const QString picture = pngPicture(QSize(64, 64));
    int exitCode = -1;
    // Runs without launch, as the peak has to be measured for this one process. The output goes to
    // a log outside the work folder and is not searched for the token.
    const long peakKiB = m_launcher->runMeasuringMemory(call(picture, QStringLiteral("64"), QStringLiteral("64"),
                                                              QStringLiteral("2"), folder),
                                                         m_launcher->path(QStringLiteral("large.log")), &exitCode);
    // A run that could not be started or was ended by a signal returns -1 and stops the test here;
    // the bound below would otherwise accept it as a small peak.
    QVERIFY(peakKiB > 0);
    QCOMPARE(exitCode, 1);
    for (int i = 0; i < tiles; ++i) {
        const QImage tile(folder + QStringLiteral("/2_%1.jpg").arg(i));
        QCOMPARE(tile.size(), QSize(side, side));
    }
    const long tileKiB = long(side) * side * 4 / 1024;
    qInfo("peak %ld MiB for %d tiles of %ld MiB", peakKiB / 1024, tiles, tileKiB / 1024);
    // The bound is four tiles, 1 GiB: the permitted 512 MiB of copies plus as much again for
    // everything else in the process, but still below the 1.5 GiB of six copies held at once.
    QVERIFY2(peakKiB < 4 * tileKiB, qPrintable(QStringLiteral("%1 MiB").arg(peakKiB / 1024)));
}

#include "tst_Updater.moc"
