// Display power control against the emulated device: the built-in protocol
// table, the choice kept per screen group, the bytes in the pass-through log
// and the drawing of a group.

#include "PeripheralsFixture.h"
#include "ModalAnswer.h"

#include "Peripherals/ScreenControlWidget.h"
#include "ScreenSwitch/ScreenSwitchWidget.h"

#include "ResolutionManager.h"
#include "UICanvasScreenItem.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSettings>

#include <memory>

namespace {

// One expected section of the protocol table: its number, which is also the section name, the
// UTF-8 display name, and the on and off commands as hexadecimal text.
struct ProtocolRow
{
    int group;
    const char *name;
    const char *on;
    const char *off;
};

// The display makers' commands as the table must carry them, byte for byte
// (groups 7 and 17 included, whose checksums look odd but are what ships).
const ProtocolRow Protocols[] = {
    {1, "Skyworth大屏协议1", "94 3F FF FF", "94 40 FF FF"},
    {2, "Skyworth大屏协议2", "80 74 1B FF FF FF FF FF 80 74 3F FF FF FF FF FF 80 74 1C FF FF FF FF FF", "80 74 1B FF FF FF FF FF 80 74 40 FF FF FF FF FF 80 74 1C FF FF FF FF FF"},
    {3, "畅锐小屏监控协议", "D5 11 FF 10 01 AA", "D5 11 FF 10 00 AA"},
    {4, "长虹拼接屏协议", "E0 0A 80 80 01 01 0F 0F 01", "E0 0A 80 80 01 01 0F 0F 02"},
    {5, "深圳博邦诚屏幕协议", "E8 11 FF 10 01 00 EE", "E8 11 FF 10 00 00 EE"},
    {6, "唯瑞板卡控制协议", "AA BB 02 00 15 AA AA 55 55 55 55 BF", "AA BB 02 00 15 BB BB 55 55 55 55 E1"},
    {7, "王牌拼接开关机协议1", "02 14 00 04 00 34 02 01 00 4e", "02 14 00 04 00 34 02 00 00 4e"},
    {8, "王牌拼接开关机协议2", "B2 00 00 3A 01 FF 17 D3", "B2 00 00 3A 01 FF 16 D2"},
    {9, "巨洋DLP屏幕协议", "02 14 00 04 00 34 02 01 00 4F", "02 14 00 04 00 34 02 00 00 4E"},
    {10, "中兴力维电视拼接协议", "E5 FD 69 D0 E4", "E5 FD 20 71 8C"},
    {11, "VTRON LCD控制协议", "01 30 2A 30 41 30 43 02 43 32 30 33 44 36 30 30 30 31 03 18 0D", "01 30 2A 30 41 30 43 02 43 32 30 33 44 36 30 30 30 34 03 1D 0D"},
    {12, "宇视液晶屏协议1", "3C 61 61 74 6C 70 77 6F 6E 20 20 3E", "3C 61 61 74 6C 70 77 6F 66 66 20 3E"},
    {13, "宇视液晶屏协议2", "14 88 01 01 03 06 01 01 01 00 00 00 00 00 00 00 00 00 00 56", "14 88 01 01 03 06 01 01 02 00 00 00 00 00 00 00 00 00 00 55"},
    {14, "中达/台达", "02 04 2A 2A 50 4F 4E 03", "02 04 2A 2A 50 4F 46 03"},
    {15, "三星460UX协议", "AA 11 FE 01 01 11", "AA 11 FE 01 00 10"},
    {16, "AEBELL大屏协议", "D5 11 FF 10 01 AA", "D5 11 FF 10 00 AA"},
    {17, "飞利浦大屏幕协议", "05 00 18 02 1C", "05 00 18 01 1C"},
    {18, "三菱PH50系列大屏协议", "30 30 76 50 20 31 0D", "30 30 76 50 20 30 0D"},
    {19, "三菱Seventy系列大屏协议", "30 30 76 50 20 31 0D", "30 30 76 50 20 30 0D"},
    {20, "夏普PN-V601协议", "50 4F 57 52 30 30 30 31 2B", "50 4F 57 52 30 30 30 30 2B"},
    {21, "LG 47WV30", "6B 61 20 30 30 20 30 31 0D", "6B 61 20 30 30 20 30 30 0D"},
    {22, "CX DLP协议", "F5 B0 11 FF 10 01 00 AE", "F5 B0 11 FF 10 00 00 AE"},
    {23, "SBL拼接版协议", "D8 11 FF 10 01 EE", "D8 11 FF 10 00 EE"},
    {24, "DH-LCD系列产品232协议", "F5 B0 11 FF 10 01 AE", "F5 B0 11 FF 10 00 AE"},
    {25, "lumens CU102", "59 20 34 30 30 30 20 30 20 34 33 36 39 30 20 34 33 36 39 30 20 34 33 36 39 30 20 2D 33 39 39 39 0D", "59 20 34 30 30 30 20 30 20 32 31 38 34 35 20 32 31 38 34 35 20 32 31 38 34 35 20 2D 34 30 30 30 0D"},
    {26, "lumens CU103", "59 20 30 20 30 20 34 33 36 39 30 20 34 33 36 39 30 20 34 33 36 39 30 20 31 0D", "59 20 30 20 30 20 32 31 38 34 35 20 32 31 38 34 35 20 32 31 38 34 35 20 30 0D"},
    {27, "lumens CU402", "59 20 34 30 30 30 20 30 20 34 33 36 39 30 20 34 33 36 39 30 20 34 33 36 39 30 20 2D 33 39 39 39 0D", "59 20 34 30 30 30 20 30 20 32 31 38 34 35 20 32 31 38 34 35 20 32 31 38 34 35 20 2D 34 30 30 30 0D"},
    {28, "lumens CU403", "59 20 34 30 30 30 20 30 20 34 33 36 39 30 20 34 33 36 39 30 20 34 33 36 39 30 20 2D 33 39 39 39 0D", "59 20 34 30 30 30 20 30 20 32 31 38 34 35 20 32 31 38 34 35 20 32 31 38 34 35 20 2D 34 30 30 30 0D"},
    {29, "ORION", "02 40 01 00 03", "02 41 01 00 03"},
    {30, "OPM4250", "02 40 01 00 03", "02 41 01 00 03"},
    {31, "OPM4260", "02 40 01 00 03", "02 41 01 00 03"},
    {32, "Super-A协议", "D5 11 11 10 01 AA", "D5 11 11 10 00 AA"},
    {33, "Super-B协议", "A5 7E 01 01 AA AA 00 AA AA AA 2D", "A5 7E 01 01 AA AA 01 AA AA AA 2C"},
    {34, "Super-C协议", "A5 E3 02 01 01 AA 01 AA AA AA 6F", "A5 E3 02 01 01 AA 00 AA AA AA 70"},
    {35, "LUX20协议", "5A FF FF 00 10 00 01 00 00 00 00 00 00 00 11 5A", "5A FF FF 00 10 00 00 00 00 00 00 00 00 00 10 5A"},
    {36, "Ke Shi DLV 1400协议", "28 70 77 72 31 29", "28 70 77 72 30 29"},
};

// fromHex() skips characters that are not hexadecimal digits and takes both cases, so the spacing
// in the literals is free: "943FFFFF" and "94 3F FF FF" give the same four bytes.
QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex));
}

} // namespace

// The fixture is opened once for the whole run, while the settings, the device model and the page
// are set up afresh by init() before each test. What a test changes in these does not reach the
// next one, but the pass-through log is compared by growth and not by its total.
class tst_ScreenControlWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void tableRowsMatch();
    void listInNumericOrder();
    void choiceKeptPerGroup();
    void noGroupStoresNothing();
    void powerBytes_data();
    void powerBytes();
    void refusedSendShowsCritical();
    void protocolWithoutBytesIsRefused();
    void drawsTheGroupAtItsPositions();
    void groupWithoutIndexZero();
    void followsTheDevicesSwitch();

private:
    // Finds a part of the page by its object name. A missing one ends the whole run through
    // qFatal(), so callers can use the result without a null check.
    template<typename T>
    T *child(const char *name) const
    {
        T *w = m_page->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no %s on the page", name);
        return w;
    }
    QComboBox *combo() const { return child<QComboBox>("comboBoxProtocol"); }
    ScreenSwitchWidget *switcher() const { return child<ScreenSwitchWidget>("screenSwitchWidget"); }
    // Picks a row as the operator does: opens the list and chooses with keys.
    void chooseRow(int row);
    void refreshGroups();
    // Answers the next message box and returns its text.
    QString nextBoxText(const std::function<void()> &action);

    // Declared before the page, so that the page is destroyed first if both are still there at the
    // end.
    PeripheralsFixture m_fixture;
    // Null between tests: init() builds it and cleanup() destroys it, so it must not be used from
    // initTestCase() or cleanupTestCase().
    std::unique_ptr<ScreenControlWidget> m_page;
};

void tst_ScreenControlWidget::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so they may take an open fixture for
    // granted.
    QVERIFY2(m_fixture.open(), qPrintable(m_fixture.error()));
}

void tst_ScreenControlWidget::cleanupTestCase()
{
    m_fixture.close();
}

void tst_ScreenControlWidget::refreshGroups()
{
    // The tests call this after changing the groups on the emulated device and before asking the
    // page to show them. The returned list is not needed.
    DeviceConfigManage::getInstance()->getScreenGroupInfoList(true);
}

void tst_ScreenControlWidget::init()
{
    // The order matters: stored choices are cleared and the default groups loaded and read before
    // the page is built, so that it starts from known data.
    ClientTestEnv::clearSettings();
    m_fixture.model().loadDefaults(DeviceModel::Kind::Wall);
    refreshGroups();
    m_page = std::make_unique<ScreenControlWidget>();
    m_page->resize(1061, 660);
    showAndRead(m_page.get());
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // The page takes up its first group through the event loop, so the test has to wait here.
    // Acting earlier could find no group current.
    QTRY_COMPARE(m_page->currentGroup(), 0);
    // A toast left from opening the page would spoil the tests that expect an empty toast text.
    m_fixture.hideToast();
}

void tst_ScreenControlWidget::cleanup()
{
    m_page.reset();
}

void tst_ScreenControlWidget::chooseRow(int row)
{
    combo()->setFocus();
    // Home gives a fixed starting point, row 0, even when no row was current; from there one Down
    // goes one row on. Rows count from 0, so chooseRow(4) picks protocol 5.
    QTest::keyClick(combo(), Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(combo(), Qt::Key_Down);
    // A failed QCOMPARE returns from this helper only. The test is marked as failed, but its
    // caller runs on.
    QCOMPARE(combo()->currentIndex(), row);
}

QString tst_ScreenControlWidget::nextBoxText(const std::function<void()> &action)
{
    QString text;
    // Has to be armed before action() runs, because a modal box holds action() in its own event
    // loop until it is answered. The text is captured by reference and filled in meanwhile; it
    // stays empty if the label is not found.
    answerNextModal([&](QWidget *box) {
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("labelMsg")))
            text = label->text();
    });
    action();
    return text;
}

void tst_ScreenControlWidget::tableRowsMatch()
{
    QSettings table(QStringLiteral(":/data/ScreenControlProtocol.dat"), QSettings::IniFormat);
    // The count is checked as well as the rows, since the loop below would not notice an extra
    // section.
    QCOMPARE(table.childGroups().size(), 36);
    for (const ProtocolRow &row : Protocols) {
        table.beginGroup(QString::number(row.group));
        QCOMPARE(table.value("Name").toString(), QString::fromUtf8(row.name));
        // The text itself is compared, not the bytes it stands for, so spacing and letter case
        // count: the "on" command of group 7 ends in a lower-case 4e.
        QCOMPARE(table.value("CostomeredOn").toString(), QString::fromLatin1(row.on));
        QCOMPARE(table.value("CostomeredOff").toString(), QString::fromLatin1(row.off));
        // Closes the section again; without it the next beginGroup() would nest, and the keys
        // would be looked up under 1/2 instead of 2.
        table.endGroup();
    }
    QCOMPARE(table.value("5/DelayTimer").toInt(), 100);
    QFile raw(QStringLiteral(":/data/ScreenControlProtocol.dat"));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray data = raw.readAll();
    // Read as raw bytes because QSettings does not show them: the file has to begin with the UTF-8
    // byte order mark, directly followed by the first section and a CRLF.
    QVERIFY(data.startsWith("\xef\xbb\xbf[1]\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    QCOMPARE(data.count("\r\n"), data.count('\n'));
}

void tst_ScreenControlWidget::listInNumericOrder()
{
    QCOMPARE(combo()->count(), 36);
    QCOMPARE(combo()->itemText(0), QStringLiteral("1.Skyworth大屏协议1"));
    // Sorted as text, 10 would come before 2 and sit on row 1. In numeric order row 9 carries
    // "10", and the stored item data is always the row plus one.
    for (int r = 0; r < 36; ++r)
        QCOMPARE(combo()->itemData(r).toString(), QString::number(r + 1));
    QCOMPARE(combo()->itemText(35), QStringLiteral("36.Ke Shi DLV 1400协议"));
}

void tst_ScreenControlWidget::choiceKeptPerGroup()
{
    // Group 1 serves as a template for a third group, given index 2 and no screens of its own.
    NET_SDK::_SCREEN_GROUP_INFO third = DeviceConfigManage::getInstance()->getScreenGroupInfo(1);
    third.index = 2;
    third.name = QStringLiteral("Third");
    third.screens.clear();
    QVERIFY(m_fixture.model().setScreenGroupInfo(third));
    refreshGroups();
    // Hiding and showing makes the page take in the new group, which the switcher needs before
    // index 2 can be chosen.
    m_page->hide();
    showAndRead(m_page.get());
    QTRY_COMPARE(m_page->currentGroup(), 0);
    switcher()->setCurrentIndex(2);
    chooseRow(4);
    // The key counts groups from 1 while the index counts from 0, so index 2 is stored as
    // ScreenGroup3. The value is the list row, 4, and not the protocol number 5. QSettings objects
    // for the same application share their values, so the page's write is seen here at once.
    QCOMPARE(QSettings().value(QStringLiteral("ScreenControl/ScreenGroup3/Protocol")).toInt(), 4);
    QVERIFY(!QSettings().contains(QStringLiteral("ScreenControl/ScreenGroup1/Protocol")));

    switcher()->setCurrentIndex(0);
    // Nothing is stored for this group, so the list goes back to row 0 and does not keep the row
    // of the group shown before.
    QCOMPARE(combo()->currentIndex(), 0);
    // Shown again: the row comes back and nothing is written for it.
    QSettings().setValue(QStringLiteral("ScreenControl/ScreenGroup3/Protocol"), QStringLiteral("4"));
    switcher()->setCurrentIndex(2);
    QCOMPARE(combo()->currentIndex(), 4);
    QCOMPARE(QSettings().value(QStringLiteral("ScreenControl/ScreenGroup3/Protocol")).toString(), QStringLiteral("4"));
    // Coming from group 0, the list jumps from row 0 to row 4. If that change were saved as a
    // choice, it could land under the group being left.
    QVERIFY(!QSettings().contains(QStringLiteral("ScreenControl/ScreenGroup1/Protocol")));

    // A stored row beyond the list leaves none current.
    QSettings().setValue(QStringLiteral("ScreenControl/ScreenGroup2/Protocol"), 99);
    switcher()->setCurrentIndex(1);
    QCOMPARE(combo()->currentIndex(), -1);
}

void tst_ScreenControlWidget::noGroupStoresNothing()
{
    // Rebuilt from a device without groups: none is current.
    QVERIFY(m_fixture.model().deleteScreenGroup(0));
    QVERIFY(m_fixture.model().deleteScreenGroup(1));
    refreshGroups();
    m_page->refreshScreenGroups();
    // -1 stands for no current group. The list itself can still be used, as the next step shows.
    QCOMPARE(m_page->currentGroup(), -1);
    chooseRow(3);
    // No section at all may appear. Counting from 1, an index of -1 would otherwise end up under a
    // ScreenGroup0 that no group reads.
    QVERIFY(QSettings().childGroups().isEmpty());
}

void tst_ScreenControlWidget::powerBytes_data()
{
    // The row is the list row, one less than the protocol number in the row's name: 6 is protocol
    // 7 and 35 is protocol 36, the last.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("toast");
    QTest::newRow("protocol 1 on") << 0 << "pushButtonOpen" << bytes("943FFFFF") << "大屏已开机！";
    QTest::newRow("protocol 7 off") << 6 << "pushButtonClose" << bytes("021400040034020000 4E") << "大屏已关机！";
    // The table has 4e here and 4E in the off command. Both must be sent as the same final byte.
    QTest::newRow("protocol 7 on, lower case") << 6 << "pushButtonOpen" << bytes("02140004003402010 04e") << "大屏已开机！";
    QTest::newRow("protocol 36 off") << 35 << "pushButtonClose" << bytes("28707772 3029") << "大屏已关机！";
}

void tst_ScreenControlWidget::powerBytes()
{
    QFETCH(int, row);
    QFETCH(QString, button);
    QFETCH(QByteArray, expected);
    QFETCH(QString, toast);
    chooseRow(row);
    // The log is not emptied between tests, so the size before the click is kept and exactly one
    // more entry is expected.
    const int before = m_fixture.passThrough().size();
    QTest::mouseClick(child<QAbstractButton>(qPrintable(button)), Qt::LeftButton);
    const auto log = m_fixture.passThrough();
    QCOMPARE(log.size(), before + 1);
    // Compared as spaced hexadecimal so that a failure prints readable bytes.
    QCOMPARE(log.last().bytes.toHex(' '), expected.toHex(' '));
    QCOMPARE(log.last().baud, 9600);
    QCOMPARE(m_fixture.toastText(), toast);
}

void tst_ScreenControlWidget::refusedSendShowsCritical()
{
    // Arms a failure for the next sendDataEx call only, so it has to come right before the click
    // that sends.
    m_fixture.emulator().failNextCall(QStringLiteral("sendDataEx"));
    const int before = m_fixture.passThrough().size();
    const QString text = nextBoxText([&] { QTest::mouseClick(child<QAbstractButton>("pushButtonOpen"), Qt::LeftButton); });
    QCOMPARE(text, QStringLiteral("控制失败！"));
    // The refused command leaves no log entry, and no toast may announce a success next to the
    // error box.
    QCOMPARE(m_fixture.passThrough().size(), before);
    QCOMPARE(m_fixture.toastText(), QString());
}

void tst_ScreenControlWidget::protocolWithoutBytesIsRefused()
{
    const int before = m_fixture.passThrough().size();
    // No row current.
    QSettings().setValue(QStringLiteral("ScreenControl/ScreenGroup2/Protocol"), 99);
    switcher()->setCurrentIndex(1);
    QCOMPARE(combo()->currentIndex(), -1);
    QCOMPARE(nextBoxText([&] { QTest::mouseClick(child<QAbstractButton>("pushButtonClose"), Qt::LeftButton); }),
             QStringLiteral("请设置屏控协议！"));
    // A row whose group is not in the table, and one whose bytes are no hexadecimal.
    combo()->addItem(QStringLiteral("37.none"), QStringLiteral("37"));
    combo()->addItem(QStringLiteral("Name"), QStringLiteral("Name"));
    // The table fills rows 0 to 35, so the two added entries are rows 36 and 37.
    for (int row : {36, 37}) {
        chooseRow(row);
        QCOMPARE(nextBoxText([&] { QTest::mouseClick(child<QAbstractButton>("pushButtonOpen"), Qt::LeftButton); }),
                 QStringLiteral("请设置屏控协议！"));
    }
    // One check for all three clicks: none of them may have reached the device.
    QCOMPARE(m_fixture.passThrough().size(), before);
    QCOMPARE(m_fixture.toastText(), QString());
}

void tst_ScreenControlWidget::drawsTheGroupAtItsPositions()
{
    int full = -1;
    // The resolution is looked up by its size because the group stores the entry's index field,
    // which need not be its place in the list. With no match -1 stays and the test stops below.
    for (const NET_SDK::_RESOLUTION_INFO &r : ResolutionManager::getInstance()->itemList()) {
        if (r.hActive == 1920 && r.vActive == 1080)
            full = r.index;
    }
    QVERIFY(full >= 0);
    NET_SDK::_SCREEN_GROUP_INFO group = DeviceConfigManage::getInstance()->getScreenGroupInfo(0);
    group.rows = 2;
    group.columns = 3;
    group.hGap = 10;
    group.vGap = 10;
    group.resolutionIndex = full;
    // With no screens listed, the page has to work out the layout from rows, columns, gaps and
    // resolution.
    group.screens.clear();
    QVERIFY(m_fixture.model().setScreenGroupInfo(group));
    refreshGroups();
    m_page->showScreenGroup(0);
    QList<QPoint> at;
    for (QGraphicsItem *item : m_page->scene()->items()) {
        // The cast is unchecked and holds only while the scene contains nothing but
        // UICanvasScreenItem objects.
        auto *screen = static_cast<UICanvasScreenItem *>(item);
        QVERIFY(!screen->isEnabled());
        QVERIFY(!(screen->flags() & QGraphicsItem::ItemIsSelectable));
        QCOMPARE(screen->getScreenMapInfo().width, 1920);
        at << screen->pos().toPoint();
    }
    // Scene items come in stacking order, so they are sorted by row and then by column before the
    // comparison.
    std::sort(at.begin(), at.end(), [](const QPoint &a, const QPoint &b) { return qMakePair(a.y(), a.x()) < qMakePair(b.y(), b.x()); });
    // The step across is 1920 + 10 = 1930 and the step down 1080 + 10 = 1090. The third column
    // therefore starts at 3860.
    QCOMPARE(at, (QList<QPoint>{{0, 0}, {1930, 0}, {3860, 0}, {0, 1090}, {1930, 1090}, {3860, 1090}}));
    // Gaps lie between screens only: 3 × 1920 + 2 × 10 = 5780 wide and 2 × 1080 + 10 = 2170 high.
    QCOMPARE(m_page->scene()->sceneRect(), QRectF(0, 0, 5780, 2170));
    auto *view = child<QGraphicsView>("graphicsView");
    // m11 is the horizontal scale. A drawing 5780 wide has to shrink to fit a page 1061 wide.
    QVERIFY(view->transform().m11() < 1.0);

    // A view larger than the drawing with its margins is not enlarged.
    group.rows = 1;
    group.columns = 1;
    NET_SDK::_SCREEN_MAP_INFO small;
    small.index = 0;
    small.groupIndex = 0;
    small.outputPort = 0;
    small.x = 0;
    small.y = 0;
    small.width = 200;
    small.height = 100;
    // A listed screen takes precedence over the computed layout: the group still has the 1920 ×
    // 1080 resolution, yet the scene comes out as 200 × 100.
    group.screens = {small};
    QVERIFY(m_fixture.model().setScreenGroupInfo(group));
    refreshGroups();
    m_page->showScreenGroup(0);
    QCOMPARE(m_page->scene()->sceneRect(), QRectF(0, 0, 200, 100));
    QCOMPARE(view->transform().m11(), 1.0);
}

void tst_ScreenControlWidget::groupWithoutIndexZero()
{
    // The number of items drawn for the group shown by init(), kept to compare with after that
    // group is gone.
    const int drawn = m_page->scene()->items().size();
    QVERIFY(drawn > 0);
    QVERIFY(m_fixture.model().deleteScreenGroup(0));
    refreshGroups();
    m_page->hide();
    showAndRead(m_page.get());
    // The switcher is rebuilt and asked for group 0, which is not there;
    // a single shot posted after the page's runs after it.
    bool settled = false;
    QTimer::singleShot(0, this, [&] { settled = true; });
    QTRY_VERIFY(settled);
    QCOMPARE(m_page->currentGroup(), -1);
    // The earlier drawing stays in the scene even though no group is current any more.
    QCOMPARE(m_page->scene()->items().size(), drawn);
}

void tst_ScreenControlWidget::followsTheDevicesSwitch()
{
    // Stored before the switch, so that row 5 can only come from the page reading the settings of
    // the group it is moved to.
    QSettings().setValue(QStringLiteral("ScreenControl/ScreenGroup2/Protocol"), 5);
    // The spy has to exist before the switch, or a signal sent early would be missed and wait()
    // would time out.
    QSignalSpy switched(DeviceConfigManage::getInstance(), &DeviceConfigManage::syncSwitchScreen);
    QVERIFY(m_fixture.emulator().switchScreen(1));
    QVERIFY(switched.wait());
    QCOMPARE(m_page->currentGroup(), 1);
    QCOMPARE(combo()->currentIndex(), 5);
    // Nine is the number of screens in group 1 of the Wall defaults loaded by init(), which shows
    // that the drawing was changed along with the protocol row.
    QCOMPARE(m_page->scene()->items().size(), 9);
}

KR_CLIENT_TEST_MAIN(tst_ScreenControlWidget)
#include "tst_ScreenControlWidget.moc"
