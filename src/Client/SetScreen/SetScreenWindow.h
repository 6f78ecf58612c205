#pragma once

#include "NetSdkRecords.h"

#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>

namespace Ui {
class SetScreenWindow;
}

class OutputCardListWidget;
class QDockWidget;
class ScreenSwitchWidget;
class ScreenWindowAttributWidget;
class UICanvasScreenItem;
class UICanvasView;

// The wall configuration page: one screen group (large screen) of the device
// drawn from its physical screens on the shared canvas view, the output ports
// on the left, the group's settings on the right. Nothing reaches the device
// before Save, which stores the whole group and then resets the device's
// scenes, windows and subtitle for the new layout.
class SetScreenWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit SetScreenWindow(QWidget *parent = nullptr);
    ~SetScreenWindow() override;

    // Takes the shared view into the page (null gives it up), then refills
    // the groups.
    void setCanvasView(UICanvasView *view);
    UICanvasView *canvasView() const;
    // Refills the switcher with every group, then selects group 0.
    void refreshScreenGroups();
    // Makes the group the edited one. Waits for the device; a switch asked
    // for meanwhile runs after it.
    void switchScreen(int group);

    // The group as the page edits it.
    NET_SDK::_SCREEN_GROUP_INFO groupInfo() const { return m_groupInfo; }
    ScreenSwitchWidget *screenSwitchWidget() const;
    OutputCardListWidget *outputList() const { return m_outputList; }
    ScreenWindowAttributWidget *attributeWidget() const { return m_attributeWidget; }

public slots:
    void apply();
    void clear();
    void graphicsViewItemSelectedChanged();
    void reScale();

private slots:
    void on_pushButtonSetErrorPort_clicked();
    void on_pushButtonSave_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initConnect();
    void runSwitch(int group, bool askDevice);
    // The edited group is gone from the device: forget it, then select group 0.
    void showGroupZeroInstead();
    void rebuildCanvas();
    void refreshOutputList();
    // The screen items of the canvas, in the order of their node names.
    QList<UICanvasScreenItem *> screenItems() const;
    // The grid record of a screen of the edited group.
    NET_SDK::_SCREEN_MAP_INFO gridScreen(int row, int column, const NET_SDK::_RESOLUTION_INFO &res) const;
    void warn(const QString &text, const char *file, int line, const char *function);

    Ui::SetScreenWindow *ui;
    QPointer<UICanvasView> m_view;
    QDockWidget *m_outputDock = nullptr;
    OutputCardListWidget *m_outputList = nullptr;
    QDockWidget *m_attributeDock = nullptr;
    ScreenWindowAttributWidget *m_attributeWidget = nullptr;
    NET_SDK::_SCREEN_GROUP_INFO m_groupInfo;
    QList<int> m_otherGroupPorts;

    QMetaObject::Connection m_selectionConnection;
    // Selection changes while the canvas is rebuilt are shown once, after it.
    bool m_rebuilding = false;
    // A switch that follows the device's own report: the device is on that
    // group already and is not asked again (two pages would otherwise bounce
    // the switch between them).
    bool m_followingDevice = false;
    bool m_selectQueued = false;
    bool m_switching = false;
    int m_pendingGroup = -1;
    bool m_pendingAsksDevice = true;
};
