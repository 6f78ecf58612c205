/*
 * Builds the tabs once and afterwards checks the device against them. An Initialized signal leads
 * to deviceInitialized(), which restarts the program if the device kind or the account's rights no
 * longer fit, and otherwise starts the preview and the heartbeat. A lost link leads through
 * disconnected() to relogin(), which emits Initialized again, so a new login passes the same
 * checks. Both handlers wait in nested event loops, and two guards make them postpone each other
 * instead of overlapping. The single canvas view moves between the pages as the current tab
 * changes.
 */
#include "MainWindow/MainWindow.h"

#include "Common/MainWindowHook.h"
#include "Common/Notice.h"
#include "Common/ReportLog.h"
#include "EditWindow/EditWindow.h"
#include "Log/ClientLogging.h"
#include "Login/LoginDialog.h"
#include "MainWindow/VersionDialog.h"
#include "MessageBox/MessageBoxDialog.h"
#include "AudioControl/AudioControl.h"
#include "AudioControlMatrix/AudioControlMatrix.h"
#include "Device/DeviceWindow.h"
#include "Matrix/MatrixWindow.h"
#include "Settings/NetWorkWidget.h"
#include "Settings/OtherSettingsWidget.h"
#include "Settings/ResetWidget.h"
#include "SetScreen/SetScreenWindow.h"
#include "Settings/UserManageWidget.h"
#include "Settings/VersionWidget.h"
#include "Preview/PreviewManage.h"
#include "Standby/StandbyDialog.h"
#include "Startup/AppExit.h"
#include "Theme/SkinDialog.h"
#include "Theme/ThemeColors.h"
#include "Toast/Toast.h"

#include "DeviceConfigManage.h"
#include "FancyBar.h"
#include "NetSdkRules.h"
#include "TinyTabWidget.h"
#include "UICanvasScene.h"
#include "UICanvasView.h"
#include "VodaCommunication.h"

#include <QtAV/GraphicsItemRenderer.h>

#include <QGraphicsScene>
#include <QIcon>
#include <QMutexLocker>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

MainWindow *MainWindow::s_instance = nullptr;
QMutex MainWindow::s_mutex;
bool MainWindow::s_created = false;

// Creates the window on the first call. s_instance is set only after the constructor has returned,
// and the mutex is held until then, so code run by the constructor must not call getInstance().
// The notice sink is set last because tellOperator() fetches the window through this method.
MainWindow *MainWindow::getInstance()
{
    if (s_instance)
        return s_instance;
    QMutexLocker locker(&s_mutex);
    if (!s_instance) {
        auto *window = new MainWindow;
        s_instance = window;
        s_created = true;
        MainWindowHook::setMainWindow(window);
        Notice::setSink(&MainWindow::tellOperator);
    }
    return s_instance;
}

void MainWindow::tellOperator(Notice::Level level, const QString &text, const char *file, int line,
                              const char *function)
{
    MainWindow *window = getInstance();
    switch (level) {
    case Notice::Level::Success:
        window->showSuccess(text, file, line, function);
        break;
    case Notice::Level::Warning:
        window->showWarning(text, file, line, function);
        break;
    case Notice::Level::Error:
        window->showError(text, file, line, function);
        break;
    }
}

// Lets callers ask for the window without creating it, which getInstance() would do.
bool MainWindow::isInstanceCreated()
{
    return s_created && s_instance;
}

MainWindow::MainWindow()
    : QCanpool::FancyWindow(nullptr)
{
    // Closing the window also deletes it, and the destructor then clears the static pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    // Must exist before setUp(), because buildTabs() already hands the view to the first page.
    m_canvasView = new UICanvasView(this);
    // A page's layout may adopt the view and delete it with the page; clearing the pointer keeps
    // the destructor from deleting it twice.
    connect(m_canvasView, &QObject::destroyed, this, [this] { m_canvasView = nullptr; });
    m_toast = new Toast(this);
    m_toast->setParent(this);

    // setUp() creates the tab widget that makeConnections() connects, so the order is fixed.
    setUp();
    makeConnections();
    m_tabWidget->setCurrentIndex(0);
    m_timer->start();
}

MainWindow::~MainWindow()
{
    // The pages only borrow the view: it goes here, then its scene, which the
    // view never deletes (the scene's item manager goes with the scene).
    if (m_canvasView) {
        // The view is deleted on purpose here, so the destroyed handler is cut off first. The
        // scene is fetched beforehand, as it can no longer be asked for once the view is gone.
        disconnect(m_canvasView, nullptr, this, nullptr);
        UICanvasScene *scene = m_canvasView->getCurrentScene();
        delete m_canvasView;
        m_canvasView = nullptr;
        releaseSceneAndRenderers(scene);
    }
    if (s_instance == this) {
        // Without this, a late notice would reach tellOperator(), whose getInstance() would build
        // a new window.
        Notice::setSink(nullptr);
        s_instance = nullptr;
        s_created = false;
    }
}

void MainWindow::releaseSceneAndRenderers(QGraphicsScene *scene)
{
    if (!scene)
        return;
    // The live preview owns the renderer items placed under the windows; it
    // deletes them itself, so the scene must not take them along.
    const QList<QGraphicsItem *> items = scene->items();
    // items() returned a separate list, so removing from the scene does not disturb the loop.
    // Plain items give a null graphics object, which the cast passes on as null, and they stay for
    // the scene to delete. A removed item no longer belongs to the scene.
    for (QGraphicsItem *item : items) {
        if (qobject_cast<QtAV::GraphicsItemRenderer *>(item->toGraphicsObject()))
            scene->removeItem(item);
    }
    delete scene;
}

SetScreenWindow *MainWindow::setScreenWindow() const
{
    return m_setScreenWindow.data();
}

EditWindow *MainWindow::editWindow() const
{
    return m_editWindow.data();
}

MatrixWindow *MainWindow::matrixWindow() const
{
    return m_matrixWindow.data();
}

void MainWindow::setUp()
{
    setWindowTitle(tr("KR-ZOV"));
    setWindowIcon(QIcon(QStringLiteral(":/logo")));
    setMouseTracking(true);
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    statusBar()->setSizeGripEnabled(true);

    initTheme();
    buildTabs();
    updateTheme();
    updateStyle(SkinDialog::readStyle());
}

// Device kind, role and rights are kept as the tabs are built, for initializeFromDevice() to
// compare after each login. A page without its right is not created at all, so its pointer stays
// null and users of it must check. The matrix page never exists together with the edit or
// configuration page. Settings and its version page are added for every account.
void MainWindow::buildTabs()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    m_matrix = device->isMatrix();
    const NET_SDK::_USER_INFO user = device->getLoginUserInfo();
    m_builtRole = user.role;
    m_builtRights = user.rights;

    m_tabWidget = new QCanpool::TinyTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("tabWidgetMainWindow"));
    setCentralWidget(m_tabWidget);

    using NET_SDK::hasRight;
    if (m_matrix && hasRight(user, NET_SDK::RIGHT_SWITCHING)) {
        m_matrixWindow = new MatrixWindow(this);
        m_tabWidget->addTab(m_matrixWindow, QIcon(QStringLiteral(":/mode/edit")), tr("Switch"));
    }
    if (!m_matrix && hasRight(user, NET_SDK::RIGHT_SWITCHING)) {
        m_editWindow = new EditWindow(this);
        m_tabWidget->addTab(m_editWindow, QIcon(QStringLiteral(":/mode/edit")), tr("Programming"));
    }
    if (hasRight(user, NET_SDK::RIGHT_DEVICE)) {
        m_deviceWindow = new DeviceWindow(this);
        m_tabWidget->addTab(m_deviceWindow, QIcon(QStringLiteral(":/mode/refer")), tr("Device"));
    }
    if (!m_matrix && hasRight(user, NET_SDK::RIGHT_WALL_CONFIG)) {
        m_setScreenWindow = new SetScreenWindow(this);
        m_tabWidget->addTab(m_setScreenWindow, QIcon(QStringLiteral(":/mode/graph")), tr("Configuration"));
    }
    if (m_matrix && hasRight(user, NET_SDK::RIGHT_AUDIO)) {
        m_audioControlMatrix = new AudioControlMatrix(this);
        m_tabWidget->addTab(m_audioControlMatrix, QIcon(QStringLiteral(":/mode/audio")), tr("音频控制"));
    }
    if (!m_matrix && hasRight(user, NET_SDK::RIGHT_AUDIO)) {
        m_audioControl = new AudioControl(this);
        m_tabWidget->addTab(m_audioControl, QIcon(QStringLiteral(":/mode/audio")), tr("音频控制"));
    }

    m_settingTabWidget = new QCanpool::TinyTabWidget(this);
    m_settingTabWidget->setObjectName(QStringLiteral("tabWidgetSetting"));
    m_tabWidget->addTab(m_settingTabWidget, QIcon(QStringLiteral(":/mode/explorer")), tr("Settings"));
    if (hasRight(user, NET_SDK::RIGHT_USERS))
        m_settingTabWidget->addTab(new UserManageWidget(this), QIcon(QStringLiteral(":/mode/UserManage")),
                                   tr("User Management"));
    if (hasRight(user, NET_SDK::RIGHT_NETWORK))
        m_settingTabWidget->addTab(new NetWorkWidget(this), QIcon(QStringLiteral(":/mode/NetWork")),
                                   tr("NetWork Settings"));
    if (hasRight(user, NET_SDK::RIGHT_RESET))
        m_settingTabWidget->addTab(new ResetWidget(this), QIcon(QStringLiteral(":/mode/Reset")), tr("Reset"));
    if (hasRight(user, NET_SDK::RIGHT_OPTIONS))
        m_settingTabWidget->addTab(new OtherSettingsWidget(this), QIcon(QStringLiteral(":/mode/Other")), tr("Other"));
    m_settingTabWidget->addTab(new VersionWidget(this), QIcon(QStringLiteral(":/mode/Version")), tr("Version"));

    m_settingTabWidget->setTabPosition(QCanpool::TinyTabWidget::West);
    m_tabWidget->setTabPosition(QCanpool::TinyTabWidget::North);
    // currentChanged is not connected until makeConnections(), so this direct call gives the first
    // page its canvas view and sets the preview state.
    tabWidgetCurrentChanged(m_tabWidget->currentIndex());
}

void MainWindow::makeConnections()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    connect(this, &QCanpool::FancyWindow::resizable, this, &MainWindow::slotResizable);
    connect(m_timer, &QTimer::timeout, this, &MainWindow::slotUpdateInfo);
    connect(m_tabWidget, &QCanpool::TinyTabWidget::currentChanged, this, &MainWindow::tabWidgetCurrentChanged);
    // Queued, so the login dialog opens from the event loop and not inside the library call that
    // reported the loss.
    connect(device, &DeviceConfigManage::disconnected, this, &MainWindow::disconnected, Qt::QueuedConnection);
    connect(device, &DeviceConfigManage::Initialized, this, &MainWindow::deviceInitialized);
    connect(device, &DeviceConfigManage::syncDeviceMode, this, &MainWindow::onDeviceModeChanged);
    connect(device, &DeviceConfigManage::syncStandby, this, &MainWindow::onStandby);
}

// This and the two methods below write to the log with the caller's position before showing the
// toast.
void MainWindow::showError(const QString &text, const char *file, int line, const char *function)
{
    ReportLog::write(QtCriticalMsg, text, file, line, function);
    m_toast->showError(text);
}

void MainWindow::showSuccess(const QString &text, const char *file, int line, const char *function)
{
    ReportLog::write(QtInfoMsg, text, file, line, function);
    m_toast->showSuccess(text);
}

void MainWindow::showWarning(const QString &text, const char *file, int line, const char *function)
{
    ReportLog::write(QtWarningMsg, text, file, line, function);
    m_toast->showWarning(text);
}

void MainWindow::slotUpdateInfo()
{
}

// Compares widgets, not indexes, because the position of a page depends on the rights. The current
// widget is not null at the comparisons, so a page that was not built never matches.
void MainWindow::tabWidgetCurrentChanged(int index)
{
    Q_UNUSED(index)
    QWidget *current = m_tabWidget->currentWidget();
    if (!current)
        return;
    if (current == m_editWindow || current == m_matrixWindow)
        PreviewManage::getInstance()->resume();
    else
        PreviewManage::getInstance()->pause();

    // The view is taken from the other page before the new one gets it, so two pages never hold it
    // at once. Other tabs leave it where it is: going from Programming to Settings and back only
    // pauses and resumes the preview.
    if (current == m_setScreenWindow) {
        if (m_editWindow)
            m_editWindow->setCanvasView(nullptr);
        m_setScreenWindow->setCanvasView(m_canvasView);
    } else if (current == m_editWindow) {
        if (m_setScreenWindow)
            m_setScreenWindow->setCanvasView(nullptr);
        m_editWindow->setCanvasView(m_canvasView);
    } else if (current == m_matrixWindow) {
        m_matrixWindow->setCanvasView(m_canvasView);
    }
}

void MainWindow::slotResizable(bool resizable)
{
    statusBar()->setSizeGripEnabled(resizable);
}

void MainWindow::slotHelp()
{
    VersionDialog dialog(this);
    dialog.exec();
}

void MainWindow::slotSkin()
{
    // The changes are applied while the dialog is still open; the connections end with it.
    SkinDialog dialog(this);
    connect(&dialog, &SkinDialog::skinChanged, this, &MainWindow::updateSkin);
    connect(&dialog, &SkinDialog::themeChanged, this, &MainWindow::updateTheme);
    connect(&dialog, &SkinDialog::styleChanged, this, &MainWindow::updateStyle);
    dialog.exec();
}

void MainWindow::updateTheme()
{
    applyTinyTabColors(m_tabWidget);
    QCanpool::FancyBar *bar = fancyBar();
    bar->setHoverColor(FancyBarHoverColor);
    bar->setPressColor(FancyBarPressColor);
    bar->setTextColor(FancyBarTextColor);
    bar->setBackgroundColor(FancyBarBackgroundColor);
}

void MainWindow::updateStyle(int style)
{
    fancyBar()->setTitleBarStyle(style);
}

void MainWindow::updateSkin(QString skinName)
{
    Q_UNUSED(skinName)
    update();
}

// m_restarting is never reset, so the first reason wins and later calls return at once.
void MainWindow::restartFor(const QString &message)
{
    if (m_restarting)
        return;
    m_restarting = true;
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // Keeps the intended close from opening the login dialog. A loss already queued can still
    // arrive after this; disconnected() drops it by checking m_restarting.
    disconnect(device, &DeviceConfigManage::disconnected, this, &MainWindow::disconnected);
    device->closeConnection();
    MessageBoxDialog::warning(this, message, __FILE__, __LINE__, Q_FUNC_INFO);
    AppExit::restart();
}

// During a re-login this runs directly inside relogin(), so m_disconnecting is active and a loss
// noted here is left to disconnected(), which picks it up when relogin() returns. Otherwise it is
// handled at the end of this method.
void MainWindow::deviceInitialized()
{
    // Its requests wait in nested event loops. An Initialized delivered there
    // runs after this one instead of starting a second preview inside the
    // first; when the link went down meanwhile, the re-login brings its own.
    if (!m_initializing.enter())
        return;
    // Example: a second Initialized arriving while the first run waits is turned away by enter(),
    // and the loop then runs the work once more. A noted loss or a restart ends the loop, since
    // another run would be pointless.
    do {
        initializeFromDevice();
    } while (m_initializing.takePending() && !m_disconnecting.isPending() && !m_restarting);
    m_initializing.leave();
    // A loss seen meanwhile is handled now, unless a re-login is running
    // already: that one handles it when it ends.
    if (!m_disconnecting.isActive() && m_disconnecting.takePending())
        reloginLater();
}

void MainWindow::initializeFromDevice()
{
    qCDebug(lcClient) << "设备数据初始化完毕";
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // Both comparisons come before any preview or heartbeat starts, so a device that no longer
    // fits the tabs gets neither.
    if (device->isMatrix() != m_matrix) {
        restartFor(tr("检测到模式变化，软件即将重启！"));
        return;
    }
    const NET_SDK::_USER_INFO user = device->getLoginUserInfo();
    // Pages of another account must not stay reachable: the tabs are built
    // once, so a different account starts the program again.
    if (user.role != m_builtRole || user.rights != m_builtRights) {
        restartFor(tr("检测到用户权限变化，软件即将重启！"));
        return;
    }
    qCDebug(lcClient) << "Login:" << user.name << user.role;
    // An account with a role above 0 can see the configuration page but not use it.
    if (m_setScreenWindow)
        m_setScreenWindow->setEnabled(user.role <= 0);

    QSettings settings;
    const bool previewOption = settings.value(QStringLiteral("Advance/Preview"), true).toBool();
    // A matrix device always gets the preview. Others need both the device's flag and the user's
    // option, which counts as on when it was never saved.
    if (m_matrix || (device->getPreviewFlag() && previewOption)) {
        qCDebug(lcClient) << "预览初始化";
        // The same keys that LoginWidget reads for the TCP connection, with the same defaults.
        const QString ip = settings.value(QStringLiteral("Communicate/IP"), NET_SDK::defaultDeviceAddress()).toString();
        const int port = settings.value(QStringLiteral("Communicate/Port"), NET_SDK::DefaultDevicePort).toInt();
        PreviewManage::getInstance()->init();
        PreviewManage::getInstance()->startPreview(ip, port);
    }
    device->setAutoHeart(true);
    device->startHeart();
}

// Example: a second loss while the login dialog is open stops at enter(). After an accepted login,
// leave() reports it and reloginLater() checks the link again; after a rejected one the window is
// closing and the report is dropped.
void MainWindow::disconnected()
{
    if (m_restarting)
        return;
    // Both handlers wait inside (the preview start, the login dialog), and a
    // nested wait may deliver this again: it is handled once, after the
    // handler that runs has returned.
    if (m_initializing.isActive()) {
        qCDebug(lcClient) << "disconnect: held until the device data initialisation has ended";
        m_disconnecting.defer();
        return;
    }
    if (!m_disconnecting.enter())
        return;
    const bool accepted = relogin();
    if (m_disconnecting.leave() && accepted)
        reloginLater();
}

// The call is bound to this window, so it is discarded if the window is destroyed before the event
// loop reaches it.
void MainWindow::reloginLater()
{
    // From the event loop, as the library's own report comes; only when the
    // link is still down by then (a report of a link that the re-login has
    // replaced needs nothing).
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!DeviceConfigManage::getInstance()->isConnected())
                disconnected();
        },
        Qt::QueuedConnection);
}

bool MainWindow::relogin()
{
    qCDebug(lcClient) << "disconnect";
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    m_matrix = device->isMatrix();
    if (!m_matrix && m_editWindow)
        m_editWindow->clearWindow(false);
    emit device->inputcardChanged();
    emit device->outputcardChanged();
    if (device->m_linkLost) {
        PreviewManage::getInstance()->stopPreview();
        VodaCommunication::getInstance()->closeConnection();
    }

    // Stays true until the dialog has been destroyed, which the inner block ensures before the
    // flag is cleared.
    m_reloginOpen = true;
    int result = QDialog::Rejected;
    {
        LoginDialog dialog(nullptr);
        result = dialog.exec();
    }
    m_reloginOpen = false;

    if (result != QDialog::Accepted) {
        // The window is deleted later from the event loop, not within close(), so disconnected()
        // can still use its guard after this return.
        close();
        return false;
    }
    activateWindow();
    QWidget *current = m_tabWidget->currentWidget();
    if (m_editWindow && current == m_editWindow)
        m_editWindow->refreshScreenGroups();
    else if (m_setScreenWindow && current == m_setScreenWindow)
        m_setScreenWindow->refreshScreenGroups();
    // Emitted on the window's own thread, so deviceInitialized() has finished its checks and the
    // preview start before the card signals go out.
    emit device->Initialized();
    emit device->inputcardChanged();
    emit device->outputcardChanged();
    return true;
}

// A report that repeats the kind the tabs were built for is ignored; only a real change restarts.
void MainWindow::onDeviceModeChanged()
{
    if (DeviceConfigManage::getInstance()->isMatrix() == m_matrix)
        return;
    restartFor(tr("检测到模式变化，软件即将重启！"));
}

void MainWindow::onStandby()
{
    StandbyDialog dialog(this);
    // Only a rejected standby dialog restarts the program; after an accepted one the window
    // carries on as it was.
    if (dialog.exec() == QDialog::Rejected)
        AppExit::restart();
}
