/*
 * Checks the settings pages of the control, port and preview cards against an emulated device,
 * comparing what the page shows, what the device model holds and what the client has cached. Most
 * tests open a fresh fixture, click a chassis item to bring up its page, type into the fields and
 * press a button. Message boxes are modal, so their answer is armed before the action that raises
 * them. Failures are injected for one named device call at a time, and only after the login has
 * made its own calls.
 */
#include "DevicePageFixture.h"

#include "Device/CtrlCardSettingsWidget.h"
#include "Device/GraphicsPixmapItem.h"
#include "Device/InputCardSettingsWidget.h"
#include "Device/OutputCardSettingsWidget.h"
#include "Device/PreviewCardSettingsWidget.h"

#include <QKeyEvent>
#include <QSettings>
#include <QSpinBox>

using ClientTestDialogs::BoxRecord;
using ClientTestDialogs::answerBox;
using ClientTestDialogs::child;

class tst_CardSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after every test function and data row, also after a failed check, so no
    // window or device state carries over.
    void cleanup() { m_fixture.reset(); }

    void controlCardShowsTheDevice_data();
    void controlCardShowsTheDevice();
    void controlCardLoadFailureShowsOnlyItsBox();
    void portPageShowsTheDisplayName();
    void nameKeepsThirtyTwoBytes();
    void blankNameRefused();
    void trimmedRenameReachesOtherClients_data();
    void trimmedRenameReachesOtherClients();
    void refusedRenameKeepsTheField();
    void previewCardFilledWhileDisabled();
    void previewCardWithoutDeviceRecord();
    void previewCardApplyKeepsTheDns();

private:
    // A QVERIFY here would leave only the helper, and can't be used in a function that returns a
    // value; qFatal ends the whole run instead of handing out a half-open fixture.
    DevicePageFixture &open(DeviceModel::Kind kind = DeviceModel::Kind::Wall)
    {
        m_fixture = std::make_unique<DevicePageFixture>();
        if (!m_fixture->open(DevicePageFixture::chassisConfig(), kind) || !m_fixture->showDevicePage())
            qFatal("%s", qPrintable(m_fixture->error()));
        return *m_fixture;
    }

    // Clicks the item and takes whatever page the device page then shows. Null means that it is of
    // another type or stayed hidden for five seconds, so callers check the result before using it.
    template<typename Page>
    Page *pageOn(QGraphicsItem *item)
    {
        m_fixture->pressItem(item);
        auto *page = qobject_cast<Page *>(m_fixture->page()->cardPage());
        if (page && !QTest::qWaitFor([page] { return page->isVisible(); }, 5000))
            return nullptr;
        return page;
    }

    // Replaces the text by key events instead of setText(), so the field's handling of user edits,
    // such as validators and textEdited, takes part.
    static void retype(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // One key event per character, text included: QTest's own clicks
        // know only Latin-1 keys.
        for (const QChar c : text) {
            // The line edit inserts the event's text, so the key code can stay unknown.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
        }
    }

    std::unique_ptr<DevicePageFixture> m_fixture;
};

// The column name has to match the one in QFETCH. Each row gets its own fixture.
void tst_CardSettings::controlCardShowsTheDevice_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::newRow("wall") << false;
    QTest::newRow("matrix") << true;
}

void tst_CardSettings::controlCardShowsTheDevice()
{
    QFETCH(bool, matrix);
    m_fixture = std::make_unique<DevicePageFixture>();
    // An empty config skips the load, so the device keeps the model's built-in state for the
    // chosen kind.
    QVERIFY2(m_fixture->open(QJsonObject(), matrix ? DeviceModel::Kind::Matrix : DeviceModel::Kind::Wall),
             qPrintable(m_fixture->error()));
    QVERIFY(m_fixture->showDevicePage());
    auto *page = pageOn<CtrlCardSettingsWidget>(m_fixture->page()->controlItem());
    QVERIFY(page);
    const NET_SDK::_DEV_INFO info = m_fixture->model().devInfo();
    QCOMPARE(child<QLabel>(page, "labelDeviceVersion")->text(), QStringLiteral("V") + info.serverVersion);
    QCOMPARE(child<QLabel>(page, "labelSerial")->text(), info.serialNumber);
    QCOMPARE(child<QLabel>(page, "labelCountInput")->text(), QString::number(info.hdInputCount));
    QCOMPARE(child<QLabel>(page, "labelCountOutput")->text(), QString::number(info.hdOutputCount));
    // isVisible() is also false while a parent is hidden, so the wall row relies on pageOn()
    // having waited for the page.
    QCOMPARE(child<QLabel>(page, "labelCountScrSplit")->isVisible(), !matrix);
    QCOMPARE(child<QLabel>(page, "labelCountScrSplit1")->isVisible(), !matrix);
    QCOMPARE(child<QLineEdit>(page, "lineEditIP")->text(), m_fixture->model().netCfg().ip);
    QCOMPARE(child<QLineEdit>(page, "lineEditMAC")->text(), m_fixture->model().netCfg().mac);
}

void tst_CardSettings::controlCardLoadFailureShowsOnlyItsBox()
{
    DevicePageFixture &f = open();
    // Armed after open(), so the login can't use up the failure and the click on the control card
    // meets it.
    f.device().emulator().failNextCall(QStringLiteral("getNetCfg"));
    BoxRecord box;
    answerBox(&box);
    f.pressItem(f.page()->controlItem());
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("获取网络配置失败！"));
    auto *page = qobject_cast<CtrlCardSettingsWidget *>(f.page()->cardPage());
    QVERIFY(page);
    // The failed load leaves the serial number empty, and the address field shows a default
    // instead of the device's loopback address.
    QCOMPARE(child<QLabel>(page, "labelSerial")->text(), QString());
    QCOMPARE(child<QLineEdit>(page, "lineEditIP")->text(), QStringLiteral("192.168.1.250"));
    // One more round of events gives a second box the chance to appear before the count is taken.
    QCoreApplication::processEvents();
    QCOMPARE(ClientTestDialogs::visibleCount<MessageBoxDialog>(), 0);
}

void tst_CardSettings::portPageShowsTheDisplayName()
{
    DevicePageFixture &f = open();
    auto *page = pageOn<InputCardSettingsWidget>(f.page()->inputPortItem(0));
    QVERIFY(page);
    QCOMPARE(child<QLineEdit>(page, "lineEditName")->text(), QStringLiteral("HDMI 1"));
    QCOMPARE(page->portInfo().name, QStringLiteral("HDMI 1"));
    // No such port: the kind's name alone.
    InputCardSettingsWidget none;
    none.setPort(-1);
    QCOMPARE(child<QLineEdit>(&none, "lineEditName")->text(), NET_SDK::_CARD_PORT_INFO().defaultName);
}

// The limit counts UTF-8 bytes, not characters. Each of these characters takes three, so ten make
// 30 bytes and the eleventh would make 33; it is dropped whole rather than cut in the middle.
void tst_CardSettings::nameKeepsThirtyTwoBytes()
{
    DevicePageFixture &f = open();
    auto *page = pageOn<OutputCardSettingsWidget>(f.page()->outputPortItem(1));
    QVERIFY(page);
    QLineEdit *name = child<QLineEdit>(page, "lineEditName");
    retype(name, QStringLiteral("一二三四五六七八九十百"));
    QCOMPARE(name->text(), QStringLiteral("一二三四五六七八九十"));
}

void tst_CardSettings::blankNameRefused()
{
    DevicePageFixture &f = open();
    auto *page = pageOn<InputCardSettingsWidget>(f.page()->inputPortItem(2));
    QVERIFY(page);
    QLineEdit *name = child<QLineEdit>(page, "lineEditName");
    retype(name, QStringLiteral("   "));
    // Created after the page has loaded, so only requests caused by the rename click can be
    // recorded.
    QSignalSpy handled(&f.device().emulator(), &DeviceEmulator::requestHandled);
    BoxRecord box;
    answerBox(&box);
    QTest::mouseClick(child<QPushButton>(page, "pushButtonRename"), Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QCoreApplication::translate("CardPortSettingsWidget", "The name cannot be empty!"));
    // Focus returns to the field only once the box has closed, hence the retrying compare.
    QTRY_COMPARE(page->window()->focusWidget(), name);
    // The blank name is turned down in the client; nothing reaches the device.
    QVERIFY(handled.isEmpty());
}

void tst_CardSettings::trimmedRenameReachesOtherClients_data()
{
    QTest::addColumn<bool>("input");
    QTest::newRow("input") << true;
    QTest::newRow("output") << false;
}

void tst_CardSettings::trimmedRenameReachesOtherClients()
{
    QFETCH(bool, input);
    DevicePageFixture &f = open();
    // The second client has to be connected before the rename to be told of it.
    DeviceConfigManage *other = f.device().newClient();
    QVERIFY2(other, qPrintable(f.device().error()));
    // The two page types have no common pointer type for the conditional, so one branch is cast to
    // QWidget.
    QWidget *page = input ? static_cast<QWidget *>(pageOn<InputCardSettingsWidget>(f.page()->inputPortItem(1)))
                          : pageOn<OutputCardSettingsWidget>(f.page()->outputPortItem(1));
    QVERIFY(page);
    QLineEdit *name = child<QLineEdit>(page, "lineEditName");
    retype(name, QStringLiteral("  Camera 1  "));
    // Inputs are awaited through syncInputRename and outputs through outputcardChanged. Both spies
    // exist before the click, as a signal sent during it would otherwise be missed.
    QSignalSpy renamed(other, input ? &DeviceConfigManage::inputcardChanged : &DeviceConfigManage::outputcardChanged);
    QSignalSpy inputRenamed(other, &DeviceConfigManage::syncInputRename);
    QTest::mouseClick(child<QPushButton>(page, "pushButtonRename"), Qt::LeftButton);
    // The page's own request waits for its reply in a local loop, so the
    // other client may have its signal by the time the click returns.
    QTRY_VERIFY((input ? inputRenamed : renamed).count() > 0);
    // Read from the other client's side, which shows that the trimmed name went through the device
    // and not just through this page.
    const NET_SDK::_CARD_PORT_INFO seen = input ? other->getInputCardPortInfo(1) : other->getOutputCardPortInfo(1);
    QCOMPARE(seen.name, QStringLiteral("Camera 1"));
    // This client's cache took the reply; the field stays as typed.
    DeviceConfigManage *mine = DeviceConfigManage::getInstance();
    QCOMPARE((input ? mine->getInputCardPortInfo(1) : mine->getOutputCardPortInfo(1)).name, QStringLiteral("Camera 1"));
    QCOMPARE(name->text(), QStringLiteral("  Camera 1  "));
}

void tst_CardSettings::refusedRenameKeepsTheField()
{
    DevicePageFixture &f = open();
    auto *page = pageOn<OutputCardSettingsWidget>(f.page()->outputPortItem(2));
    QVERIFY(page);
    QLineEdit *name = child<QLineEdit>(page, "lineEditName");
    retype(name, QStringLiteral("Left wall"));
    // Armed right before the click, so the rename is the call that gets refused.
    f.device().emulator().failNextCall(QStringLiteral("reNameOutputCardPort"));
    BoxRecord box;
    answerBox(&box);
    QTest::mouseClick(child<QPushButton>(page, "pushButtonRename"), Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QCoreApplication::translate("CardPortSettingsWidget", "Failed to modify the name!"));
    QCOMPARE(name->text(), QStringLiteral("Left wall"));
    // The device's port had no name of its own and still has none, while the field keeps the typed
    // text for another try.
    QCOMPARE(f.model().outputPort(2).name, QString());
}

void tst_CardSettings::previewCardFilledWhileDisabled()
{
    DevicePageFixture &f = open();
    // With this chassis config, output port 18 leads to the preview card's page and not to an
    // output page.
    auto *page = pageOn<PreviewCardSettingsWidget>(f.page()->outputPortItem(18));
    QVERIFY(page);
    QVERIFY(!page->isEnabled());
    QVERIFY(!child<QPushButton>(page, "pushButtonOk")->isEnabled());
    QCOMPARE(child<QLineEdit>(page, "lineEditIP")->text(), QStringLiteral("127.0.0.1"));
    // The emulator's port is known only at run time, so the expected value comes from the fixture.
    QCOMPARE(child<QSpinBox>(page, "spinBoxPort")->value(), int(f.device().port()));
    const NET_SDK::_DEV_INFO info = f.model().devInfo();
    QCOMPARE(child<QLabel>(page, "labelHardVer")->text(), QStringLiteral("V") + info.hardwareVersion);
    QCOMPARE(child<QLabel>(page, "labelFpgaVer")->text(), QStringLiteral("V") + info.fpgaVersion);
    QCOMPARE(child<QLabel>(page, "labelSoftVer")->text(), QStringLiteral("V") + info.mcuVersion);
    // A disabled page takes no clicks.
    QSignalSpy handled(&f.device().emulator(), &DeviceEmulator::requestHandled);
    QTest::mouseClick(child<QPushButton>(page, "pushButtonOk"), Qt::LeftButton);
    // Lets a request that was queued by the click reach the emulator before the spy is checked.
    QCoreApplication::processEvents();
    QVERIFY(handled.isEmpty());
}

void tst_CardSettings::previewCardWithoutDeviceRecord()
{
    DevicePageFixture &f = open();
    f.device().emulator().failNextCall(QStringLiteral("getDevInfo"));
    // This forced read uses up the armed failure, so the page built below meets the state that the
    // failed read leaves in the client.
    QVERIFY(!DeviceConfigManage::getInstance()->getDevInfo(true));
    BoxRecord box;
    // Armed before the page is built, since the box may come up during construction or show.
    answerBox(&box);
    PreviewCardSettingsWidget page;
    page.show();
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("获取数据失败！"));
    QCOMPARE(child<QLineEdit>(&page, "lineEditIP")->text(), QStringLiteral("127.0.0.1"));
    // Without a record each version label shows the same fallback text.
    for (const char *label : {"labelHardVer", "labelFpgaVer", "labelSoftVer"})
        QCOMPARE(child<QLabel>(&page, label)->text(), QStringLiteral("V1.0.0"));
}

void tst_CardSettings::previewCardApplyKeepsTheDns()
{
    DevicePageFixture &f = open();
    // Built on its own instead of being opened from the chassis, where the page comes up disabled
    // and its OK button takes no click.
    PreviewCardSettingsWidget page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    retype(child<QLineEdit>(&page, "lineEditSubmask"), QStringLiteral("255.255.0.0"));
    // A blank MAC field: the device's own MAC goes out.
    child<QLineEdit>(&page, "lineEditMAC")->clear();
    BoxRecord box;
    answerBox(&box);
    QTest::mouseClick(child<QPushButton>(&page, "pushButtonOk"), Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("修改网络成功！"));
    // Read from the device's model, so the new mask is known to have arrived and not just to stand
    // in the field. The DNS entry wasn't edited and must come through the same request unchanged.
    QCOMPARE(f.model().netCfg().subnetMask, QStringLiteral("255.255.0.0"));
    QCOMPARE(f.model().netCfg().dns, QStringLiteral("127.0.0.1"));
    // A default QSettings opens the application's own store, where the address and port of the
    // current link are expected after the apply.
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("Communicate/IP")).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(settings.value(QStringLiteral("Communicate/Port")).toInt(), int(f.device().port()));
    // This variant keeps the link.
    QVERIFY(DeviceConfigManage::getInstance()->isConnected());
}

// Q_OBJECT is used in a source file here, so the moc output has to be included after the class
// definition; without it the test doesn't link.
KR_CLIENT_TEST_MAIN(tst_CardSettings)
#include "tst_CardSettings.moc"
