/*
 * Clicks through the audio page of a wall device and compares what the page shows with the source
 * the emulator really plays. Each test starts its own AudioSession, which prepares the emulator,
 * logs the client singleton in and then shows the page. Sources are port numbers from zero while
 * the radio names count from one, so source 3 belongs to radioButtonAudio4. Source 8 is the
 * separate audio input, and -1 means the output is off.
 */
#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "AudioControl/AudioControl.h"

#include "DeviceConfigManage.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>

#include <memory>

using namespace ClientTestDialogs;

namespace {

// A wall emulator whose audio output plays source, the singleton logged in
// to it, and the page shown.
struct AudioSession
{
    // Declared before the page, so that the page is destroyed while the emulator still exists.
    KestraneFixture fixture{DeviceModel::Kind::Wall};
    std::unique_ptr<AudioControl> page;

    // Stops at the first step that fails; the fixture's error text then goes into the caller's
    // message. The source is set before login, so what the page shows at first has to come from
    // the device.
    bool start(int source)
    {
        if (!fixture.start())
            return false;
        // Every input can be chosen: a radio without signal takes no click.
        for (const NET_SDK::_CARD_PORT_INFO &port : fixture.model().inputPorts())
            fixture.model().setInputSignal(port.portIndex, true);
        // A negative source also passes false as the second argument, which leaves the output off.
        if (!fixture.model().setAudioOut(source, source >= 0))
            return false;
        if (!fixture.connectSingleton())
            return false;
        page = std::make_unique<AudioControl>();
        page->show();
        return QTest::qWaitForWindowExposed(page.get());
    }

    QRadioButton *radio(const char *name) const { return child<QRadioButton>(page.get(), name); }
    QCheckBox *audioOut() const { return child<QCheckBox>(page.get(), "checkBoxAudioOut"); }

    // The radios the operator sees, checked or not.
    bool anyVisibleChecked() const
    {
        // A hidden radio does not count even if it is checked, so "nothing chosen" is judged by
        // what is on the screen.
        for (QRadioButton *r : page->findChildren<QRadioButton *>()) {
            if (r->isVisible() && r->isChecked())
                return true;
        }
        return false;
    }

    // Read from the emulator and not from the client's cache, so it proves that a request arrived
    // and was accepted.
    int deviceSource() { return fixture.model().audioOut(); }
};

} // namespace

class tst_AudioControl : public QObject
{
    Q_OBJECT

private slots:
    void showsDeviceSource_data();
    void showsDeviceSource();
    void secondClickSwitchesOff();
    void switchOnSelectsAudioInput();
    void switchOffThenOn();
    void otherSourceKeepsSwitchOn();
    void refusalRereadsDevice();
    void unnamedInputsGetDisplayNames();
    void ninthInputLeavesAudioInputAlone();
};

void tst_AudioControl::showsDeviceSource_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("checked");
    QTest::newRow("input 4") << 3 << "radioButtonAudio4";
    QTest::newRow("audio input") << 8 << "radioButtonAudio9";
    // An empty name stands for no visible radio being checked.
    QTest::newRow("none") << -1 << QString();
}

void tst_AudioControl::showsDeviceSource()
{
    QFETCH(int, source);
    QFETCH(QString, checked);
    AudioSession s;
    QVERIFY2(s.start(source), qPrintable(s.fixture.error()));
    QCOMPARE(s.audioOut()->isChecked(), source >= 0);
    if (checked.isEmpty())
        QVERIFY(!s.anyVisibleChecked());
    else
        QVERIFY(s.radio(qPrintable(checked))->isChecked());
}

void tst_AudioControl::secondClickSwitchesOff()
{
    AudioSession s;
    QVERIFY2(s.start(3), qPrintable(s.fixture.error()));
    // This radio is checked already. A plain exclusive radio would stay checked when clicked
    // again, so switching off is the page's own doing.
    QTest::mouseClick(s.radio("radioButtonAudio4"), Qt::LeftButton);
    QCOMPARE(s.deviceSource(), -1);
    QVERIFY(!s.anyVisibleChecked());
    QVERIFY(!s.audioOut()->isChecked());
    // The last request must be the switch-off itself, not a choice of some other source.
    QVERIFY(s.fixture.emulator().journal().last().contains(QStringLiteral("on=false")));
}

void tst_AudioControl::switchOnSelectsAudioInput()
{
    AudioSession s;
    QVERIFY2(s.start(-1), qPrintable(s.fixture.error()));
    QTest::mouseClick(s.audioOut(), Qt::LeftButton);
    QCOMPARE(s.deviceSource(), 8);
    QVERIFY(s.radio("radioButtonAudio9")->isChecked());
    QVERIFY(s.audioOut()->isChecked());
}

void tst_AudioControl::switchOffThenOn()
{
    AudioSession s;
    // Starts from a source other than 8, so the second click shows that the earlier source is not
    // restored.
    QVERIFY2(s.start(2), qPrintable(s.fixture.error()));
    QTest::mouseClick(s.audioOut(), Qt::LeftButton);
    QCOMPARE(s.deviceSource(), -1);
    QVERIFY(!s.audioOut()->isChecked());
    QVERIFY(!s.anyVisibleChecked());
    // One click turns the output on again, with the audio input.
    QTest::mouseClick(s.audioOut(), Qt::LeftButton);
    QCOMPARE(s.deviceSource(), 8);
    QVERIFY(s.radio("radioButtonAudio9")->isChecked());
    QVERIFY(s.audioOut()->isChecked());
}

void tst_AudioControl::otherSourceKeepsSwitchOn()
{
    AudioSession s;
    QVERIFY2(s.start(0), qPrintable(s.fixture.error()));
    // A second client logged in to the same emulator. Its spy is connected before the click, so
    // the notice cannot be missed.
    DeviceConfigManage *other = s.fixture.newClient();
    QVERIFY2(other, qPrintable(s.fixture.error()));
    QSignalSpy told(other, &DeviceConfigManage::syncAudioOut);
    QTest::mouseClick(s.radio("radioButtonAudio6"), Qt::LeftButton);
    QCOMPARE(s.deviceSource(), 5);
    QVERIFY(s.audioOut()->isChecked());
    QVERIFY(s.radio("radioButtonAudio6")->isChecked());
    // The library caches its own change and the other client is told.
    QCOMPARE(DeviceConfigManage::getInstance()->getAudioOut(), 5);
    // The notice may already have come in while the click was handled. wait() looks for a new
    // signal, so calling it then would time out; hence the count is tested first.
    QVERIFY(told.count() || told.wait());
    QCOMPARE(told.first().first().toInt(), 5);
    QCOMPARE(other->getAudioOut(), 5);
}

void tst_AudioControl::refusalRereadsDevice()
{
    AudioSession s;
    QVERIFY2(s.start(1), qPrintable(s.fixture.error()));
    // Makes the next setAudioOut fail. It is set again further down for the switch-off.
    s.fixture.emulator().setFault(QStringLiteral("setAudioOut"), 1, DeviceEmulator::Fault::Fail);
    BoxRecord box;
    // Set up before the click, which opens the modal message box and returns after it has been
    // closed.
    answerBox(&box);
    QTest::mouseClick(s.radio("radioButtonAudio3"), Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("操作失败！"));
    // The device still plays source 1, which is why radioButtonAudio2 has to be checked again
    // below.
    QCOMPARE(s.deviceSource(), 1);
    // The page shows the device's choice again, not the refused one.
    QVERIFY(s.radio("radioButtonAudio2")->isChecked());
    QVERIFY(s.audioOut()->isChecked());
    // A refused switch-off keeps the switch on.
    s.fixture.emulator().setFault(QStringLiteral("setAudioOut"), 1, DeviceEmulator::Fault::Fail);
    answerBox(&box);
    // Cleared so that the check after the click cannot pass on the first box.
    box.seen = false;
    QTest::mouseClick(s.audioOut(), Qt::LeftButton);
    QVERIFY(box.seen);
    QVERIFY(s.audioOut()->isChecked());
    QVERIFY(s.radio("radioButtonAudio2")->isChecked());
    QCOMPARE(s.deviceSource(), 1);
}

void tst_AudioControl::unnamedInputsGetDisplayNames()
{
    AudioSession s;
    QVERIFY2(s.start(-1), qPrintable(s.fixture.error()));
    // Port 2 belongs to radioButtonAudio3. It must have no name of its own, or the fallback would
    // not be tested.
    NET_SDK::_CARD_PORT_INFO port = s.fixture.model().inputPort(2);
    QVERIFY(port.name.isEmpty());
    const QString expected = port.displayName();
    QRadioButton *radio = s.radio("radioButtonAudio3");
    QCOMPARE(radio->toolTip(), expected);
    QVERIFY(!radio->text().isEmpty());
    // The label may be cut short with an ellipsis (U+2026). Without it, the rest must be the
    // beginning of the full name in the tool tip. text() returns a copy, so the radio keeps its
    // label.
    QVERIFY(expected.startsWith(radio->text().remove(QChar(0x2026))));
    // A named input: its name; a lost signal: no choice.
    QVERIFY(s.fixture.model().renameInputPort(4, QStringLiteral("Lectern")));
    QVERIFY(s.fixture.model().setInputSignal(4, false));
    QSignalSpy changed(DeviceConfigManage::getInstance(), &DeviceConfigManage::inputcardChanged);
    QVERIFY(changed.wait());
    // Retried, because the name and the lost signal are two changes and the first notice may
    // arrive before the page shows both.
    QTRY_COMPARE(s.radio("radioButtonAudio5")->toolTip(), QStringLiteral("Lectern"));
    QVERIFY(!s.radio("radioButtonAudio5")->isEnabled());
}

void tst_AudioControl::ninthInputLeavesAudioInputAlone()
{
    AudioSession s;
    QVERIFY2(s.start(-1), qPrintable(s.fixture.error()));
    // The wall has sixteen inputs; input 9 is port 8, the audio input's id.
    QVERIFY(s.fixture.model().inputPorts().size() > 8);
    // Radio 9 stands for the audio input although its id equals the port number of input 9.
    // Changes to that port must not reach it.
    QRadioButton *audioIn = s.radio("radioButtonAudio9");
    // Translated in the page's own context, so the comparison does not depend on the language in
    // use.
    const QString formText = QCoreApplication::translate("AudioControl", "AudioIn");
    QCOMPARE(audioIn->text(), formText);
    QVERIFY(audioIn->toolTip().isEmpty());
    QVERIFY(s.fixture.model().renameInputPort(8, QStringLiteral("Stage")));
    QVERIFY(s.fixture.model().setInputSignal(8, false));
    QSignalSpy changed(DeviceConfigManage::getInstance(), &DeviceConfigManage::inputcardChanged);
    QVERIFY(changed.wait());
    // Waits until the client knows the new name. Otherwise the checks below could pass simply
    // because the change had not arrived yet.
    QTRY_COMPARE(DeviceConfigManage::getInstance()->getInputCardPortInfo(8).name, QStringLiteral("Stage"));
    QCOMPARE(audioIn->text(), formText);
    // Port 8 has lost its signal, which would disable the radio of an ordinary input. The audio
    // input stays available and the click still selects it.
    QVERIFY(audioIn->isEnabled());
    QTest::mouseClick(audioIn, Qt::LeftButton);
    QCOMPARE(s.deviceSource(), 8);
    QVERIFY(s.audioOut()->isChecked());
}

KR_CLIENT_TEST_MAIN(tst_AudioControl)
#include "tst_AudioControl.moc"
