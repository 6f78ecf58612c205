/*
 * Drives the real main window against an emulated device in the same process and checks what it
 * builds, shows and does when the device goes away, changes kind or enters standby.
 * openMainWindow() starts the emulator, logs in, creates the window and emits Initialized, which
 * makes the window start its preview. The device manager, the preview manager and the window are
 * singletons shared by the tests, so cleanup() takes them down each time. Modal dialogs block
 * their caller, so a test arms an answer first and triggers the dialog afterwards. Requests to end
 * or restart the program arrive as codes in m_exitCodes.
 */
#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "Login/LoginDialog.h"
#include "Login/LoginWidget.h"
#include "MainWindow/MainWindow.h"
#include "MainWindow/VersionDialog.h"
#include "EditWindow/EditWindow.h"
#include "Matrix/MatrixWindow.h"
#include "Preview/GetPreviewPicThread.h"
#include "Preview/PreviewManage.h"
#include "SetScreen/SetScreenWindow.h"
#include "Standby/StandbyDialog.h"
#include "Startup/AppExit.h"
#include "Toast/Toast.h"
#include "Toast/ToastDlg.h"

#include "DeviceConfigManage.h"
#include "TinyTabWidget.h"
#include "UICanvasScene.h"
#include "UICanvasView.h"

#include <QtAV/GraphicsItemRenderer.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace ClientTestDialogs;

namespace {

// Returns the captions in tab order, so a comparison with an expected list fails on a wrong order
// as well as on a missing or extra tab.
QStringList titles(QCanpool::TinyTabWidget *tabs)
{
    QStringList list;
    for (int i = 0; i < tabs->count(); ++i)
        list << tabs->tabText(i);
    return list;
}

// Builds an account that openMainWindow() or a test adds to the emulated device. The password is
// derived from the name, so "tester" logs in with "tester-pw". Flags that are not denied keep the
// default of _USER_INFO. The numbers in denied index rights directly and must lie within its
// range; allDenied clears the whole set first, whatever the list holds.
NET_SDK::_USER_INFO account(const QString &name, int role, const QList<int> &denied, bool allDenied = false)
{
    NET_SDK::_USER_INFO user;
    user.name = name;
    user.password = name + QStringLiteral("-pw");
    user.role = role;
    if (allDenied)
        user.rights.fill(false);
    for (int flag : denied)
        user.rights[size_t(flag)] = false;
    return user;
}

// Clicks a tab as the user does: on the tab bar inside the tab widget.
void clickTab(QCanpool::TinyTabWidget *tabs, int index)
{
    // The click has to reach the child widget under that point, not the tab widget itself, so the
    // child is looked up and the position converted to its own coordinates.
    const QPoint pos = tabs->tabRect(index).center();
    QWidget *target = tabs->childAt(pos);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(tabs, pos));
}

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabs_data();
    void tabs();
    void previewStarts_data();
    void previewStarts();
    void canvasViewFollowsCanvasPages();
    void canvasViewGoesWithTheWindow_data();
    void canvasViewGoesWithTheWindow();
    void versionDialog();
    void toastHelpers();
    void lostConnectionReloginOnceAndRefresh();
    void lostConnectionDuringPreviewStart();
    void lostConnectionRejectedEndsProgram();
    void reloginWithOtherAccountRestarts();
    void kindChangeRestarts();
    void reloginToOtherKindRestarts();
    void standbyWakeupFromDialog();
    void standbyWakeupFromDevice();
    void standbyExitRestarts();

private:
    MainWindow *openMainWindow(DeviceModel::Kind kind, const NET_SDK::_USER_INFO *user = nullptr,
                               bool devicePreview = true);

    // Owns the emulator that the client talks to. It must outlive the client's connection, so
    // cleanup() releases it only after closing that.
    std::unique_ptr<KestraneFixture> m_fixture;
    // Codes received by the exit handler, in order. Tests compare the whole list, so a restart
    // requested twice fails just like one never requested.
    QList<int> m_exitCodes;
};

// Qt Test runs this before each test function and again before each data row, so no row sees the
// settings or exit codes of the one before.
void tst_MainWindow::init()
{
    ClientTestEnv::clearSettings();
    m_exitCodes.clear();
    // Recording the code lets a test go on after the client has asked to restart, and check the
    // state it left behind.
    AppExit::setHandler([this](int code) { m_exitCodes << code; });
}

void tst_MainWindow::cleanup()
{
    // getInstance() creates the window on demand, so it is called only when one exists; otherwise
    // cleanup would build a new window just to close it.
    if (MainWindow::isInstanceCreated()) {
        // The window is deleted after close(), once events are processed. The QPointer turns null
        // at that moment, and QTRY_VERIFY keeps the event loop running until then.
        QPointer<MainWindow> window = MainWindow::getInstance();
        window->close();
        QTRY_VERIFY(window.isNull());
    }
    // The client side stops first: preview, then heartbeat, then connection. Only then does the
    // emulator go, so its end is not taken for a lost connection. The exit handler goes last
    // because its lambda captures this.
    PreviewManage::getInstance()->stopPreview();
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    device->setAutoHeart(false);
    device->stopHeart();
    device->closeConnection();
    m_fixture.reset();
    AppExit::setHandler(nullptr);
}

// Returns the shown window, or nullptr as soon as a step fails; m_fixture stays set then, so
// callers can print its error text. Without a user it logs in as the fixture's administrator. The
// account and the preview flag must be in the model before the login, because the client reads the
// device from there on.
MainWindow *tst_MainWindow::openMainWindow(DeviceModel::Kind kind, const NET_SDK::_USER_INFO *user,
                                           bool devicePreview)
{
    m_fixture = std::make_unique<KestraneFixture>(kind);
    if (!m_fixture->start())
        return nullptr;
    m_fixture->model().setPreviewFlag(devicePreview);
    ClientTestEnv::configureTcp(QStringLiteral("127.0.0.1"), m_fixture->port());
    QString name = KestraneFixture::adminName();
    QString password = KestraneFixture::adminPassword();
    if (user) {
        if (!m_fixture->model().addUser(*user))
            return nullptr;
        name = user->name;
        password = user->password;
    }
    if (!m_fixture->connectSingleton(name, password))
        return nullptr;
    MainWindow *window = MainWindow::getInstance();
    // The window is created after the login and so misses anything emitted during it. Emitting the
    // signal here makes it run its start-up for the connected device.
    emit DeviceConfigManage::getInstance()->Initialized();
    window->show();
    return window;
}

// Each row names a device kind and the rights to take away, then the tabs that must remain, in
// order. The titles pass through shown() in tabs() before they are compared.
void tst_MainWindow::tabs_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<int>("role");
    QTest::addColumn<QList<int>>("denied");
    QTest::addColumn<bool>("allDenied");
    QTest::addColumn<QStringList>("mainTabs");
    QTest::addColumn<QStringList>("settingTabs");
    QTest::addColumn<bool>("configurationEnabled");

    const QString audio = QString::fromUtf8("音频控制");
    const QStringList allSettings = {"User Management", "NetWork Settings", "Reset", "Other", "Version"};
    QTest::newRow("wall, every flag") << false << 0 << QList<int>() << false
                                      << QStringList{"Programming", "Device", "Configuration", audio, "Settings"}
                                      << allSettings << true;
    // Traced: account() clears rights[2] and leaves the rest. Compared with the row above only
    // "Programming" disappears; the other main tabs and the whole settings list stay.
    QTest::newRow("wall, flag 2 off") << false << 0 << QList<int>{2} << false
                                      << QStringList{"Device", "Configuration", audio, "Settings"} << allSettings
                                      << true;
    // The denied list is empty here because allDenied does the work. What remains is the least a
    // user can see: Settings with Version in it.
    QTest::newRow("wall, all flags off") << false << 0 << QList<int>() << true << QStringList{"Settings"}
                                         << QStringList{"Version"} << true;
    // The account has role 1 and lacks flags 3 and 6. Device and User Management are gone, and the
    // Configuration tab is still present but disabled, which is why the last column is false.
    QTest::newRow("wall, role 1 with flag 1") << false << 1 << QList<int>{3, 6} << false
                                              << QStringList{"Programming", "Configuration", audio, "Settings"}
                                              << QStringList{"NetWork Settings", "Reset", "Other", "Version"} << false;
    QTest::newRow("matrix, every flag") << true << 0 << QList<int>() << false
                                        << QStringList{"Switch", "Device", audio, "Settings"} << allSettings << true;
    // Against the row with every flag, Switch leaves the main tabs and Other leaves the settings.
    QTest::newRow("matrix, flags 2 and 14 off") << true << 0 << QList<int>{2, 14} << false
                                                << QStringList{"Device", audio, "Settings"}
                                                << QStringList{"User Management", "NetWork Settings", "Reset", "Version"}
                                                << true;
}

void tst_MainWindow::tabs()
{
    QFETCH(bool, matrix);
    QFETCH(int, role);
    QFETCH(QList<int>, denied);
    QFETCH(bool, allDenied);
    QFETCH(QStringList, mainTabs);
    QFETCH(QStringList, settingTabs);
    QFETCH(bool, configurationEnabled);

    const NET_SDK::_USER_INFO user = account(QStringLiteral("tester"), role, denied, allDenied);
    MainWindow *window = openMainWindow(matrix ? DeviceModel::Kind::Matrix : DeviceModel::Kind::Wall, &user);
    QVERIFY2(window, m_fixture ? qPrintable(m_fixture->error()) : "no fixture");
    QCOMPARE(window->builtForMatrix(), matrix);
    QCOMPARE(titles(window->mainTabWidget()), shown("MainWindow", mainTabs));
    QCOMPARE(titles(window->settingTabWidget()), shown("MainWindow", settingTabs));
    QCOMPARE(window->mainTabWidget()->tabPosition(), QCanpool::TinyTabWidget::North);
    QCOMPARE(window->settingTabWidget()->tabPosition(), QCanpool::TinyTabWidget::West);
    // The enabled state is compared only where the window has such a page, so the last column has
    // no effect on rows without one.
    if (SetScreenWindow *configuration = window->setScreenWindow())
        QCOMPARE(configuration->isEnabled(), configurationEnabled);
    // The matrix page needs a matrix device and flag 2. With flags 2 and 14 denied the right side
    // is false, so the pointer must be null although the device is a matrix.
    QCOMPARE(window->matrixWindow() != nullptr, matrix && !denied.contains(2) && !allDenied);
    // A matrix switcher always previews; the wall emulator reports preview support.
    QVERIFY(PreviewManage::getInstance()->isPreviewing());
    QVERIFY(DeviceConfigManage::getInstance()->isAutoHeart());
}

// On a wall the preview needs both the user's option and the device's flag, so one false of the
// two gives false. The matrix row sets both to false and still expects a preview.
void tst_MainWindow::previewStarts_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("devicePreview");
    QTest::addColumn<bool>("previewing");
    QTest::newRow("wall, option and device") << false << true << true << true;
    QTest::newRow("wall, option off") << false << false << true << false;
    QTest::newRow("wall, no device preview") << false << true << false << false;
    QTest::newRow("matrix, whatever they say") << true << false << false << true;
}

void tst_MainWindow::previewStarts()
{
    QFETCH(bool, matrix);
    QFETCH(bool, option);
    QFETCH(bool, devicePreview);
    QFETCH(bool, previewing);
    // The option has to be stored before the window opens, since the preview decision falls while
    // Initialized is handled. Settings were cleared in init(), so this is the value in force.
    QSettings().setValue(QStringLiteral("Advance/Preview"), option);
    MainWindow *window = openMainWindow(matrix ? DeviceModel::Kind::Matrix : DeviceModel::Kind::Wall, nullptr, devicePreview);
    QVERIFY(window);
    QCOMPARE(PreviewManage::getInstance()->isPreviewing(), previewing);
    // The stream address must carry the port the emulator listens on, not a fixed one. The worker
    // is asked only when a preview runs.
    if (previewing)
        QCOMPARE(PreviewManage::getInstance()->worker()->url().port(), int(m_fixture->port()));
}

// There is one canvas view, and it moves between the editing page and the configuration page as
// their tabs are selected. The test follows it by asking which page is its ancestor.
void tst_MainWindow::canvasViewFollowsCanvasPages()
{
    MainWindow *window = openMainWindow(DeviceModel::Kind::Wall);
    QVERIFY2(window, m_fixture ? qPrintable(m_fixture->error()) : "no fixture");
    UICanvasView *view = window->canvasView();
    QVERIFY(view);
    QCOMPARE(window->mainTabWidget()->currentWidget(), static_cast<QWidget *>(window->editWindow()));
    QVERIFY(window->editWindow()->isAncestorOf(view));
    QCOMPARE(window->editWindow()->canvasView(), view);

    QCanpool::TinyTabWidget *tabs = window->mainTabWidget();
    // The index is looked up because a tab's position depends on the account's rights and the kind
    // of device.
    const int configuration = tabs->indexOf(window->setScreenWindow());
    clickTab(tabs, configuration);
    QCOMPARE(tabs->currentIndex(), configuration);
    QVERIFY(window->setScreenWindow()->isAncestorOf(view));
    QVERIFY(!window->editWindow()->canvasView());
    // The preview is paused while the configuration page holds the view and resumes when the
    // editing page takes it back.
    QVERIFY(PreviewManage::getInstance()->worker()->isPaused());

    // Another page leaves the view where it is.
    const int device = tabs->indexOf(tabs->widget(1));
    clickTab(tabs, device);
    QVERIFY(window->setScreenWindow()->isAncestorOf(view));

    // Index 0 is the editing page here: it was the current page when the window opened, and the
    // checks below expect the view to return to it.
    clickTab(tabs, 0);
    QVERIFY(window->editWindow()->isAncestorOf(view));
    QVERIFY(!PreviewManage::getInstance()->worker()->isPaused());
}

// The view belongs to the window: it goes with it also when no canvas page
// ever held it.
void tst_MainWindow::canvasViewGoesWithTheWindow_data()
{
    QTest::addColumn<QList<int>>("denied");
    QTest::addColumn<bool>("pageHoldsView");
    QTest::newRow("held by the editing page") << QList<int>() << true;
    // With flags 1 and 2 denied no page takes the view, so it has no parent widget. This is the
    // case where Qt's parent-child deletion cannot remove it and the window has to do so itself.
    QTest::newRow("no canvas page") << QList<int>{1, 2} << false;
}

void tst_MainWindow::canvasViewGoesWithTheWindow()
{
    QFETCH(QList<int>, denied);
    QFETCH(bool, pageHoldsView);
    const NET_SDK::_USER_INFO user = account(QStringLiteral("tester"), 0, denied);
    QPointer<MainWindow> window = openMainWindow(DeviceModel::Kind::Wall, &user);
    QVERIFY2(window, m_fixture ? qPrintable(m_fixture->error()) : "no fixture");
    // QPointers turn null when their object is deleted, which lets the test ask about view, scene
    // and renderer after the window has gone.
    QPointer<UICanvasView> view = window->canvasView();
    QVERIFY(view);
    QPointer<UICanvasScene> scene = view->getCurrentScene();
    QVERIFY(scene);
    QCOMPARE(view->parentWidget() != nullptr, pageHoldsView);
    QVERIFY(!view->isVisible() || pageHoldsView);
    // A preview renderer placed in the scene belongs to the preview, not to the scene.
    QVERIFY(PreviewManage::getInstance()->isPreviewing());
    QPointer<QtAV::GraphicsItemRenderer> renderer = PreviewManage::getInstance()->createGraphicsItemRenderer(0);
    // addItem() hands ownership to the scene, and a QGraphicsScene deletes the items it still
    // holds when it is destroyed. The renderer can therefore survive only if it is taken out
    // beforehand, which the checks after closing confirm.
    scene->addItem(renderer);

    window->close();
    QTRY_VERIFY(window.isNull());
    // There is no waiting here: once the window is gone, view and scene must already be gone too.
    QVERIFY(view.isNull());
    QVERIFY(scene.isNull());
    QVERIFY(renderer);
    QVERIFY(!renderer->scene());
    // The renderer lives as long as the preview. Stopping it must delete the renderer at once,
    // before cleanup() runs.
    PreviewManage::getInstance()->stopPreview();
    QVERIFY(renderer.isNull());
}

void tst_MainWindow::versionDialog()
{
    MainWindow *window = openMainWindow(DeviceModel::Kind::Wall);
    QVERIFY(window);
    QString name;
    QString version;
    // Must be armed before slotHelp is invoked, since that call returns only when the modal dialog
    // closes. The texts are copied out because the dialog is closed by the time they are compared.
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<VersionDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), shown("VersionDialog", "Version"));
        name = dialog->table()->item(0, 0)->text();
        version = dialog->table()->item(0, 1)->text();
        dialog->reject();
    });
    QMetaObject::invokeMethod(window, "slotHelp");
    QCOMPARE(name, shown("VersionDialog", "Software Version"));
    QCOMPARE(version, QStringLiteral("1.0.2"));
}

void tst_MainWindow::toastHelpers()
{
    MainWindow *window = openMainWindow(DeviceModel::Kind::Wall);
    QVERIFY(window);
    window->showError(QStringLiteral("boom"), __FILE__, __LINE__, Q_FUNC_INFO);
    QVERIFY(window->toast()->window()->isVisible());
    QVERIFY(window->toast()->timerId() != 0);
    // Follows the error message without a pause, so the second message arrives while the first is
    // still on screen.
    window->showSuccess(QStringLiteral("done"), __FILE__, __LINE__, Q_FUNC_INFO);
    QVERIFY(window->toast()->window()->isVisible());
}

// Drops the link, logs in again with the same account and expects the running window to be
// refreshed instead of restarted: one dialog, the three signals in a fixed order, and no exit
// code.
void tst_MainWindow::lostConnectionReloginOnceAndRefresh()
{
    MainWindow *window = openMainWindow(DeviceModel::Kind::Wall);
    QVERIFY(window);
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    QStringList order;
    // The order of these signals is part of what is checked: the general initialisation comes
    // before the input and output cards.
    QMetaObject::Connection c1 = connect(device, &DeviceConfigManage::Initialized, this, [&] { order << "Initialized"; });
    QMetaObject::Connection c2 = connect(device, &DeviceConfigManage::inputcardChanged, this, [&] { order << "input"; });
    QMetaObject::Connection c3 = connect(device, &DeviceConfigManage::outputcardChanged, this, [&] { order << "output"; });

    int dialogsSeen = 0;
    int maxOpen = 0;
    bool answered = false;
    answerNextModal([&](QWidget *modal) {
        auto *login = qobject_cast<LoginDialog *>(modal);
        QVERIFY(login);
        ++dialogsSeen;
        QVERIFY(window->isReloginOpen());
        // The link was lost: the preview stopped while the dialog is open.
        QVERIFY(device->m_linkLost);
        QVERIFY(!PreviewManage::getInstance()->isPreviewing());
        // The library reporting again while the dialog is open opens no second one.
        emit device->disconnected();
        emit device->disconnected();
        // Gives a second dialog, if one was queued by the repeated reports, time to appear before
        // the visible ones are counted.
        QTest::qWait(50);
        maxOpen = visibleCount<LoginDialog>();
        // Forgets whatever was recorded so far, so the list ends up holding only what the new
        // login emits.
        order.clear();
        child<QLineEdit>(login, "lineEditPassword")->setText(KestraneFixture::adminPassword());
        QTest::mouseClick(child<QPushButton>(login, "pushButtonOk"), Qt::LeftButton);
        answered = true;
    });
    // The dialog opens from the event loop, so nothing is answered until the waiting macro below
    // processes the loss of the connection.
    m_fixture->emulator().dropConnections();
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QTRY_VERIFY(!window->isReloginOpen());
    // A late second dialog or a repeated signal would arrive within this pause and break the
    // counts below.
    QTest::qWait(100);
    QCOMPARE(dialogsSeen, 1);
    QCOMPARE(maxOpen, 1);
    QCOMPARE(visibleCount<LoginDialog>(), 0);
    QCOMPARE(order, (QStringList{"Initialized", "input", "output"}));
    QVERIFY(device->isConnected());
    QVERIFY(window->isVisible());
    QVERIFY(m_exitCodes.isEmpty());
    // The refresh ran deviceInitialized again: the preview is back.
    QVERIFY(PreviewManage::getInstance()->isPreviewing());
    // The lambdas write to a local list, while the device manager outlives this function, so the
    // connections must not remain.
    disconnect(c1);
    disconnect(c2);
    disconnect(c3);
}

// The device goes away while the preview start waits for its answer, and
// that wait delivers the library's report: the re-login opens once, only
// after the data initialisation has returned, and brings the preview back.
void tst_MainWindow::lostConnectionDuringPreviewStart()
{
    // Does the steps of openMainWindow() by hand, because that function emits Initialized itself
    // and the hooks below must be in place between creating the window and emitting the signal.
    m_fixture = std::make_unique<KestraneFixture>(DeviceModel::Kind::Wall);
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error()));
    ClientTestEnv::configureTcp(QStringLiteral("127.0.0.1"), m_fixture->port());
    DeviceConfigManage *device = m_fixture->connectSingleton();
    QVERIFY2(device, qPrintable(m_fixture->error()));
    MainWindow *window = MainWindow::getInstance();
    window->show();

    bool inPreviewStart = false;
    bool dropped = false;
    bool reportDelivered = false;
    // Runs on the stack of the client's wait for setPreviewFlag: the emulator
    // shares the test's thread. Connected for this test only (scope).
    QObject scope;
    connect(&m_fixture->emulator(), &DeviceEmulator::requestHandled, &scope, [&](const QString &op, bool) {
        // The preview starts again after the re-login and sends setPreviewFlag a second time. The
        // dropped flag lets that one pass, otherwise the new connection would be cut as well.
        if (dropped || op != QLatin1String("setPreviewFlag"))
            return;
        dropped = true;
        inPreviewStart = true;
        // The spy must exist before the connections are cut. Its wait() runs a nested event loop,
        // so the loss is reported while the client is still inside its own wait for the answer.
        QSignalSpy lost(device, &DeviceConfigManage::disconnected);
        m_fixture->emulator().dropConnections();
        reportDelivered = lost.wait(10000);
        // What is queued behind the report, as a nested wait delivers it.
        QCoreApplication::sendPostedEvents();
        inPreviewStart = false;
    });

    int dialogsSeen = 0;
    bool openedInsidePreviewStart = false;
    bool answered = false;
    answerNextModal([&](QWidget *modal) {
        auto *login = qobject_cast<LoginDialog *>(modal);
        QVERIFY(login);
        ++dialogsSeen;
        // inPreviewStart is true only while the nested wait runs. A dialog opened from there would
        // store true here and fail the check at the end.
        openedInsidePreviewStart = inPreviewStart;
        child<QLineEdit>(login, "lineEditPassword")->setText(KestraneFixture::adminPassword());
        QTest::mouseClick(child<QPushButton>(login, "pushButtonOk"), Qt::LeftButton);
        answered = true;
    });
    // The handlers run inside this emit, so the drop and its report are over when it returns and
    // need no waiting. The dialog may come later and is waited for.
    emit device->Initialized();
    QVERIFY(dropped);
    QVERIFY(reportDelivered);
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QTRY_VERIFY(!window->isReloginOpen());
    QVERIFY(!openedInsidePreviewStart);
    QCOMPARE(dialogsSeen, 1);
    QCOMPARE(visibleCount<LoginDialog>(), 0);
    QVERIFY(device->isConnected());
    QVERIFY(PreviewManage::getInstance()->isPreviewing());
    QCOMPARE(PreviewManage::getInstance()->worker()->url().port(), int(m_fixture->port()));
    QVERIFY(device->isAutoHeart());
    QVERIFY(m_exitCodes.isEmpty());
}

// Refusing the re-login closes the main window. The QPointer is needed because the window deletes
// itself while the test waits.
void tst_MainWindow::lostConnectionRejectedEndsProgram()
{
    QPointer<MainWindow> window = openMainWindow(DeviceModel::Kind::Wall);
    QVERIFY(window);
    bool answered = false;
    answerNextModal([&](QWidget *modal) {
        QVERIFY(qobject_cast<LoginDialog *>(modal));
        qobject_cast<QDialog *>(modal)->reject();
        answered = true;
    });
    m_fixture->emulator().dropConnections();
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QTRY_VERIFY(window.isNull());
    QVERIFY(!MainWindow::isInstanceCreated());
}

void tst_MainWindow::reloginWithOtherAccountRestarts()
{
    MainWindow *window = openMainWindow(DeviceModel::Kind::Wall);
    QVERIFY(window);
    // The account is added while the administrator is still logged in, so the device already knows
    // it when the re-login uses it.
    const NET_SDK::_USER_INFO other = account(QStringLiteral("limited"), 1, {2, 3});
    QVERIFY(m_fixture->model().addUser(other));
    BoxRecord warning;
    bool answered = false;
    answerNextModal([&](QWidget *modal) {
        auto *login = qobject_cast<LoginDialog *>(modal);
        QVERIFY(login);
        child<QLineEdit>(login, "lineEditUsername")->setText(other.name);
        child<QLineEdit>(login, "lineEditPassword")->setText(other.password);
        // The warning box appears during the click on the OK button, inside this handler, so its
        // answer is armed before the click.
        answerBox(&warning, login);
        QTest::mouseClick(child<QPushButton>(login, "pushButtonOk"), Qt::LeftButton);
        answered = true;
    });
    m_fixture->emulator().dropConnections();
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    // Changed rights would need different tabs, so another account leads to a restart request
    // where the same account leads to a refresh.
    QTRY_COMPARE(m_exitCodes, QList<int>{AppExit::RestartExitCode});
    QVERIFY(warning.seen);
    QCOMPARE(warning.title, shown("MessageBoxDialog", "Warning"));
}

// The device reports a new kind over a connection that is still up. The user gets a warning, the
// connection is closed and exactly one restart is requested.
void tst_MainWindow::kindChangeRestarts()
{
    MainWindow *window = openMainWindow(DeviceModel::Kind::Wall);
    QVERIFY(window);
    BoxRecord warning;
    answerBox(&warning);
    QVERIFY(m_fixture->emulator().setKind(DeviceModel::Kind::Matrix));
    QTRY_COMPARE_WITH_TIMEOUT(m_exitCodes, QList<int>{AppExit::RestartExitCode}, 10000);
    QCOMPARE(warning.text, QString::fromUtf8("检测到模式变化，软件即将重启！"));
    QVERIFY(!DeviceConfigManage::getInstance()->isConnected());
    // The re-login handler was disconnected before the connection closed.
    emit DeviceConfigManage::getInstance()->disconnected();
    // Lets a queued re-login come up before the count, so that zero means none was opened.
    QTest::qWait(50);
    QCOMPARE(visibleCount<LoginDialog>(), 0);
}

// The kind changes while the link is down, so the client can notice it only through the new login.
// The outcome must be the same warning and restart as for a change on a live connection.
void tst_MainWindow::reloginToOtherKindRestarts()
{
    MainWindow *window = openMainWindow(DeviceModel::Kind::Wall);
    QVERIFY(window);
    BoxRecord warning;
    bool answered = false;
    answerNextModal([&](QWidget *modal) {
        auto *login = qobject_cast<LoginDialog *>(modal);
        QVERIFY(login);
        // Another device answers at the same address.
        m_fixture->model().loadDefaults(DeviceModel::Kind::Matrix);
        child<QLineEdit>(login, "lineEditPassword")->setText(KestraneFixture::adminPassword());
        // Armed before the click for the same reason as with another account: the box opens while
        // the click is still being handled.
        answerBox(&warning, login);
        QTest::mouseClick(child<QPushButton>(login, "pushButtonOk"), Qt::LeftButton);
        answered = true;
    });
    m_fixture->emulator().dropConnections();
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QTRY_COMPARE(m_exitCodes, QList<int>{AppExit::RestartExitCode});
    QCOMPARE(warning.text, QString::fromUtf8("检测到模式变化，软件即将重启！"));
}

// The wake-up button in the dialog must reach the device: the test waits until the model has left
// standby, not just until the dialog has closed.
void tst_MainWindow::standbyWakeupFromDialog()
{
    MainWindow *window = openMainWindow(DeviceModel::Kind::Wall);
    QVERIFY(window);
    bool answered = false;
    answerNextModal([&](QWidget *modal) {
        QVERIFY(qobject_cast<StandbyDialog *>(modal));
        click(modal, "pushButtonWakeup");
        answered = true;
    });
    QVERIFY(m_fixture->emulator().enterStandby());
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QTRY_COMPARE(visibleCount<StandbyDialog>(), 0);
    QTRY_VERIFY(!m_fixture->model().isStandby());
    QVERIFY(m_exitCodes.isEmpty());
}

void tst_MainWindow::standbyWakeupFromDevice()
{
    MainWindow *window = openMainWindow(DeviceModel::Kind::Wall);
    QVERIFY(window);
    // This local flag hides the shown() helper used by the other tests, so that helper cannot be
    // called by its plain name in here.
    bool shown = false;
    answerNextModal([&](QWidget *modal) {
        QVERIFY(qobject_cast<StandbyDialog *>(modal));
        shown = true;
        // The device wakes by itself while the dialog is open. The handler presses no button; the
        // dialog has to close in response to the device's report.
        QVERIFY(m_fixture->emulator().wakeUp());
        QTRY_VERIFY(!modal->isVisible());
    });
    QVERIFY(m_fixture->emulator().enterStandby());
    QTRY_VERIFY_WITH_TIMEOUT(shown, 10000);
    QTRY_COMPARE(visibleCount<StandbyDialog>(), 0);
    QVERIFY(m_exitCodes.isEmpty());
}

void tst_MainWindow::standbyExitRestarts()
{
    MainWindow *window = openMainWindow(DeviceModel::Kind::Wall);
    QVERIFY(window);
    answerNextModal([&](QWidget *modal) {
        QVERIFY(qobject_cast<StandbyDialog *>(modal));
        // Cancelling is the one way out of the standby dialog among these tests that requests a
        // restart; both ways of waking up leave the exit codes empty.
        click(modal, "pushButtonCancel");
    });
    QVERIFY(m_fixture->emulator().enterStandby());
    QTRY_COMPARE_WITH_TIMEOUT(m_exitCodes, QList<int>{AppExit::RestartExitCode}, 10000);
    // Leaving standby this way keeps the connection: main restarts the program.
    QVERIFY(DeviceConfigManage::getInstance()->isConnected());
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// the definition.
KR_CLIENT_TEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
