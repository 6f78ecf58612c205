#pragma once

#include "NetSdkRecords.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QRectF>

#include <set>

namespace Ui {
class EditWindow;
}

class EditWindowAttributWidget;
class EditWindowLeftWidget;
class InputPreviewWidget;
class QDockWidget;
class QMenu;
class SceneCommands;
class ScreenSwitchWidget;
class SplitLayoutMenu;
class UICanvasItemManager;
class UICanvasScreenItem;
class UICanvasView;
class UICanvasVirtualScreenItem;
class UICanvasWindowItem;
class WindowGestureGate;

// The wall editing page: one screen group of the device drawn on the shared
// canvas, its windows opened, moved, resized, layered, maximised and closed
// on the device, and the device's own changes followed on the canvas.
//
// Window operations wait for the device with the event loop running: device
// change signals, timers and deletions of items arrive in the middle of
// them. Every operation therefore holds its item (WindowOperation) and takes
// no new gesture until it has its answer.
class EditWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit EditWindow(QWidget *parent = nullptr);
    ~EditWindow() override;

    // The page made last; null before any exists (and after it is gone).
    static EditWindow *instance();

    // Takes the shared view into the page (null gives it back: the window
    // items and their renderers go).
    void setCanvasView(UICanvasView *view);
    UICanvasView *canvasView() const;
    void refreshScreenGroups();

    // The screen group shown, -1 before the first switch.
    int currentGroupIndex() const { return m_currentGroupIndex; }
    EditWindowLeftWidget *leftWidget() const { return m_leftWidget; }
    EditWindowAttributWidget *attributeWidget() const { return m_attributeWidget; }
    InputPreviewWidget *inputPreviewWidget() const;
    ScreenSwitchWidget *screenSwitchWidget() const;
    // scenes: the tool bar the page locks while a scene plan plays
    QWidget *toolBarWidget() const;
    // The custom layout is being drawn: the canvas holds its areas, not the
    // device's windows.
    bool isLayoutEditMode() const;

    // Opens a window of the current group over the wall rectangle; false
    // (with the reason shown) when the page or the device refuses it.
    bool openWindow(int x, int y, int width, int height, int source, int clip);
    // No output port would carry more window layers than the device allows;
    // every screen is checked, whatever the item.
    bool isResourceFree(UICanvasWindowItem *item);

public slots:
    void graphicsViewItemSelectedChanged();
    void preOpenWindow(QRectF rect);
    void preCloseWindow(UICanvasWindowItem *item);
    void preMaximizeWindow(UICanvasWindowItem *item);
    void preMoveWindow(UICanvasWindowItem *item);
    void reloadWindow();
    void topWindow(UICanvasWindowItem *item);
    void bottomWindow(UICanvasWindowItem *item);
    void clearWindow(bool send);
    void clearWindow();
    void droppedScreen(UICanvasScreenItem *item, int index, int clip);
    void droppedVirtualScreen(UICanvasVirtualScreenItem *item, int index, int clip);
    void droppedWindow(UICanvasWindowItem *item, int index, int clip);
    void doubleClickWindow(UICanvasWindowItem *item);
    void lockWindow(UICanvasWindowItem *item);
    void updateScreenOSD(NET_SDK::SCREEN_OSD_INFO osdInfo);
    void refreshPreview();
    void switchScreen(int index);
    void on_pushButtonRefresh_clicked();
    void on_pushButtonClear_clicked();
    // scenes: Save and the recall (from the scene list and the canvas)
    void on_pushButtonSave_clicked();
    void callScene(int index);
    // subtitle: the modal subtitle dialog
    void on_pushButtonOSD_clicked();
    void syncOpenWindow(NET_SDK::WINDOW_INFO windowInfo);
    void syncWindowProp(NET_SDK::WINDOW_INFO windowInfo);
    void syncCloseWindow(NET_SDK::WINDOW_INFO windowInfo);
    void syncMoveWindow(NET_SDK::WINDOW_INFO windowInfo);
    void syncChangeSource(NET_SDK::WINDOW_INFO windowInfo);
    void syncBottomWindow(NET_SDK::WINDOW_INFO windowInfo);
    void syncTopWindow(NET_SDK::WINDOW_INFO windowInfo);

    // --- split layouts and layout editing ---
    // The operator's choice: stored on the device, then drawn.
    void setSplitLayout(int index);
    void on_pushButtonSplitLayoutEdit_clicked();
    void on_pushButtonSplitLayoutSave_clicked();
    void reloadVirtualScreen();

    // --- the background picture ---
    void actionUploadBkg();
    void actionOpenBkg();
    void actionCloseBkg();
    void downloadBKG();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The wall is fitted to the view again, as on the other wall pages.
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildDocks();
    void initConnect();
    void connectCanvas(UICanvasItemManager *manager, bool connect);

    bool isResizable() const;
    bool hasView() const { return !m_canvasView.isNull(); }

    QList<UICanvasWindowItem *> windowItems() const;
    QList<UICanvasScreenItem *> screenItems() const;
    QList<UICanvasWindowItem *> matchingItems(const NET_SDK::_WINDOW_INFO &record) const;
    UICanvasWindowItem *addWindowItem(const NET_SDK::_WINDOW_INFO &record);
    // Puts the item at the rectangle (kept within the item's limits) without
    // the canvas asking the page about it.
    void placeItem(UICanvasWindowItem *item, const QRect &rect);
    void attachRenderer(UICanvasWindowItem *item);
    void releaseRenderer(UICanvasWindowItem *item);
    void removeWindowItem(UICanvasWindowItem *item);
    // Takes a closed window off the canvas; the windows above it come down
    // by its layer units.
    void closeItem(UICanvasWindowItem *item, const NET_SDK::_WINDOW_INFO &record);
    void lowerAbove(qreal z, int units);
    void restackRequest(UICanvasWindowItem *item, bool top);
    // Every window item takes the layer the device library holds for it.
    void restack();
    // After a refusal: every window item back where the device has it.
    void restoreDeviceGeometry();
    void reportWindowsUnread();

    // split layouts: draws the layout on the canvas without storing it (the
    // device holds it already, or has just taken it)
    void applySplitLayout(int index);
    void buildLayoutMenus();
    void deleteVirtualScreens();
    // The page follows the device's windows; not while the custom layout is
    // being drawn, whose items are areas, not windows.
    bool followsDevice() const { return hasView() && !isLayoutEditMode(); }

    Ui::EditWindow *ui = nullptr;
    QPointer<UICanvasView> m_canvasView;
    QPointer<UICanvasItemManager> m_connectedManager;
    QDockWidget *m_leftDock = nullptr;
    EditWindowLeftWidget *m_leftWidget = nullptr;
    QDockWidget *m_attributeDock = nullptr;
    EditWindowAttributWidget *m_attributeWidget = nullptr;
    WindowGestureGate *m_gate = nullptr;
    int m_splitLayout = 0;
    // split layouts and the background picture
    SplitLayoutMenu *m_splitLayoutMenu = nullptr;
    QMenu *m_backgroundMenu = nullptr;
    // Each layout the operator chose counts one up: the stored layout a
    // switch draws 100 ms later must not undo a newer choice.
    int m_layoutChoices = 0;
    int m_currentGroupIndex = -1;
    // Each switch counts one up; a switch that finds a newer one after a
    // wait leaves the canvas to it.
    int m_switchGeneration = 0;
    // The group of a switch the device reported: drawn, not sent back.
    int m_reportedSwitch = -1;
    // scenes: save, recall, snapshots and the lock while a plan plays
    SceneCommands *m_scenes = nullptr;

    static EditWindow *s_instance;
};
