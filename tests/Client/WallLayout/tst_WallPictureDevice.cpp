// The emulated device's side of the background picture and the custom
// layouts: what it takes as a picture, and that the background window is the
// device's own, not one of the operator's windows.

#include "DeviceModel.h"

#include <QBuffer>
#include <QCborArray>
#include <QCborMap>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace NET_SDK;

namespace {

// A picture of the given size in one plain colour, encoded in memory. One colour compresses well,
// so the bytes stay few even at the largest size, and the size tests depend on pixels and not on
// the length of the data.
QByteArray encoded(const QSize &size, const char *format = "JPEG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 2 x 2 wall of 1920 x 1080 screens on a device that opens two windows.
QJsonObject twoWindowWall()
{
    return QJsonObject{
        {"device", QJsonObject{{"windowCount", 2}}},
        {"screenGroups",
         QJsonArray{QJsonObject{{"name", "Wall"}, {"rows", 2}, {"columns", 2}, {"outputs", QJsonArray{0, 1, 2, 3}}}}},
    };
}

// Group and source are always 0; only the id and the rectangle differ between the windows of these
// tests.
WINDOW_INFO windowAt(int id, const QRect &rect)
{
    WINDOW_INFO w;
    w.id = id;
    w.groupIndex = 0;
    w.source = 0;
    w.x = rect.x();
    w.y = rect.y();
    w.width = rect.width();
    w.height = rect.height();
    return w;
}

} // namespace

// The tests call the model directly, with no page and no connection in between. One model serves
// all of them, so each relies on init for its starting state.
class tst_WallPictureDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void uploadRefusals_data();
    void uploadRefusals();
    void backgroundTakesNoPlaceInTheWindowCount();
    void clearKeepsTheBackground();
    void backgroundIsNoOperatorWindow();
    void sceneRecallKeepsTheBackgroundAsSwitched_data();
    void sceneRecallKeepsTheBackgroundAsSwitched();
    void factoryResetDropsPictureAndLayouts();
    void garbageTileKnob();

private:
    bool openBackground();

    DeviceModel m_model;
};

// Reloads the configuration before each test and each data row. uploadRefusals depends on it: a
// picture left from an earlier row would make hasPicture() true after a refusal.
void tst_WallPictureDevice::init()
{
    QString error;
    QVERIFY2(m_model.loadConfig(twoWindowWall(), &error), qPrintable(error));
}

// The order matters, since open() fails while there is no picture. The chain stops at the first
// failure, and the last term confirms that group 0 really shows the background.
bool tst_WallPictureDevice::openBackground()
{
    return m_model.background().upload(encoded(QSize(1920, 1080))).ok && m_model.background().open().ok
           && m_model.background().isOpen(0);
}

void tst_WallPictureDevice::uploadRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("taken");
    const QByteArray good = encoded(QSize(1920, 1080));
    QTest::newRow("1920 x 1080") << good << true;
    // Both limits at once, and still taken, so the limits themselves are allowed. The width is a
    // whole number of steps, 3840 / 64 = 60.
    QTest::newRow("widest and highest") << encoded(QSize(3840, 2160)) << true;
    QTest::newRow("PNG decodes too") << encoded(QSize(640, 360), "PNG") << true;
    QTest::newRow("empty") << QByteArray() << false;
    const QByteArray png = encoded(QSize(640, 360), "PNG");
    // Half of a valid PNG: the header is intact but the picture data ends early, so looking at the
    // first bytes alone would not be enough to refuse it.
    QTest::newRow("truncated") << png.left(png.size() / 2) << false;
    QTest::newRow("no picture") << QByteArray("plain text, no picture at all") << false;
    // 1000 / 64 = 15.625, not a whole step, while the size is far below both limits. Only the step
    // can be the reason for the refusal.
    QTest::newRow("width off the 64 step") << encoded(QSize(1000, 500)) << false;
    // One step above the widest, 3840 + 64 = 3904, so the width still fits the step and only the
    // limit can refuse it.
    QTest::newRow("too wide") << encoded(QSize(3904, 400)) << false;
    QTest::newRow("too high") << encoded(QSize(640, 2176)) << false;
    // A good picture followed by zero bytes. A JPEG decoder stops at the end marker, so the
    // picture itself would decode and the length is what refuses it.
    QTest::newRow("over 3 MiB") << good + QByteArray(3 * 1024 * 1024, '\0') << false;
}

void tst_WallPictureDevice::uploadRefusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, taken);
    // The result and the stored state are checked separately: a refused upload must report failure
    // and also leave no picture behind.
    QCOMPARE(m_model.background().upload(bytes).ok, taken);
    QCOMPARE(m_model.background().hasPicture(), taken);
}

void tst_WallPictureDevice::backgroundTakesNoPlaceInTheWindowCount()
{
    QVERIFY(openBackground());
    // One window per screen: each screen carries its window and the background.
    QVERIFY(m_model.openWindow(windowAt(0, QRect(0, 0, 1920, 1080))).ok);
    const DeviceResult second = m_model.openWindow(windowAt(1, QRect(1920, 0, 1920, 1080)));
    QVERIFY2(second.ok, qPrintable(second.error));
    // The configuration allows two windows. The third lies on a screen without an operator's
    // window, so the count is what refuses it, and the error text confirms this. Had the
    // background been counted, the second window would already have failed.
    const DeviceResult third = m_model.openWindow(windowAt(2, QRect(0, 1080, 1920, 1080)));
    QVERIFY(!third.ok);
    QCOMPARE(third.error, QStringLiteral("too many windows"));
    // The background stays below the windows.
    QCOMPARE(m_model.window(0, WallBackground::WindowId).layer, 0);
    QVERIFY(m_model.window(0, 0).layer > 0);
}

void tst_WallPictureDevice::clearKeepsTheBackground()
{
    QVERIFY(openBackground());
    QVERIFY(m_model.openWindow(windowAt(0, QRect(0, 0, 1920, 1080))).ok);
    // The spy is made after the windows are open, so it records only the signals of the clear.
    QSignalSpy changes(&m_model, &DeviceModel::changed);
    QVERIFY(m_model.clearWindow(0).ok);
    QCOMPARE(int(m_model.windows(0).size()), 1);
    QVERIFY(m_model.background().isOpen(0));
    // The others empty their list first, then learn what remains.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("syncClearWindow"));
    QCOMPARE(changes.at(1).at(0).toString(), QStringLiteral("windowListChanged"));
    // The second argument of the signal is the message body. Its list holds one window, the
    // background, so a client that emptied its list on the first message gets the background back
    // from the second.
    QCOMPARE(changes.at(1).at(1).value<QCborMap>().value(QStringLiteral("windows")).toArray().size(), 1);
}

// The operator's window requests never reach the background picture, and a
// window sent to the bottom stays above it.
void tst_WallPictureDevice::backgroundIsNoOperatorWindow()
{
    QVERIFY(openBackground());
    QVERIFY(m_model.openWindow(windowAt(0, QRect(0, 0, 1920, 1080))).ok);
    WINDOW_INFO background = m_model.window(0, WallBackground::WindowId);
    QVERIFY(!m_model.closeWindow(background).ok);
    // The copy is changed so that a move that got through would show: the stored x must still be 0
    // afterwards.
    background.x = 100;
    QVERIFY(!m_model.moveWindow(background).ok);
    QVERIFY(!m_model.topWindow(background).ok);
    QCOMPARE(m_model.window(0, WallBackground::WindowId).x, 0);
    // Sending the only operator window to the bottom succeeds, yet it ends above layer 0, which
    // the background keeps.
    QVERIFY(m_model.bottomWindow(m_model.window(0, 0)).ok);
    QCOMPARE(m_model.window(0, WallBackground::WindowId).layer, 0);
    QVERIFY(m_model.window(0, 0).layer > 0);
}

void tst_WallPictureDevice::sceneRecallKeepsTheBackgroundAsSwitched_data()
{
    QTest::addColumn<bool>("savedWithBackground");
    QTest::addColumn<bool>("openAtRecall");
    QTest::newRow("saved without, open now") << false << true;
    QTest::newRow("saved with, closed now") << true << false;
}

// The background is switched separately from the scenes, so a recall must leave it as it is now
// and not as it was at saving. Both rows make the two states differ. In the first, the scene is
// saved without it, it is opened, and after the recall there are two windows; in the second it is
// closed after saving and only the operator's window comes back.
void tst_WallPictureDevice::sceneRecallKeepsTheBackgroundAsSwitched()
{
    QFETCH(bool, savedWithBackground);
    QFETCH(bool, openAtRecall);
    // Uploaded in both rows, because opening needs a picture, whether that happens before the
    // scene is saved or after.
    QVERIFY(m_model.background().upload(encoded(QSize(1920, 1080))).ok);
    if (savedWithBackground)
        QVERIFY(m_model.background().open().ok);
    QVERIFY(m_model.openWindow(windowAt(0, QRect(0, 0, 1920, 1080))).ok);
    QVERIFY(m_model.saveScene(0, QStringLiteral("Scene")).ok);
    QVERIFY((openAtRecall ? m_model.background().open() : m_model.background().close()).ok);
    QVERIFY(m_model.callScene(0).ok);
    QCOMPARE(m_model.background().isOpen(0), openAtRecall);
    QVERIFY(m_model.window(0, 0).id == 0);
    QCOMPARE(int(m_model.windows(0).size()), openAtRecall ? 2 : 1);
}

void tst_WallPictureDevice::factoryResetDropsPictureAndLayouts()
{
    QVERIFY(openBackground());
    QVERIFY(m_model.layouts().store(0, {windowAt(0, QRect(0, 0, 960, 540))}).ok);
    QVERIFY(m_model.restoreFactory().ok);
    QVERIFY(!m_model.background().hasPicture());
    QVERIFY(!m_model.background().isOpen(0));
    QVERIFY(m_model.layouts().areas(0).empty());
    // With the picture gone the background cannot be opened again until another one is uploaded.
    QVERIFY(!m_model.background().open().ok);
}

void tst_WallPictureDevice::garbageTileKnob()
{
    QVERIFY(openBackground());
    const QByteArray tile = m_model.background().tile(0, 1);
    QVERIFY(QImage::fromData(tile, "JPEG").size() == QSize(1920, 1080));
    // With the knob on, a tile is still delivered but cannot be decoded, which lets a client's
    // handling of bad picture data be tried.
    m_model.background().setTileGarbage(true);
    const QByteArray garbage = m_model.background().tile(0, 1);
    QVERIFY(!garbage.isEmpty());
    // No format is named here, so Qt tries all the decoders it has. A null image means that none
    // of them accepted the bytes.
    QVERIFY(QImage::fromData(garbage).isNull());
    // A port without a screen still gets nothing.
    QVERIFY(m_model.background().tile(0, 9).isEmpty());
}

QTEST_MAIN(tst_WallPictureDevice)
#include "tst_WallPictureDevice.moc"
