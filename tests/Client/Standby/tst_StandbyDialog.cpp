/*
 * Checks the dialog shown while the device is in standby, which can end in three ways: the user
 * wakes the device, the user leaves, or the device wakes by itself. Before each test the client is
 * connected and the emulator is then put into standby, so the tests start from a sleeping device.
 * Wakes caused by the device arrive as signals through the event loop, so those tests wait on
 * spies created beforehand, while clicks are checked as soon as they return.
 */
#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "Standby/StandbyDialog.h"

#include "DeviceConfigManage.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace ClientTestDialogs;

class tst_StandbyDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsItShould();
    void wakeupAcceptsWhenTheDeviceWakes();
    void failedWakeupStaysOpenThenExitRejects();
    void deviceWakingUpClosesTheDialog();
    void wakeSignalAfterTheDialogIsGoneIsHarmless();

private:
    // Rebuilt for each test, since the tests leave the device awake or asleep as they please.
    std::unique_ptr<KestraneFixture> m_fixture;
};

void tst_StandbyDialog::init()
{
    m_fixture = std::make_unique<KestraneFixture>();
    QVERIFY(m_fixture->start());
    QVERIFY2(m_fixture->connectSingleton(), qPrintable(m_fixture->error()));
    // Standby comes last, after the client has connected to a device that was awake.
    QVERIFY(m_fixture->emulator().enterStandby());
}

void tst_StandbyDialog::cleanup()
{
    m_fixture.reset();
}

void tst_StandbyDialog::looksAsItShould()
{
    StandbyDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("提示"));
    QCOMPARE(dialog.size(), QSize(320, 180));
    QVERIFY(!dialog.isWidgetResizable());
    QCOMPARE(child<QLabel>(&dialog, "labelMsg")->text(), QString::fromUtf8("设备已进入待机模式！"));
    QCOMPARE(child<QPushButton>(&dialog, "pushButtonWakeup")->text(), QString::fromUtf8("唤醒"));
    QCOMPARE(child<QPushButton>(&dialog, "pushButtonCancel")->text(), QString::fromUtf8("退出"));
    // The icon is asked for by value, and a null pixmap would mean that no picture was loaded.
    QVERIFY(!child<QLabel>(&dialog, "labelIcon")->pixmap(Qt::ReturnByValue).isNull());
}

void tst_StandbyDialog::wakeupAcceptsWhenTheDeviceWakes()
{
    StandbyDialog dialog;
    dialog.show();
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonWakeup"), Qt::LeftButton);
    // Checked without a wait, so the wake request has to be finished by the time the click
    // returns.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QVERIFY(!m_fixture->model().isStandby());
}

void tst_StandbyDialog::failedWakeupStaysOpenThenExitRejects()
{
    // Refuses just one call, the one sent by the wake button below.
    m_fixture->emulator().failNextCall(QStringLiteral("setDeviceStatus"));
    StandbyDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    BoxRecord box;
    answerBox(&box);
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonWakeup"), Qt::LeftButton);
    QVERIFY(box.seen);
    QCOMPARE(box.title, shown("MessageBoxDialog", "Critical"));
    QCOMPARE(box.text, QString::fromUtf8("设备唤醒失败！"));
    // A failed wake must not close the dialog: the device is still asleep, and the user can try
    // again or leave.
    QVERIFY(dialog.isVisible());
    QVERIFY(m_fixture->model().isStandby());
    QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonCancel"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void tst_StandbyDialog::deviceWakingUpClosesTheDialog()
{
    StandbyDialog dialog;
    dialog.show();
    // Created before the wake, because a signal sent earlier would not be recorded.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    // Nothing is clicked here, so the device's own report must be what closes the dialog.
    QVERIFY(m_fixture->emulator().wakeUp());
    QVERIFY(accepted.wait(10000));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void tst_StandbyDialog::wakeSignalAfterTheDialogIsGoneIsHarmless()
{
    {
        // The inner scope destroys the dialog before the device wakes.
        StandbyDialog dialog;
        dialog.show();
    }
    // The device's own report reaches the library with the dialog gone...
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // Watches the singleton instead of a dialog, which proves that the report arrived even with no
    // dialog left to receive it.
    QSignalSpy woke(device, &DeviceConfigManage::syncWakeup);
    QVERIFY(m_fixture->emulator().wakeUp());
    QVERIFY(woke.wait(10000));
    QCOMPARE(visibleCount<StandbyDialog>(), 0);
    // ...and the next dialog is closed by the next report, once.
    QVERIFY(m_fixture->emulator().enterStandby());
    StandbyDialog next;
    next.show();
    QSignalSpy accepted(&next, &QDialog::accepted);
    QVERIFY(m_fixture->emulator().wakeUp());
    QVERIFY(accepted.wait(10000));
    // This spy lived through both wakes and counts 2, while the second dialog saw just the later
    // one and was accepted once.
    QCOMPARE(woke.count(), 2);
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!next.isVisible());
}

KR_CLIENT_TEST_MAIN(tst_StandbyDialog)
#include "tst_StandbyDialog.moc"
