// The input crop against the emulator: the frame and the fields following
// each other on inputs of several sizes, the limits of the fields, Save
// reaching the device and the other clients, a refused Save, the input
// tree's menu entry, and the device's own rule.

#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "ControlChannel.h"
#include "Container/TContainer.h"
#include "InputClip/InputClipDialog.h"
#include "InputClip/InputClipWidget.h"
#include "InputPanel/InputSignalWidget.h"

#include "DeviceConfigManage.h"
#include "SourceItemRole.h"

#include <QAction>
#include <QJsonArray>
#include <QMenu>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace ClientTestDialogs;

namespace {

// Inputs 0..2 of the sizes the cases need.
QJsonObject sizedInputs()
{
    // The dialog draws an input in a 960 x 540 picture, so these widths give the scales 0.5, 0.75
    // and 0.25 that the expected frames are worked out with.
    const QJsonArray inputs{QJsonObject{{"port", 0}, {"width", 1920}, {"height", 1080}},
                            QJsonObject{{"port", 1}, {"width", 1280}, {"height", 720}},
                            QJsonObject{{"port", 2}, {"width", 3840}, {"height", 2160}}};
    return QJsonObject{{"inputs", inputs}};
}

} // namespace

// Every data row gets its own device, control channel and dialog. Crops are set either through the
// channel or through the dialog's fields, and are read back from the model, the client's cache or
// the frame.
class tst_InputClip : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frameFollowsTheCrop_data();
    void frameFollowsTheCrop();
    void fieldsKeepThePairInside_data();
    void fieldsKeepThePairInside();
    void draggingTheFrameSetsTheFields();
    void saveReachesDeviceAndOtherClients();
    void refusedSaveKeepsTheDialogOpen();
    void inputTreeMenuOpensTheDialog();
    void deviceRule_data();
    void deviceRule();

private:
    // The dialog of an input, shown and loaded.
    InputClipDialog *showDialog(int input);
    // Finds a field by its object name in the dialog now open, so showDialog() has to come first.
    QSpinBox *field(const char *name) const { return child<QSpinBox>(m_dialog.get(), name); }
    static void typeInto(QSpinBox *box, int value);

    // The order matters: members are destroyed from last to first, and the channel holds a pointer
    // to the device's emulator.
    std::unique_ptr<KestraneFixture> m_device;
    std::unique_ptr<ControlChannel> m_control;
    std::unique_ptr<InputClipDialog> m_dialog;
};

void tst_InputClip::init()
{
    m_device = std::make_unique<KestraneFixture>();
    QVERIFY2(m_device->start(), qPrintable(m_device->error()));
    QString error;
    // The sizes are loaded before the client connects, so it does not start with other ones.
    QVERIFY2(m_device->model().loadConfig(sizedInputs(), &error), qPrintable(error));
    m_control = std::make_unique<ControlChannel>(&m_device->emulator());
    QVERIFY2(m_device->connectSingleton(), qPrintable(m_device->error()));
}

void tst_InputClip::cleanup()
{
    // Dialog first, device last, as each may still use what was made before it. Resetting an empty
    // pointer does nothing, so this also works for cases without a dialog.
    m_dialog.reset();
    m_control.reset();
    m_device.reset();
}

// Replaces any earlier dialog. The input is chosen before the dialog is shown, and null is
// returned if the window does not become active, because the typed keys need the keyboard focus.
InputClipDialog *tst_InputClip::showDialog(int input)
{
    m_dialog = std::make_unique<InputClipDialog>();
    m_dialog->setInputIndex(input);
    m_dialog->show();
    m_dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(m_dialog.get()))
        return nullptr;
    return m_dialog.get();
}

// Replaces the whole content, digit by digit. No Return is sent, so the limits must already act
// while typing: callers read the value straight afterwards.
void tst_InputClip::typeInto(QSpinBox *box, int value)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
}

void tst_InputClip::frameFollowsTheCrop_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<QRect>("crop"); // left, top, right, bottom
    QTest::addColumn<QRect>("frame");
    // Half scale turns left 64 into 32 and top 10 into 5. The size is 960 - 32 - 64 = 864 by 540 -
    // 5 - 10 = 525.
    QTest::newRow("1920x1080 at half scale") << 0 << QRect(64, 10, 128, 20) << QRect(32, 5, 864, 525);
    QTest::newRow("3840x2160 at a quarter") << 2 << QRect(128, 40, 256, 80) << QRect(32, 10, 864, 510);
    QTest::newRow("no crop fills the picture") << 1 << QRect(0, 0, 0, 0) << QRect(0, 0, 960, 540);
}

void tst_InputClip::frameFollowsTheCrop()
{
    QFETCH(int, input);
    QFETCH(QRect, crop);
    QFETCH(QRect, frame);
    // The crop is set on the device before the dialog exists. The rectangle is just a holder for
    // four numbers: its width and height carry the right and bottom crop.
    QCOMPARE(m_control->execute(QStringLiteral("clip %1 %2 %3 %4 %5")
                                    .arg(input)
                                    .arg(crop.x())
                                    .arg(crop.y())
                                    .arg(crop.width())
                                    .arg(crop.height())),
             QStringLiteral("ok"));
    QVERIFY(showDialog(input));
    // The dialog read the crop from the device itself, not from a stale cache.
    QCOMPARE(field("spinBoxLeft")->value(), crop.x());
    QCOMPARE(field("spinBoxTop")->value(), crop.y());
    QCOMPARE(field("spinBoxRight")->value(), crop.width());
    QCOMPARE(field("spinBoxBottom")->value(), crop.height());
    QCOMPARE(m_dialog->form()->frame()->geometry(), frame);
    QVERIFY(m_dialog->form()->frame()->isVisible());
}

void tst_InputClip::fieldsKeepThePairInside_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<QByteArray>("preset");
    QTest::addColumn<int>("presetValue");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<int>("typedValue");
    QTest::addColumn<int>("expected");
    // Left and right together may take 1836 here, so 1800 is cut to 1836 - 64 = 1772.
    QTest::newRow("right 1800 with left 64") << 0 << QByteArray("spinBoxLeft") << 64 << QByteArray("spinBoxRight")
                                             << 1800 << 1772;
    // Top and bottom share the full height: 1080 - 100 leaves 980.
    QTest::newRow("top 1000 with bottom 100") << 0 << QByteArray("spinBoxBottom") << 100 << QByteArray("spinBoxTop")
                                              << 1000 << 980;
    // On a narrower input the width itself is the bound: 1280 - 1000 leaves 280, and the frame
    // shrinks to nothing.
    QTest::newRow("1280 wide: right 800 with left 1000") << 1 << QByteArray("spinBoxLeft") << 1000
                                                         << QByteArray("spinBoxRight") << 800 << 280;
    QTest::newRow("3840 wide: still 1836 at most") << 2 << QByteArray("spinBoxLeft") << 1000
                                                   << QByteArray("spinBoxRight") << 1000 << 836;
    QTest::newRow("inside the limits stays") << 0 << QByteArray("spinBoxLeft") << 64 << QByteArray("spinBoxRight")
                                             << 512 << 512;
}

void tst_InputClip::fieldsKeepThePairInside()
{
    QFETCH(int, input);
    QFETCH(QByteArray, preset);
    QFETCH(int, presetValue);
    QFETCH(QByteArray, typed);
    QFETCH(int, typedValue);
    QFETCH(int, expected);
    QVERIFY(showDialog(input));
    typeInto(field(preset.constData()), presetValue);
    // The field typed first keeps its value. The later one is the one that gives way.
    QCOMPARE(field(preset.constData())->value(), presetValue);
    typeInto(field(typed.constData()), typedValue);
    QCOMPARE(field(typed.constData())->value(), expected);
    // The frame never turns inside out.
    const QRect frame = m_dialog->form()->frame()->geometry();
    QVERIFY2(frame.width() >= 0 && frame.height() >= 0, qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
}

void tst_InputClip::draggingTheFrameSetsTheFields()
{
    QVERIFY(showDialog(1)); // 1280 x 720: scale 0.75
    TContainer *frame = m_dialog->form()->frame();
    // Make it smaller first, so that it can move.
    typeInto(field("spinBoxRight"), 640);
    // 640 of 1280 pixels remain, which is 480 at scale 0.75.
    QCOMPARE(frame->geometry(), QRect(0, 0, 480, 540));
    const QPoint grip(100, 100);
    const QPoint pressGlobal = frame->mapToGlobal(grip);
    // The events are built by hand and sent straight to the frame, so the distance is exactly 10
    // pixels.
    QMouseEvent press(QEvent::MouseButtonPress, grip, pressGlobal, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &press);
    const QPoint moved = grip + QPoint(10, 0);
    // A move event names no button of its own; the held left button in the next argument is what
    // makes it a drag.
    QMouseEvent move(QEvent::MouseMove, moved, pressGlobal + QPoint(10, 0), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(frame, &move);
    // Container x 10 is 13.33 input pixels, cut to 13.
    QCOMPARE(field("spinBoxLeft")->value(), 13);
    // The crop moves without changing size: 640 input pixels stay visible, so the right side gives
    // up the 13 that the left gained, leaving 627.
    QCOMPARE(field("spinBoxRight")->value(), 1280 - 13 - 640);
    QCOMPARE(field("spinBoxTop")->value(), 0);
    // The frame is placed again from the whole-number field, so it ends at 9 and not at the 10 it
    // was dragged to.
    QCOMPARE(frame->x(), 9); // trunc(13 x 0.75)
}

void tst_InputClip::saveReachesDeviceAndOtherClients()
{
    DeviceConfigManage *other = m_device->newClient();
    QVERIFY2(other, qPrintable(m_device->error()));
    // The spy is in place before Save, or a quick notice to the second client would be missed.
    QSignalSpy otherHeard(other, &DeviceConfigManage::syncClipChanged);
    QVERIFY(showDialog(0));
    typeInto(field("spinBoxLeft"), 100);
    typeInto(field("spinBoxRight"), 50);
    typeInto(field("spinBoxTop"), 8);
    typeInto(field("spinBoxBottom"), 4);
    click(m_dialog.get(), "pushButtonSave");
    // The dialog closes once the device has accepted the crop; the refused case below shows that
    // it stays open otherwise.
    QTRY_VERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    const NET_SDK::_CARD_PORT_INFO stored = m_device->model().inputPort(0);
    QCOMPARE(QRect(stored.clipLeft, stored.clipTop, stored.clipRight, stored.clipBottom), QRect(100, 8, 50, 4));
    // The caller's own cache shows it at once: the reply carried the inputs.
    QCOMPARE(DeviceConfigManage::getInstance()->getInputCardPortInfo(0).clipRight, 50);
    // The signal may have come while the dialog was closing. Waiting alone would then run into its
    // timeout, so the count is looked at first.
    QVERIFY(otherHeard.count() > 0 || otherHeard.wait(5000));
    QCOMPARE(other->getInputCardPortInfo(0).clipLeft, 100);
    QVERIFY(m_control->execute(QStringLiteral("status"))
                .contains(QStringLiteral("clip input 0 (1920 x 1080): left 100, top 8, right 50, bottom 4")));
}

void tst_InputClip::refusedSaveKeepsTheDialogOpen()
{
    QVERIFY(showDialog(0));
    typeInto(field("spinBoxLeft"), 64);
    // Armed after the typing and before Save, so that Save is the request it meets.
    QCOMPARE(m_control->execute(QStringLiteral("fail setInputCardClip")), QStringLiteral("ok"));
    BoxRecord box;
    // Set up before the click, since the message box has to be answered while the click is still
    // being handled.
    answerBox(&box, m_dialog.get());
    click(m_dialog.get(), "pushButtonSave");
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("保存失败！"));
    QVERIFY(m_dialog->isVisible());
    // What was typed is kept for another try, while the device still holds its old crop of 0.
    QCOMPARE(field("spinBoxLeft")->value(), 64);
    QCOMPARE(m_device->model().inputPort(0).clipLeft, 0);
}

void tst_InputClip::inputTreeMenuOpensTheDialog()
{
    InputSignalWidget tree;
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    // The entry works on the tree's current input, so that is chosen before the menu is asked for.
    tree.setCurrentIndex(2);
    QAction *entry = nullptr;
    for (QAction *action : tree.contextMenu()->actions()) {
        if (action->text() == QStringLiteral("输入裁剪"))
            entry = action;
    }
    QVERIFY(entry);
    QVERIFY(entry->isEnabled());
    QString title;
    // Stays -1 if no crop dialog appears, which makes the comparison below fail.
    int shownInput = -1;
    // Has to be registered before the trigger: the dialog is modal and would otherwise hold the
    // test inside it. Rejecting it lets the trigger return.
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<InputClipDialog *>(modal);
        if (!dialog)
            return;
        title = dialog->windowTitle();
        shownInput = dialog->form()->input();
        dialog->reject();
    });
    entry->trigger();
    QCOMPARE(shownInput, 2);
    // Inputs count from 0 in the code and from 1 in the title.
    QCOMPARE(title, QStringLiteral("设置输入信号3裁剪参数"));
}

void tst_InputClip::deviceRule_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<QRect>("crop"); // left, top, right, bottom
    QTest::addColumn<bool>("accepted");
    QTest::newRow("100 left, 50 right on 1920") << 0 << QRect(100, 0, 50, 0) << true;
    // The sum may equal the full size: 540 + 540 = 1080 is accepted although nothing remains, and
    // 541 + 540 = 1081 is the first to be refused.
    QTest::newRow("the whole height") << 0 << QRect(0, 540, 0, 540) << true;
    QTest::newRow("one line too many") << 0 << QRect(0, 541, 0, 540) << false;
    // 1000 + 281 = 1281, one more than the input's 1280.
    QTest::newRow("wider than the input") << 1 << QRect(1000, 0, 281, 0) << false;
    QTest::newRow("negative") << 0 << QRect(-1, 0, 0, 0) << false;
    QTest::newRow("no such input") << 40 << QRect(0, 0, 0, 0) << false;
}

void tst_InputClip::deviceRule()
{
    QFETCH(int, input);
    QFETCH(QRect, crop);
    QFETCH(bool, accepted);
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // Called without the dialog, so the limits of its fields cannot correct the values first.
    QCOMPARE(device->setInputCardClip(input, crop.x(), crop.y(), crop.width(), crop.height()), accepted);
    if (!accepted)
        return;
    // Read before the device is asked again, so this shows that the accepted call itself brought
    // the cache up to date.
    const NET_SDK::_CARD_PORT_INFO cached = device->getInputCardPortInfo(input);
    QCOMPARE(QRect(cached.clipLeft, cached.clipTop, cached.clipRight, cached.clipBottom), crop);
    QVERIFY(device->getInputCardClip(input));
}

// As the class stands in this source file, its generated meta-object code is included after it.
KR_CLIENT_TEST_MAIN(tst_InputClip)
#include "tst_InputClip.moc"
