/*
 * Drives the device page inside the real main window and checks what an operator would see: the
 * chosen chassis picture, the scale, the places of ports and lamps, and the card page a press
 * opens. A test that needs the page calls open(), which starts a fixture on a JSON configuration,
 * and then brings the Device tab to the front before it reads scene items. Expected positions are
 * written in unscaled chassis pixels and multiplied by the page's current scaleFactor(). Signal
 * changes and dropped connections are made on the device side, so the tests wait for them through
 * the event loop.
 */
#include "DevicePageFixture.h"

#include "Device/CtrlCardSettingsWidget.h"
#include "Device/GraphicsPixmapItem.h"
#include "Device/InputCardSettingsWidget.h"
#include "Device/OutputCardSettingsWidget.h"
#include "Device/PreviewCardSettingsWidget.h"

#include <QGraphicsScene>
#include <QScrollArea>

class tst_DeviceWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, so a page never outlives
    // the row that opened it.
    void cleanup() { m_fixture.reset(); }

    void chassisChoice_data();
    void chassisChoice();
    void longCountsKeepAllDigits();
    void scaleOfAThousandPixelView();
    void firstShowFitsTheView();
    void inputPortAndLampPositions();
    void outputCardPlaces();
    void pressChoosesThePage();
    void repeatedPressesFreeEachPageOnce();
    void hiddenPageIgnoresCardChanges();
    void disconnectedEmptiesTheSceneUntilInitialized();

private:
    // The returned reference is good until cleanup() or the next open(). QVERIFY cannot be used
    // here, because it returns without a value; qFatal ends the whole test program when the
    // fixture does not open.
    DevicePageFixture &open(const QJsonObject &config = DevicePageFixture::chassisConfig())
    {
        m_fixture = std::make_unique<DevicePageFixture>();
        if (!m_fixture->open(config))
            qFatal("%s", qPrintable(m_fixture->error()));
        return *m_fixture;
    }

    std::unique_ptr<DevicePageFixture> m_fixture;
};

void tst_DeviceWindow::chassisChoice_data()
{
    // The model is the counts raised to a supported size, the picture the one really shown. Here 7
    // becomes 8, 9 and 12 become 16, and 0 stays 0. The last row has differing columns: the model
    // is M1616, but the picture is that of the exact counts, M1212.
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("picture"); // empty: none is shown
    QTest::newRow("8 x 16") << 8 << 16 << "M0816" << "M0816";
    QTest::newRow("7 x 9 raised") << 7 << 9 << "M0816" << "M0816";
    QTest::newRow("0 x 0 has no picture") << 0 << 0 << "M0000" << "";
    QTest::newRow("12 x 12 falls back") << 12 << 12 << "M1616" << "M1212";
}

void tst_DeviceWindow::chassisChoice()
{
    QFETCH(int, inputs);
    QFETCH(int, outputs);
    QFETCH(QString, model);
    QFETCH(QString, picture);
    QJsonObject config = DevicePageFixture::chassisConfig();
    // QJsonObject hands out copies, so the changed device object has to be put back into the
    // configuration before it takes effect.
    QJsonObject device = config.value(QStringLiteral("device")).toObject();
    device.insert(QStringLiteral("hdInputCount"), inputs);
    device.insert(QStringLiteral("hdOutputCount"), outputs);
    config.insert(QStringLiteral("device"), device);
    DevicePageFixture &f = open(config);
    QCanpool::TinyTabWidget *tabs = f.window()->mainTabWidget();
    tabs->setCurrentIndex(tabs->indexOf(f.page()));
    QTRY_VERIFY(f.page()->isVisible());
    // A direct call, so the checks below see a finished scaling pass whatever the tab change has
    // triggered so far.
    f.page()->reScale();
    QCOMPARE(f.page()->model(), model);
    if (picture.isEmpty()) {
        // Only the warning: no chassis, and the scale stays as it was.
        QVERIFY(!f.page()->chassisItem());
        QVERIFY(!f.page()->controlItem());
        QCOMPARE(f.page()->scaleFactor(), 1.0);
        return;
    }
    QVERIFY(f.page()->chassisItem());
    QCOMPARE(f.page()->chassisItem()->pixmap().toImage(), f.expected(picture));
}

void tst_DeviceWindow::longCountsKeepAllDigits()
{
    // Two digits are a minimum width: 5 is raised to 8 and padded to 08, while 104 keeps its three
    // digits.
    QCOMPARE(DeviceWindow::modelName(104, 5), QStringLiteral("M10408"));
    // The raised size comes first and the exact counts second, so 36 x 36 tries M4040 before
    // M3636. When both names are equal, as for 8 x 16, the list holds one entry.
    QCOMPARE(DeviceWindow::modelCandidates(36, 36), (QStringList{"M4040", "M3636"}));
    QCOMPARE(DeviceWindow::modelCandidates(8, 16), QStringList{"M0816"});
}

void tst_DeviceWindow::scaleOfAThousandPixelView()
{
    DevicePageFixture &f = open();
    QVERIFY(f.showDevicePage());
    DeviceWindow *page = f.page();
    // A fixed width makes the results exact: the scene takes 90 % of the view, 900 pixels, for a
    // chassis 4862 wide, a scale of about 0.1851.
    page->graphicsView()->resize(1000, page->graphicsView()->height());
    page->reScale();
    QCOMPARE(page->scaleFactor(), 900.0 / 4862.0);
    QCOMPARE(page->scene()->sceneRect().width(), 900.0);
    // 85.52 and 718.59 are rounded figures (462 and 3882 times the scale), hence the tolerance of
    // 0.01 in place of QCOMPARE.
    QVERIFY(qAbs(page->scene()->sceneRect().height() - 85.52) < 0.01);
    QVERIFY(qAbs(page->controlItem()->pos().x() - 718.59) < 0.01);
    QCOMPARE(page->controlItem()->pixmap().width(), 181);
    QCOMPARE(page->chassisItem()->pos(), QPointF(0, 0));
}

// As an operator meets it: log in, click the Device tab, look; then resize
// the window on another tab and come back.
void tst_DeviceWindow::firstShowFitsTheView()
{
    DevicePageFixture &f = open();
    QVERIFY(f.showDevicePage());
    DeviceWindow *page = f.page();
    // Allows 2 pixels for rounding: a 1000 pixel view accepts a chassis of 898 to 902. It is false
    // while there is no chassis, so it can be polled.
    auto fits = [page] {
        const int w90 = int(page->graphicsView()->width() * 0.9);
        return page->chassisItem() && qAbs(page->chassisItem()->pixmap().width() - w90) <= 2;
    };
    QTRY_VERIFY2(fits(), qPrintable(QStringLiteral("chassis %1 px in a %2 px view")
                                        .arg(page->chassisItem()->pixmap().width())
                                        .arg(page->graphicsView()->width())));

    f.showSettings();
    // The resize must reach a page that is already hidden; otherwise the second check would only
    // repeat an ordinary visible resize.
    QTRY_VERIFY(page->isHidden());
    f.window()->resize(1200, 900);
    QVERIFY(f.showDevicePage());
    QTRY_VERIFY2(fits(), qPrintable(QStringLiteral("chassis %1 px in a %2 px view")
                                        .arg(page->chassisItem()->pixmap().width())
                                        .arg(page->graphicsView()->width())));
}

void tst_DeviceWindow::inputPortAndLampPositions()
{
    DevicePageFixture &f = open();
    QVERIFY(f.showDevicePage());
    DeviceWindow *page = f.page();
    // The spy has to exist before the change is made, and wait() counts only signals that arrive
    // while it runs.
    QSignalSpy changed(DeviceConfigManage::getInstance(), &DeviceConfigManage::inputcardChanged);
    QVERIFY(f.model().setInputSignal(3, true));
    QVERIFY(changed.wait());
    const double s = page->scaleFactor();
    // Items are fetched after the change has arrived, because an update may replace them and leave
    // older pointers dangling.
    GraphicsPixmapItem *port = page->inputPortItem(3);
    QGraphicsPixmapItem *lamp = page->inputLampItem(3);
    QVERIFY(port && lamp);
    // With a scale of 900 / 4862, for example, the port would stand at about (500.9, 54.1).
    QCOMPARE(port->pos(), QPointF(2706 * s, 292 * s));
    QCOMPARE(lamp->pos(), QPointF(2664 * s, 336 * s));
    QCOMPARE(lamp->pos().x(), page->inputLampItem(2)->pos().x());
    QCOMPARE(port->pixmap().toImage(), f.expected(QStringLiteral("hdmi_port_signal")));
    QCOMPARE(port->hoverPixmap().toImage(), f.expected(QStringLiteral("hdmi_port_hover")));
    QCOMPARE(lamp->pixmap().toImage(), f.expected(QStringLiteral("led_on")));
    QCOMPARE(port->data(DeviceWindow::PortKey).toInt(), 3);
    QCOMPARE(lamp->data(DeviceWindow::PortKey).toInt(), 3);
    // Input 6 has no signal in the example.
    QCOMPARE(page->inputPortItem(6)->pixmap().toImage(), f.expected(QStringLiteral("hdmi_port")));
    QCOMPARE(page->inputLampItem(6)->pixmap().toImage(), f.expected(QStringLiteral("led_off")));
}

void tst_DeviceWindow::outputCardPlaces()
{
    QJsonObject config = DevicePageFixture::chassisConfig();
    QJsonArray outputs = config.value(QStringLiteral("outputs")).toArray();
    outputs.append(QJsonObject{{"port", 20}, {"cardType", 1}, {"card", 3}, {"cardPort", 0}});
    config.insert(QStringLiteral("outputs"), outputs);
    DevicePageFixture &f = open(config);
    QVERIFY(f.showDevicePage());
    DeviceWindow *page = f.page();
    const double s = page->scaleFactor();
    // Positions are unscaled, and 242 is the step from one card to the next: port 18 on card 2
    // stands at 2 * 242 + 1980 = 2464.
    const struct
    {
        int port;
        QPointF item, lamp;
        bool visible;
    } cases[] = {
        {0, {48, 292}, {238, 280}, true},                       // card 0, place 0
        {9, {242 + 48, 92}, {238, 136}, true},                  // card 1, place 1, odd: the lower row
        {18, {2 * 242 + 1980, 92}, {2 * 242 + 2180, 80}, true}, // card 2, place 2
        {20, {0, 0}, {0, 0}, false},                            // card 3: made, not shown
    };
    for (const auto &c : cases) {
        GraphicsPixmapItem *item = page->outputPortItem(c.port);
        QGraphicsPixmapItem *lamp = page->outputLampItem(c.port);
        // The loop has no data rows to name the case, so the message carries the port number.
        QVERIFY2(item && lamp, qPrintable(QString::number(c.port)));
        QCOMPARE(item->pos(), c.item * s);
        QCOMPARE(lamp->pos(), c.lamp * s);
        QCOMPARE(item->isVisible(), c.visible);
        QCOMPARE(lamp->isVisible(), c.visible);
    }
    QCOMPARE(page->outputLampItem(0)->pixmap().toImage(), f.expected(QStringLiteral("led_out_on")));
}

void tst_DeviceWindow::pressChoosesThePage()
{
    DevicePageFixture &f = open();
    QVERIFY(f.showDevicePage());
    DeviceWindow *page = f.page();
    QTRY_VERIFY(qobject_cast<CtrlCardSettingsWidget *>(page->cardPage()));
    // A QPointer turns null when its widget is destroyed, which lets the test see the old page go.
    QPointer<QWidget> first = page->cardPage();

    // Outside the chassis: nothing changes.
    f.pressScene(QPointF(10, page->scene()->sceneRect().bottom() + 40));
    QCOMPARE(page->cardPage(), first.data());

    f.pressItem(page->inputPortItem(1));
    QVERIFY(qobject_cast<InputCardSettingsWidget *>(page->cardPage()));
    // Polled, since the replaced page may be deleted only once control is back in the event loop.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(static_cast<InputCardSettingsWidget *>(page->cardPage())->portInfo().portIndex, 1);

    f.pressItem(page->outputPortItem(9));
    QVERIFY(qobject_cast<OutputCardSettingsWidget *>(page->cardPage()));

    f.pressItem(page->controlItem());
    QVERIFY(qobject_cast<CtrlCardSettingsWidget *>(page->cardPage()));

    // The preview card's settings port: its page, read-only.
    f.pressItem(page->outputPortItem(18));
    auto *preview = qobject_cast<PreviewCardSettingsWidget *>(page->cardPage());
    QVERIFY(preview);
    QVERIFY(!preview->isEnabled());
    QCOMPARE(page->findChild<QScrollArea *>(QStringLiteral("scrollArea"))->widget(), preview);

    // Its other ports, a lamp and the chassis itself: the dock empties.
    f.pressItem(page->outputPortItem(17));
    QVERIFY(!page->cardPage());
    // The control card is pressed again before each further case, so that an empty dock is the
    // result of that press and not left over from the one before.
    f.pressItem(page->controlItem());
    f.pressItem(page->inputLampItem(0));
    QVERIFY(!page->cardPage());
    f.pressItem(page->controlItem());
    // Within the 4862 x 462 chassis but on no port or lamp, so the press lands on the chassis
    // picture.
    f.pressScene(QPointF(1000, 440) * page->scaleFactor());
    QVERIFY(!page->cardPage());
    QVERIFY(!page->findChild<QScrollArea *>(QStringLiteral("scrollArea"))->widget());
}

void tst_DeviceWindow::repeatedPressesFreeEachPageOnce()
{
    DevicePageFixture &f = open();
    QVERIFY(f.showDevicePage());
    DeviceWindow *page = f.page();
    QList<QPointer<QWidget>> pages;
    for (int i = 0; i < 6; ++i) {
        // Even rounds press inputs 0, 2 and 4, odd ones the control card, so each press asks for
        // another kind of page than the last.
        f.pressItem(i % 2 ? page->controlItem() : page->inputPortItem(i));
        pages << page->cardPage();
    }
    // Stops one short: the last page is still the one on display and must live.
    for (int i = 0; i + 1 < pages.size(); ++i)
        QTRY_VERIFY(pages[i].isNull());
    QVERIFY(!pages.last().isNull());
}

void tst_DeviceWindow::hiddenPageIgnoresCardChanges()
{
    DevicePageFixture &f = open();
    QVERIFY(f.showDevicePage());
    DeviceWindow *page = f.page();
    GraphicsPixmapItem *before = page->inputPortItem(0);
    f.showSettings();
    QTRY_VERIFY(page->isHidden());
    QSignalSpy changed(DeviceConfigManage::getInstance(), &DeviceConfigManage::inputcardChanged);
    QVERIFY(f.model().setInputSignal(0, false));
    QVERIFY(changed.wait());
    // wait() returns as soon as the spy has its signal; this gives a wrongly reacting page the
    // chance to rebuild before the check that nothing moved.
    QCoreApplication::processEvents();
    // Comes before the picture check, because QCOMPARE leaves the test on a mismatch and the old
    // pointer is then not used.
    QCOMPARE(page->inputPortItem(0), before);
    QCOMPARE(before->pixmap().toImage(), f.expected(QStringLiteral("hdmi_port_signal")));

    QVERIFY(f.showDevicePage());
    // A new item may well take the freed one's address: compare the picture.
    QTRY_COMPARE(page->inputPortItem(0)->pixmap().toImage(), f.expected(QStringLiteral("hdmi_port")));
}

void tst_DeviceWindow::disconnectedEmptiesTheSceneUntilInitialized()
{
    DevicePageFixture &f = open();
    QVERIFY(f.showDevicePage());
    DeviceWindow *page = f.page();
    int logins = 0;
    bool emptyDuringLogin = false;
    // Registered before the connections drop, since the login dialog appears while the test is
    // waiting. A failed QVERIFY in here leaves only the lambda; logins then stays 0 and the wait
    // below runs out.
    answerNextModal([&](QWidget *modal) {
        auto *login = qobject_cast<LoginDialog *>(modal);
        QVERIFY(login);
        ++logins;
        // The shell has re-emitted the card signals by now: ports may stand
        // again, but no chassis until the next Initialized.
        emptyDuringLogin = !page->chassisItem() && page->scaleFactor() == 1.0;
        ClientTestDialogs::child<QLineEdit>(login, "lineEditPassword")->setText(KestraneFixture::adminPassword());
        QTest::mouseClick(ClientTestDialogs::child<QPushButton>(login, "pushButtonOk"), Qt::LeftButton);
    });
    f.device().emulator().dropConnections();
    QTRY_VERIFY_WITH_TIMEOUT(logins == 1, 15000);
    QVERIFY(emptyDuringLogin);
    // The login is only the first half: the chassis returns once the client has initialized again,
    // and a scale below 1.0 shows that it was fitted anew.
    QTRY_VERIFY_WITH_TIMEOUT(page->chassisItem() != nullptr, 10000);
    QVERIFY(page->scaleFactor() < 1.0);
    QVERIFY(page->inputPortItem(0));
}

KR_CLIENT_TEST_MAIN(tst_DeviceWindow)
#include "tst_DeviceWindow.moc"
