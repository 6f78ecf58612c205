/*
 * Drives the audio matrix page, and in one test the device connection directly, against an
 * emulated switcher, and compares the emulator's state, the requests it received and what the grid
 * shows. Row 0 is the audio input and column 0 the audio output, so without gaps in the ports
 * input 4 is row 5 and output 1 is column 2. In requests 8 means the audio input and -1 means none
 * or mute. After the first test, each one starts its own AudioMatrixSession. Routes made by a
 * second client reach the page through the shared DeviceConfigManage and its syncSwitchVideo
 * signal.
 */
#include "AudioMatrixSession.h"
#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"

#include "ControlChannel.h"

#include <QCborArray>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>

using namespace ClientTestDialogs;

namespace {

// Another client routes audio, as a second operator would.
bool routeAudio(DeviceConfigManage *client, int input, int output)
{
    // The request goes out on the other client's connection, so the page can learn of the route
    // only from the device's notification. Input -1 mutes the output and 8 selects the audio
    // input. The outputs are a list even when there is one.
    QCborMap args;
    args.insert(QStringLiteral("input"), input);
    args.insert(QStringLiteral("outputs"), QCborArray{output});
    args.insert(QStringLiteral("type"), int(NET_SDK::MATRIX_SWITCH_AUDIO));
    return client->request(QStringLiteral("switchVideo"), args);
}

// Waits until the singleton has taken another client's route.
bool awaitSwitch(QSignalSpy &spy)
{
    // The notification may have come while the request waited for its reply; wait() would then sit
    // out its timeout for another one, so the count is looked at first. The spy must exist before
    // the request is sent and must be cleared before it serves a second route.
    return spy.count() || spy.wait();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, which is what keeps the first
// test first. A slot ending in _data supplies the rows for the test of the same name without the
// suffix.
class tst_AudioControlMatrix : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: no device was ever read in this process.
    void firstShowBuildsWithoutPorts();
    void buildsGridFromPorts();
    void reshowKeepsGridAndRenewsState();
    void audioInputRowSendsEight_data();
    void audioInputRowSendsEight();
    void clickRoutesInputAndUnmutes();
    void unmuteOutputSendsAudioInputTwice();
    void unmuteAudioOutput();
    void pollingDisablesOutputColumnsOnly();
    void sparsePortsLineUp();
    void secondClientRouteAppears();
    void refusalRereadsDevice();
    void deviceAudioRules();
    void largeGridMakesCellsAsTheyComeIntoView();
};

// With no ports known the page still has the crossing of audio input and audio output, so the grid
// is 1 x 1 and not empty.
void tst_AudioControlMatrix::firstShowBuildsWithoutPorts()
{
    AudioControlMatrix page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *center = page.findChild<QTableWidget *>(QStringLiteral("tableWidgetCenter"));
    QCOMPARE(center->rowCount(), 1);
    QCOMPARE(center->columnCount(), 1);
    QVERIFY(center->cellWidget(0, 0)->findChild<QRadioButton *>());
    // qobject_cast gives null for a header of another class, so the QVERIFY below checks the types
    // as well as the presence of both headers before they are used.
    auto *in = qobject_cast<InputAudioPortWidget *>(
        page.findChild<QTableWidget *>(QStringLiteral("tableWidgetLeft"))->cellWidget(0, 0));
    auto *out = qobject_cast<OutputAudioPortWidget *>(
        page.findChild<QTableWidget *>(QStringLiteral("tableWidgetTop"))->cellWidget(0, 0));
    QVERIFY(in && out);
    // In the catalog of the client's language.
    QCOMPARE(in->text(), AudioControlMatrix::tr("AudioIn"));
    QCOMPARE(out->text(), AudioControlMatrix::tr("AudioOut"));
}

// Nine rows and nine columns are eight ports plus the audio row or column in front. Hence header 1
// carries the name of input 0 and header 8 the name of output 7.
void tst_AudioControlMatrix::buildsGridFromPorts()
{
    AudioMatrixSession s;
    QVERIFY2(s.start(), qPrintable(s.fixture.error()));
    QTableWidget *center = s.table("tableWidgetCenter");
    QCOMPARE(center->rowCount(), 9);
    QCOMPARE(center->columnCount(), 9);
    QCOMPARE(center->maximumSize(), QSize(800, 381));
    QCOMPARE(s.table("tableWidgetLeft")->rowCount(), 9);
    QCOMPARE(s.table("tableWidgetTop")->columnCount(), 9);
    NET_SDK::_CARD_PORT_INFO input = s.fixture.model().inputPort(0);
    QCOMPARE(s.inputCell(1)->text(), input.displayName());
    NET_SDK::_CARD_PORT_INFO output = s.output(7);
    QCOMPARE(s.outputCell(8)->text(), output.displayName());
    QCOMPARE(s.radio(3, 5)->property("type").toString(), QStringLiteral("switch"));
}

// The grid is built once and then reused: a second show has to bring names and routes up to date
// in the widgets that are already there. The other client changes both while the page is hidden.
void tst_AudioControlMatrix::reshowKeepsGridAndRenewsState()
{
    AudioMatrixSession s;
    QVERIFY2(s.start(), qPrintable(s.fixture.error()));
    // A QPointer turns null when its object is deleted. Together with the pointer comparison after
    // the second show this tells a kept widget from one destroyed and made anew.
    QPointer<QRadioButton> kept = s.radio(1, 1);
    QPointer<InputAudioPortWidget> header = s.inputCell(1);
    s.page->hide();
    DeviceConfigManage *other = s.fixture.newClient();
    QVERIFY2(other, qPrintable(s.fixture.error()));
    QSignalSpy switched(DeviceConfigManage::getInstance(), &DeviceConfigManage::syncSwitchVideo);
    QVERIFY(other->reNameInputCardPort(0, QStringLiteral("Podium")));
    // Input 2 on output 3 belongs at row 3, column 4; that column is read once while hidden and
    // again after the show.
    QVERIFY(routeAudio(other, 2, 3));
    QVERIFY(awaitSwitch(switched));
    // Hidden, the page leaves the grid alone.
    QCOMPARE(s.checkedRow(4), -1);
    QVERIFY(s.show());
    QVERIFY(kept);
    QCOMPARE(s.radio(1, 1), kept.data());
    QCOMPARE(s.inputCell(1), header.data());
    // The new name is polled for, because it need not be in the header at the moment the page is
    // exposed.
    QTRY_COMPARE(s.inputCell(1)->text(), QStringLiteral("Podium"));
    QCOMPARE(s.checkedRow(4), 3);
}

// The two rows take different paths: column 0 sets the device's audio output, column 3 switches
// the audio of output 2.
void tst_AudioControlMatrix::audioInputRowSendsEight_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("audio output") << 0;
    QTest::newRow("output 3") << 3;
}

void tst_AudioControlMatrix::audioInputRowSendsEight()
{
    // Row 0 is clicked in both cases. For column 0 the model's audio output becomes 8. For column
    // 3 the port of output 2 gets audioInSelected 1 while audioSource is -1, so the audio input is
    // not stored as a source number there.
    QFETCH(int, column);
    AudioMatrixSession s;
    QVERIFY2(s.start(), qPrintable(s.fixture.error()));
    s.click(0, column);
    if (column == 0) {
        QCOMPARE(s.fixture.model().audioOut(), 8);
    } else {
        const NET_SDK::_CARD_PORT_INFO port = s.output(column - 1);
        QCOMPARE(port.audioInSelected, 1);
        QCOMPARE(port.audioSource, -1);
    }
    QCOMPARE(s.checkedRow(column), 0);
    QVERIFY(!s.muteBox(column)->isChecked());
}

// Choosing an input on a muted output routes and unmutes it in one click. Row 5, column 2 is input
// 4 on output 1.
void tst_AudioControlMatrix::clickRoutesInputAndUnmutes()
{
    AudioMatrixSession s;
    QVERIFY2(s.start(), qPrintable(s.fixture.error()));
    DeviceConfigManage *other = s.fixture.newClient();
    QVERIFY2(other, qPrintable(s.fixture.error()));
    QSignalSpy switched(DeviceConfigManage::getInstance(), &DeviceConfigManage::syncSwitchVideo);
    // Input -1 from the other client mutes output 1. The box is polled for, since the page may
    // refresh after the spy has counted the signal.
    QVERIFY(routeAudio(other, -1, 1));
    QVERIFY(awaitSwitch(switched));
    QTRY_VERIFY(s.muteBox(2)->isChecked());
    s.click(5, 2);
    QCOMPARE(s.output(1).audioSource, 4);
    QCOMPARE(s.output(1).audioMuted, 0);
    QVERIFY(!s.muteBox(2)->isChecked());
    // The same route again is sent again.
    const int mark = s.mark();
    // mark() notes the place in the request record, so the count covers this click alone. Clicking
    // a radio that is already checked must still send one request and leave row 5 checked.
    s.click(5, 2);
    QCOMPARE(s.requests(QStringLiteral("switchVideo"), mark).size(), 1);
    QCOMPARE(s.checkedRow(2), 5);
}

// A muted output shows no checked row. Unmuting it by the box puts it on the audio input, and the
// page sends that same switch twice; the test pins both the number of requests and their input.
void tst_AudioControlMatrix::unmuteOutputSendsAudioInputTwice()
{
    AudioMatrixSession s;
    QVERIFY2(s.start(), qPrintable(s.fixture.error()));
    s.clickMute(3);
    QCOMPARE(s.output(2).audioMuted, 1);
    QCOMPARE(s.checkedRow(3), -1);
    const int mark = s.mark();
    s.clickMute(3);
    const QStringList sent = s.requests(QStringLiteral("switchVideo"), mark);
    QCOMPARE(sent.size(), 2);
    for (const QString &line : sent)
        QVERIFY2(line.contains(QStringLiteral("input=8")), qPrintable(line));
    QCOMPARE(s.output(2).audioMuted, 0);
    QCOMPARE(s.output(2).audioInSelected, 1);
    QCOMPARE(s.checkedRow(3), 0);
    QVERIFY(!s.muteBox(3)->isChecked());
}

// Column 0 has no separate mute state: audioOut() == -1 is what the box shows as muted. Unmuting
// takes two setAudioOut requests in a fixed order, source -1 with on=true and then source 8.
void tst_AudioControlMatrix::unmuteAudioOutput()
{
    AudioMatrixSession s;
    QVERIFY2(s.start(), qPrintable(s.fixture.error()));
    QVERIFY(s.fixture.model().audioOut() == -1);
    QVERIFY(s.muteBox(0)->isChecked());
    QCOMPARE(s.checkedRow(0), -1);
    const int mark = s.mark();
    s.clickMute(0);
    const QStringList sent = s.requests(QStringLiteral("setAudioOut"), mark);
    QCOMPARE(sent.size(), 2);
    QVERIFY2(sent[0].contains(QStringLiteral("source=-1")) && sent[0].contains(QStringLiteral("on=true")),
             qPrintable(sent[0]));
    QVERIFY2(sent[1].contains(QStringLiteral("source=8")), qPrintable(sent[1]));
    QCOMPARE(s.fixture.model().audioOut(), 8);
    QCOMPARE(s.checkedRow(0), 0);
    QVERIFY(!s.muteBox(0)->isChecked());
    // Muting it switches the output off.
    s.clickMute(0);
    QCOMPARE(s.fixture.model().audioOut(), -1);
    QCOMPARE(s.checkedRow(0), -1);
}

// While scenes are polled the columns of the outputs are locked, the audio input row included, as
// radio(0, 8) shows. Column 0 stays usable because it is the audio output and not one of the
// outputs.
void tst_AudioControlMatrix::pollingDisablesOutputColumnsOnly()
{
    AudioMatrixSession s;
    QVERIFY2(s.start(), qPrintable(s.fixture.error()));
    QSignalSpy polling(DeviceConfigManage::getInstance(), &DeviceConfigManage::pollingStatus);
    // Polling is started on the model itself, so the client hears of it by notification. A scene
    // has to be saved before it can be put in the polling list.
    QVERIFY(s.fixture.model().saveScene(0, QStringLiteral("one")));
    QVERIFY(s.fixture.model().pollingScene({0}, 5));
    QVERIFY(s.fixture.model().startPollingScene());
    QVERIFY(polling.count() || polling.wait());
    QTRY_VERIFY(DeviceConfigManage::getInstance()->isPollingScene());
    // Hiding and showing again makes the page take the polling state before the cells are
    // examined; the same is done after polling stops.
    s.page->hide();
    QVERIFY(s.show());
    QVERIFY(!s.radio(1, 1)->isEnabled());
    QVERIFY(!s.radio(0, 8)->isEnabled());
    QVERIFY(!s.outputCell(1)->isEnabled());
    QVERIFY(s.radio(1, 0)->isEnabled());
    QVERIFY(s.outputCell(0)->isEnabled());
    QVERIFY(s.fixture.model().stopPollingScene());
    QTRY_VERIFY(!DeviceConfigManage::getInstance()->isPollingScene());
    s.page->hide();
    QVERIFY(s.show());
    QVERIFY(s.radio(1, 1)->isEnabled());
    QVERIFY(s.outputCell(1)->isEnabled());
}

// With gaps in the port numbers a grid position is no longer the port plus one. Inputs 0 and 5
// fill rows 1 and 2, outputs 1 and 6 fill columns 1 and 2, and the requests must carry the port
// numbers.
void tst_AudioControlMatrix::sparsePortsLineUp()
{
    AudioMatrixSession s;
    QVERIFY2(s.start({0, 5}, {1, 6}), qPrintable(s.fixture.error()));
    QCOMPARE(s.table("tableWidgetCenter")->rowCount(), 3);
    QCOMPARE(s.table("tableWidgetCenter")->columnCount(), 3);
    QCOMPARE(s.inputCell(2)->port(), 5);
    QCOMPARE(s.outputCell(2)->port(), 6);
    // Row 2, column 2 is input 5 on output 6. Taking positions for ports would have sent input 1
    // to output 1, hence the look at output 1 as well.
    s.click(2, 2);
    QCOMPARE(s.output(6).audioSource, 5);
    QCOMPARE(s.output(1).audioSource, -1);
    s.clickMute(1);
    QCOMPARE(s.output(1).audioMuted, 1);
    QCOMPARE(s.output(6).audioMuted, 0);

    DeviceConfigManage *other = s.fixture.newClient();
    QVERIFY2(other, qPrintable(s.fixture.error()));
    QSignalSpy switched(DeviceConfigManage::getInstance(), &DeviceConfigManage::syncSwitchVideo);
    // The way back needs the same mapping: input 0 on output 1 appears at row 1, column 1. The
    // route also lifts the mute set above, and column 2 keeps its row.
    QVERIFY(routeAudio(other, 0, 1));
    QVERIFY(awaitSwitch(switched));
    QTRY_COMPARE(s.checkedRow(1), 1);
    QCOMPARE(s.checkedRow(2), 2);
    QVERIFY(!s.muteBox(1)->isChecked());
}

void tst_AudioControlMatrix::secondClientRouteAppears()
{
    AudioMatrixSession s;
    QVERIFY2(s.start(), qPrintable(s.fixture.error()));
    DeviceConfigManage *other = s.fixture.newClient();
    QVERIFY2(other, qPrintable(s.fixture.error()));
    QSignalSpy switched(DeviceConfigManage::getInstance(), &DeviceConfigManage::syncSwitchVideo);
    QVERIFY(routeAudio(other, 4, 5));
    QVERIFY(awaitSwitch(switched));
    QTRY_COMPARE(s.checkedRow(6), 5);
    // Without the clear, the first route's signal would satisfy awaitSwitch() and the second route
    // would not be waited for.
    switched.clear();
    // Input 8 is the audio input, so the mark moves from row 5 to row 0.
    QVERIFY(routeAudio(other, 8, 5));
    QVERIFY(awaitSwitch(switched));
    QTRY_COMPARE(s.checkedRow(6), 0);
}

// When the device refuses a request, the page shows a message and returns to the device's state,
// though the click has already changed the button. This is checked for a route, a mute and the
// audio output.
void tst_AudioControlMatrix::refusalRereadsDevice()
{
    AudioMatrixSession s;
    QVERIFY2(s.start(), qPrintable(s.fixture.error()));
    s.click(2, 2);
    QCOMPARE(s.checkedRow(2), 2);

    // The fault hits the next switchVideo request. The answer to the message box is arranged
    // before the click, because the box is handled inside it.
    s.fixture.emulator().setFault(QStringLiteral("switchVideo"), 1, DeviceEmulator::Fault::Fail);
    BoxRecord box;
    answerBox(&box);
    s.click(4, 2);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("操作失败！"));
    QCOMPARE(s.output(1).audioSource, 1);
    QCOMPARE(s.checkedRow(2), 2);

    s.fixture.emulator().setFault(QStringLiteral("switchVideo"), 1, DeviceEmulator::Fault::Fail);
    // A fresh record, or the box seen in the previous step would count for this one.
    box = BoxRecord();
    answerBox(&box);
    s.clickMute(2);
    QVERIFY(box.seen);
    QVERIFY(!s.muteBox(2)->isChecked());
    QCOMPARE(s.output(1).audioMuted, 0);

    s.fixture.emulator().setFault(QStringLiteral("setAudioOut"), 1, DeviceEmulator::Fault::Fail);
    box = BoxRecord();
    answerBox(&box);
    s.click(3, 0);
    QVERIFY(box.seen);
    QCOMPARE(s.checkedRow(0), -1);
    QVERIFY(s.muteBox(0)->isChecked());
}

// These rules are checked through the shared connection without clicks on the page. The device has
// inputs 0 and 5 and outputs 1 and 6, so 3 and 9 are unknown as sources.
void tst_AudioControlMatrix::deviceAudioRules()
{
    AudioMatrixSession s;
    QVERIFY2(s.start({0, 5}, {1, 6}), qPrintable(s.fixture.error()));
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // Only inputs the device has, the audio input and none are sources.
    QVERIFY(!device->setAudioOut(3, true));
    QVERIFY(!device->setAudioOut(9, true));
    QVERIFY(device->setAudioOut(5, true));
    QCOMPARE(device->getAudioOut(), 5);
    QVERIFY(device->setAudioOut(-1, true));
    QCOMPARE(device->getAudioOut(), -1);
    // An unknown input is refused; muting keeps the route.
    QVERIFY(!device->switchVideo(3, 6, NET_SDK::MATRIX_SWITCH_AUDIO));
    QVERIFY(device->switchVideo(5, 6, NET_SDK::MATRIX_SWITCH_AUDIO));
    // Input -1 sets the mute flag and leaves audioSource at 5. That is why the last line expected
    // below has a source and a mute together.
    QVERIFY(device->switchVideo(-1, 6, NET_SDK::MATRIX_SWITCH_AUDIO));
    QCOMPARE(s.output(6).audioSource, 5);
    QCOMPARE(s.output(6).audioMuted, 1);
    QVERIFY(device->switchVideo(8, 1, NET_SDK::MATRIX_SWITCH_AUDIO));
    QVERIFY(device->setAudioOut(8, true));

    // The text command lists just the outputs that exist. Output 1 took the audio input and so
    // reads source -1, in 1.
    ControlChannel control(&s.fixture.emulator());
    const QStringList lines = control.execute(QStringLiteral("audio")).split(QLatin1Char('\n'));
    QCOMPARE(lines, QStringList({QStringLiteral("audio out: 8"), QStringLiteral("output 1: source -1 in 1 muted 0"),
                                 QStringLiteral("output 6: source 5 in 0 muted 1")}));
}

// 80 x 80 ports: the radios of the cells far out of view are made when the
// operator scrolls to them, in the state the device has, and they route.
void tst_AudioControlMatrix::largeGridMakesCellsAsTheyComeIntoView()
{
    QList<int> ports;
    for (int i = 0; i < 80; ++i)
        ports << i;
    AudioMatrixSession s;
    // The session is started in steps here, since the route has to be on the device before open()
    // shows the page.
    QVERIFY(s.fixture.start());
    if (!s.configure(ports, ports))
        QSKIP("the emulator takes no 80 x 80 switcher");
    // Set before the page is shown: input 70 on output 75.
    DeviceConfigManage *other = s.fixture.newClient();
    QVERIFY2(other, qPrintable(s.fixture.error()));
    QVERIFY(routeAudio(other, 70, 75));
    QVERIFY2(s.open(), qPrintable(s.fixture.error()));
    QTableWidget *center = s.table("tableWidgetCenter");
    QCOMPARE(center->rowCount(), 81);
    QCOMPARE(center->columnCount(), 81);
    QVERIFY(s.radio(0, 0));
    // Input 70 on output 75 is row 71, column 76. The missing radio proves that its cell was not
    // made yet; 81 * 81 / 4 is 1640, so less than a quarter of the radios may exist.
    QVERIFY(!s.radio(71, 76));
    QVERIFY(s.page->radioCount() < 81 * 81 / 4);

    // Scrolled to the far corner, as with the scroll bars.
    center->horizontalScrollBar()->setValue(center->horizontalScrollBar()->maximum());
    center->verticalScrollBar()->setValue(center->verticalScrollBar()->maximum());
    QTRY_VERIFY(s.radio(71, 76));
    QVERIFY(s.radio(71, 76)->isChecked());
    QCOMPARE(s.checkedRow(76), 71);
    // The corner cell has to be visible, not merely made, before it can be clicked. Row 80, column
    // 80 is input 79 on output 79.
    QTRY_VERIFY(s.radio(80, 80) && s.radio(80, 80)->isVisible());
    s.click(80, 80);
    QCOMPARE(s.output(79).audioSource, 79);
    QVERIFY(s.radio(80, 80)->isChecked());
    // A route another client makes on a column made late shows there too.
    QSignalSpy switched(DeviceConfigManage::getInstance(), &DeviceConfigManage::syncSwitchVideo);
    QVERIFY(routeAudio(other, 60, 79));
    QVERIFY(awaitSwitch(switched));
    QTRY_COMPARE(s.checkedRow(80), 61);
}

KR_CLIENT_TEST_MAIN(tst_AudioControlMatrix)
#include "tst_AudioControlMatrix.moc"
