// The background picture on the wall editing page against the emulator:
// the fit of the picked file (checked on the picture the device received),
// damaged files, switching on and off, and the screens' tiles with their
// cache files.

#include "ButtonMenu.h"
#include "EditWindowFixture.h"

#include "EditWindow/BackgroundTiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// A photograph-like picture: smooth gradients, as a camera gives them.
QImage photo(const QSize &size, QColor tint = QColor(200, 120, 40))
{
    // The red and green channels climb by one every 16 pixels and wrap at 256: with a tint red of
    // 200 the wrap comes at x = 896. Blue stays at the tint's value over the whole picture, which
    // is why the tile checks below can compare blue wherever the pixel lies.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Format_RGB32 stores one QRgb per pixel, so the cast line can be indexed by x directly.
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((tint.red() + x / 16) % 256, (tint.green() + y / 16) % 256, tint.blue());
    }
    return image;
}

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array is complete once save() returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// Three screens of one row on output ports 5, 6 and 7 (or none for -1).
QJsonObject threeScreens(int middlePort)
{
    // One group of one row; the outputs stand in column order, left to right.
    const QJsonArray groups{QJsonObject{
        {"name", "Row"}, {"rows", 1}, {"columns", 3}, {"outputs", QJsonArray{5, middlePort, 7}}}};
    return QJsonObject{{"screenGroups", groups}};
}

} // namespace

// Qt Test runs init() and cleanup() around each test and around each row of a _data function, so
// every row starts with an empty tile cache and opens its own page. Each test sets the device up,
// works the page through its widgets, then compares what the page shows with what the device model
// holds and how many requests it counted.
class tst_BackgroundImage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fitOnTheDevice_data();
    void fitOnTheDevice();
    void damagedFilesSendNothing_data();
    void damagedFilesSendNothing();
    void cancelledDialogDoesNothing();
    void tilesAreFetchedOnceAndCached_data();
    void tilesAreFetchedOnceAndCached();
    void newUploadShowsNewTiles();
    void uploadedPictureShowsAfterOpening();
    void tileThatIsNoJpegIsAskedAgain();
    void openAndCloseFromTheMenu();
    void refusals_data();
    void refusals();
    void stalledUploadFails();

private:
    // Picks the file in the page's file dialog and waits for the box or toast.
    void upload(const QString &path, ClientTestDialogs::BoxRecord *box = nullptr);
    // The entry is the index in the background menu: 0 uploads, 1 switches the picture on, 2
    // switches it off.
    void trigger(int entry);
    QString file(const QString &name, const QByteArray &bytes);
    QString picture(const QString &name, const QImage &image, const char *format = "PNG");
    // Colour at the centre of a screen's tile; an invalid colour means the screen shows no tile.
    QColor tileColour(int screen);

    EditWindowFixture f;
    // Lives as long as the test object, so files written under the same name by a later row
    // replace the earlier ones.
    QTemporaryDir m_files;
};

void tst_BackgroundImage::init()
{
    ClientTestEnv::clearSettings();
    // The login empties the cache; the page is opened without the dialog.
    BackgroundTiles::clear();
}

void tst_BackgroundImage::cleanup()
{
    f.close();
}

QString tst_BackgroundImage::file(const QString &name, const QByteArray &bytes)
{
    const QString path = m_files.filePath(name);
    QFile out(path);
    // The file is flushed and closed when out goes out of scope, before the page gets to read the
    // path.
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
    return path;
}

QString tst_BackgroundImage::picture(const QString &name, const QImage &image, const char *format)
{
    const QString path = m_files.filePath(name);
    // The format is given explicitly, so the file's suffix does not decide how it is written.
    image.save(path, format);
    return path;
}

void tst_BackgroundImage::trigger(int entry)
{
    auto *menu = f.page->findChild<QMenu *>(QStringLiteral("backgroundMenu"));
    // A failed check in a helper leaves only the helper: the test is marked as failed, but its
    // caller runs on.
    QVERIFY(menu);
    // Entries are picked by position, so a menu that grew or shrank has to fail here rather than
    // trigger the wrong entry.
    QCOMPARE(menu->actions().size(), 3);
    QVERIFY(chooseFromButtonMenu(f.page->findChild<QPushButton *>(QStringLiteral("pushButtonBKG")),
                                 menu->actions().at(entry)));
}

void tst_BackgroundImage::upload(const QString &path, ClientTestDialogs::BoxRecord *box)
{
    // The answer is set up before the menu is used, because the click leads into a modal dialog.
    // Path and pointer are captured by value, so the handler does not depend on this call still
    // running; the record behind box must live until the box was answered.
    answerNextModal([path, box](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY2(dialog, "no file dialog");
        QCOMPARE(dialog->windowTitle(), QStringLiteral("上传底图"));
        if (box)
            ClientTestDialogs::answerBox(box, dialog);
        // An empty path stands for the operator cancelling: Escape goes to the name field and no
        // file is chosen.
        if (path.isEmpty()) {
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY2(edit, "no file name field");
            QTest::keyClick(edit, Qt::Key_Escape);
            return;
        }
        QVERIFY2(ClientTestDialogs::typeFileName(dialog, path), "no file name field");
    });
    // Two uploads in one test end with the same toast text; without clearing it, the wait after
    // the second would be satisfied by the first.
    f.clearToast();
    trigger(0);
}

QColor tst_BackgroundImage::tileColour(int screen)
{
    // Screens are numbered from left to right by position. Screens with the same x, as in a wall
    // of two rows, come in no fixed order, so there only checks that treat them alike make sense.
    // The index must be below the number of screens.
    QList<UICanvasScreenItem *> screens = f.screenItems();
    std::sort(screens.begin(), screens.end(),
              [](UICanvasScreenItem *a, UICanvasScreenItem *b) { return a->pos().x() < b->pos().x(); });
    // A screen without a pixmap gives a null image, which has no pixel to read.
    const QImage image = screens.at(screen)->pixmap().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

void tst_BackgroundImage::fitOnTheDevice_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("received");
    // The expected sizes follow from two steps: cut down to at most 3840 x 2160 without keeping
    // the proportions, then the width rounded down to a multiple of 64. So 1000 becomes 15 * 64 =
    // 960 and 3800 becomes 59 * 64 = 3776, while 1920 = 30 * 64 stays. Heights within the limit
    // are untouched, as 500 shows.
    QTest::newRow("4000x3000") << QSize(4000, 3000) << QSize(3840, 2160);
    QTest::newRow("1000x500") << QSize(1000, 500) << QSize(960, 500);
    QTest::newRow("1920x1080 as it is") << QSize(1920, 1080) << QSize(1920, 1080);
    QTest::newRow("3800 wide") << QSize(3800, 400) << QSize(3776, 400);
}

void tst_BackgroundImage::fitOnTheDevice()
{
    QFETCH(QSize, source);
    QFETCH(QSize, received);
    QVERIFY2(f.open(), qPrintable(f.error()));
    upload(picture(QStringLiteral("photo.png"), photo(source)));
    QTRY_COMPARE_WITH_TIMEOUT(f.toastText(), QStringLiteral("底图已上传！"), 15000);
    QCOMPARE(f.model().background().pictureSize(), received);
    // The limit is 3 * 1024 * 1024 bytes, and it applies to the encoded picture, not to its
    // pixels.
    QVERIFY(f.model().background().pictureBytes().size() <= 3145728);
    QCOMPARE(f.requests(QStringLiteral("uploadScreenBKG")), 1);
}

void tst_BackgroundImage::damagedFilesSendNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo(QSize(640, 360)).save(&buffer, "PNG");
    }
    // The header of a picture of 100000 x 100000 pixels (its checksum fixed).
    QByteArray huge = png;
    // 100000 is 0x000186A0, written with the high byte first as PNG wants it. Width and height
    // stand at offsets 16 and 20, after the 8-byte signature and the length and type of the IHDR
    // chunk.
    const char side[] = {0x00, 0x01, char(0x86), char(0xA0)};
    huge.replace(16, 4, side, 4);
    huge.replace(20, 4, side, 4);
    // The CRC-32 of a PNG chunk covers its type and data but not its length: bytes 12 to 28 here,
    // with the sum stored at 29. If it did not match, the header would be rejected for its
    // checksum and the dimensions would never be put to the test.
    quint32 crc = 0xffffffffu;
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(huge.at(i));
        // One bit per round: the mask is all ones when the lowest bit is set and zero otherwise,
        // so the polynomial is applied only when a one is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    const char sum[] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    huge.replace(29, 4, sum, 4);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << png.left(png.size() / 3);
    // The JPEG decoder greys out what is missing and says it succeeded.
    const QByteArray photoJpeg = jpeg(photo(QSize(640, 360)));
    // Needs a check beyond the decoder's own result, since enough data is left for it to deliver
    // an image of full size.
    QTest::newRow("truncated JPEG") << photoJpeg.left(photoJpeg.size() * 2 / 3);
    QTest::newRow("not a picture") << QByteArray("this is a text file, not a picture\n").repeated(40);
    QTest::newRow("huge dimensions") << huge;
}

void tst_BackgroundImage::damagedFilesSendNothing()
{
    QFETCH(QByteArray, bytes);
    QVERIFY2(f.open(), qPrintable(f.error()));
    ClientTestDialogs::BoxRecord box;
    upload(file(QStringLiteral("bad.png"), bytes), &box);
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("打开底图失败！"));
    // The file has to be refused before anything is sent, so the device counts no request at all,
    // not merely a failed one.
    QCOMPARE(f.requests(QStringLiteral("uploadScreenBKG")), 0);
    QVERIFY(!f.model().background().hasPicture());
}

void tst_BackgroundImage::cancelledDialogDoesNothing()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    upload(QString());
    // That nothing happened can be judged only after the dialog has gone.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(f.requests(QStringLiteral("uploadScreenBKG")), 0);
    QVERIFY(f.toastText().isEmpty());
}

void tst_BackgroundImage::tilesAreFetchedOnceAndCached_data()
{
    QTest::addColumn<int>("middlePort");
    QTest::addColumn<QStringList>("tiles");
    // A tile's name ends in the output port. The number before it counts the screens with a valid
    // port, not the columns: without the middle port the third screen's tile is 0_1_7, not 0_2_7.
    QTest::newRow("ports 5 6 7") << 6 << QStringList{"0_0_5.jpg", "0_1_6.jpg", "0_2_7.jpg"};
    QTest::newRow("second port invalid") << -1 << QStringList{"0_0_5.jpg", "0_1_7.jpg"};
}

void tst_BackgroundImage::tilesAreFetchedOnceAndCached()
{
    QFETCH(int, middlePort);
    QFETCH(QStringList, tiles);
    // The picture is put into the device before the page is used and switched on only afterwards,
    // so the tiles are fetched because of the switch.
    QVERIFY2(f.open(threeScreens(middlePort), false, [](DeviceModel &m) {
        m.background().upload(jpeg(photo(QSize(1920, 1080), QColor(20, 30, 220))));
    }), qPrintable(f.error()));
    QCOMPARE(f.command(QStringLiteral("bkg open")), QStringLiteral("ok"));
    QTRY_COMPARE(f.requests(QStringLiteral("downloadBKG")), tiles.size());
    QDir folder(BackgroundTiles::folder());
    // Waited for separately, since a counted request does not mean that its reply has been stored
    // yet. Sorting by name makes the order match the expected list.
    QTRY_COMPARE(folder.entryList(QDir::Files, QDir::Name), tiles);
    for (const QString &name : tiles)
        QCOMPARE(QImageReader(folder.filePath(name)).format(), QByteArray("jpeg"));
    QVERIFY(tileColour(0).isValid());
    QCOMPARE(tileColour(1).isValid(), middlePort >= 0);
    // The source has blue at 220; the wide margin leaves room for JPEG losses.
    QVERIFY(tileColour(2).blue() > 150);
    // No window item for the background record.
    QCOMPARE(f.windowItems().size(), 0);

    QTest::mouseClick(f.page->findChild<QPushButton *>(QStringLiteral("pushButtonRefresh")), Qt::LeftButton);
    QTRY_COMPARE(f.requests(QStringLiteral("getWindowInfoList")) > 0, true);
    QVERIFY(tileColour(2).isValid());
    // The count runs on from the opening of the page, so an unchanged value proves that the
    // refresh asked for no tile again.
    QCOMPARE(f.requests(QStringLiteral("downloadBKG")), tiles.size());
}

void tst_BackgroundImage::newUploadShowsNewTiles()
{
    QVERIFY2(f.open(threeScreens(6), false, [](DeviceModel &m) {
        m.background().upload(jpeg(photo(QSize(1920, 1080), QColor(20, 30, 220))));
    }), qPrintable(f.error()));
    QCOMPARE(f.command(QStringLiteral("bkg open")), QStringLiteral("ok"));
    // The old picture has to be on the screen first, otherwise the red tiles below would not show
    // that anything was replaced.
    QTRY_VERIFY(tileColour(0).isValid() && tileColour(0).blue() > 150);

    QImage red(1920, 1080, QImage::Format_RGB32);
    red.fill(QColor(230, 20, 20));
    upload(picture(QStringLiteral("red.jpg"), red, "JPEG"));
    QTRY_COMPARE_WITH_TIMEOUT(f.toastText(), QStringLiteral("底图已上传！"), 15000);
    // Tile names carry only position and port, so a tile of the old picture would be taken for one
    // of the new. The upload therefore has to leave the cache empty.
    QVERIFY(QDir(BackgroundTiles::folder()).entryList(QDir::Files).isEmpty());
    QTest::mouseClick(f.page->findChild<QPushButton *>(QStringLiteral("pushButtonRefresh")), Qt::LeftButton);
    // The old picture cannot pass for the new one: its red is at most 20 + 1919 / 16 = 139.
    QTRY_VERIFY(tileColour(0).red() > 150 && tileColour(0).blue() < 100);
    QTRY_VERIFY(tileColour(2).red() > 150);
}

// The operator's whole path on the default wall: upload, then switch on.
void tst_BackgroundImage::uploadedPictureShowsAfterOpening()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    QCOMPARE(f.model().screenGroup(0).name, QStringLiteral("Wall 2x2"));
    QImage green(1920, 1080, QImage::Format_RGB32);
    green.fill(QColor(20, 210, 40));
    upload(picture(QStringLiteral("green.png"), green));
    QTRY_COMPARE_WITH_TIMEOUT(f.toastText(), QStringLiteral("底图已上传！"), 15000);
    // Uploading only stores the picture; until it is switched on the screens stay without tiles.
    QVERIFY(!f.model().background().isOpen(0));
    for (int screen = 0; screen < 4; ++screen)
        QVERIFY(!tileColour(screen).isValid());

    f.clearToast();
    trigger(1);
    QTRY_COMPARE_WITH_TIMEOUT(f.toastText(), QStringLiteral("底图已打开！"), 15000);
    for (int screen = 0; screen < 4; ++screen)
        QTRY_VERIFY(tileColour(screen).isValid() && tileColour(screen).green() > 150 && tileColour(screen).red() < 100);
    // One request per screen of the 2x2 wall, all of them after the switch, as no tile was shown
    // before it.
    QCOMPARE(f.requests(QStringLiteral("downloadBKG")), 4);
}

void tst_BackgroundImage::tileThatIsNoJpegIsAskedAgain()
{
    QVERIFY2(f.open(threeScreens(6), false, [](DeviceModel &m) {
        m.background().upload(jpeg(photo(QSize(1920, 1080), QColor(20, 30, 220))));
    }), qPrintable(f.error()));
    // Set before the picture is switched on, so that already the first replies are no JPEG.
    QCOMPARE(f.command(QStringLiteral("bkg tile-garbage on")), QStringLiteral("ok"));
    QCOMPARE(f.command(QStringLiteral("bkg open")), QStringLiteral("ok"));
    QTRY_COMPARE(f.requests(QStringLiteral("downloadBKG")), 3);
    QTRY_VERIFY(f.model().background().isOpen(0));
    for (int screen = 0; screen < 3; ++screen)
        QVERIFY(!tileColour(screen).isValid());
    // A bad reply must not reach the cache: a stored file would count as fetched, and the refresh
    // below would not ask for it again.
    QVERIFY(QDir(BackgroundTiles::folder()).entryList(QDir::Files).isEmpty());

    QCOMPARE(f.command(QStringLiteral("bkg tile-garbage off")), QStringLiteral("ok"));
    QTest::mouseClick(f.page->findChild<QPushButton *>(QStringLiteral("pushButtonRefresh")), Qt::LeftButton);
    // Three failed requests and three repeated ones.
    QTRY_COMPARE(f.requests(QStringLiteral("downloadBKG")), 6);
    QTRY_VERIFY(tileColour(2).isValid() && tileColour(2).blue() > 150);
    QCOMPARE(QDir(BackgroundTiles::folder()).entryList(QDir::Files).size(), 3);
}

void tst_BackgroundImage::openAndCloseFromTheMenu()
{
    QVERIFY2(f.open(QJsonObject(), false, [](DeviceModel &m) {
        m.background().upload(jpeg(photo(QSize(1920, 1080))));
    }), qPrintable(f.error()));
    DeviceConfigManage *other = f.device().newClient();
    QVERIFY2(other, qPrintable(f.device().error()));
    // The spy is in place before the first switch, so the second client's notice cannot be missed.
    QSignalSpy otherList(other, &DeviceConfigManage::windowListChanged);

    trigger(1);
    QTRY_COMPARE_WITH_TIMEOUT(f.toastText(), QStringLiteral("底图已打开！"), 15000);
    QVERIFY(f.model().background().isOpen(0));
    // The caller's library takes the list of the reply and tells the page.
    QTRY_VERIFY(tileColour(0).isValid());
    QTRY_COMPARE(otherList.size(), 1);
    // The background must not turn up as a window on the page.
    QCOMPARE(f.windowItems().size(), 0);

    f.clearToast();
    trigger(2);
    QTRY_COMPARE(f.toastText(), QStringLiteral("底图已关闭！"));
    QVERIFY(!f.model().background().isOpen(0));
    QTRY_VERIFY(!tileColour(0).isValid());
    // The spy is never cleared: one change for switching on and one for switching off.
    QTRY_COMPARE(otherList.size(), 2);
}

void tst_BackgroundImage::refusals_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    // Each row joins the menu entry, the device command that is made to fail, and the text of the
    // resulting box.
    QTest::newRow("open") << 1 << "setScreenBKGOpen" << "打开底图失败！";
    QTest::newRow("close") << 2 << "setScreenBKGClose" << "关闭底图失败！";
}

void tst_BackgroundImage::refusals()
{
    QFETCH(int, entry);
    QFETCH(QString, op);
    QFETCH(QString, text);
    QVERIFY2(f.open(QJsonObject(), false, [](DeviceModel &m) {
        m.background().upload(jpeg(photo(QSize(1920, 1080))));
    }), qPrintable(f.error()));
    QCOMPARE(f.command(QStringLiteral("fail ") + op), QStringLiteral("ok"));
    ClientTestDialogs::BoxRecord box;
    // Set up before the click, as the box may already be open by the time trigger() returns.
    ClientTestDialogs::answerBox(&box);
    trigger(entry);
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, text);
    QVERIFY(!f.model().background().isOpen(0));
}

void tst_BackgroundImage::stalledUploadFails()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    const QString path = picture(QStringLiteral("big.png"), photo(QSize(3840, 2160)));
    // Stalled only once the page is open, because opening it needs answers from the device.
    QCOMPARE(f.command(QStringLiteral("stall on")), QStringLiteral("ok"));
    ClientTestDialogs::BoxRecord box;
    upload(path, &box);
    // Nothing arrives to end the wait early, so the box comes only when the client gives up; the
    // limit here has to be longer than that.
    QTRY_VERIFY_WITH_TIMEOUT(box.seen, 20000);
    QCOMPARE(box.text, QStringLiteral("上传底图失败！"));
    QCOMPARE(f.command(QStringLiteral("stall off")), QStringLiteral("ok"));
    // An upload that was broken off must not leave a partial picture in the device.
    QVERIFY(!f.model().background().hasPicture());
}

KR_CLIENT_TEST_MAIN(tst_BackgroundImage)
#include "tst_BackgroundImage.moc"
