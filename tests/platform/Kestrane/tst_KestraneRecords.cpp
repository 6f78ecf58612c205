/*
 * Checks the parts that need no connection: the default values and ordering of the records, their
 * CBOR codec, small helpers, and the framing that turns a byte stream into messages. Tables in the
 * _data slots feed the slot of the same name, one run per row. Codec tests mostly encode a record,
 * change or keep the map and decode it again. Framing tests go from the outside in: takeFrame
 * judges length and payload, while checkCborHeaders walks the item headers and decodeMap gives the
 * final verdict.
 */
#include "DeviceLink.h"
#include "Helper.h"
#include "NetSdkCodec.h"
#include "NetSdkRecords.h"
#include "NetSdkRules.h"
#include "ResolutionManager.h"
#include "VodaCommunication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QtEndian>
#include <QtTest>

using namespace NET_SDK;

class tst_KestraneRecords : public QObject
{
    Q_OBJECT

private slots:
    void windowDefaults();
    void screenDefaults();
    void osdDefaults();
    void portDefaults();
    void accountRecordDefaults();
    void displayName_data();
    void displayName();
    void windowSetKeepsFirstOfEqualKeys();
    void orderedSets();
    void layerUnits_data();
    void layerUnits();
    void onHorizontalGrid_data();
    void onHorizontalGrid();
    void defaultCardNameNeverEmpty();

    void codecRoundTrip();
    void codecAbsentKeysKeepDefaults();
    void codecRejects_data();
    void codecRejects();
    void codecKeepsNullAndEmptyTexts();
    void codecAcceptsFontWithoutFamily();

    void isIP_data();
    void isIP();
    void hexText();
    void elidedText();
    void compressImageFits();
    void temporaryDir();
    void sleepRunsEvents();
    void resolutionItem();

    void takeFrame_data();
    void takeFrame();
    void takeFrameWaitsForWholeFrame();
    void cborHeaders_data();
    void cborHeaders();
};

// The value -1 marks an index or id that is not set, while geometry starts as a full 1920x1080
// window at the origin. Code that creates a window relies on these values, and the codec leaves
// them in place for absent keys.
void tst_KestraneRecords::windowDefaults()
{
    const _WINDOW_INFO w;
    QCOMPARE(w.id, -1);
    QCOMPARE(w.groupIndex, -1);
    QCOMPARE(w.layer, -1);
    QVERIFY(w.name.isEmpty());
    // Empty but not null, unlike the OSD text below. The codec keeps the two apart, so changing
    // this default changes what is sent.
    QVERIFY(!w.name.isNull());
    QCOMPARE(w.source, -1);
    QCOMPARE(w.clip, -1);
    QCOMPARE(w.x, 0);
    QCOMPARE(w.y, 0);
    QCOMPARE(w.width, 1920);
    QCOMPARE(w.height, 1080);
    QVERIFY(!w.carriedFlag1 && !w.maximized && !w.locked && !w.background && !w.carriedFlag5);
    QCOMPARE(w.mode, 1);
}

void tst_KestraneRecords::screenDefaults()
{
    const _SCREEN_GROUP_INFO g;
    QCOMPARE(g.index, -1);
    QCOMPARE(g.rows, 2);
    QCOMPARE(g.columns, 2);
    QCOMPARE(g.logicRows, 2);
    QCOMPARE(g.logicColumns, 2);
    QCOMPARE(g.carriedInt11, 50);
    QCOMPARE(g.currentScene, -1);
    QCOMPARE(g.pollingInterval, 10);
    QCOMPARE(g.resolutionIndex, -1);
    QVERIFY(g.screens.empty());

    const _SCREEN_MAP_INFO s;
    QCOMPARE(s.index, -1);
    QCOMPARE(s.outputPort, -1);
    QCOMPARE(s.width, 1920);
    QCOMPARE(s.height, 1080);
    QCOMPARE(s.scale, 1.0);
}

void tst_KestraneRecords::osdDefaults()
{
    const _SCREEN_OSD_INFO osd;
    QCOMPARE(osd.font.pointSize(), 255);
    QCOMPARE(osd.textColor, QColor(Qt::white));
    QCOMPARE(osd.backgroundColor, QColor(Qt::blue));
    QVERIFY(!osd.visible);
    QVERIFY(osd.text.isNull());
    QCOMPARE(osd.carriedInt1, -1);
}

void tst_KestraneRecords::portDefaults()
{
    const _CARD_PORT_INFO p;
    QCOMPARE(p.portIndex, -1);
    QCOMPARE(p.cardIndex, -1);
    QVERIFY(p.portUsable);
    QVERIFY(!p.signalPresent);
    QCOMPARE(p.inputWidth, 1920);
    QCOMPARE(p.inputHeight, 1080);
    QCOMPARE(p.carriedRect23, QRect());
    // A null QRect has width 0, and right() is left + width - 1, here 0 + 0 - 1 = -1.
    QCOMPARE(p.carriedRect23.right(), -1);
    QCOMPARE(p.carriedFont30.pointSize(), 48);
    QCOMPARE(p.carriedColor37, QColor(Qt::white));
    QCOMPARE(p.carriedColor38, QColor(Qt::blue));
    QVERIFY(p.carriedFlag39 && p.carriedFlag41);
    QCOMPARE(p.carriedInt40, 20);
    QCOMPARE(p.carriedInt42, 20);
    QVERIFY(p.ipAddress.isEmpty());
}

void tst_KestraneRecords::accountRecordDefaults()
{
    const _USER_INFO user;
    QCOMPARE(user.id, -1);
    QCOMPARE(user.role, -1);
    // A new user record starts with every right granted; restricting a user means clearing
    // entries.
    for (bool right : user.rights)
        QVERIFY(right);

    const _NET_CFG cfg;
    QCOMPARE(cfg.port, 5000);
    QCOMPARE(cfg.deviceType, 0);
    QVERIFY(cfg.ip.isEmpty() && cfg.mac.isEmpty() && cfg.subnetMask.isEmpty() && cfg.gateway.isEmpty()
            && cfg.dns.isEmpty() && cfg.serialNumber.isEmpty() && cfg.deviceName.isEmpty());

    const _DEV_INFO dev;
    QCOMPARE(dev.machineType, 2);
    QCOMPARE(dev.fanSpeed, 2);
    QCOMPARE(dev.exctrlBaudRate, 115200);
    QCOMPARE(dev.splicingParam1, 1);
    QCOMPARE(dev.splicingParam2, 1);
    QVERIFY(!dev.splicingFlag);

    const _SCENE_INFO scene;
    QCOMPARE(scene.index, -1);
    QCOMPARE(scene.groupIndex, -1);
    QVERIFY(scene.windows.empty());

    const _RESOLUTION_INFO res;
    QCOMPARE(res.index, -1);
    QCOMPARE(res.timingMode, -1);
}

// An unnamed port gets its default name, a blank and the port index plus 1, so index 3 gives "HDMI
// 4". A negative index adds no number, and an empty default name still leaves the blank in front.
void tst_KestraneRecords::displayName_data()
{
    QTest::addColumn<int>("portIndex");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unnamed port 3") << 3 << QString() << "HDMI" << "HDMI 4";
    QTest::newRow("unnamed port 0") << 0 << QString() << "DVI" << "DVI 1";
    QTest::newRow("no port: no number") << -1 << QString() << "HDMI" << "HDMI";
    QTest::newRow("named keeps name") << 5 << "Camera" << "HDMI" << "Camera";
    QTest::newRow("empty default name") << 2 << QString() << QString() << " 3";
}

// displayName() is not a plain getter: it writes the composed text into name. From then on the
// port counts as named, so a later change of portIndex or defaultName no longer shows.
void tst_KestraneRecords::displayName()
{
    QFETCH(int, portIndex);
    QFETCH(QString, name);
    QFETCH(QString, defaultName);
    QFETCH(QString, expected);

    _CARD_PORT_INFO port;
    port.portIndex = portIndex;
    port.name = name;
    port.defaultName = defaultName;
    QCOMPARE(port.displayName(), expected);
    QCOMPARE(port.name, expected); // stored back
    QCOMPARE(port.displayName(), expected); // and stable
}

// Windows are equal to the set when groupIndex and id match, whatever the other fields hold.
// std::set::insert leaves the existing element alone, so to update a window the old one must be
// erased first.
void tst_KestraneRecords::windowSetKeepsFirstOfEqualKeys()
{
    std::set<_WINDOW_INFO> windows;
    _WINDOW_INFO first;
    first.groupIndex = 0;
    first.id = 1;
    first.name = QStringLiteral("first");
    _WINDOW_INFO second = first;
    second.name = QStringLiteral("second");
    second.x = 640;
    windows.insert(first);
    windows.insert(second);
    QCOMPARE(int(windows.size()), 1);
    QCOMPARE(windows.begin()->name, QStringLiteral("first"));
}

// Windows and scenes sort by group first and then by their own id or index, as signed numbers, so
// group -1 comes before group 0. The keys go in unsorted to make the set do the work.
void tst_KestraneRecords::orderedSets()
{
    std::set<_WINDOW_INFO> windows;
    for (auto key : {std::make_pair(1, 0), std::make_pair(0, 2), std::make_pair(0, -1), std::make_pair(-1, 5)}) {
        _WINDOW_INFO w;
        w.groupIndex = key.first;
        w.id = key.second;
        windows.insert(w);
    }
    QList<QPair<int, int>> order;
    for (const auto &w : windows)
        order.append(qMakePair(w.groupIndex, w.id));
    const QList<QPair<int, int>> expected{{-1, 5}, {0, -1}, {0, 2}, {1, 0}};
    QCOMPARE(order, expected);

    std::set<_SCENE_INFO> scenes;
    for (auto key : {std::make_pair(1, 0), std::make_pair(0, 3), std::make_pair(0, 1)}) {
        _SCENE_INFO s;
        s.groupIndex = key.first;
        s.index = key.second;
        scenes.insert(s);
    }
    QList<int> sceneOrder;
    // Packs both keys into one number for the comparison: group 0 with index 3 gives 3, group 1
    // with index 0 gives 100.
    for (const auto &s : scenes)
        sceneOrder.append(s.groupIndex * 100 + s.index);
    QCOMPARE(sceneOrder, (QList<int>{1, 3, 100}));
}

// The rows sit on both sides of each border: up to 16 is 1 unit, 17 to 23 is 2, 24 to 32 is 4.
// Types from 33 up and negative ones fall back to 1.
void tst_KestraneRecords::layerUnits_data()
{
    QTest::addColumn<int>("cardType");
    QTest::addColumn<int>("units");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("16") << 16 << 1;
    QTest::newRow("17") << 17 << 2;
    QTest::newRow("23") << 23 << 2;
    QTest::newRow("24") << 24 << 4;
    QTest::newRow("32") << 32 << 4;
    QTest::newRow("33") << 33 << 1;
    QTest::newRow("-1") << -1 << 1;
}

void tst_KestraneRecords::layerUnits()
{
    QFETCH(int, cardType);
    QFETCH(int, units);
    QCOMPARE(NET_SDK::layerUnits(cardType), units);
}

// Values drop to a multiple of 64: 1000 / 64 is 15, and 15 * 64 = 960. Integer division cuts
// toward zero, so -100 becomes -64, where rounding down would give -128.
void tst_KestraneRecords::onHorizontalGrid_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("onGrid");
    QTest::newRow("on it") << 1920 << 1920;
    QTest::newRow("100") << 100 << 64;
    QTest::newRow("1000") << 1000 << 960;
    QTest::newRow("under one column") << 50 << 0;
    QTest::newRow("-100 toward zero") << -100 << -64;
    QTest::newRow("-64") << -64 << -64;
    QTest::newRow("0") << 0 << 0;
}

void tst_KestraneRecords::onHorizontalGrid()
{
    QFETCH(int, value);
    QFETCH(int, onGrid);
    QCOMPARE(NET_SDK::onHorizontalGrid(value), onGrid);
}

void tst_KestraneRecords::defaultCardNameNeverEmpty()
{
    // The range runs past the known types at both ends, so unknown types must get a name too. A
    // failure prints the type number.
    for (int type = -2; type < 40; ++type)
        QVERIFY2(!getDefaultCardName(type).isEmpty(), qPrintable(QString::number(type)));
    QCOMPARE(getDefaultCardName(CARD_TYPE_HDMI), getDefaultCardName(1));
    QVERIFY(getDefaultCardName(17) != getDefaultCardName(1));
}

namespace {
// Compares the two encoded maps, not the records, so the records need no operator==. The price is
// that a field toCbor leaves out goes unnoticed. A failed check returns only from this helper, and
// the calling test goes on with the next record.
template<typename T>
void expectRoundTrip(const T &record)
{
    T back;
    QVERIFY(NetSdkCodec::fromCbor(NetSdkCodec::toCbor(record), back));
    QCOMPARE(NetSdkCodec::toCbor(back), NetSdkCodec::toCbor(record));
}
} // namespace

// Fields are set to values other than their defaults. One that fromCbor forgot would fall back to
// its default in the copy and make the second encoding differ.
void tst_KestraneRecords::codecRoundTrip()
{
    _WINDOW_INFO w;
    w.id = 3;
    w.groupIndex = 1;
    w.layer = 7;
    // Text outside ASCII, to catch a codec that narrows the characters.
    w.name = QStringLiteral("窗口");
    w.source = 4;
    w.clip = 2;
    // A window may start left of the wall, so a negative position has to pass the range checks.
    w.x = -64;
    w.y = 90;
    w.width = 640;
    w.height = 360;
    w.carriedFlag1 = true;
    w.locked = true;
    w.carriedFlag5 = true;
    w.mode = 2;
    expectRoundTrip(w);

    _SCREEN_GROUP_INFO g;
    g.index = 2;
    g.name = QStringLiteral("Wall");
    g.enabled = true;
    g.carriedInt4 = 9;
    g.pollingScenes = {3, 1, 2};
    _SCREEN_MAP_INFO s;
    s.index = 0;
    s.groupIndex = 2;
    s.outputPort = 5;
    s.scale = 0.5;
    g.screens.insert(s);
    g.carriedWindows21.insert(w);
    expectRoundTrip(g);

    _SCREEN_OSD_INFO osd;
    osd.text = QStringLiteral("hello");
    // The alpha of 0 differs from the opaque 255 that a colour has by default, so a decoder that
    // ignored a stored alpha would be caught.
    osd.backgroundColor = QColor(10, 20, 30, 0);
    osd.font.setFamily(QStringLiteral("Sans"));
    osd.scrollSpeed = 5;
    expectRoundTrip(osd);

    _CARD_PORT_INFO p;
    p.portIndex = 9;
    p.cardIndex = 2;
    p.cardPort = 1;
    p.cardType = 17;
    p.carriedRect23 = QRect(1, 2, 3, 4);
    p.carriedColor38 = QColor(1, 2, 3, 4);
    p.routedInput = -1;
    p.ipAddress = QStringLiteral("127.0.0.9");
    expectRoundTrip(p);

    _USER_INFO u;
    u.id = 2;
    u.name = QStringLiteral("op");
    u.role = 1;
    u.rights[4] = false;
    expectRoundTrip(u);

    _NET_CFG cfg;
    cfg.ip = QStringLiteral("127.0.0.1");
    cfg.deviceType = 1;
    expectRoundTrip(cfg);

    _DEV_INFO dev;
    dev.serialNumber = QStringLiteral("SN1");
    dev.windowCount = 16;
    expectRoundTrip(dev);

    _RESOLUTION_INFO res;
    res.index = 42;
    // 74.25 has an exact binary form, so the comparison needs no tolerance.
    res.pixelClock = 74.25;
    expectRoundTrip(res);

    _SCENE_INFO scene;
    scene.index = 4;
    scene.groupIndex = 0;
    scene.carriedInts[5] = 8;
    scene.windows.insert(w);
    scene.routes.insert(1, 3);
    expectRoundTrip(scene);

    _INPUT_GROUP_INFO ig;
    ig.index = 1;
    ig.inputPorts = {3, 1};
    expectRoundTrip(ig);

    _CARD_SLOT_INFO slot;
    slot.cardType = 6;
    expectRoundTrip(slot);
}

// A map may leave out keys: the decoder touches only the fields it finds. Here just id is given,
// and width, mode and the non-null name stay as the constructor set them.
void tst_KestraneRecords::codecAbsentKeysKeepDefaults()
{
    QCborMap map;
    map.insert(QLatin1String("id"), 4);
    _WINDOW_INFO w;
    QVERIFY(NetSdkCodec::fromCbor(map, w));
    QCOMPARE(w.id, 4);
    QCOMPARE(w.width, 1920);
    QCOMPARE(w.mode, 1);
    QVERIFY(!w.name.isNull());
}

void tst_KestraneRecords::codecRejects_data()
{
    QTest::addColumn<QCborValue>("value");

    // Starts from a complete valid window and overwrites one key, so a refusal can only come from
    // that one value.
    auto window = [](const char *key, const QCborValue &v) {
        QCborMap map = NetSdkCodec::toCbor(_WINDOW_INFO());
        map.insert(QLatin1String(key), v);
        return QCborValue(map);
    };
    QTest::newRow("not a map") << QCborValue(QCborArray{1, 2});
    QTest::newRow("int as text") << window("id", QStringLiteral("3"));
    QTest::newRow("int as double") << window("x", 1.5);
    // The cast comes first because shifting a plain int by 40 bits is undefined. The value does
    // not fit the record's int and must be refused, not cut to its lower 32 bits, which are 0.
    QTest::newRow("int above 32 bits") << window("source", qint64(1) << 40);
    // -1 is the lowest id allowed, as it means not set; anything below is refused.
    QTest::newRow("id below -1") << window("id", -2);
    // 1 << 24 is 16777216: it fits an int but exceeds the range allowed for a size.
    QTest::newRow("huge width") << window("width", 1 << 24);
    // There is no conversion between types: 1 is not taken for true, just as the text "3" is not
    // taken for an id.
    QTest::newRow("bool as int") << window("locked", 1);
    QTest::newRow("name as bytes") << window("name", QByteArray("x"));
}

void tst_KestraneRecords::codecRejects()
{
    QFETCH(QCborValue, value);
    _WINDOW_INFO w;
    // Only the return value is promised. What w holds after a refusal is not checked, so callers
    // must not use it.
    QVERIFY(!NetSdkCodec::fromCbor(value, w));
}

void tst_KestraneRecords::codecAcceptsFontWithoutFamily()
{
    // What a console peer (the emulator has no font database) sends.
    QCborMap map = NetSdkCodec::toCbor(_SCREEN_OSD_INFO());
    // Ten fields in the form of QFont::toString(), with the family in front left empty. The size
    // 48 must be kept, and the decoded font must still name a family.
    map.insert(QLatin1String("font"), QStringLiteral(",48,-1,5,50,0,0,0,0,0"));
    _SCREEN_OSD_INFO osd;
    QVERIFY(NetSdkCodec::fromCbor(map, osd));
    QCOMPARE(osd.font.pointSize(), 48);
    QVERIFY(!osd.font.family().isEmpty());

    // Four fields are too few for a font description, so a family name alone does not save it.
    map.insert(QLatin1String("font"), QStringLiteral("Sans,12,-1,5"));
    QVERIFY(!NetSdkCodec::fromCbor(map, osd));
}

void tst_KestraneRecords::codecKeepsNullAndEmptyTexts()
{
    _SCREEN_OSD_INFO osd;
    _SCREEN_OSD_INFO back;
    // Preset to a text so that the test fails if the decoder skips the null and leaves the old
    // value.
    back.text = QStringLiteral("x");
    QVERIFY(NetSdkCodec::fromCbor(NetSdkCodec::toCbor(osd), back));
    QVERIFY(back.text.isNull());

    _WINDOW_INFO w;
    _WINDOW_INFO wBack;
    QVERIFY(NetSdkCodec::fromCbor(NetSdkCodec::toCbor(w), wBack));
    QVERIFY(!wBack.name.isNull());

    // Other records and collections with bad members.
    QCborMap user = NetSdkCodec::toCbor(_USER_INFO());
    // The array must have one entry for each right; two are too few, and the missing ones are not
    // filled in.
    user.insert(QLatin1String("rights"), QCborArray{true, false});
    _USER_INFO u;
    QVERIFY(!NetSdkCodec::fromCbor(user, u));

    QCborMap port = NetSdkCodec::toCbor(_CARD_PORT_INFO());
    port.insert(QLatin1String("carriedColor37"), -5);
    _CARD_PORT_INFO p;
    QVERIFY(!NetSdkCodec::fromCbor(port, p));

    QCborArray many;
    // The <= makes one item more than MaxItems. Each empty map alone would decode to a default
    // window, since absent keys are allowed, so only the count can cause the refusal.
    for (int i = 0; i <= NetSdkCodec::MaxItems; ++i)
        many.append(QCborMap());
    std::set<_WINDOW_INFO> windows;
    QVERIFY(!NetSdkCodec::fromCborArray(many, windows));

    QCborMap cfg;
    // A port ends at 65535; 70000 fits the int field, so it takes a range check to refuse it.
    cfg.insert(QLatin1String("port"), 70000);
    _NET_CFG c;
    QVERIFY(!NetSdkCodec::fromCbor(cfg, c));
}

// Valid means exactly four parts of one to three ASCII digits, each at most 255, with nothing
// around them. Leading zeros are allowed within three digits, so 001 passes and 0001 does not.
void tst_KestraneRecords::isIP_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("loopback") << "127.0.0.1" << true;
    QTest::newRow("all zero") << "0.0.0.0" << true;
    QTest::newRow("broadcast") << "255.255.255.255" << true;
    QTest::newRow("leading zeros") << "192.168.001.010" << true;
    QTest::newRow("three parts") << "192.168.1" << false;
    QTest::newRow("short form") << "127.1" << false;
    QTest::newRow("one number") << "2130706433" << false;
    QTest::newRow("five parts") << "1.2.3.4.5" << false;
    QTest::newRow("256") << "192.168.1.256" << false;
    QTest::newRow("four digits") << "192.168.1.0001" << false;
    QTest::newRow("empty part") << "192..1.1" << false;
    QTest::newRow("trailing dot") << "1.2.3.4." << false;
    QTest::newRow("leading blank") << " 1.2.3.4" << false;
    QTest::newRow("inner blank") << "1.2. 3.4" << false;
    QTest::newRow("sign") << "1.2.+3.4" << false;
    QTest::newRow("negative") << "1.2.-3.4" << false;
    QTest::newRow("hex") << "0x7f.0.0.1" << false;
    // These count as digits in Unicode, so a check by QChar::isDigit() would let them through.
    QTest::newRow("arabic digits") << QString::fromUtf8("١.٢.٣.٤") << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " " << false;
}

void tst_KestraneRecords::isIP()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(Helper::isIP(text), valid);
}

void tst_KestraneRecords::hexText()
{
    // Blanks separate the bytes, a double blank adds none, and the single digit 3 becomes 0x03.
    QCOMPARE(Helper::HexStrToByteArray(QStringLiteral("0A ff  3")), QByteArray("\x0a\xff\x03", 3));
    // Parsing stops at the first bad part and keeps what came before: 01 is returned and 02 is
    // never reached. A caller that needs to know about bad input must compare the sizes.
    QCOMPARE(Helper::HexStrToByteArray(QStringLiteral("01 zz 02")), QByteArray("\x01", 1));
    QCOMPARE(Helper::HexStrToByteArray(QString()), QByteArray());
}

void tst_KestraneRecords::elidedText()
{
    const QFont font;
    QCOMPARE(Helper::getElidedText(QStringLiteral("abc"), font, 1000), QStringLiteral("abc"));
    const QString longText(200, QLatin1Char('w'));
    const QString elided = Helper::getElidedText(longText, font, 60);
    // Widths are in pixels of the given font. The result is shorter than the input, and with its
    // ellipsis included it still has to fit into 60.
    QVERIFY(elided.size() < longText.size());
    QVERIFY(QFontMetrics(font).horizontalAdvance(elided) <= 60);
}

void tst_KestraneRecords::compressImageFits()
{
    // The pattern changes from pixel to pixel, which JPEG compresses badly. A plain picture could
    // meet the 20000 byte limit at the first try and test nothing.
    QImage image(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, (x ^ y) & 255));
    const QByteArray big = Helper::compressImage(image, 3145728);
    QVERIFY(!big.isEmpty());
    const QByteArray small = Helper::compressImage(image, 20000);
    QVERIFY(!small.isEmpty());
    QVERIFY(small.size() <= 20000);
    // Only a readable JPEG within the limit is asked for; the test does not demand that it is
    // still 800x600.
    QVERIFY(!QImage::fromData(small, "JPEG").isNull());
    QVERIFY(Helper::compressImage(QImage(), 1000).isEmpty());
    // No JPEG fits into 10 bytes. The answer is then an empty array, the same as for a null image,
    // and not data above the limit.
    QVERIFY(Helper::compressImage(image, 10).isEmpty());
}

void tst_KestraneRecords::temporaryDir()
{
    const QString dir = VodaCommunication::getTemporaryDir();
    QVERIFY(!dir.isEmpty());
    QVERIFY(QDir::isAbsolutePath(dir));
    QVERIFY(QFileInfo(dir).isDir());
    // A second call must give the same directory, so that files written through one call are found
    // through the next.
    QCOMPARE(VodaCommunication::getTemporaryDir(), dir);
}

void tst_KestraneRecords::sleepRunsEvents()
{
    bool timerRan = false;
    bool queuedRan = false;
    // Deferred work comes in two kinds, timers and queued calls, and Sleep has to serve both while
    // it waits.
    QTimer::singleShot(0, [&timerRan]() { timerRan = true; });
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&queuedRan]() { queuedRan = true; },
                              Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    Helper::Sleep(30);
    QVERIFY(timerRan);
    QVERIFY(queuedRan);
    // One millisecond of slack, because the clock counts in whole milliseconds.
    QVERIFY(clock.elapsed() >= 29); // it waits, not just processes once

    bool laterRan = false;
    QTimer::singleShot(0, [&laterRan]() { laterRan = true; });
    // A sleep of 0 still has to process pending events once instead of returning straight away.
    Helper::Sleep(0);
    QVERIFY(laterRan);
}

void tst_KestraneRecords::resolutionItem()
{
    const auto *manager = ResolutionManager::getInstance();
    QCOMPARE(manager->item(23).name, QStringLiteral("1920x1080@60Hz"));
    QCOMPARE(manager->item(23).hActive, 1920);
    // Index 99 has no entry, and the returned item says so by index -1 only. It still carries a
    // usable width, so code can divide by hActive, but it must test index to know whether the item
    // exists.
    QCOMPARE(manager->item(99).index, -1);
    QVERIFY(manager->item(99).hActive > 0);
    QCOMPARE(manager->getFreeIndex(), 0);
}

namespace {
QByteArray lengthPrefix(quint32 length)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(length, reinterpret_cast<uchar *>(out.data()));
    return out;
}
} // namespace

// Frame means one message was taken, NeedMore that the bytes so far are no error, and Bad that the
// stream cannot be used further. The payload {"v": 1} is the four bytes a1 61 76 01, which the
// last rows lengthen or shorten.
void tst_KestraneRecords::takeFrame_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");

    QCborMap good;
    good.insert(QLatin1String("v"), 1);
    const QByteArray goodPayload = good.toCborValue().toCbor();
    const QByteArray array = QCborValue(QCborArray{1}).toCbor();

    QTest::newRow("good") << DeviceLink::encodeFrame(good) << int(DeviceLink::TakeResult::Frame);
    // Two of the four prefix bytes: too early to judge, so this is not an error.
    QTest::newRow("short length") << QByteArray("\0\0", 2) << int(DeviceLink::TakeResult::NeedMore);
    QTest::newRow("zero length") << lengthPrefix(0) << int(DeviceLink::TakeResult::Bad);
    QTest::newRow("over the limit") << lengthPrefix(DeviceLink::MaxFrameSize + 1) << int(DeviceLink::TakeResult::Bad);
    QTest::newRow("huge") << lengthPrefix(0xffffffffu) << int(DeviceLink::TakeResult::Bad);
    // "GET " read as a length is 0x47455420, or 1195725856, so a web request that reaches this
    // port is refused after four bytes.
    QTest::newRow("http request") << QByteArray("GET /PreviewPic.jpg HTTP/1.0\r\n") << int(DeviceLink::TakeResult::Bad);
    QTest::newRow("garbage payload") << lengthPrefix(3) + QByteArray("\xff\xff\xff", 3) << int(DeviceLink::TakeResult::Bad);
    QTest::newRow("not a map") << lengthPrefix(quint32(array.size())) + array << int(DeviceLink::TakeResult::Bad);
    // The prefix says 5 and five bytes are there, but the map ends after four. A frame holds
    // exactly one item, so the extra byte makes it bad.
    QTest::newRow("trailing bytes") << lengthPrefix(quint32(goodPayload.size() + 1)) + goodPayload + QByteArray("\x01", 1)
                                    << int(DeviceLink::TakeResult::Bad);
    // The prefix says 3 and three bytes are there, so more data would not help: the map is cut
    // inside a complete frame and is bad, not NeedMore.
    QTest::newRow("truncated map") << lengthPrefix(quint32(goodPayload.size() - 1)) + goodPayload.left(goodPayload.size() - 1)
                                   << int(DeviceLink::TakeResult::Bad);
    // {"a": a text that claims 2 GiB}: refused before anything is reserved.
    QTest::newRow("string longer than the frame")
        << lengthPrefix(12) + QByteArray::fromHex("a161617a7fff000061626364") << int(DeviceLink::TakeResult::Bad);
}

void tst_KestraneRecords::takeFrame()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QCborMap frame;
    QString error;
    const auto got = DeviceLink::takeFrame(bytes, frame, &error);
    QCOMPARE(int(got), result);
    // Each refusal must come with a reason, since the caller has nothing else to report.
    if (got == DeviceLink::TakeResult::Bad)
        QVERIFY(!error.isEmpty());
    if (got == DeviceLink::TakeResult::Frame) {
        QCOMPARE(frame.value(QLatin1String("v")).toInteger(), 1);
        // takeFrame removes what it has consumed from the buffer passed in; bytes left here would
        // be read as the start of the next frame.
        QVERIFY(bytes.isEmpty());
    }
}

// Feeds two frames one byte at a time, so the buffer passes through each possible cut, inside the
// prefix as well as inside the payload. No cut may be called bad, and each message must come out
// once, in order.
void tst_KestraneRecords::takeFrameWaitsForWholeFrame()
{
    QCborMap a;
    a.insert(QLatin1String("n"), 1);
    QCborMap b;
    b.insert(QLatin1String("n"), 2);
    const QByteArray stream = DeviceLink::encodeFrame(a) + DeviceLink::encodeFrame(b);
    // Lives outside the loop because NeedMore has to leave the partial frame in place for the next
    // byte.
    QByteArray buffer;
    QList<qint64> seen;
    for (char c : stream) {
        buffer.append(c);
        QCborMap frame;
        QString error;
        const auto result = DeviceLink::takeFrame(buffer, frame, &error);
        QVERIFY(result != DeviceLink::TakeResult::Bad);
        if (result == DeviceLink::TakeResult::Frame)
            seen.append(frame.value(QLatin1String("n")).toInteger());
    }
    QCOMPARE(seen, (QList<qint64>{1, 2}));
    QVERIFY(buffer.isEmpty());
}

// Lying means a header claims more bytes or items than are left, Malformed that the structure
// itself is broken, and Sound neither of these. Sound does not promise a map: empty input, an
// array or two items in a row pass the walk, and decodeMap still refuses them.
void tst_KestraneRecords::cborHeaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("headers");
    QTest::addColumn<bool>("isMap"); // decodeMap takes it

    const int sound = int(DeviceLink::CborHeaders::Sound);
    const int lying = int(DeviceLink::CborHeaders::Lying);
    const int malformed = int(DeviceLink::CborHeaders::Malformed);
    const auto hex = [](const char *text) { return QByteArray::fromHex(text); };

    QCborMap message = DeviceLink::message(QStringLiteral("found"));
    // 300 bytes do not fit a one-byte length, so this row also covers an honest header with a
    // two-byte length.
    message.insert(QLatin1String("blob"), QByteArray(300, 'x'));
    message.insert(QLatin1String("list"), QCborArray{1, QStringLiteral("two"), QCborMap{{3, 4.5}}});
    QTest::newRow("message") << message.toCborValue().toCbor() << sound << true;
    QTest::newRow("empty map") << hex("a0") << sound << true;
    QTest::newRow("nothing") << QByteArray() << sound << false;
    QTest::newRow("two items") << hex("a0a0") << sound << false;
    QTest::newRow("array") << hex("820102") << sound << false;

    QTest::newRow("text fills the rest") << hex("a1616163616263") << sound << true;
    // The header 64 claims four bytes and three are left; in the row above, 63 claims exactly the
    // three that are there.
    QTest::newRow("text one byte long") << hex("a1616164616263") << lying << false;
    QTest::newRow("text claims 2 GiB") << hex("a161617a7fff000061626364") << lying << false;
    QTest::newRow("bytes claim 4 GiB") << hex("a161615affffffff00") << lying << false;
    // Adding this length to a position would wrap around in 64 bits, so the walk has to compare it
    // with the number of bytes left.
    QTest::newRow("bytes claim 2^64-1") << hex("a161615bffffffffffffffff00") << lying << false;
    QTest::newRow("key claims 2 GiB") << hex("a17a7fffffff") << lying << false;
    // An item takes at least one byte, so a count above the bytes left cannot be true. This is
    // known before any item is read.
    QTest::newRow("array claims more items than bytes") << hex("a161619a7fffffff01") << lying << false;
    // Three pairs are six items, but only four bytes are left. With two pairs, as in the next row,
    // four items fit four bytes.
    QTest::newRow("map claims more pairs than bytes") << hex("a16161a301020304") << lying << false;
    QTest::newRow("map pairs fill the rest") << hex("a16161a201020304") << sound << true;
    // The outer array is honest and its first item is fine; the claim sits in the second item, so
    // the walk has to go through all levels.
    QTest::newRow("nested lie") << hex("a1616b8281405a7fffffff") << lying << false;
    QTest::newRow("nested honest") << hex("a1616b828140a0") << sound << true;
    QTest::newRow("lie inside a tag") << hex("a16161c25a7fffffff") << lying << false;
    // The walk goes on after the first complete item, though decodeMap would refuse the second one
    // anyway.
    QTest::newRow("lie after a sound item") << hex("a07a7fffffff") << lying << false;

    // An indefinite text is a run of chunks ended by ff: here "a", "bb" and an empty one.
    QTest::newRow("indefinite text") << hex("a161617f616162626260ff") << sound << true;
    QTest::newRow("indefinite bytes, chunk claims 2 GiB") << hex("a161615f5a7fffffff00ff") << lying << false;
    // Chunks must be of the same kind as the string around them and have a definite length, which
    // this row and the next one break.
    QTest::newRow("indefinite bytes, text chunk") << hex("a161615f6161ff") << malformed << false;
    QTest::newRow("indefinite text inside indefinite text") << hex("a161617f7fffff") << malformed << false;
    QTest::newRow("indefinite map") << hex("bf616101ff") << sound << true;
    QTest::newRow("indefinite array in indefinite map") << hex("bf61619f0102ffff") << sound << true;
    // The break comes where the value for key "a" is due. A map may end only after a whole pair.
    QTest::newRow("indefinite map, key without value") << hex("bf6161ff") << malformed << false;
    QTest::newRow("indefinite array unended") << hex("a161619f0102") << malformed << false;
    QTest::newRow("break outside anything") << hex("a16161ff") << malformed << false;
    QTest::newRow("indefinite integer") << hex("a161611f") << malformed << false;

    QTest::newRow("truncated 2-byte length") << hex("a1616179ff") << malformed << false;
    QTest::newRow("truncated 8-byte length") << hex("a161617b000000") << malformed << false;
    QTest::newRow("truncated integer") << hex("a161611a0001") << malformed << false;
    // Two pairs need at least four bytes and five are left, so the count is no lie. The walk fails
    // only later, when the value for "b" is missing.
    QTest::newRow("truncated map") << hex("a26161016162") << malformed << false;
    QTest::newRow("tag without its item") << hex("a16161c1") << malformed << false;
    QTest::newRow("reserved length code") << hex("a161611c") << malformed << false;
    // CBOR allows the two-byte form only for simple values from 32 up; 0x10 is 16.
    QTest::newRow("simple value in two bytes") << hex("a16161f810") << malformed << false;
    QTest::newRow("double") << hex("a16161fb3ff8000000000000") << sound << true;
    QTest::newRow("truncated float") << hex("a16161fa0000") << malformed << false;

    // The decoder takes 1024 levels; the walk refuses only far deeper nesting.
    const auto nested = [](int depth) { return QByteArray("\xa1\x61\x61", 3) + QByteArray(depth, '\x81') + '\x01'; };
    QTest::newRow("1000 levels") << nested(1000) << sound << true;
    // Between the two limits: the walk lets it pass, and refusing it is left to the decoder, hence
    // sound but no map.
    QTest::newRow("2000 levels") << nested(2000) << sound << false;
    QTest::newRow("5000 levels") << nested(5000) << malformed << false;
}

void tst_KestraneRecords::cborHeaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, headers);
    QFETCH(bool, isMap);
    QCOMPARE(int(DeviceLink::checkCborHeaders(bytes)), headers);
    // The walk never refuses what the decoder would take.
    if (headers == int(DeviceLink::CborHeaders::Malformed)) {
        // Only malformed input is compared with Qt's own decoder. Lying input is not handed to it
        // directly here, because the walk exists to stop such lengths before the decoder acts on
        // them.
        QCborParserError error;
        QCborValue::fromCbor(bytes, &error);
        QVERIFY(error.error != QCborError::NoError);
    }
    QCborMap map;
    QString error;
    QCOMPARE(DeviceLink::decodeMap(bytes, map, &error), isMap);
    // The error text is empty exactly when the map was accepted, so callers may rely on either
    // one.
    QCOMPARE(error.isEmpty(), isMap);
    if (isMap)
        QCOMPARE(map, QCborValue::fromCbor(bytes).toMap());
}

// The font tests need a GUI application object, which QTEST_MAIN creates when the Qt GUI module is
// in use.
QTEST_MAIN(tst_KestraneRecords)
#include "tst_KestraneRecords.moc"
