// The conference-room control panel and the peripherals page against the
// emulated device: commands in the external-control pass-through log, the
// control processor's replies on the indicators.

#include "PeripheralsFixture.h"

#include "ControlChannel.h"
#include "Peripherals/ControlProcessorWidget.h"
#include "Peripherals/DeviceButton.h"
#include "Peripherals/PTZWidget2.h"
#include "Peripherals/PeripheralsWidget.h"
#include "Peripherals/ScreenControlWidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSlider>
#include <QStackedWidget>

namespace {

// What an action leaves at the end of the pass-through log, all at 115200 baud.
using Commands = QList<QByteArray>;

} // namespace

// Each test and each data row gets a new panel from init(), while the connection, the emulated
// device and its command log last for the whole program. Panel defaults can therefore be relied on
// at the start of a test, but the log may hold entries of earlier tests and has to be read from a
// noted position.
class tst_ControlProcessorWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startsOnTheEnvironmentPage();
    void commands_data();
    void commands();
    void replies_data();
    void replies();
    void alarmBlinksUntilCleared();
    void temperatureHeldAtItsBounds_data();
    void temperatureHeldAtItsBounds();
    void refusedSendShowsErrorAndKeepsState();
    void peripheralsPageMakesEachPageOnce();

private:
    // Ends the program when the name is unknown, so callers use the result without a null check. T
    // may be a base class, as findChild matches by inheritance.
    template<typename T>
    T *child(const char *name) const
    {
        T *w = m_panel->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no %s in the panel", name);
        return w;
    }
    void showPage(int k) { QTest::mouseClick(child<QAbstractButton>(qPrintable(QStringLiteral("pushButton_%1").arg(k))), Qt::LeftButton); }
    // Runs an action and returns what it added to the pass-through log;
    // every entry must have gone out at the panel's baud rate.
    Commands sentBy(const std::function<void()> &action);
    void sendReply(const QByteArray &reply);

    PeripheralsFixture m_fixture;
    std::unique_ptr<ControlProcessorWidget> m_panel;
};

void tst_ControlProcessorWidget::initTestCase()
{
    QVERIFY2(m_fixture.open(), qPrintable(m_fixture.error()));
}

void tst_ControlProcessorWidget::cleanupTestCase()
{
    m_fixture.close();
}

void tst_ControlProcessorWidget::init()
{
    m_panel = std::make_unique<ControlProcessorWidget>();
    m_panel->resize(1303, 676);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    // The toast belongs to the shared main window, so one left by an earlier row would otherwise
    // be read as this row's.
    m_fixture.hideToast();
}

void tst_ControlProcessorWidget::cleanup()
{
    m_panel.reset();
}

Commands tst_ControlProcessorWidget::sentBy(const std::function<void()> &action)
{
    QSignalSpy answers(DeviceConfigManage::getInstance(), &DeviceConfigManage::exctrlData);
    // The log also holds what earlier tests sent; entries from this index on are the action's own.
    const int before = m_fixture.passThrough().size();
    action();
    Commands sent;
    int answered = 0;
    const QList<ExternalControlArea::Entry> log = m_fixture.passThrough();
    for (int i = before; i < log.size(); ++i) {
        const QByteArray bytes = log.at(i).bytes;
        // A wrong baud rate is put in the list as a text of its own, so it shows up in the
        // caller's comparison at the right position.
        sent << (log.at(i).baud == ControlProcessorWidget::Baud ? bytes : QByteArray("wrong baud"));
        // Only these commands are counted as answered. One thermometer click makes the wait below
        // expect 1 signal, whereas brightness,100 adds nothing and the wait ends at once.
        if (bytes.startsWith("thermometer,") || bytes == "alarm,0")
            ++answered;
    }
    // The processor's answers to these reach the panel before the next step.
    if (!QTest::qWaitFor([&] { return answers.count() >= answered; }, 5000))
        qWarning("the control processor's answers did not come");
    // After a timeout of 5 seconds there is only a warning, and the commands are still returned
    // for comparison.
    return sent;
}

void tst_ControlProcessorWidget::sendReply(const QByteArray &reply)
{
    // The spy must exist before the reply is sent; wait() then runs the event loop until the
    // signal arrives.
    QSignalSpy received(DeviceConfigManage::getInstance(), &DeviceConfigManage::exctrlData);
    m_fixture.model().externalControl().reply(reply);
    QVERIFY(received.wait());
    // One reply must make exactly one signal, even the 5000-byte one in replies_data().
    QCOMPARE(received.count(), 1);
}

void tst_ControlProcessorWidget::startsOnTheEnvironmentPage()
{
    QVERIFY(child<QAbstractButton>("pushButton_1")->isChecked());
    QCOMPARE(child<QStackedWidget>("stackedWidget")->currentWidget()->objectName(), QStringLiteral("page_1"));
    auto *alarm = child<DeviceButton>("widgetAlarm");
    QCOMPARE(alarm->getText(), QStringLiteral("正常"));
    QCOMPARE(alarm->getButtonColor(), DeviceButton::ButtonColor_Green);
    QCOMPARE(child<QLabel>("labelBrightness")->text(), QStringLiteral("0%"));
    QCOMPARE(child<QLabel>("labelBrightnessThermometer")->text(), QStringLiteral("24℃"));
    QCOMPARE(alarm->size(), QSize(128, 128));
    QCOMPARE(child<PTZWidget2>("widgetPTZ")->maximumSize(), QSize(320, 320));
}

void tst_ControlProcessorWidget::commands_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("object");
    // "click", "click2" (twice), "down10" (ten key presses), "end" (End key), "pad:DX,DY"
    QTest::addColumn<QString>("action");
    QTest::addColumn<Commands>("expected");

    QTest::newRow("dimmer") << 1 << "horizontalSlider_1_1" << "end" << Commands{"brightness,100"};
    QTest::newRow("window") << 1 << "checkBox_1_2" << "click2" << Commands{"ctrl_ev,2,1", "ctrl_ev,2,0"};
    QTest::newRow("light") << 1 << "checkBox_1_1" << "click" << Commands{"ctrl_ev,1,1"};
    QTest::newRow("purifier") << 1 << "checkBox_1_3" << "click" << Commands{"ctrl_ev,3,1"};
    QTest::newRow("clear alarm") << 1 << "pushButton_1_1" << "click" << Commands{"alarm,0"};
    // Linkage is a state of the panel alone: nothing is sent, and commands() checks the indicator
    // for it.
    QTest::newRow("linkage") << 1 << "pushButton_1_2" << "click" << Commands{};
    QTest::newRow("warmer") << 1 << "toolButton_1_2" << "click" << Commands{"thermometer,up"};
    QTest::newRow("cooler") << 1 << "toolButton_1_1" << "click" << Commands{"thermometer,down"};
    QTest::newRow("power on") << 2 << "toolButton_PowerOn" << "click" << Commands{"poweron"};
    QTest::newRow("power off") << 2 << "toolButton_PowerOff" << "click" << Commands{"poweroff"};
    // Every key press moves the slider by one and is sent at once, so ten presses from 0 give ten
    // commands down to -10. Slider 1 is addressed as 2 in the command, slider 4 as 5.
    QTest::newRow("volume 1 at -10") << 3 << "verticalSlider_1" << "down10"
                                     << Commands{"audio,volume,2,-1", "audio,volume,2,-2", "audio,volume,2,-3",
                                                 "audio,volume,2,-4", "audio,volume,2,-5", "audio,volume,2,-6",
                                                 "audio,volume,2,-7", "audio,volume,2,-8", "audio,volume,2,-9",
                                                 "audio,volume,2,-10"};
    QTest::newRow("volume 4 at top") << 3 << "verticalSlider_4" << "end" << Commands{"audio,volume,5,12"};
    // Unlike the volume numbers, the mute numbers equal those in the object names: checkBox_1
    // sends 1, checkBox_4 sends 4.
    QTest::newRow("mute 1 pair") << 3 << "checkBox_1" << "click2" << Commands{"audio,mute,1,1", "audio,mute,1,0"};
    QTest::newRow("mute 4") << 3 << "checkBox_4" << "click" << Commands{"audio,mute,4,1"};
    // The second number is 1 for this group of buttons and 2 for the aux rows; the row that clears
    // sends 0 as its first number.
    QTest::newRow("polycom") << 4 << "pushButton_4_1_1" << "click" << Commands{"switch,1,1"};
    QTest::newRow("computer") << 4 << "pushButton_4_1_2" << "click" << Commands{"switch,2,1"};
    QTest::newRow("notebook") << 4 << "pushButton_4_1_3" << "click" << Commands{"switch,3,1"};
    QTest::newRow("aux notebook") << 4 << "pushButton_4_2_1" << "click" << Commands{"switch,1,2"};
    QTest::newRow("aux computer") << 4 << "pushButton_4_2_2" << "click" << Commands{"switch,2,2"};
    QTest::newRow("aux clear") << 4 << "pushButton_4_2_0" << "click" << Commands{"switch,0,2"};
    // Covers toolButton_0 to toolButton_21, whose number is sent unchanged: toolButton_7 gives
    // ctrl,7.
    for (int i = 0; i < 22; ++i)
        QTest::addRow("camera key %d", i) << 5 << QStringLiteral("toolButton_%1").arg(i) << "click"
                                          << Commands{"ctrl," + QByteArray::number(i)};
    // The offsets are from the pad's centre and y grows downwards, so 0,-100 lies in the upper
    // part. Press and release each send a command.
    QTest::newRow("pad up") << 5 << "widgetPTZ" << "pad:0,-100" << Commands{"ptz,start,up", "ptz,stop,up"};
    QTest::newRow("pad left") << 5 << "widgetPTZ" << "pad:-100,0" << Commands{"ptz,start,left", "ptz,stop,left"};
    QTest::newRow("pad down") << 5 << "widgetPTZ" << "pad:0,100" << Commands{"ptz,start,down", "ptz,stop,down"};
    QTest::newRow("pad right") << 5 << "widgetPTZ" << "pad:100,0" << Commands{"ptz,start,right", "ptz,stop,right"};
    QTest::newRow("pad centre") << 5 << "widgetPTZ" << "pad:0,0" << Commands{"ptz,start,center", "ptz,stop,center"};
    // At its largest the pad is 320 wide, so 158 from the centre is just within the 160 of the
    // widget itself but outside its active zones, and nothing is sent.
    QTest::newRow("pad outside") << 5 << "widgetPTZ" << "pad:158,0" << Commands{};
}

void tst_ControlProcessorWidget::commands()
{
    QFETCH(int, page);
    QFETCH(QString, object);
    QFETCH(QString, action);
    QFETCH(Commands, expected);

    showPage(page);
    auto *target = child<QWidget>(qPrintable(object));
    QVERIFY(target->isVisible());
    const Commands sent = sentBy([&] {
        if (action == QLatin1String("click") || action == QLatin1String("click2")) {
            // A check box without text takes clicks on its indicator only.
            const QPoint at = qobject_cast<QCheckBox *>(target) ? QPoint(6, target->height() / 2) : target->rect().center();
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
            if (action == QLatin1String("click2"))
                QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        } else if (action == QLatin1String("down10")) {
            for (int i = 0; i < 10; ++i)
                QTest::keyClick(target, Qt::Key_Down);
        } else if (action == QLatin1String("end")) {
            QTest::keyClick(target, Qt::Key_End);
        } else if (action.startsWith(QLatin1String("pad:"))) {
            // The pad hit-tests on what it painted last.
            target->repaint();
            const QStringList d = action.mid(4).split(QLatin1Char(','));
            const QPoint at = target->rect().center() + QPoint(d.at(0).toInt(), d.at(1).toInt());
            QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
        }
    });
    QCOMPARE(sent, expected);
    // The word has eight letters; a ninth byte would mean a terminator or line end sent along with
    // it.
    if (object == QLatin1String("toolButton_PowerOff"))
        QCOMPARE(sent.first().size(), 8);
    if (object == QLatin1String("horizontalSlider_1_1"))
        QCOMPARE(child<QLabel>("labelBrightness")->text(), QStringLiteral("100%"));
    if (object == QLatin1String("pushButton_1_2")) {
        QCOMPARE(child<DeviceButton>("widgetAlarm")->getText(), QStringLiteral("联动"));
        QCOMPARE(child<DeviceButton>("widgetAlarm")->getButtonColor(), DeviceButton::ButtonColor_Blue);
    }
}

void tst_ControlProcessorWidget::replies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<int>("dimmer");
    QTest::addColumn<QString>("alarmText");
    QTest::addColumn<int>("alarmColour");
    QTest::addColumn<QString>("toast");

    const int green = DeviceButton::ButtonColor_Green;
    const int red = DeviceButton::ButtonColor_Red;
    QTest::newRow("thermometer 22") << QByteArray("thermometer,22") << "22℃" << 0 << "正常" << green << "";
    // 31 and 15 lie just beyond the range of 16 to 30, and the label keeps its 24: such a reading
    // is ignored, not pulled to the nearer bound.
    QTest::newRow("thermometer 31") << QByteArray("thermometer,31") << "24℃" << 0 << "正常" << green << "";
    QTest::newRow("thermometer 15") << QByteArray("thermometer,15") << "24℃" << 0 << "正常" << green << "";
    QTest::newRow("thermometer no number") << QByteArray("thermometer,hot") << "24℃" << 0 << "正常" << green << "";
    QTest::newRow("brightness 70") << QByteArray("brightness,70") << "24℃" << 70 << "正常" << green << "";
    // Brightness is treated differently from temperature: 150 is brought down to the limit of 100.
    QTest::newRow("brightness 150") << QByteArray("brightness,150") << "24℃" << 100 << "正常" << green << "";
    QTest::newRow("brightness empty") << QByteArray("brightness,") << "24℃" << 0 << "正常" << green << "";
    QTest::newRow("alarm 3") << QByteArray("alarm,3") << "24℃" << 0 << "#3" << red << "";
    // The text after the number replaces it on the indicator, with outer blanks removed and each
    // inner run of blanks or tabs reduced to one space.
    QTest::newRow("alarm with text") << QByteArray("alarm,3,  smoke   in\troom 2 ") << "24℃" << 0 << "smoke in room 2"
                                     << red << "";
    QTest::newRow("alarm 0") << QByteArray("alarm,0") << "24℃" << 0 << "正常" << green << "";
    // A known keyword with an unusable value changes nothing and raises no toast, while an unknown
    // keyword puts the whole reply there.
    QTest::newRow("alarm no number") << QByteArray("alarm,x") << "24℃" << 0 << "正常" << green << "";
    QTest::newRow("unknown keyword") << QByteArray("projector,on") << "24℃" << 0 << "正常" << green
                                     << "projector,on";
    QTest::newRow("no comma") << QByteArray("  ready \r\n") << "24℃" << 0 << "正常" << green << "ready";
    // Keywords match by exact case, so this counts as an unknown one and not as an alarm.
    QTest::newRow("keyword case") << QByteArray("Alarm,3") << "24℃" << 0 << "正常" << green << "Alarm,3";
    QTest::newRow("markup") << QByteArray("<b>bold</b>") << "24℃" << 0 << "正常" << green << "<b>bold</b>";
    // The bytes are not valid UTF-8; the expected text is what QString::fromUtf8 makes of them,
    // replacement characters included.
    QTest::newRow("invalid utf-8") << QByteArray("\xff\xfe,\xc3") << "24℃" << 0 << "正常" << green
                                   << QString::fromUtf8("\xff\xfe,\xc3");
    QTest::newRow("long text cut") << QByteArray(5000, 'a') << "24℃" << 0 << "正常" << green << QString(200, 'a');
}

void tst_ControlProcessorWidget::replies()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, temperature);
    QFETCH(int, dimmer);
    QFETCH(QString, alarmText);
    QFETCH(int, alarmColour);
    QFETCH(QString, toast);

    // Wrapped in sentBy() to show that a reply causes no command in return: brightness,70 moves
    // the slider to 70, and that move must not be sent back to the device.
    const Commands sent = sentBy([&] { sendReply(reply); });
    QCOMPARE(sent, Commands{});
    QCOMPARE(child<QLabel>("labelBrightnessThermometer")->text(), temperature);
    QCOMPARE(child<QSlider>("horizontalSlider_1_1")->value(), dimmer);
    QCOMPARE(child<QLabel>("labelBrightness")->text(), QStringLiteral("%1%").arg(dimmer));
    auto *alarm = child<DeviceButton>("widgetAlarm");
    QCOMPARE(alarm->getText(), alarmText);
    QCOMPARE(int(alarm->getButtonColor()), alarmColour);
    QCOMPARE(m_fixture.toastText(), toast);
    if (!toast.isEmpty()) {
        // Text of the processor is shown as it came, never as markup.
        QLabel *label = MainWindow::getInstance()->toast()->window()->textLabel();
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
}

void tst_ControlProcessorWidget::alarmBlinksUntilCleared()
{
    auto *alarm = child<DeviceButton>("widgetAlarm");
    // The front-panel command form, as an operator at the emulator types it.
    ControlChannel control(&m_fixture.emulator());
    // Stays alive through the whole test and so counts both signals: alarm,3 here and the
    // confirming alarm,0 at the end.
    QSignalSpy received(DeviceConfigManage::getInstance(), &DeviceConfigManage::exctrlData);
    QCOMPARE(control.execute(QStringLiteral("exctrl alarm,3")), QStringLiteral("ok"));
    QVERIFY(received.wait());
    QCOMPARE(alarm->getText(), QStringLiteral("#3"));
    // The colour in the image path tells the phase of the blinking. Waiting for black and then red
    // again proves a full cycle, not just one change.
    QVERIFY(alarm->imagePath().contains(QLatin1String("_red_")));
    QTRY_VERIFY(alarm->imagePath().contains(QLatin1String("_black_")));
    QTRY_VERIFY(alarm->imagePath().contains(QLatin1String("_red_")));

    // Cleared by the operator: the processor confirms with alarm,0.
    const Commands sent = sentBy([&] { QTest::mouseClick(child<QAbstractButton>("pushButton_1_1"), Qt::LeftButton); });
    QCOMPARE(sent, Commands{"alarm,0"});
    QCOMPARE(alarm->getButtonColor(), DeviceButton::ButtonColor_Green);
    QCOMPARE(alarm->getText(), QStringLiteral("正常"));
    QTRY_COMPARE(received.count(), 2);
    QCOMPARE(received.last().first().toByteArray(), QByteArray("alarm,0"));
    QVERIFY(alarm->imagePath().contains(QLatin1String("_green_")));
}

void tst_ControlProcessorWidget::temperatureHeldAtItsBounds_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QByteArray>("word");
    QTest::newRow("down at 16") << "toolButton_1_1" << "16℃" << QByteArray("thermometer,down");
    QTest::newRow("up at 30") << "toolButton_1_2" << "30℃" << QByteArray("thermometer,up");
}

void tst_ControlProcessorWidget::temperatureHeldAtItsBounds()
{
    QFETCH(QString, button);
    QFETCH(QString, bound);
    QFETCH(QByteArray, word);
    auto *label = child<QLabel>("labelBrightnessThermometer");
    auto *key = child<QAbstractButton>(qPrintable(button));
    // The label follows the clicks; the processor's answers agree with it.
    for (int i = 0; i < 20 && label->text() != bound; ++i)
        sentBy([&] { QTest::mouseClick(key, Qt::LeftButton); });
    // The loop also stops after 20 clicks, so the bound is checked here. From 24℃ in steps of one
    // degree it takes 8 clicks down to 16 or 6 up to 30.
    QCOMPARE(label->text(), bound);
    const Commands sent = sentBy([&] { QTest::mouseClick(key, Qt::LeftButton); });
    // At the bound the command still goes out; only the label holds still.
    QCOMPARE(sent, Commands{word});
    QCOMPARE(label->text(), bound);
}

void tst_ControlProcessorWidget::refusedSendShowsErrorAndKeepsState()
{
    showPage(3);
    auto *mute = child<QCheckBox>("checkBox_2");
    m_fixture.emulator().failNextCall(QStringLiteral("sendDataEx"));
    const Commands sent = sentBy([&] { QTest::mouseClick(mute, Qt::LeftButton, Qt::NoModifier, QPoint(6, mute->height() / 2)); });
    // The refused call leaves no entry in the log, so the toast is the sign that the click was
    // handled.
    QCOMPARE(sent, Commands{});
    QCOMPARE(m_fixture.toastText(), QStringLiteral("控制失败！"));
    // The box keeps the state the click gave it; a failed send does not turn it back.
    QVERIFY(mute->isChecked());

    // A device that stops answering gives the same within the library's bound.
    showPage(1);
    // Both failures give the same text, so the first toast has to go before the second one can be
    // recognised.
    m_fixture.hideToast();
    // The click returns only after the send has given up, which is why the stall can be lifted
    // right after it and the toast is already there.
    m_fixture.emulator().setStalled(true);
    QTest::mouseClick(child<QAbstractButton>("toolButton_1_2"), Qt::LeftButton);
    m_fixture.emulator().setStalled(false);
    QCOMPARE(m_fixture.toastText(), QStringLiteral("控制失败！"));
    // One step up from the 24℃ of a new panel: as with the check box, the label moves although the
    // send failed.
    QCOMPARE(child<QLabel>("labelBrightnessThermometer")->text(), QStringLiteral("25℃"));
}

void tst_ControlProcessorWidget::peripheralsPageMakesEachPageOnce()
{
    PeripheralsWidget page;
    page.resize(1303, 740);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *stack = page.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    QVERIFY(stack);
    QCOMPARE(stack->count(), 0);
    auto *screenButton = page.findChild<QAbstractButton *>(QStringLiteral("pushButton_1"));
    auto *panelButton = page.findChild<QAbstractButton *>(QStringLiteral("pushButton_2"));
    QCOMPARE(screenButton->text(), QStringLiteral("大屏控制"));
    QCOMPARE(panelButton->text(), QStringLiteral("中控"));

    // The second press must find the page made by the first; the count of 1 shows it.
    QTest::mouseClick(panelButton, Qt::LeftButton);
    QTest::mouseClick(panelButton, Qt::LeftButton);
    QCOMPARE(stack->count(), 1);
    ControlProcessorWidget *panel = page.controlProcessorPage();
    QCOMPARE(stack->currentWidget(), panel);
    auto *volume = panel->findChild<QSlider *>(QStringLiteral("verticalSlider_2"));
    // The volume slider sits on the panel's third page, which has to be showing before the key
    // press is sent to it.
    panel->findChild<QAbstractButton *>(QStringLiteral("pushButton_3"))->click();
    QTest::keyClick(volume, Qt::Key_Home);
    // Home moves slider 2 to its lowest value, -40, and its address is one higher, 3. Only the
    // last entry is read because the log goes back to earlier tests.
    QCOMPARE(m_fixture.passThrough().last().bytes, QByteArray("audio,volume,3,-40"));

    QTest::mouseClick(screenButton, Qt::LeftButton);
    QCOMPARE(stack->count(), 2);
    QCOMPARE(stack->currentWidget(), page.screenControlPage());
    // Switching hides the panel but does not delete it, so the pointers taken from it stay usable
    // below.
    QVERIFY(!panel->isVisible());

    // Hidden, the panel still follows the processor.
    QSignalSpy received(DeviceConfigManage::getInstance(), &DeviceConfigManage::exctrlData);
    m_fixture.model().externalControl().reply("alarm,5");
    QVERIFY(received.wait());
    auto *alarm = panel->findChild<DeviceButton *>(QStringLiteral("widgetAlarm"));
    QCOMPARE(alarm->getText(), QStringLiteral("#5"));

    QTest::mouseClick(panelButton, Qt::LeftButton);
    QCOMPARE(stack->count(), 2);
    // The same object comes back with everything it had: the volume at -40, its third page (index
    // 2) and the red alarm that arrived while it was hidden.
    QCOMPARE(page.controlProcessorPage(), panel);
    QCOMPARE(stack->currentWidget(), panel);
    QCOMPARE(volume->value(), -40);
    QCOMPARE(panel->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex(), 2);
    QCOMPARE(alarm->getButtonColor(), DeviceButton::ButtonColor_Red);
}

KR_CLIENT_TEST_MAIN(tst_ControlProcessorWidget)
#include "tst_ControlProcessorWidget.moc"
