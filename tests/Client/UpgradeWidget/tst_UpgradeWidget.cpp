// The firmware upgrade page through its widgets, against the device
// emulator over loopback.

#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "UpgradeWidget/FirmwareImage.h"
#include "UpgradeWidget/UpgradeWidget.h"

#include "DeviceConfigManage.h"
#include "MaintenanceArea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStyleOptionGroupBox>
#include <QtEndian>

#include <memory>

using namespace ClientTestDialogs;

namespace {

// Builds an image with the true body length but a magic and tag of the caller's choice; a tag is
// cut to 28 bytes. Bytes 4, 20 and 70 lie outside the magic (0-3), the length (12-15) and the tag
// (40-67). They become 0x5E, 0x6E and 0xA0, so a trailer rebuilt from the known fields alone would
// not compare equal.
QByteArray firmware(const QByteArray &body, const QByteArray &tag, const QByteArray &magic = "vbqh")
{
    QByteArray trailer(FirmwareImage::TrailerSize, '\0');
    trailer.replace(0, 4, magic);
    qToBigEndian<quint32>(quint32(body.size()), trailer.data() + 12);
    trailer.replace(40, qMin(tag.size(), 28), tag.left(28));
    // The bytes the page passes on unread.
    for (int i : {4, 20, 70})
        trailer[i] = char(0x5A + i);
    return body + trailer;
}

// The pattern repeats after 2048 bytes, so neighbouring packets differ and a swapped or doubled
// one shows up. Byte 0 is 0, while byte 1024 is 134144 >> 3 = 16768, whose low byte is 128. The
// product stays within int for sizes up to about 16 million.
QByteArray patterned(int size)
{
    QByteArray body(size, '\0');
    for (int i = 0; i < size; ++i)
        body[i] = char((i * 131) >> 3);
    return body;
}

// Returns the full path, or an empty string when the file cannot be opened or is not written
// whole. Truncating removes what a longer file of the same name left behind.
QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = ClientTestEnv::path(QStringLiteral("firmware")) + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Picks out the entries of sendData, in order. The space in the prefix keeps out any call whose
// name merely begins the same way.
QStringList sendDataCalls(const QStringList &journal)
{
    QStringList calls;
    for (const QString &entry : journal) {
        if (entry.startsWith(QLatin1String("sendData ")))
            calls << entry;
    }
    return calls;
}

// The checkable title of a group box, where a click toggles it.
QPoint checkBoxPoint(QGroupBox *box)
{
    // QGroupBox::initStyleOption() is protected, so the option is filled by hand. The style places
    // the check box by the title, its alignment and the listed subcontrols; leaving one out could
    // put the click beside the box.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.textAlignment = Qt::Alignment(box->alignment());
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box).center();
}

// Clicks the indicator and not the middle of the widget, because a check box stretched by its
// layout does not react to clicks beyond its text.
void clickCheckBox(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

} // namespace

// Drives the page as a user would, with clicks and typed paths, and compares the message box, the
// progress bar, the emulator's journal and the upgrades its model received. Each test calls
// connect() first, which gives it an emulator and a page of its own, and mostly starts the upgrade
// with run(). The client side is the DeviceConfigManage singleton, which outlives the tests, so
// cleanup() has to disconnect it. init() replaces the page's settle wait by a recorder, and only
// mcuWaitsTenSeconds() puts the real one back.
class tst_UpgradeWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void transfer_data();
    void transfer();
    void refusedBeforeTheDevice_data();
    void refusedBeforeTheDevice();
    void forcedUpgradeAddress_data();
    void forcedUpgradeAddress();
    void vodaSendsNoCommand();
    void refusedThirdPacketStops();
    void mcuWaitsTenSeconds();
    void chipBoxes();
    void cardListsAndSelectAll();
    void browseFillsTheField();

private:
    // Hides QObject::connect() inside this class, so a signal connection made here would need the
    // qualified name.
    bool connect(bool advancedCtrlCard = false);
    // Types the path into a field, clicks the button and answers the box.
    BoxRecord run(const char *field, const QString &path, const char *button);
    // Looks in the current page by object name, so it can be used only after connect() has built
    // one.
    template<typename T>
    T *widget(const char *name)
    {
        return child<T>(m_page.get(), name);
    }

    std::unique_ptr<KestraneFixture> m_device;
    std::unique_ptr<UpgradeWidget> m_page;
    // The settle waits in milliseconds that the page asked for since init(), in order.
    QList<int> m_waits;
};

void tst_UpgradeWidget::initTestCase()
{
    QVERIFY(QDir::setCurrent(ClientTestEnv::path(QStringLiteral("work"))));
}

void tst_UpgradeWidget::init()
{
    m_waits.clear();
    // The wait is only noted, so MCU upgrades end at once. The function holds this object's
    // pointer, which is why cleanup() takes it out again.
    UpgradeWidget::setSettleWait([this](int ms) { m_waits << ms; });
}

// Runs after failed tests too, when connect() may have stopped halfway. The page is destroyed
// first, then the connection is closed, and the emulator goes last, so nothing is left using a
// part that has gone.
void tst_UpgradeWidget::cleanup()
{
    UpgradeWidget::setSettleWait({});
    m_page.reset();
    DeviceConfigManage::getInstance()->setAutoHeart(false);
    DeviceConfigManage::getInstance()->stopHeart();
    DeviceConfigManage::getInstance()->closeConnection();
    m_device.reset();
}

// Returns false at the first step that fails, and m_page may then be null, so callers must check
// the result before they touch a widget.
bool tst_UpgradeWidget::connect(bool advancedCtrlCard)
{
    // Ends what an earlier use of the singleton may have left open before its emulator is
    // replaced.
    DeviceConfigManage::getInstance()->closeConnection();
    m_device = std::make_unique<KestraneFixture>();
    if (!m_device->start())
        return false;
    m_device->model().setPreviewFlag(false);
    // The model is configured before the client connects and the page is built, so both meet the
    // advanced card from the start.
    if (advancedCtrlCard) {
        QString error;
        const QJsonObject config{{"device", QJsonObject{{"advanceCtrlCard", true}}}};
        if (!m_device->model().loadConfig(config, &error)) {
            qWarning() << error;
            return false;
        }
    }
    if (!m_device->connectSingleton())
        return false;
    DeviceConfigManage::getInstance()->stopHeart();
    m_page = std::make_unique<UpgradeWidget>();
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        return false;
    // Comes last, so that the journal holds only the calls the test itself causes and not those of
    // connecting or of filling the page.
    m_device->emulator().clearJournal();
    return true;
}

BoxRecord tst_UpgradeWidget::run(const char *field, const QString &path, const char *button)
{
    auto *edit = widget<QLineEdit>(field);
    edit->clear();
    QTest::keyClicks(edit, path);
    BoxRecord box;
    // Armed before the click because the message box opens and is answered while the click is
    // still being handled. When click() returns, the record is filled.
    answerBox(&box);
    click(m_page.get(), button);
    return box;
}

// The progress expected is 0 at the start, k * 100 / n - 1 for packet k of n, and 100 at the end.
// Three packets give 33 - 1 = 32, 66 - 1 = 65 and 100 - 1 = 99.
void tst_UpgradeWidget::transfer_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("fpga");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QList<int>>("progress");
    // The last three columns are the numbers of the upgrade command. The chip is 1 for MCU and 2
    // for FPGA; the target is 1 for the control card, 2 for input, 3 for output and 4 for the
    // front panel. The slot is the list row plus one, or 0 for a part without a list.
    QTest::addColumn<int>("chip");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("slot");

    // The wall emulator's input cards are HDMI, DVI, 4K-HDMI, 8K-HDMI.
    QTest::newRow("input card FPGA, two packets")
        << "Input" << 2 << true << 2048 << QByteArray("QZ(IN_FPGA_4K-HDMI)") << QStringLiteral("输入卡3FPGA升级成功！")
        << QList<int>{0, 49, 99, 100} << 2 << 2 << 3;
    QTest::newRow("output card MCU, three packets")
        << "Output" << 0 << false << 2049 << QByteArray("QZ(OUT_MCU_HDMI)") << QStringLiteral("输出卡1MCU升级成功！")
        << QList<int>{0, 32, 65, 99, 100} << 1 << 3 << 1;
    // Row -1 stands for a part without a card list, so the test selects nothing.
    QTest::newRow("front panel, four packets")
        << "Front" << -1 << false << 4096 << QByteArray("QZ(FRONT_MCU)") << QStringLiteral("前面板MCU升级成功！")
        << QList<int>{0, 24, 49, 74, 99, 100} << 1 << 4 << 0;
    QTest::newRow("plain control card MCU")
        << "Ctrl" << -1 << false << 1000 << QByteArray("QZ(CTRL_MCU_G0)") << QStringLiteral("控制卡MCU升级成功！")
        << QList<int>{0, 99, 100} << 1 << 1 << 0;
    // The tag names the part but no card type, and is still accepted for the DVI card in row 1.
    QTest::newRow("generic tag for the part")
        << "Input" << 1 << true << 1024 << QByteArray("QZ(IN_FPGA)") << QStringLiteral("输入卡2FPGA升级成功！")
        << QList<int>{0, 99, 100} << 2 << 2 << 2;
}

void tst_UpgradeWidget::transfer()
{
    QFETCH(QString, section);
    QFETCH(int, row);
    QFETCH(bool, fpga);
    QFETCH(int, size);
    QFETCH(QByteArray, tag);
    QFETCH(QString, box);
    QFETCH(QList<int>, progress);
    QFETCH(int, chip);
    QFETCH(int, target);
    QFETCH(int, slot);
    QVERIFY(connect());

    const QByteArray file = firmware(patterned(size), tag);
    const QString path = writeFile(QStringLiteral("image.bin"), file);
    QVERIFY(!path.isEmpty());
    const QString chipName = fpga ? QStringLiteral("FPGA") : QStringLiteral("MCU");
    QByteArray field;
    QByteArray bar;
    QByteArray button;
    // The front panel has a single chip and widget names of its own. The other names are put
    // together: Input and FPGA give lineEditInputCardFPGA, progressBarInputCardFPGA and
    // pushButtonUpgradeInputCard, whose button serves all chips of the section.
    if (section == QLatin1String("Front")) {
        field = "lineEditFront";
        bar = "progressBarFront";
        button = "pushButtonUpgradeFrontPanel";
    } else {
        field = QStringLiteral("lineEdit%1Card%2").arg(section, chipName).toLatin1();
        bar = QStringLiteral("progressBar%1Card%2").arg(section, chipName).toLatin1();
        button = QStringLiteral("pushButtonUpgrade%1Card").arg(section).toLatin1();
    }
    if (row >= 0) {
        auto *list = widget<QListWidget>(qPrintable(QStringLiteral("listWidget%1Card").arg(section)));
        QVERIFY(list && list->count() > row);
        // An item view takes its mouse events on the viewport, and visualItemRect() is given in
        // the viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCOMPARE(list->currentRow(), row);
        // The MCU group is checked from the start, so only an FPGA upgrade needs a click, which
        // unchecks the MCU group as well.
        if (fpga)
            QTest::mouseClick(widget<QGroupBox>(qPrintable(QStringLiteral("groupBox%1CardFPGA").arg(section))),
                              Qt::LeftButton, {},
                              checkBoxPoint(widget<QGroupBox>(
                                  qPrintable(QStringLiteral("groupBox%1CardFPGA").arg(section)))));
    }
    auto *progressBar = widget<QProgressBar>(bar.constData());
    QVERIFY(progressBar);
    progressBar->setValue(50); // so that the first 0 shows as a change
    // Created after the value was set to 50, so that this change is not recorded. valueChanged
    // comes only when the value really changes, so a repeated value would not appear in the list.
    QSignalSpy values(progressBar, &QProgressBar::valueChanged);

    const BoxRecord result = run(field.constData(), path, button.constData());
    QVERIFY(result.seen);
    QCOMPARE(result.text, box);
    QList<int> seen;
    for (const QList<QVariant> &args : values)
        seen << args.at(0).toInt();
    QCOMPARE(seen, progress);

    // Rounds up: 2049 bytes give 3072 / 1024 = 3 packets, hence five calls with the command and
    // the trailer.
    const int packets = (size + 1023) / 1024;
    const QStringList calls = sendDataCalls(m_device->emulator().journal());
    QCOMPARE(calls.size(), 1 + packets + 1);
    // The announcement is exactly the command text; then the packets, 1024
    // bytes each (the last one padded), and the 76-byte trailer.
    const QByteArray command = FirmwareImage::upgradeCommand(chip, target, 0, slot, size);
    QVERIFY2(calls.first().contains(QStringLiteral("data=%1 bytes").arg(command.size())), qPrintable(calls.first()));
    for (int k = 1; k <= packets; ++k)
        QVERIFY2(calls.at(k).contains(QLatin1String("data=1024 bytes")), qPrintable(calls.at(k)));
    QVERIFY(calls.last().contains(QLatin1String("data=76 bytes")));

    const auto upgrades = m_device->model().maintenance().upgrades();
    QCOMPARE(upgrades.size(), 1);
    QCOMPARE(upgrades.first().chip, chip);
    QCOMPARE(upgrades.first().target, target);
    QCOMPARE(upgrades.first().mode, 0);
    QCOMPARE(upgrades.first().slot, slot);
    // Compares with the file as written, so the padding must be gone and the trailer bytes the
    // page does not read must have come through unchanged.
    QCOMPARE(upgrades.first().body + upgrades.first().trailer, file);
    // A successful MCU upgrade waits exactly once, and an FPGA upgrade not at all.
    QCOMPARE(m_waits, chip == 1 ? QList<int>{UpgradeWidget::McuSettleMs} : QList<int>{});
}

void tst_UpgradeWidget::refusedBeforeTheDevice_data()
{
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("exists");
    // This tag is right for the plain control card, as transfer() shows, so the rows that use it
    // on that card fail for their other flaw alone.
    const QByteArray tag = "QZ(CTRL_MCU_G0)";
    QTest::newRow("missing file") << false << QByteArray() << false;
    QTest::newRow("0 bytes") << false << QByteArray() << true;
    QTest::newRow("75 bytes") << false << firmware({}, tag).left(75) << true;
    QTest::newRow("76 bytes, empty body") << false << firmware({}, tag) << true;
    QTest::newRow("wrong magic") << false << firmware("abc", tag, "vbqi") << true;
    QByteArray badLength = firmware("abcd", tag);
    // The trailer begins 76 bytes before the end, and its byte 15 is the lowest of the big-endian
    // length. The field now says 3 for a body of 4 bytes.
    badLength[badLength.size() - 76 + 15] = 3;
    QTest::newRow("wrong length field") << false << badLength << true;
    // The advanced card refuses the very tag that the plain card accepts.
    QTest::newRow("plain tag on advanced card") << true << firmware("abcd", tag) << true;
    QTest::newRow("empty tag") << false << firmware("abcd", QByteArray()) << true;
    QTest::newRow("partial tag") << false << firmware("abcd", "QZ(CT") << true;
    // A well-formed tag for the front panel must not get into the control card.
    QTest::newRow("other part") << false << firmware("abcd", "QZ(FRONT_MCU)") << true;
}

void tst_UpgradeWidget::refusedBeforeTheDevice()
{
    QFETCH(bool, advanced);
    QFETCH(QByteArray, file);
    QFETCH(bool, exists);
    QVERIFY(connect(advanced));
    QString path = ClientTestEnv::path(QStringLiteral("firmware")) + QStringLiteral("/missing.bin");
    // An earlier run may have left the file, which would turn this row into another case.
    QFile::remove(path);
    if (exists) {
        path = writeFile(QStringLiteral("refused.bin"), file);
        QVERIFY(!path.isEmpty());
    }
    const BoxRecord box = run("lineEditCtrlCardMCU", path, "pushButtonUpgradeCtrlCard");
    QCOMPARE(box.text, QStringLiteral("控制卡MCU升级失败！"));
    // The box reads the same for every reason, so only the journal can tell that the page refused
    // the file itself and sent nothing.
    QVERIFY2(sendDataCalls(m_device->emulator().journal()).isEmpty(),
             qPrintable(m_device->emulator().journal().join(QLatin1Char(';'))));
    QVERIFY(m_device->model().maintenance().upgrades().isEmpty());
}

void tst_UpgradeWidget::forcedUpgradeAddress_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("box");
    QTest::newRow("0") << 0 << QStringLiteral("请选择要升级的板卡！");
    QTest::newRow("254") << 254 << QStringLiteral("请选择要升级的板卡！");
    QTest::newRow("253") << 253 << QStringLiteral("升级成功！");
}

void tst_UpgradeWidget::forcedUpgradeAddress()
{
    QFETCH(int, address);
    QFETCH(QString, box);
    QVERIFY(connect());
    auto *combo = widget<QComboBox>("comboBoxOutputCardAddress");
    // One entry for each address from 1 to 253, so the count equals the last address.
    QCOMPARE(combo->count(), UpgradeWidget::LastCardAddress);
    QCOMPARE(combo->itemData(0).toInt(), 1);
    QCOMPARE(combo->itemData(combo->count() - 1).toInt(), 253);
    int index = combo->findData(address);
    // 0 and 254 are not offered by the list. They are added here to reach the check that the page
    // makes on the chosen address.
    if (index < 0) {
        combo->addItem(QString::number(address), address);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
    // Out-of-range addresses must be refused before the file is opened: the
    // file here does not exist, which would give another box.
    QString path = ClientTestEnv::path(QStringLiteral("firmware")) + QStringLiteral("/none.bin");
    QFile::remove(path);
    // Only the valid address gets a file, since its upgrade has to run to the end.
    if (UpgradeWidget::isCardAddress(address))
        path = writeFile(QStringLiteral("forced.bin"), firmware(patterned(3000), "QZ(OUT_MCU)"));
    const BoxRecord result = run("lineEditOutputCardMCU", path, "pushButtonUpgradeOutputCardAdv");
    QCOMPARE(result.text, box);
    const auto upgrades = m_device->model().maintenance().upgrades();
    if (!UpgradeWidget::isCardAddress(address)) {
        QVERIFY(sendDataCalls(m_device->emulator().journal()).isEmpty());
        QVERIFY(upgrades.isEmpty());
        return;
    }
    QCOMPARE(upgrades.size(), 1);
    // Mode 255 marks the forced upgrade; the slot then carries the chosen address itself and not a
    // list row plus one.
    QCOMPARE(upgrades.first().mode, 255);
    QCOMPARE(upgrades.first().slot, address);
    QCOMPARE(upgrades.first().target, 3);
}

void tst_UpgradeWidget::vodaSendsNoCommand()
{
    QVERIFY(connect(true));
    auto *voda = widget<QGroupBox>("groupBoxCtrlCardVODA");
    QTest::mouseClick(voda, Qt::LeftButton, {}, checkBoxPoint(voda));
    QVERIFY(voda->isChecked());
    const QByteArray body = patterned(5000);
    const QString path = writeFile(QStringLiteral("voda.hex"), firmware(body, "QZ(CTRL_VODA)"));
    auto *bar = widget<QProgressBar>("progressBarCtrlCardVODA");
    QSignalSpy values(bar, &QProgressBar::valueChanged);
    const BoxRecord box = run("lineEditCtrlCardVODA", path, "pushButtonUpgradeCtrlCard");
    QCOMPARE(box.text, QStringLiteral("控制卡VODA升级成功！"));
    QList<int> seen;
    for (const QList<QVariant> &args : values)
        seen << args.at(0).toInt();
    // These steps are fixed and do not depend on the size: 5000 bytes would otherwise show five
    // packets.
    QCOMPARE(seen, (QList<int>{10, 20, 50, 100}));
    const QStringList journal = m_device->emulator().journal();
    QVERIFY(sendDataCalls(journal).isEmpty());
    // The image travels through the library's vodaUpgrade call, so neither the command nor any
    // packet goes through sendData.
    QVERIFY(!journal.filter(QStringLiteral("vodaUpgrade")).isEmpty());
    const auto upgrades = m_device->model().maintenance().upgrades();
    QCOMPARE(upgrades.size(), 1);
    QCOMPARE(upgrades.first().chip, 3);
    QCOMPARE(upgrades.first().body, body);
    QVERIFY(m_waits.isEmpty());
}

void tst_UpgradeWidget::refusedThirdPacketStops()
{
    QVERIFY(connect());
    auto *list = widget<QListWidget>("listWidgetInputCard");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // The four packets leave packet 4 and the trailer unsent when the third is refused.
    const QString path = writeFile(QStringLiteral("stop.bin"), firmware(patterned(4096), "QZ(IN_MCU_HDMI)"));
    // The command is the first sendData, packet 3 the fourth.
    m_device->emulator().setFault(QStringLiteral("sendData"), 4, DeviceEmulator::Fault::Fail);
    auto *bar = widget<QProgressBar>("progressBarInputCardMCU");
    QSignalSpy values(bar, &QProgressBar::valueChanged);
    const BoxRecord box = run("lineEditInputCardMCU", path, "pushButtonUpgradeInputCard");
    QCOMPARE(box.text, QStringLiteral("输入卡1MCU升级失败！"));
    // The command and packets 1 to 3, the refused one included.
    QCOMPARE(sendDataCalls(m_device->emulator().journal()).size(), 4);
    // The bar stays where packet 2 of 4 left it: 200 / 4 - 1 = 49.
    QCOMPARE(bar->value(), 49);
    QVERIFY(m_device->model().maintenance().upgrades().isEmpty());
    // The settle wait belongs to a finished MCU upgrade; a broken one reports at once.
    QVERIFY(m_waits.isEmpty());
}

void tst_UpgradeWidget::mcuWaitsTenSeconds()
{
    // Takes out the recorder that init() installed, so this test really waits.
    UpgradeWidget::setSettleWait({});
    QVERIFY(connect());
    const QString path = writeFile(QStringLiteral("front.bin"), firmware(patterned(100), "QZ(FRONT_MCU)"));
    QElapsedTimer clock;
    clock.start();
    const BoxRecord box = run("lineEditFront", path, "pushButtonUpgradeFrontPanel");
    QCOMPARE(box.text, QStringLiteral("前面板MCU升级成功！"));
    // The clock also covers the typing and the transfer, so only a lower bound can be checked.
    QVERIFY2(clock.elapsed() >= UpgradeWidget::McuSettleMs, qPrintable(QString::number(clock.elapsed())));
}

void tst_UpgradeWidget::chipBoxes()
{
    QVERIFY(connect());
    auto *mcu = widget<QGroupBox>("groupBoxCtrlCardMCU");
    auto *fpga = widget<QGroupBox>("groupBoxCtrlCardFPGA");
    auto *voda = widget<QGroupBox>("groupBoxCtrlCardVODA");
    // The page starts with MCU checked, which the tests that upgrade an MCU without clicking a
    // group depend on.
    QVERIFY(mcu->isChecked() && !fpga->isChecked() && !voda->isChecked());
    QTest::mouseClick(fpga, Qt::LeftButton, {}, checkBoxPoint(fpga));
    QVERIFY(!mcu->isChecked() && fpga->isChecked() && !voda->isChecked());
    // A click on the checked box leaves none checked: no file to upgrade.
    QTest::mouseClick(fpga, Qt::LeftButton, {}, checkBoxPoint(fpga));
    QVERIFY(!mcu->isChecked() && !fpga->isChecked() && !voda->isChecked());
    // A path in the field of an unchecked group must not count as a chosen file.
    widget<QLineEdit>("lineEditCtrlCardMCU")->setText(QStringLiteral("/some/file.bin"));
    BoxRecord box;
    answerBox(&box);
    click(m_page.get(), "pushButtonUpgradeCtrlCard");
    QCOMPARE(box.text, QStringLiteral("请选择升级文件！"));

    auto *inMcu = widget<QGroupBox>("groupBoxInputCardMCU");
    auto *inFpga = widget<QGroupBox>("groupBoxInputCardFPGA");
    QVERIFY(inMcu->isChecked() && !inFpga->isChecked());
    // With two chips the groups also exclude each other: checking one unchecks the other, in both
    // directions.
    QTest::mouseClick(inFpga, Qt::LeftButton, {}, checkBoxPoint(inFpga));
    QVERIFY(!inMcu->isChecked() && inFpga->isChecked());
    QTest::mouseClick(inMcu, Qt::LeftButton, {}, checkBoxPoint(inMcu));
    QVERIFY(inMcu->isChecked() && !inFpga->isChecked());

    // A checked group without a current card asks for one first.
    answerBox(&box);
    // The MCU group is checked here but its path is still empty. The box asks for a card, so the
    // card is checked before the file.
    click(m_page.get(), "pushButtonUpgradeOutputCard");
    QCOMPARE(box.text, QStringLiteral("请选择要升级的板卡！"));
    QVERIFY(sendDataCalls(m_device->emulator().journal()).isEmpty());
}

void tst_UpgradeWidget::cardListsAndSelectAll()
{
    QVERIFY(connect());
    auto *list = widget<QListWidget>("listWidgetInputCard");
    // true asks for the input cards and false for the output cards.
    const auto cards = DeviceConfigManage::getInstance()->getCardSlotList(true);
    QCOMPARE(list->count(), cards.size());
    QVERIFY(list->count() >= 2);
    // Each row carries its card's slot index as user data, in the order in which the library lists
    // the cards.
    for (int row = 0; row < list->count(); ++row)
        QCOMPARE(list->item(row)->data(Qt::UserRole).toInt(), cards.at(row).slotIndex);
    QCOMPARE(widget<QListWidget>("listWidgetOutputCard")->count(),
             DeviceConfigManage::getInstance()->getCardSlotList(false).size());

    auto *all = widget<QCheckBox>("checkBoxAllInputCard");
    clickCheckBox(all);
    QCOMPARE(list->selectedItems().size(), list->count());
    // Deselecting one item unchecks the all box; selecting it again checks it.
    const QPoint first = list->visualItemRect(list->item(0)).center();
    // A plain click toggles this row and leaves the others selected, so one click is enough to
    // make the selection incomplete.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    QVERIFY(!all->isChecked());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    QVERIFY(all->isChecked());
    clickCheckBox(all);
    QVERIFY(list->selectedItems().isEmpty());

    // Everything selected still upgrades only the current card.
    clickCheckBox(all);
    // NoUpdate moves the current row without touching the selection, so every card stays selected
    // while row 1 is the current one.
    list->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    const QString path = writeFile(QStringLiteral("in.bin"), firmware(patterned(10), "QZ(IN_MCU)"));
    const BoxRecord box = run("lineEditInputCardMCU", path, "pushButtonUpgradeInputCard");
    QCOMPARE(box.text, QStringLiteral("输入卡2MCU升级成功！"));
    const auto upgrades = m_device->model().maintenance().upgrades();
    QCOMPARE(upgrades.size(), 1);
    // Row 1 is slot 2; the other selected cards must not add upgrades of their own.
    QCOMPARE(upgrades.first().slot, 2);
}

void tst_UpgradeWidget::browseFillsTheField()
{
    QVERIFY(connect());
    const QString path = writeFile(QStringLiteral("pick.bit"), firmware("x", "QZ(OUT_FPGA)"));
    auto *fpga = widget<QGroupBox>("groupBoxOutputCardFPGA");
    QTest::mouseClick(fpga, Qt::LeftButton, {}, checkBoxPoint(fpga));
    QStringList filters;
    // Armed before the click, as with the message box. The name filters are read in the callback,
    // while the dialog is still there.
    answerFileDialog(path, [&](QFileDialog *files) { filters = files->nameFilters(); });
    click(m_page.get(), "pushButtonBrowserOutputCardFPGA");
    // The filter for the chip comes first, so the dialog opens with the FPGA files and the user
    // can still switch to all files.
    QCOMPARE(filters, (QStringList{QStringLiteral("FPGA固件(*.bit)"), QStringLiteral("所有文件(*.*)")}));
    QCOMPARE(widget<QLineEdit>("lineEditOutputCardFPGA")->text(), path);
}

KR_CLIENT_TEST_MAIN(tst_UpgradeWidget)
#include "tst_UpgradeWidget.moc"
