#pragma once

#include "Common/Notice.h"

#include "FancyWindow.h"
#include "MainWindow/ReentryGuard.h"

#include <QMutex>
#include <QPointer>

#include <array>

class AudioControl;
class AudioControlMatrix;
class DeviceWindow;
class EditWindow;
class MatrixWindow;
class NetWorkWidget;
class OtherSettingsWidget;
class QGraphicsScene;
class QTimer;
class ResetWidget;
class SetScreenWindow;
class Toast;
class UICanvasView;
class UserManageWidget;
class VersionWidget;

namespace QCanpool {
class TinyTabWidget;
}

// The program's one top-level window after the login: builds its tabs once
// from the device kind and the account's permission flags, owns the canvas
// view and hands it to the current canvas page, drives the live preview, and
// handles a lost connection, a changed device kind and standby.
class MainWindow : public QCanpool::FancyWindow
{
    Q_OBJECT

public:
    static MainWindow *getInstance();
    static bool isInstanceCreated();

    void showError(const QString &text, const char *file, int line, const char *function);
    void showSuccess(const QString &text, const char *file, int line, const char *function);
    void showWarning(const QString &text, const char *file, int line, const char *function);

    QCanpool::TinyTabWidget *mainTabWidget() const { return m_tabWidget; }
    QCanpool::TinyTabWidget *settingTabWidget() const { return m_settingTabWidget; }
    UICanvasView *canvasView() const { return m_canvasView; }
    Toast *toast() const { return m_toast; }
    bool builtForMatrix() const { return m_matrix; }
    SetScreenWindow *setScreenWindow() const;
    EditWindow *editWindow() const;
    MatrixWindow *matrixWindow() const;
    // True while the login dialog after a lost connection is open.
    bool isReloginOpen() const { return m_reloginOpen; }

private slots:
    void slotUpdateInfo();
    void tabWidgetCurrentChanged(int index);
    void slotResizable(bool resizable);
    void slotHelp();
    void slotSkin();
    void updateTheme();
    void updateStyle(int style);
    void updateSkin(QString skinName);
    // Both wait inside (device requests, the login dialog), and the nested
    // event loop can deliver either signal again: they guard themselves.
    void deviceInitialized();
    void disconnected();

private:
    MainWindow();
    ~MainWindow() override;

    static void releaseSceneAndRenderers(QGraphicsScene *scene);
    void setUp();
    void buildTabs();
    void makeConnections();
    // The work of deviceInitialized and of disconnected, run under their
    // guards; relogin() is true when the login dialog was accepted.
    void initializeFromDevice();
    bool relogin();
    // Handles a loss noted while a handler ran, from the event loop.
    void reloginLater();
    void onDeviceModeChanged();
    void onStandby();
    // Restart because the tabs no longer fit the device or the account.
    void restartFor(const QString &message);

    // Notice's sink: the toasts of the one main window.
    static void tellOperator(Notice::Level level, const QString &text, const char *file, int line,
                             const char *function);

    static MainWindow *s_instance;
    static QMutex s_mutex;
    static bool s_created;

    QTimer *m_timer = nullptr;
    QCanpool::TinyTabWidget *m_tabWidget = nullptr;
    // The view is made without a Qt parent (it only keeps the window); a
    // page's layout may adopt it, the window deletes it and its scene.
    UICanvasView *m_canvasView = nullptr;
    QPointer<SetScreenWindow> m_setScreenWindow;
    QPointer<EditWindow> m_editWindow;
    QPointer<DeviceWindow> m_deviceWindow;
    QCanpool::TinyTabWidget *m_settingTabWidget = nullptr;
    QPointer<MatrixWindow> m_matrixWindow;
    QPointer<AudioControl> m_audioControl;
    QPointer<AudioControlMatrix> m_audioControlMatrix;
    Toast *m_toast = nullptr;
    bool m_matrix = false;

    // The account the tabs were built for.
    int m_builtRole = -1;
    std::array<bool, 16> m_builtRights{};
    bool m_reloginOpen = false;
    bool m_restarting = false;
    ReentryGuard m_initializing;
    ReentryGuard m_disconnecting;
};
