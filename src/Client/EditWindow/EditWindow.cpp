/*
 * Runs the page on which an operator arranges signal windows on a wall of screens, and keeps the
 * canvas items in step with the device's window records. A gesture reaches the page as a signal of
 * the canvas item manager and is passed to the device; a refused opening or move is taken back on
 * the canvas. Changes made elsewhere arrive as sync signals and only redraw. Device calls can run
 * the event loop, so handlers look again afterwards whether page and item still exist.
 * switchScreen rebuilds the canvas for a group; the group index, the split layout and the layout
 * edit button decide which handlers act.
 */
#include "EditWindow/EditWindow.h"

#include "Common/AfterShow.h"

#include "Common/Notice.h"
#include "Common/ReportLog.h"
#include "EditWindow/BackgroundFit.h"
#include "EditWindow/BackgroundTiles.h"
#include "EditWindow/EditWindowAttributWidget.h"
#include "EditWindow/SplitLayoutGeometry.h"
#include "EditWindow/SplitLayoutMenu.h"
#include "EditWindow/WindowGestureGate.h"
#include "EditWindow/WindowOperation.h"
#include "EditWindow/WindowRules.h"
#include "InputPanel/EditWindowLeftWidget.h"
#include "InputPanel/InputPreviewWidget.h"
#include "InputPanel/InputSignalWidget.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Preview/PreviewManage.h"
#include "Scene/SceneCommands.h"
// subtitle
#include "ScreenOSD/ScreenOSDDialog.h"
#include "ScreenSwitch/ScreenSwitchWidget.h"
#include "SetScreen/CanvasFit.h"
#include "ui_EditWindow.h"

#include "DeviceConfigManage.h"
#include "Helper.h"
#include "NDIntAttribute.h"
#include "NDNodeBase.h"
#include "NetSdkRules.h"
#include "RallBlockSignal.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasScreenItem.h"
#include "UICanvasTextItem.h"
#include "UICanvasView.h"
#include "UICanvasVirtualScreenItem.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"
#include "VirtualScreenManager.h"

#include <QtAV/GraphicsItemRenderer.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QMenu>
#include <QHideEvent>
#include <QResizeEvent>
#include <QSettings>
#include <QShowEvent>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

using NET_SDK::_WINDOW_INFO;

EditWindow *EditWindow::s_instance = nullptr;

namespace {

// Node names in the item manager begin with the kind of item, so a loop over all names can pick
// out one kind by its prefix.
const QLatin1String WindowPrefix("WindowNode");
const QLatin1String TextPrefix("TextNode");

DeviceConfigManage *device()
{
    return DeviceConfigManage::getInstance();
}

// The weight of a source, taken from the type of its input card. A window occupies that many layer
// numbers, which is why closing one lowers the windows above it by this amount and not by one.
int unitsOf(int source)
{
    return NET_SDK::layerUnits(device()->getInputCardPortInfo(source).cardType);
}

QRect rectOf(const _WINDOW_INFO &record)
{
    return QRect(record.x, record.y, record.width, record.height);
}

void setRect(_WINDOW_INFO &record, const QRect &rect)
{
    record.x = rect.x();
    record.y = rect.y();
    record.width = rect.width();
    record.height = rect.height();
}

// Uses the stored position and size and not sceneBoundingRect(), which may include a margin for
// painting. The resource count and the intersection tests need the plain geometry.
QRectF sceneRectOf(const UICanvasItemBase *item)
{
    return QRectF(item->pos(), QSizeF(item->size()));
}

int clampTo(const NDIntAttribute *attribute, int value)
{
    return qBound(attribute->getMinValue(), value, attribute->getMaxValue());
}

// An id counts within its group only, so both values are needed to tell two windows apart.
bool sameWindow(const _WINDOW_INFO &a, const _WINDOW_INFO &b)
{
    return a.id == b.id && a.groupIndex == b.groupIndex;
}

} // namespace

// The order of the steps matters: the gate has to exist before buildDocks gives it a widget to
// watch, and the docks and the scene commands have to exist before initConnect wires them and
// signals start to arrive.
EditWindow::EditWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::EditWindow)
{
    ui->setupUi(this);
    s_instance = this;
    m_gate = new WindowGestureGate(this);

    auto *holder = new QVBoxLayout(ui->widget);
    holder->setContentsMargins(0, 0, 0, 0);

    // The layout buttons appear with the first group shown.
    buildLayoutMenus();

    buildDocks();
    // scenes
    m_scenes = new SceneCommands(this);

    QSettings settings;
    // The strip is shown when the saved option and the device's preview flag agree. An option that
    // was never saved counts as on.
    const bool previewOption = settings.value(QStringLiteral("Advance/Preview"), true).toBool();
    ui->inputPreviewWidget->setVisible(previewOption && device()->getPreviewFlag());

    initConnect();
}

EditWindow::~EditWindow()
{
    // A page built later may have taken the slot already; clearing it then would hide a living
    // page from instance().
    if (s_instance == this)
        s_instance = nullptr;
    delete ui;
}

EditWindow *EditWindow::instance()
{
    return s_instance;
}

InputPreviewWidget *EditWindow::inputPreviewWidget() const
{
    return ui->inputPreviewWidget;
}

ScreenSwitchWidget *EditWindow::screenSwitchWidget() const
{
    return ui->screenSwitchWidget;
}

UICanvasView *EditWindow::canvasView() const
{
    return m_canvasView.data();
}

void EditWindow::buildDocks()
{
    // Created without a parent, as setWidget below hands it over to the dock.
    m_leftWidget = new EditWindowLeftWidget(nullptr);
    m_leftDock = new QDockWidget(this);
    m_leftDock->setObjectName(QStringLiteral("leftDock"));
    // An empty widget in place of the title bar leaves the dock without one.
    m_leftDock->setTitleBarWidget(new QWidget(m_leftDock));
    m_leftDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_leftDock->setWidget(m_leftWidget);
    m_leftDock->setFixedWidth(220);
    addDockWidget(Qt::LeftDockWidgetArea, m_leftDock);

    m_attributeWidget = new EditWindowAttributWidget(this);
    m_attributeDock = new QDockWidget(tr("Attribute"), this);
    m_attributeDock->setObjectName(QStringLiteral("attributeDock"));
    m_attributeDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_attributeDock->setMinimumWidth(220);
    m_attributeDock->setWidget(m_attributeWidget);
    addDockWidget(Qt::RightDockWidgetArea, m_attributeDock);
    m_gate->watch(m_attributeWidget);
}

// Wires what lasts as long as the page: the device's reports, the two input panels and the group
// switcher. The canvas signals are left to connectCanvas, because their sender changes with the
// view.
void EditWindow::initConnect()
{
    DeviceConfigManage *d = device();
    // scenes: a recall asked for by the scene list
    connect(m_leftWidget, &EditWindowLeftWidget::callScene, this, &EditWindow::callScene);
    // A changed card only asks the items to paint themselves again; none is moved or rebuilt.
    auto repaint = [this] {
        if (!hasView())
            return;
        const QList<QGraphicsItem *> items = m_canvasView->getCurrentScene()->items();
        for (QGraphicsItem *item : items)
            item->update();
    };
    connect(d, &DeviceConfigManage::inputcardChanged, this, repaint);
    connect(d, &DeviceConfigManage::outputcardChanged, this, repaint);
    connect(d, &DeviceConfigManage::syncOpenWindow, this, &EditWindow::syncOpenWindow);
    connect(d, &DeviceConfigManage::syncWindowProp, this, &EditWindow::syncWindowProp);
    connect(d, &DeviceConfigManage::syncCloseWindow, this, &EditWindow::syncCloseWindow);
    connect(d, &DeviceConfigManage::syncMoveWindow, this, &EditWindow::syncMoveWindow);
    connect(d, &DeviceConfigManage::syncChangeSource, this, &EditWindow::syncChangeSource);
    connect(d, &DeviceConfigManage::syncBottomWindow, this, &EditWindow::syncBottomWindow);
    connect(d, &DeviceConfigManage::syncTopWindow, this, &EditWindow::syncTopWindow);
    connect(d, &DeviceConfigManage::syncSwitchScreen, this, [this](int group) {
        // The device switched already: the page draws the group without
        // asking for it again (two clients would switch each other for ever).
        const int previous = m_reportedSwitch;
        // When setCurrentIndex emits currentIndexChanged, switchScreen runs inside that call, sees
        // the mark and skips the request to the device. The former value is put back instead of a
        // fixed one, because switchScreen runs the event loop and a second report can be handled
        // nested in the first.
        m_reportedSwitch = group;
        ui->screenSwitchWidget->setCurrentIndex(group);
        m_reportedSwitch = previous;
    });
    connect(d, &DeviceConfigManage::syncClearWindow, this, [this](int group) {
        // The canvas shows one group, so a clearing of another one changes nothing here. The
        // argument false removes items only: the device has done its part already.
        if (group == m_currentGroupIndex)
            clearWindow(false);
    });
    connect(d, &DeviceConfigManage::syncOSDInfo, this,
            [this](const NET_SDK::_SCREEN_OSD_INFO &osd) { updateScreenOSD(osd); });
    connect(d, &DeviceConfigManage::syncDeleteScreen, ui->screenSwitchWidget, &ScreenSwitchWidget::removeItem);
    connect(d, &DeviceConfigManage::syncSaveScreen, this, &EditWindow::refreshScreenGroups);
    connect(d, &DeviceConfigManage::syncScreenRename, ui->screenSwitchWidget, &ScreenSwitchWidget::setItemText);
    InputSignalWidget *tree = m_leftWidget->inputSignalWidget();
    InputPreviewWidget *strip = ui->inputPreviewWidget;
    // A renamed input is shown in the tree as well as in the strip.
    connect(d, &DeviceConfigManage::syncInputRename, strip, &InputPreviewWidget::refresh);
    connect(d, &DeviceConfigManage::syncInputRename, tree, &InputSignalWidget::refresh);
    // A rename made here is not told back by the device.
    connect(tree, &InputSignalWidget::inputRenamed, strip, [tree, strip] {
        strip->refresh();
        // The strip's selection is set again after its refresh, from the source chosen in the
        // tree, or to -1 when none is chosen.
        strip->setCurrentIndex(tree->currentSource().value(QStringLiteral("index"), -1).toInt());
    });
    connect(d, &DeviceConfigManage::syncClipChanged, tree, &InputSignalWidget::refresh);
    connect(tree, &InputSignalWidget::currentIndexChanged, strip, &InputPreviewWidget::setCurrentIndex);
    connect(strip, &InputPreviewWidget::currentIndexChanged, tree, &InputSignalWidget::setCurrentIndex);
    connect(ui->screenSwitchWidget, &ScreenSwitchWidget::currentIndexChanged, this, &EditWindow::switchScreen);
    connect(d, &DeviceConfigManage::windowListChanged, this, [this] {
        if (!followsDevice())
            return;
        // Both calls work without a new request for the list: the items are removed and drawn
        // again from the records the device object holds. The test above keeps a layout that is
        // being drawn from being wiped.
        clearWindow(false);
        reloadWindow();
    });
}

// With on false the manager argument is ignored and the one remembered from the connecting call is
// disconnected, since the current manager may be another by then. Every connection from it to this
// page goes at once, so a new connect below needs no counterpart.
void EditWindow::connectCanvas(UICanvasItemManager *manager, bool on)
{
    using M = UICanvasItemManager;
    if (!on) {
        if (m_connectedManager)
            disconnect(m_connectedManager, nullptr, this, nullptr);
        m_connectedManager = nullptr;
        return;
    }
    if (!manager)
        return;
    m_connectedManager = manager;
    connect(manager, &M::itemSelectedChanged, this, &EditWindow::graphicsViewItemSelectedChanged);
    connect(manager, &M::preOpenWindow, this, &EditWindow::preOpenWindow);
    connect(manager, &M::preCloseWindow, this, &EditWindow::preCloseWindow);
    connect(manager, &M::preMaximizeWindow, this, &EditWindow::preMaximizeWindow);
    connect(manager, &M::preMoveWindow, this, &EditWindow::preMoveWindow);
    // Moves and resizes are handled alike.
    connect(manager, &M::preResizeWindow, this, &EditWindow::preMoveWindow);
    connect(manager, &M::topWindow, this, &EditWindow::topWindow);
    connect(manager, &M::bottomWindow, this, &EditWindow::bottomWindow);
    // Output ports are dropped on the configuration page only.
    connect(manager, qOverload<UICanvasScreenItem *, int, int>(&M::droppedScreen), this,
            &EditWindow::droppedScreen);
    connect(manager, &M::droppedWindow, this, &EditWindow::droppedWindow);
    connect(manager, &M::doubleClickWindow, this, &EditWindow::doubleClickWindow);
    connect(manager, &M::lockWindow, this, &EditWindow::lockWindow);
    connect(manager, &M::droppedVirtualScreen, this, &EditWindow::droppedVirtualScreen);
    // scenes: a scene dragged from the scene list onto the canvas
    connect(manager, &M::droppedScene, this, &EditWindow::callScene);
}

// ---------------------------------------------------------------- the view

void EditWindow::setCanvasView(UICanvasView *view)
{
    // Setting the view already shown is no change and keeps its windows. A null view only detaches
    // the old one.
    if (view == m_canvasView)
        return;
    // A switch under way belongs to the view it started on.
    ++m_switchGeneration;
    if (UICanvasView *old = m_canvasView.data()) {
        const QList<UICanvasWindowItem *> items = windowItems();
        UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
        // The windows leave while the old view is still set, because windowItems() finds them
        // through it. Their renderers go back to the preview first.
        for (UICanvasWindowItem *item : items) {
            releaseRenderer(item);
            if (manager)
                manager->deleteCanvasItem(item->getCurrentNode());
        }
        ui->widget->layout()->removeWidget(old);
        connectCanvas(nullptr, false);
        m_gate->unwatch(old);
        m_gate->unwatch(old->viewport());
        m_canvasView = nullptr;
    }
    if (view) {
        ui->widget->layout()->addWidget(view);
        view->show();
        connectCanvas(UICanvasItemManager::getCurrentCanvasManager(), true);
        m_gate->watch(view);
        m_gate->watch(view->viewport());
    }
    // Set once the view is in the layout and wired, because refreshScreenGroups needs it. A hidden
    // page skips the refresh here and gets it from showEvent.
    m_canvasView = view;
    if (view && isVisible())
        refreshScreenGroups();
}

void EditWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window minimised and restored shows the same canvas.
    if (!event->spontaneous())
        AfterShow::queue(this, [this] { refreshScreenGroups(); });
}

void EditWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Only the zoom changes: no device is asked here.
    if (hasView())
        CanvasFit::reScale(m_canvasView);
}

void EditWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance on minimising, and keeps the
    // items. A hide by the program removes the windows and returns their renderers; the next show
    // draws them again. The device is not told in either case.
    if (!event->spontaneous())
        clearWindow(false);
}

// Empties the windows and fills the switcher with the enabled groups, but draws nothing itself.
// The deferred setCurrentIndex(0) leads to switchScreen through currentIndexChanged, and the
// drawing happens there.
void EditWindow::refreshScreenGroups()
{
    if (!hasView())
        return;
    clearWindow(false);
    ui->screenSwitchWidget->clear();
    const std::set<NET_SDK::_SCREEN_GROUP_INFO> groups = device()->getScreenGroupInfoList(false);
    for (const NET_SDK::_SCREEN_GROUP_INFO &group : groups) {
        if (group.enabled)
            ui->screenSwitchWidget->addItem(group.name, group.index, false);
    }
    // The page always starts on group 0, not on the group shown before.
    QTimer::singleShot(0, this, [this] { ui->screenSwitchWidget->setCurrentIndex(0); });
}

// Rebuilds the canvas for one group in a fixed order: the device switches, the old items go, the
// window list is read, then the screens, the windows and, a little later, the split layout are
// drawn. The screens come before the windows because the scene takes its size from them.
void EditWindow::switchScreen(int index)
{
    if (!hasView())
        return;
    const bool reported = m_reportedSwitch == index;
    // The number tells this call whether it was overtaken. If it holds 5 and a second click
    // arrives during a wait, that call raises the counter to 6; once the wait ends, this one finds
    // 5 against 6 and leaves the canvas to the newer call.
    const int generation = ++m_switchGeneration;
    // Every wait below runs the event loop: the page may be gone after it,
    // or a newer switch may have drawn its group.
    QPointer<EditWindow> self(this);
    auto superseded = [&] { return !self || generation != m_switchGeneration || !hasView(); };

    if (!reported && !device()->setCurrentGroupIndex(index)) {
        if (!self)
            return;
        if (!superseded()) {
            // The switcher keeps showing the group that is drawn.
            QSignalBlocker blocker(ui->screenSwitchWidget);
            // With its signals blocked the switcher only changes its display; otherwise this reset
            // would start a switch of its own.
            ui->screenSwitchWidget->setCurrentIndex(m_currentGroupIndex);
        }
        // A lost link brings the login dialog; a box over it would only be
        // in the way.
        if (!device()->isConnected()) {
            ReportLog::write(QtWarningMsg, tr("切换大屏失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
            return;
        }
        MessageBoxDialog::critical(this, tr("切换大屏失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (superseded())
        return;

    // The event loop gets a turn right away so that the mask can appear before the longer work
    // starts. That turn may also bring a newer switch, hence the test after it.
    MaskGuard mask;
    QCoreApplication::processEvents();
    if (superseded())
        return;

    // Assigned only after the device has accepted the group, so a refused switch leaves the old
    // number in force for the sync handlers, which compare against it.
    m_currentGroupIndex = index;
    // cleanAll takes every item off the canvas; the renderers are the
    // preview's and go back to it first.
    const QList<UICanvasWindowItem *> shown = windowItems();
    for (UICanvasWindowItem *item : shown)
        releaseRenderer(item);
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (manager)
        manager->cleanAll();

    // The device may have moved on to another group by now, and its window list would then belong
    // there; in that case it is not read. A failure is remembered and reported only after the
    // drawing, so the operator still gets the screens.
    const bool read = device()->currentGroupIndex() == index && device()->updateWindowInfoList();
    if (superseded())
        return;

    const NET_SDK::_SCREEN_GROUP_INFO group = device()->getScreenGroupInfo(index);
    m_canvasView->setMaxWindowCount(device()->getMaxWindowCount());
    int width = 0;
    int height = 0;
    {
        // One attribute editor for the whole wall, not one per screen.
        RallBlockSignal blocker(manager);
        for (const NET_SDK::_SCREEN_MAP_INFO &screen : group.screens) {
            const QSharedPointer<UICanvasItemBase> created = m_canvasView->createScreenItem();
            if (!created)
                continue;
            auto *item = static_cast<UICanvasScreenItem *>(created.data());
            item->setPos(screen.x, screen.y);
            item->setSize(screen.width, screen.height);
            item->setFlag(QGraphicsItem::ItemIsSelectable, false);
            item->setCustomPaintFlag(true);
            item->setScreenGroupInfo(group);
            item->setScreenMapInfo(screen);
            item->setRowCount(group.logicRows);
            item->setColumnCount(group.logicColumns);
            // The scene reaches as far as the outermost screen edges: screens 1920 wide at x 0 and
            // x 1920 give a width of 3840.
            width = qMax(width, screen.x + screen.width);
            height = qMax(height, screen.y + screen.height);
        }
    }
    // The scene needs its size before the zoom is fitted to it.
    m_canvasView->setSceneSize(width, height);
    CanvasFit::reScale(m_canvasView);

    reloadWindow();
    // The background tiles are fetched from the device: a switch reported
    // meanwhile has drawn its own group.
    if (superseded())
        return;
    if (!read)
        reportWindowsUnread();

    ui->pushButtonOSD->setVisible(index == 0);
    ui->pushButtonBKG->setVisible(index == 0);
    // scenes: the group's scene list, the plan page for group 0 only, and
    // the lock while a plan plays on the group
    m_scenes->groupShown(index);

    // split layouts: the menu is reachable on every group (not while a
    // custom layout is being drawn); the stored layout is drawn, not sent
    // back to the device that holds it.
    ui->pushButtonSplitLayout->setVisible(!ui->pushButtonSplitLayoutEdit->isChecked());
    // The delayed call carries the counters of this moment. If another switch begins within the
    // 100 ms, or the operator picks a layout, which raises m_layoutChoices in setSplitLayout, it
    // draws nothing; otherwise the stored layout would replace the newer choice.
    QTimer::singleShot(100, this, [this, generation, choices = m_layoutChoices, layout = group.splitLayout] {
        if (generation == m_switchGeneration && choices == m_layoutChoices && hasView())
            applySplitLayout(layout);
    });
}

void EditWindow::reportWindowsUnread()
{
    Notice::error(tr("读取窗口列表失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

// Adds an item for each window of the current group from the stored list and removes nothing.
// Callers empty the canvas first, with clearWindow(false) or cleanAll, or the windows would appear
// twice.
void EditWindow::reloadWindow()
{
    if (!hasView())
        return;
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    RallBlockSignal blocker(manager);
    bool backgrounds = false;
    const std::set<_WINDOW_INFO> windows = device()->getWindowInfoList();
    for (const _WINDOW_INFO &record : windows) {
        if (record.groupIndex != m_currentGroupIndex)
            continue;
        // A background window gets no item; it only tells that the screens have tiles to show.
        if (record.background) {
            backgrounds = true;
            continue;
        }
        UICanvasWindowItem *item = addWindowItem(record);
        if (!item)
            continue;
        // A maximised window cannot be resized whatever the layout; the others follow the rule of
        // the layout.
        item->setItemResizeable(!record.maximized && isResizable());
        attachRenderer(item);
    }
    // background picture: the screens show their tiles while the device has
    // background windows, none otherwise
    if (backgrounds) {
        BackgroundTiles::apply(manager);
    } else {
        const QList<UICanvasScreenItem *> screens = screenItems();
        for (UICanvasScreenItem *screen : screens)
            screen->setPixmap(QPixmap());
    }
    updateScreenOSD(device()->getScreenOSDInfo());
    // Called directly because the manager's signals were blocked during the drawing, so the
    // attribute editor has not heard of any change.
    graphicsViewItemSelectedChanged();
}

void EditWindow::clearWindow()
{
    clearWindow(true);
}

// With send true the device is cleared first, and the items stay if it refuses. With false only
// the items go, which serves redraws and reports from the device. The items are found by node name
// through the manager, so no view has to be set.
void EditWindow::clearWindow(bool send)
{
    if (send) {
        QPointer<EditWindow> self(this);
        const bool cleared = device()->clearWindow();
        if (!self)
            return;
        if (!cleared) {
            Notice::error(tr("清空窗口失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
            return;
        }
    }
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    // The list of names is a copy, so deleting items inside the loop does not disturb it.
    const QStringList names = manager->getAllNodeNames();
    for (const QString &name : names) {
        if (!name.startsWith(WindowPrefix))
            continue;
        const QSharedPointer<UICanvasItemBase> item = manager->getCanvasItem(name);
        if (item && item->type() == UICanvasWindowItem::Type)
            releaseRenderer(static_cast<UICanvasWindowItem *>(item.data()));
        manager->deleteCanvasItem(name);
    }
}

// Keeps a single text item: the first one found is updated, or deleted when the subtitle is off,
// and the function ends there. A new one is made only when none exists and the subtitle is
// visible.
void EditWindow::updateScreenOSD(NET_SDK::SCREEN_OSD_INFO osdInfo)
{
    if (!hasView())
        return;
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    const QStringList names = manager->getAllNodeNames();
    for (const QString &name : names) {
        if (!name.startsWith(TextPrefix))
            continue;
        if (osdInfo.visible) {
            const QSharedPointer<UICanvasItemBase> item = manager->getCanvasItem(name);
            static_cast<UICanvasTextItem *>(item.data())->setScreenOSDInfo(osdInfo);
        } else {
            manager->deleteCanvasItem(name);
        }
        return;
    }
    if (!osdInfo.visible)
        return;
    const QSharedPointer<UICanvasItemBase> created = m_canvasView->createTextItem();
    if (!created)
        return;
    created->setFlag(QGraphicsItem::ItemIsSelectable, false);
    // Windows lie at their layer plus one, so this value keeps the subtitle above them as long as
    // layers stay below 999.
    created->setZValue(1000);
    static_cast<UICanvasTextItem *>(created.data())->setScreenOSDInfo(osdInfo);
}

void EditWindow::graphicsViewItemSelectedChanged()
{
    if (!hasView())
        return;
    m_attributeWidget->setNode(m_canvasView->getCurrentSelectedNode());
    m_attributeWidget->setFocus(Qt::OtherFocusReason);
}

void EditWindow::refreshPreview()
{
    if (!hasView())
        return;
    // Releasing before attaching makes one call serve both directions: with the preview running
    // each window gets a fresh renderer if one can be made, and with it stopped attachRenderer
    // adds nothing, so the windows end up without.
    const QList<UICanvasWindowItem *> items = windowItems();
    for (UICanvasWindowItem *item : items) {
        releaseRenderer(item);
        attachRenderer(item);
    }
}

// ---------------------------------------------------------------- items

bool EditWindow::isLayoutEditMode() const
{
    // Both conditions are needed: the checked button alone does not mean that areas are being
    // drawn, as it only has that meaning in layout 1.
    return m_splitLayout == 1 && ui->pushButtonSplitLayoutEdit->isChecked();
}

bool EditWindow::isResizable() const
{
    // Window sizes are free in layout 0 and while areas are drawn. Elsewhere the layout's areas
    // set the sizes.
    return m_splitLayout == 0 || isLayoutEditMode();
}

// The topmost item comes first. The pointers own nothing and become stale when the manager deletes
// an item, so a list should not be used across a device call, during which a sync handler may
// close windows.
QList<UICanvasWindowItem *> EditWindow::windowItems() const
{
    QList<UICanvasWindowItem *> result;
    if (!hasView())
        return result;
    const QList<QGraphicsItem *> items = m_canvasView->getCurrentScene()->items(Qt::DescendingOrder);
    for (QGraphicsItem *item : items) {
        if (item->type() == UICanvasWindowItem::Type)
            result.append(static_cast<UICanvasWindowItem *>(item));
    }
    return result;
}

QList<UICanvasScreenItem *> EditWindow::screenItems() const
{
    QList<UICanvasScreenItem *> result;
    if (!hasView())
        return result;
    const QList<QGraphicsItem *> items = m_canvasView->getCurrentScene()->items(Qt::DescendingOrder);
    for (QGraphicsItem *item : items) {
        if (item->type() == UICanvasScreenItem::Type)
            result.append(static_cast<UICanvasScreenItem *>(item));
    }
    return result;
}

// Gives a list and not a single item, so that a sync handler brings each item that shows the
// window up to date, and simply does nothing when there is none.
QList<UICanvasWindowItem *> EditWindow::matchingItems(const _WINDOW_INFO &record) const
{
    QList<UICanvasWindowItem *> result;
    const QList<UICanvasWindowItem *> items = windowItems();
    for (UICanvasWindowItem *item : items) {
        if (sameWindow(item->getWindowInfo(), record))
            result.append(item);
    }
    return result;
}

// Creates the item and gives it depth, geometry and record, in that order. The record comes last
// because placeItem brings the item's own record to the drawn geometry; stored afterwards, the
// given values stand. Returns null when the canvas creates nothing.
UICanvasWindowItem *EditWindow::addWindowItem(const _WINDOW_INFO &record)
{
    const QSharedPointer<UICanvasItemBase> created = m_canvasView->createWindowItem();
    if (!created)
        return nullptr;
    auto *item = static_cast<UICanvasWindowItem *>(created.data());
    item->setItemOperator(UICanvasItemBase::OperatorNone);
    // Layer 0 lies at z 1. restack and syncOpenWindow use the same offset, and the three have to
    // stay alike.
    item->setZValue(record.layer + 1);
    placeItem(item, rectOf(record));
    item->setItemOperator(UICanvasItemBase::OperatorIdle);
    item->setWindowInfo(record);
    return item;
}

// Gives an item a geometry without this counting as an edit by the operator. The operator state
// and the move and resize flags are saved, switched off for the change and put back at the end, so
// a caller that wants other flags sets them after this call.
void EditWindow::placeItem(UICanvasWindowItem *item, const QRect &rect)
{
    const UICanvasItemBase::ItemOperator saved = item->getItemOperator();
    const bool moveable = item->isItemMoveable();
    const bool resizeable = item->isItemResizeable();
    item->setItemOperator(UICanvasItemBase::OperatorNone);
    // The canvas puts what the operator edits onto its 64 grid; a geometry
    // the device holds is drawn as it is.
    item->setItemMoveable(false);
    item->setItemResizeable(false);
    // A record the canvas cannot show as it is (a negative size, a wall far
    // beyond the attributes' range) is drawn at the nearest it can.
    item->setPos(clampTo(item->getXAttribute(), rect.x()), clampTo(item->getYAttribute(), rect.y()));
    item->setSize(clampTo(item->getWidthAttribute(), rect.width()), clampTo(item->getHeightAttribute(), rect.height()));
    item->setItemMoveable(moveable);
    item->setItemResizeable(resizeable);
    item->setItemOperator(saved);
    // The window's label shows its stored record, which reading it brings
    // to the geometry just given.
    item->getWindowInfo();
    item->update();
}

// Leaves the item without a picture when the preview is off, the item is in no scene, or no
// renderer can be made for its source. A renderer the item already has is not released here, so
// callers run releaseRenderer before they attach another.
void EditWindow::attachRenderer(UICanvasWindowItem *item)
{
    PreviewManage *preview = PreviewManage::getInstance();
    if (!item || !item->scene() || !preview->isPreviewing())
        return;
    QtAV::GraphicsItemRenderer *renderer = preview->createGraphicsItemRenderer(item->getWindowInfo().source);
    if (!renderer)
        return;
    item->scene()->addItem(renderer);
    item->setVideoRenderer(renderer);
}

// A null item, or one without a renderer, is left alone, so a second call does no harm. It has to
// run before the item is deleted, as the renderer outlives it.
void EditWindow::releaseRenderer(UICanvasWindowItem *item)
{
    if (!item)
        return;
    QtAV::GraphicsItemRenderer *renderer = item->getVideoRenderer();
    if (!renderer)
        return;
    // The preview owns the renderer; the scene only shows it.
    if (renderer->scene())
        renderer->scene()->removeItem(renderer);
    PreviewManage::getInstance()->removeRenderer(renderer);
    // Cleared so that the item no longer refers to a renderer the preview has taken back.
    item->setVideoRenderer(nullptr);
}

// Unlike closeItem this leaves the other windows' depth alone. It suits a window the device never
// opened, whose layers were never counted there.
void EditWindow::removeWindowItem(UICanvasWindowItem *item)
{
    releaseRenderer(item);
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        manager->deleteCanvasItem(item->getCurrentNode());
}

// Closes the gap a closed window leaves. If it lay at z 3 and weighed 2 units, a window at z 5
// comes down to 3, while one at z 1 stays.
void EditWindow::lowerAbove(qreal z, int units)
{
    const int level = int(z);
    const QList<UICanvasWindowItem *> items = windowItems();
    for (UICanvasWindowItem *item : items) {
        if (item->zValue() > level)
            item->setZValue(item->zValue() - units);
    }
}

// Takes the depth of the items from the stored records instead of working it out here, since one
// change of order or source can renumber several windows. An item without a record in the current
// group keeps its depth.
void EditWindow::restack()
{
    std::map<int, int> layers;
    const std::set<_WINDOW_INFO> windows = device()->getWindowInfoList();
    for (const _WINDOW_INFO &record : windows) {
        if (record.groupIndex == m_currentGroupIndex)
            layers[record.id] = record.layer;
    }
    const QList<UICanvasWindowItem *> items = windowItems();
    for (UICanvasWindowItem *item : items) {
        const _WINDOW_INFO record = item->getWindowInfo();
        const auto it = layers.find(record.id);
        if (record.groupIndex == m_currentGroupIndex && it != layers.end())
            item->setZValue(it->second + 1);
    }
}

// Draws the windows where the stored records have them, after a request was refused or a gesture
// could not be carried out. It stays away from a layout being drawn, whose areas have no
// counterpart among the device's windows.
void EditWindow::restoreDeviceGeometry()
{
    if (!hasView() || isLayoutEditMode())
        return;
    std::map<int, _WINDOW_INFO> records;
    const std::set<_WINDOW_INFO> windows = device()->getWindowInfoList();
    for (const _WINDOW_INFO &record : windows) {
        if (record.groupIndex == m_currentGroupIndex)
            records[record.id] = record;
    }
    const QList<UICanvasWindowItem *> items = windowItems();
    for (UICanvasWindowItem *item : items) {
        const _WINDOW_INFO shown = item->getWindowInfo();
        const auto it = records.find(shown.id);
        if (shown.groupIndex != m_currentGroupIndex || it == records.end())
            continue;
        const _WINDOW_INFO &held = it->second;
        // Windows that already agree with their record are skipped and so are not placed again.
        if (rectOf(shown) == rectOf(held) && shown.maximized == held.maximized)
            continue;
        placeItem(item, rectOf(held));
        item->setWindowInfo(held);
        // placeItem put back the resize flag it found, which may date from the maximised state, so
        // the rule of the layout is applied again.
        if (!held.maximized)
            item->setItemResizeable(isResizable());
        item->resizeRenderer();
    }
}

// ---------------------------------------------------------------- opening

bool EditWindow::isResourceFree(UICanvasWindowItem *item)
{
    Q_UNUSED(item)
    DeviceConfigManage *d = device();
    // Adds up the load of each output port from the canvas as it is drawn now, not from the
    // device's list. The item in question therefore has to be in its new place before the call.
    // The message to the operator is shown here, so callers only undo the change.
    QVector<NET_SDK::ResourceScreen> screens;
    const QList<UICanvasScreenItem *> screenList = screenItems();
    for (UICanvasScreenItem *screen : screenList) {
        const int port = screen->getScreenMapInfo().outputPort;
        if (d->getOutputCardPortInfo(port).portIndex < 0)
            continue;
        screens.append(NET_SDK::ResourceScreen{port, sceneRectOf(screen), false});
    }
    QVector<NET_SDK::ResourceWindow> windows;
    const QList<UICanvasWindowItem *> windowList = windowItems();
    for (UICanvasWindowItem *window : windowList) {
        const _WINDOW_INFO record = window->getWindowInfo();
        const NET_SDK::_CARD_PORT_INFO source = d->getInputCardPortInfo(record.source);
        // A window without a valid source weighs nothing, which also holds for a layout area drawn
        // with no source chosen.
        if (record.id < 0 || source.portIndex < 0)
            continue;
        windows.append(NET_SDK::ResourceWindow{sceneRectOf(window), NET_SDK::layerUnits(source.cardType)});
    }
    if (NET_SDK::resourcesWithin(NET_SDK::resourceUnitsPerPort(screens, windows), d->getMaxWindowCount()))
        return true;
    Notice::error(tr("资源超限，操作无效！"), __FILE__, __LINE__, Q_FUNC_INFO);
    return false;
}

// The item is drawn before the device is asked, because the resource check reads the canvas; a
// refusal then has to remove it again. While a layout is being drawn the item is the whole result
// and nothing is sent.
bool EditWindow::openWindow(int x, int y, int width, int height, int source, int clip)
{
    if (!hasView() || m_gate->isClosed())
        return false;
    DeviceConfigManage *d = device();
    const bool editing = isLayoutEditMode();
    const NET_SDK::_SCREEN_GROUP_INFO group = d->getScreenGroupInfo();
    const bool hasOutput = std::any_of(group.screens.begin(), group.screens.end(),
                                       [](const NET_SDK::_SCREEN_MAP_INFO &screen) { return screen.outputPort >= 0; });
    if (!hasOutput) {
        Notice::error(tr("大屏无效！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    if (!editing && d->getInputCardPortInfo(source).portIndex < 0) {
        Notice::error(tr("请选择信号源！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }

    std::set<_WINDOW_INFO> list;
    // A free id is looked for among the areas on the canvas while a layout is drawn, since the
    // device does not know them, and otherwise among the windows the device holds.
    if (editing) {
        const QList<UICanvasWindowItem *> items = windowItems();
        for (UICanvasWindowItem *item : items)
            list.insert(item->getWindowInfo());
    } else {
        list = d->getWindowInfoList();
    }
    QVector<int> cardTypes;
    for (const _WINDOW_INFO &record : list)
        cardTypes.append(d->getInputCardPortInfo(record.source).cardType);

    _WINDOW_INFO record;
    record.id = WindowRules::firstFreeId(list);
    record.groupIndex = d->currentGroupIndex();
    // The layer follows from the card types of the listed windows and not from their number, as a
    // heavy source takes more than one layer.
    record.layer = WindowRules::layerSum(cardTypes);
    record.source = source;
    record.clip = clip;
    // Adjusted before the item is made, so that the canvas and the request carry the same
    // rectangle.
    setRect(record, WindowRules::deviceRect(QRect(x, y, width, height)));

    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    UICanvasWindowItem *item = addWindowItem(record);
    if (!item || !manager)
        return false;
    item->setSelected(true);
    // Noted once the item is on the canvas. If the undo position is still the same after the wait,
    // undo() takes back this very item.
    const int step = manager->getCurrentUndoCmdCore()->undoStack()->index();
    if (!isResourceFree(item)) {
        manager->undo();
        return false;
    }
    if (editing)
        return true;

    const QList<UICanvasScreenItem *> screens = screenItems();
    for (UICanvasScreenItem *screen : screens) {
        // One screen on such an output card is enough: a window across two screens gets the mode
        // even when only one of them has it.
        if (sceneRectOf(screen).intersects(sceneRectOf(item))
            && NET_SDK::isUhdCard(d->getOutputCardPortInfo(screen->getScreenMapInfo().outputPort).cardType))
            record.mode = 2;
    }

    QPointer<EditWindow> self(this);
    // After the device call the item is asked for again through the operation, which gives null if
    // it has gone in the meantime; the plain pointer must not be used then.
    WindowOperation operation(*m_gate, item);
    const bool opened = d->openWindow(record);
    if (!self)
        return opened;
    if (!opened) {
        if (UICanvasWindowItem *live = operation.item()) {
            // Undo only takes back this item while nothing was done meanwhile.
            if (manager->getCurrentUndoCmdCore()->undoStack()->index() == step)
                manager->undo();
            else
                removeWindowItem(live);
        }
        Notice::error(tr("开窗失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    if (UICanvasWindowItem *live = operation.item()) {
        // Stored once more because the mode was chosen after the item had been given its record.
        live->setWindowInfo(record);
        live->setItemResizeable(isResizable());
        attachRenderer(live);
    }
    return true;
}

void EditWindow::preOpenWindow(QRectF rect)
{
    // In a layout with fixed areas a window is opened by dropping a source on an area, so a
    // rectangle drawn by hand is ignored there.
    if (m_splitLayout != 0 && !isLayoutEditMode())
        return;
    // With no source chosen, both index and clip are -1.
    const QVariantHash source = m_leftWidget->currentSource();
    openWindow(int(rect.x()), int(rect.y()), int(rect.width()), int(rect.height()),
               source.value(QStringLiteral("index"), -1).toInt(), source.value(QStringLiteral("clip"), -1).toInt());
}

void EditWindow::droppedScreen(UICanvasScreenItem *item, int index, int clip)
{
    // A source dropped on a screen fills the whole screen, in layouts 0 and 1 only. In the others
    // the areas are the targets, and droppedVirtualScreen takes them.
    if (!item || (m_splitLayout != 0 && m_splitLayout != 1))
        return;
    const QRectF r = item->sceneBoundingRect();
    openWindow(int(r.x()), int(r.y()), int(r.width()), int(r.height()), index, clip);
}

void EditWindow::droppedVirtualScreen(UICanvasVirtualScreenItem *item, int index, int clip)
{
    if (!item)
        return;
    const QRectF r = item->sceneBoundingRect();
    openWindow(int(r.x()), int(r.y()), int(r.width()), int(r.height()), index, clip);
}

// ---------------------------------------------------------------- changing

void EditWindow::droppedWindow(UICanvasWindowItem *item, int index, int clip)
{
    // A source dropped on an open window replaces what it shows and keeps its id and geometry. The
    // changes are made on a copy of the record, so after a refusal the item still holds the old
    // one. An area of a layout being drawn takes no source this way.
    if (!item || isLayoutEditMode())
        return;
    WindowOperation operation(*m_gate, item);
    // When the gate lets no operation start, the gesture is dropped before anything is changed.
    if (!operation.isRunning())
        return;
    NET_SDK::_CARD_PORT_INFO port = device()->getInputCardPortInfo(index);
    _WINDOW_INFO record = item->getWindowInfo();
    record.source = index;
    record.clip = clip;
    record.name = port.displayName();
    QPointer<EditWindow> self(this);
    const bool changed = device()->changeWindowSource(record);
    if (!self)
        return;
    if (!changed) {
        Notice::error(tr("窗口切换信号源失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    UICanvasWindowItem *live = operation.item();
    if (!live)
        return;
    live->setWindowInfo(record);
    if (!record.maximized)
        live->setItemResizeable(isResizable());
    // The renderer is tied to the old source and has to be replaced, though the window has not
    // moved.
    releaseRenderer(live);
    attachRenderer(live);
    // A source of another weight renumbers the layers on the device.
    restack();
}

// Handles the end of a move or resize, when the item already lies in its new place. The load is
// checked, the geometry is adjusted to what the device takes, and then the window is closed if it
// lies off the wall, or moved. A refusal by the device brings the old geometry back.
void EditWindow::preMoveWindow(UICanvasWindowItem *item)
{
    if (!item)
        return;
    // A window moved by hand is no longer snapped to its cells, so the next double click snaps it
    // anew instead of going back to an older geometry.
    item->setZoomIn(false);
    if (isLayoutEditMode())
        return;
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    WindowOperation operation(*m_gate, item);
    if (!operation.isRunning() || !manager) {
        // The gesture has moved the item already, so a refusal at this point has to draw it back.
        restoreDeviceGeometry();
        return;
    }
    QUndoStack *stack = manager->getCurrentUndoCmdCore()->undoStack();
    const int step = stack->index();
    // The gesture is taken back, whatever the layout: no refusal closes a window.
    auto takeBack = [&] {
        // A different position means that something else was done during the wait, and undo()
        // would take that back instead. The geometry is then restored from the stored records
        // alone.
        if (stack->index() == step)
            manager->undo();
        restoreDeviceGeometry();
    };
    if (!isResourceFree(item)) {
        manager->undo();
        // A preset layout keeps windows from being resized, so the undo
        // cannot take back the size an area gave on release: the windows
        // are drawn where the device has them.
        restoreDeviceGeometry();
        item->resizeRenderer();
        return;
    }

    _WINDOW_INFO record = item->getWindowInfo();
    WindowRules::applyDeviceRect(record);
    const QPointF target(record.x, record.y);
    // qFuzzyCompare compares relative to the values and fails when one of them is zero. With 1
    // added, a window at x 0 compares 1 with 1 and counts as unmoved.
    if (!qFuzzyCompare(item->pos().x() + 1, target.x() + 1) || !qFuzzyCompare(item->pos().y() + 1, target.y() + 1)
        || item->size() != QSize(record.width, record.height)) {
        // Selecting the item again after the correction lets the attribute editor take up the
        // adjusted values.
        item->setSelected(false);
        placeItem(item, rectOf(record));
        item->setSelected(true);
    }

    const QRectF scene = m_canvasView->sceneRect();
    // Dragging a window off the wall means closing it. The test uses the adjusted rectangle, the
    // one that would otherwise be sent. If the device keeps the window open, it is drawn back in
    // its old place.
    if (WindowRules::isOffWall(rectOf(record), scene.size())) {
        const _WINDOW_INFO closing = item->getWindowInfo();
        QPointer<EditWindow> self(this);
        const bool closed = device()->closeWindow(closing);
        if (!self)
            return;
        if (closed) {
            if (UICanvasWindowItem *live = operation.item())
                closeItem(live, closing);
        } else {
            Notice::error(tr("关窗失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
            takeBack();
        }
        return;
    }
    QPointer<EditWindow> self(this);
    const bool moved = device()->moveWindow(record);
    if (!self)
        return;
    if (!moved) {
        Notice::error(tr("移动窗口失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        takeBack();
        return;
    }
    if (UICanvasWindowItem *live = operation.item())
        live->resizeRenderer();
}

// Switches between the whole wall and the former geometry. A window of 640 x 360 at 100,50 on a
// wall of 3840 x 1080 becomes 3840 x 1080 at 0,0, with its old record kept beside the new one, and
// the next call returns it to 640 x 360 at 100,50.
void EditWindow::preMaximizeWindow(UICanvasWindowItem *item)
{
    if (!item)
        return;
    WindowOperation operation(*m_gate, item);
    if (!operation.isRunning())
        return;
    const bool editing = isLayoutEditMode();
    _WINDOW_INFO current = item->getWindowInfo();
    _WINDOW_INFO previous = item->getWindowInfoOld();
    if (current.maximized) {
        // Only the geometry comes back: the source may have changed meanwhile.
        if (previous.id >= 0)
            setRect(current, rectOf(previous));
        current.maximized = false;
        placeItem(item, rectOf(current));
    } else {
        previous = current;
        const QSize wall = device()->getScreenSize();
        setRect(current, QRect(QPoint(0, 0), wall));
        current.maximized = true;
        // Drawn before anything is sent, because the resource check measures the items on the
        // canvas.
        placeItem(item, rectOf(current));
        if (!isResourceFree(item)) {
            // No request has gone out yet, so the item is put back by hand, together with its
            // record and its resize flag.
            placeItem(item, rectOf(previous));
            item->setWindowInfo(previous);
            if (!previous.maximized)
                item->setItemResizeable(isResizable());
            item->resizeRenderer();
            return;
        }
    }
    QPointer<EditWindow> self(this);
    // While a layout is drawn the right side is not evaluated: areas exist on the canvas alone
    // until they are saved.
    const bool moved = editing || device()->moveWindow(current);
    if (!self)
        return;
    if (!moved) {
        Notice::error(tr("移动窗口失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        restoreDeviceGeometry();
        return;
    }
    UICanvasWindowItem *live = operation.item();
    if (!live)
        return;
    // Placing the item changed its geometry only; the maximised mark and the record to return to
    // are stored now that the device has agreed.
    live->setWindowInfo(current);
    live->setWindowInfoOld(previous);
    if (!current.maximized)
        live->setItemResizeable(isResizable());
    live->resizeRenderer();
    // Maximising or returning ends the snapped state, so the next double click starts with a snap.
    live->setZoomIn(false);
}

void EditWindow::preCloseWindow(UICanvasWindowItem *item)
{
    if (!item)
        return;
    WindowOperation operation(*m_gate, item);
    if (!operation.isRunning())
        return;
    // Copied before the wait, as closeItem needs the source to know how many layers become free.
    const _WINDOW_INFO record = item->getWindowInfo();
    QPointer<EditWindow> self(this);
    // An area of a layout being drawn is removed without asking the device. For a real window the
    // item goes only after the device has closed it.
    const bool closed = isLayoutEditMode() || device()->closeWindow(record);
    if (!self)
        return;
    if (!closed) {
        Notice::error(tr("关窗失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        // A window dragged off the wall stays where the device has it.
        restoreDeviceGeometry();
        return;
    }
    if (UICanvasWindowItem *live = operation.item())
        closeItem(live, record);
}

// Removes a window that is closed and lets the ones above sink by its weight. The device is not
// asked, so callers use it once the closing is settled, by an answer or by a report.
void EditWindow::closeItem(UICanvasWindowItem *item, const _WINDOW_INFO &record)
{
    releaseRenderer(item);
    const int units = unitsOf(record.source);
    // Read before the deletion, after which the item must not be touched.
    const qreal z = item->zValue();
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        manager->deleteCanvasItem(item->getCurrentNode());
    lowerAbove(z, units);
}

void EditWindow::topWindow(UICanvasWindowItem *item)
{
    restackRequest(item, true);
}

void EditWindow::bottomWindow(UICanvasWindowItem *item)
{
    restackRequest(item, false);
}

// Serves both directions. A window already at the wanted end gets a warning and no request is
// sent.
void EditWindow::restackRequest(UICanvasWindowItem *item, bool top)
{
    if (!item || isLayoutEditMode())
        return;
    WindowOperation operation(*m_gate, item);
    if (!operation.isRunning())
        return;
    QList<UICanvasWindowItem *> items = windowItems();
    // Sorted from bottom to top, so last() is the top window and first() the bottom one.
    std::stable_sort(items.begin(), items.end(),
                     [](const UICanvasWindowItem *a, const UICanvasWindowItem *b) { return a->zValue() < b->zValue(); });
    if (top && items.last() == item) {
        Notice::warning(tr("已经是顶层窗口！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!top && items.first() == item) {
        Notice::warning(tr("已经是底层窗口！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const _WINDOW_INFO record = item->getWindowInfo();
    QPointer<EditWindow> self(this);
    const bool ok = top ? device()->topWindow(record, true) : device()->bottomWindow(record, true);
    if (!self)
        return;
    if (!ok) {
        Notice::error(top ? tr("窗口置顶失败！") : tr("窗口置底失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The other windows may have got new layers as well, so the items are all set from the stored
    // records and not just this one.
    restack();
}

// Switches between a window's own geometry and one snapped to the cells of the screens it touches.
// The zoom mark on the item tells which of the two is shown. Nothing is drawn until the device
// agrees, so a refusal needs no undo.
void EditWindow::doubleClickWindow(UICanvasWindowItem *item)
{
    if (!item || (m_splitLayout != 0 && !isLayoutEditMode()))
        return;
    WindowOperation operation(*m_gate, item);
    if (!operation.isRunning())
        return;
    const bool editing = isLayoutEditMode();
    _WINDOW_INFO current = item->getWindowInfo();
    _WINDOW_INFO target = current;
    if (item->isZoomIn()) {
        // Only the geometry comes from the old record; source and the other values stay those of
        // now.
        setRect(target, rectOf(item->getWindowInfoOld()));
    } else {
        QVector<WindowRules::CellScreen> cells;
        const QList<UICanvasScreenItem *> screens = screenItems();
        for (UICanvasScreenItem *screen : screens) {
            // Screens that the window merely borders do not count, as rectangles that share an
            // edge only do not intersect.
            if (sceneRectOf(screen).intersects(sceneRectOf(item)))
                cells.append(WindowRules::CellScreen{screen->sceneBoundingRect(), screen->rowCount(),
                                                     screen->columnCount()});
        }
        // A window that touches no screen has no cell to snap to and stays as it is.
        if (cells.isEmpty())
            return;
        // Kept for the next double click, which returns the window to this place.
        item->setWindowInfoOld(current);
        setRect(target, WindowRules::deviceRect(WindowRules::snapToCells(rectOf(current), cells)));
    }
    QPointer<EditWindow> self(this);
    const bool moved = editing || device()->moveWindow(target);
    if (!self)
        return;
    if (!moved) {
        Notice::error(tr("移动窗口失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    UICanvasWindowItem *live = operation.item();
    if (!live)
        return;
    // The mark turns over: a window just snapped is marked and the next double click takes it
    // back, while one that went back is cleared. It is worked out before the item is changed and
    // set last.
    const bool snapped = !live->isZoomIn();
    placeItem(live, rectOf(target));
    live->setWindowInfo(target);
    live->resizeRenderer();
    live->setZoomIn(snapped);
}

void EditWindow::lockWindow(UICanvasWindowItem *item)
{
    if (!item || isLayoutEditMode())
        return;
    WindowOperation operation(*m_gate, item);
    if (!operation.isRunning())
        return;
    const _WINDOW_INFO record = item->getWindowInfo();
    QPointer<EditWindow> self(this);
    // The value sent is the one the item's record holds, so the item must have changed its lock
    // before it gives the signal.
    const bool changed = device()->setWindowAttribut(record, QStringLiteral("lock"), record.locked);
    if (self && !changed)
        Notice::error(tr("更改窗口属性失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

// ---------------------------------------------------------------- tool bar

void EditWindow::on_pushButtonRefresh_clicked()
{
    // The custom layout being drawn holds areas, not the device's windows:
    // they come back when the drawing ends.
    if (!followsDevice())
        return;
    QPointer<EditWindow> self(this);
    const bool read = device()->updateWindowInfoList();
    if (!self)
        return;
    // After a failed read the canvas stays as it is instead of being emptied.
    if (!read) {
        reportWindowsUnread();
        return;
    }
    // The drawing may have begun while the device answered.
    if (!followsDevice())
        return;
    clearWindow(false);
    reloadWindow();
}

void EditWindow::on_pushButtonClear_clicked()
{
    // The question runs an event loop of its own, and the page may be gone when it is answered.
    QPointer<EditWindow> self(this);
    const int answer = MessageBoxDialog::question(this, tr("是否关闭全部图层？"), __FILE__, __LINE__, Q_FUNC_INFO);
    if (self && answer == QDialog::Accepted)
        clearWindow(true);
}

// ---------------------------------------------------------------- scenes

QWidget *EditWindow::toolBarWidget() const
{
    return ui->toolBarWidget;
}

void EditWindow::on_pushButtonSave_clicked()
{
    m_scenes->save();
}

void EditWindow::callScene(int index)
{
    m_scenes->callScene(index);
}

// subtitle
void EditWindow::on_pushButtonOSD_clicked()
{
    ScreenOSDDialog dialog(this);
    dialog.exec();
}

// ---------------------------------------------------------------- device changes

void EditWindow::syncOpenWindow(NET_SDK::WINDOW_INFO windowInfo)
{
    // Background windows have no items, here as in reloadWindow. A window of another group is
    // drawn when that group is shown.
    if (!followsDevice() || windowInfo.groupIndex != m_currentGroupIndex || windowInfo.background)
        return;
    const QList<UICanvasWindowItem *> items = matchingItems(windowInfo);
    if (items.isEmpty()) {
        UICanvasWindowItem *item = addWindowItem(windowInfo);
        if (item) {
            item->setSelected(true);
            attachRenderer(item);
        }
        return;
    }
    // The window has its item already (it was opened here, or reported twice).
    for (UICanvasWindowItem *item : items) {
        // Read before the new record replaces it. A renderer shows one source, so it is exchanged
        // only when the source differs or the item has none; a repeated report leaves a running
        // picture alone.
        const int oldSource = item->getWindowInfo().source;
        item->setZValue(windowInfo.layer + 1);
        placeItem(item, rectOf(windowInfo));
        item->setWindowInfo(windowInfo);
        item->resizeRenderer();
        if (oldSource != windowInfo.source || !item->getVideoRenderer()) {
            releaseRenderer(item);
            attachRenderer(item);
        }
    }
}

void EditWindow::syncWindowProp(NET_SDK::WINDOW_INFO windowInfo)
{
    if (!followsDevice())
        return;
    const QList<UICanvasWindowItem *> items = matchingItems(windowInfo);
    // Only the record is replaced; the renderer stays attached.
    for (UICanvasWindowItem *item : items)
        item->setWindowInfo(windowInfo);
}

void EditWindow::syncMoveWindow(NET_SDK::WINDOW_INFO windowInfo)
{
    if (!followsDevice())
        return;
    const QList<UICanvasWindowItem *> items = matchingItems(windowInfo);
    for (UICanvasWindowItem *item : items) {
        // A move made elsewhere selects nothing here: the operator's
        // selection stays as it was.
        const bool selected = item->isSelected();
        item->setSelected(false);
        placeItem(item, rectOf(windowInfo));
        item->setWindowInfo(windowInfo);
        item->resizeRenderer();
        item->setSelected(selected);
    }
}

void EditWindow::syncChangeSource(NET_SDK::WINDOW_INFO windowInfo)
{
    if (!followsDevice())
        return;
    const QList<UICanvasWindowItem *> items = matchingItems(windowInfo);
    for (UICanvasWindowItem *item : items) {
        item->setWindowInfo(windowInfo);
        releaseRenderer(item);
        attachRenderer(item);
    }
    // A source of another weight shifts the layers above it. If the window has no item on this
    // canvas, nothing here needs reordering.
    if (!items.isEmpty())
        restack();
}

void EditWindow::syncCloseWindow(NET_SDK::WINDOW_INFO windowInfo)
{
    if (!followsDevice())
        return;
    const QList<UICanvasWindowItem *> items = matchingItems(windowInfo);
    // The reported record supplies the source, and with it the number of layers by which the
    // windows above sink.
    for (UICanvasWindowItem *item : items)
        closeItem(item, windowInfo);
}

void EditWindow::syncBottomWindow(NET_SDK::WINDOW_INFO windowInfo)
{
    // The reported window alone would not do, as others change their layers with it. The order is
    // therefore taken from all stored records, here and in syncTopWindow.
    Q_UNUSED(windowInfo)
    if (followsDevice())
        restack();
}

void EditWindow::syncTopWindow(NET_SDK::WINDOW_INFO windowInfo)
{
    Q_UNUSED(windowInfo)
    if (followsDevice())
        restack();
}

// ---------------------------------------------------------------- split layouts

void EditWindow::buildLayoutMenus()
{
    // The menus are children of the page, because setMenu does not make the button their owner.
    m_backgroundMenu = new QMenu(this);
    m_backgroundMenu->setObjectName(QStringLiteral("backgroundMenu"));
    m_backgroundMenu->addAction(QIcon(QStringLiteral(":/icons/resource/icons/bkg-upload.png")), tr("上传底图"), this,
                                &EditWindow::actionUploadBkg);
    m_backgroundMenu->addAction(QIcon(QStringLiteral(":/icons/resource/icons/bkg-open.png")), tr("打开底图"), this,
                                &EditWindow::actionOpenBkg);
    m_backgroundMenu->addAction(QIcon(QStringLiteral(":/icons/resource/icons/bkg-close.png")), tr("关闭底图"), this,
                                &EditWindow::actionCloseBkg);
    ui->pushButtonBKG->setMenu(m_backgroundMenu);

    m_splitLayoutMenu = new SplitLayoutMenu(this);
    connect(m_splitLayoutMenu, &SplitLayoutMenu::layoutChosen, this, &EditWindow::setSplitLayout);
    ui->pushButtonSplitLayout->setMenu(m_splitLayoutMenu);

    ui->pushButtonSplitLayoutEdit->hide();
    ui->pushButtonSplitLayoutSave->hide();
    ui->pushButtonSplitLayout->hide();
}

// Asks the device to store the layout first and draws it only when that worked, so the page does
// not show a layout the device does not have.
void EditWindow::setSplitLayout(int index)
{
    QPointer<EditWindow> self(this);
    const bool stored = device()->setCurrentGroupSplitLayout(index);
    if (!self)
        return;
    if (!stored) {
        // The entry just clicked toggled itself: the marks go back to the
        // layout in force.
        m_splitLayoutMenu->markLayout(m_splitLayout);
        MessageBoxDialog::critical(this, tr("切换大屏布局失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Raised before the drawing, so that a delayed applySplitLayout still pending from
    // switchScreen finds another number and does not undo this choice.
    ++m_layoutChoices;
    applySplitLayout(index);
}

// Draws a layout without telling the device, so it fits both a layout just stored and one read
// from the device. The old areas go, painting and resizing follow the new layout, and then the new
// areas are created.
void EditWindow::applySplitLayout(int index)
{
    // Set first, because isResizable() below and the gesture handlers read it.
    m_splitLayout = index;
    const QIcon icon = m_splitLayoutMenu->markLayout(index);
    if (!icon.isNull())
        ui->pushButtonSplitLayout->setIcon(icon);
    ui->pushButtonSplitLayoutEdit->setVisible(index == SplitLayoutGeometry::Custom);
    if (!hasView())
        return;

    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    deleteVirtualScreens();
    const QList<UICanvasScreenItem *> screens = screenItems();
    for (UICanvasScreenItem *screen : screens)
        screen->setCustomPaintFlag(index == SplitLayoutGeometry::Free);
    const QList<UICanvasWindowItem *> windows = windowItems();
    for (UICanvasWindowItem *window : windows) {
        // A maximised window keeps its fixed size in each layout and is left out.
        if (!window->getWindowInfo().maximized)
            window->setItemResizeable(isResizable());
    }

    if (index == SplitLayoutGeometry::Custom) {
        // The custom areas are stored records and not computed ones. The call also draws the
        // windows anew, so nothing is left to do here.
        reloadVirtualScreen();
        return;
    }
    // The areas are worked out from the size of the scene, which switchScreen therefore sets
    // before it calls for a layout.
    const QVector<SplitLayoutGeometry::Area> areas =
        SplitLayoutGeometry::presetAreas(index, m_canvasView->sceneRect().size());
    RallBlockSignal blocker(manager);
    for (int i = 0; i < areas.size(); ++i) {
        const SplitLayoutGeometry::Area &area = areas.at(i);
        const QSharedPointer<UICanvasItemBase> created = m_canvasView->createVirtualScreenItem();
        if (!created)
            continue;
        auto *item = static_cast<UICanvasVirtualScreenItem *>(created.data());
        item->setPos(area.pos);
        item->setSize(int(area.size.width()), int(area.size.height()));
        item->setFlag(QGraphicsItem::ItemIsSelectable, false);
        item->setIndex(i);
        // Areas that lie on one another need a depth of their own; without it the order of
        // creation would decide which one is on top.
        if (area.stacked) {
            item->setZValue(area.z);
            item->setTextVisible(false);
        }
    }
}

void EditWindow::deleteVirtualScreens()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    const QStringList names = manager->getAllNodeNames();
    for (const QString &name : names) {
        if (name.startsWith(QLatin1String("VirtualScreenNode")))
            manager->deleteCanvasItem(name);
    }
}

// Shows the stored custom areas in one of two forms: as window items that can be moved and resized
// while the layout is edited, or as virtual screens under the real windows. In the first case the
// device's windows stay off the canvas.
void EditWindow::reloadVirtualScreen()
{
    if (!hasView())
        return;
    // Read once before the wait, so that a single state rules the whole redraw.
    const bool editing = ui->pushButtonSplitLayoutEdit->isChecked();
    clearWindow(false);
    deleteVirtualScreens();
    const QList<UICanvasScreenItem *> screens = screenItems();
    for (UICanvasScreenItem *screen : screens)
        screen->setCustomPaintFlag(editing);

    QPointer<EditWindow> self(this);
    const std::set<_WINDOW_INFO> areas = VirtualScreenManager::getInstance()->getWindows();
    // The wait for the device may have taken the view or drawn another group.
    if (!self || !hasView())
        return;
    qDebug() << "WindowInfoList" << areas.size();
    {
        RallBlockSignal blocker(UICanvasItemManager::getCurrentCanvasManager());
        int i = 0;
        for (const _WINDOW_INFO &record : areas) {
            if (editing) {
                // The area gets no renderer, as it has no picture to show.
                addWindowItem(record);
            } else {
                const QSharedPointer<UICanvasItemBase> created = m_canvasView->createVirtualScreenItem();
                if (created) {
                    auto *item = static_cast<UICanvasVirtualScreenItem *>(created.data());
                    item->setPos(record.x, record.y);
                    item->setSize(record.width, record.height);
                    item->setFlag(QGraphicsItem::ItemIsSelectable, false);
                    item->setIndex(i);
                }
            }
            // Counts on even when no item could be created, so the later areas keep their numbers.
            ++i;
        }
    }
    if (!editing)
        reloadWindow();
}

// Enters or leaves the drawing of the custom layout. Meanwhile the tools for the real windows are
// hidden, and the group switcher and the input panels are disabled, since a change of group would
// throw the drawing away.
void EditWindow::on_pushButtonSplitLayoutEdit_clicked()
{
    const bool checked = ui->pushButtonSplitLayoutEdit->isChecked();
    QWidget *const toolButtons[] = {ui->pushButtonClear, ui->pushButtonSave, ui->pushButtonOSD, ui->pushButtonBKG,
                                    ui->pushButtonSplitLayout};
    for (QWidget *button : toolButtons)
        button->setVisible(!checked);
    ui->pushButtonSplitLayoutSave->setVisible(checked);
    ui->screenSwitchWidget->setEnabled(!checked);
    m_leftWidget->setEnabled(!checked);
    ui->inputPreviewWidget->setEnabled(!checked);
    if (checked) {
        ui->pushButtonSplitLayoutEdit->setText(tr("取消编辑"));
        // A scene poll may have disabled the canvas: the areas are drawn there.
        if (hasView())
            m_canvasView->setEnabled(true);
        m_attributeWidget->setEnabled(true);
        ui->toolBarWidget->setEnabled(true);
    } else {
        ui->pushButtonSplitLayoutEdit->setText(tr("编辑布局"));
    }
    // The areas are read from the store again, so cancelling drops what was drawn and not saved.
    reloadVirtualScreen();
    // Leaving the drawing, the lock of a playing plan applies again.
    m_scenes->updateLock();
}

void EditWindow::on_pushButtonSplitLayoutSave_clicked()
{
    QPointer<EditWindow> self(this);
    bool stored = false;
    {
        // The block ends the mask before the message box below can open.
        MaskGuard mask;
        QCoreApplication::processEvents();
        // The turn of the event loop may have carried out a click that ended the editing; the
        // canvas then holds real windows, which must not be stored as areas.
        if (!self || !isLayoutEditMode())
            return;
        std::set<_WINDOW_INFO> areas;
        UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
        const QStringList names = manager ? manager->getAllNodeNames() : QStringList();
        for (const QString &name : names) {
            if (!name.startsWith(WindowPrefix))
                continue;
            const QSharedPointer<UICanvasItemBase> item = manager->getCanvasItem(name);
            // The first record of each (group, id) is kept.
            if (item && item->type() == UICanvasWindowItem::Type)
                areas.insert(static_cast<UICanvasWindowItem *>(item.data())->getWindowInfo());
        }
        qDebug() << "WindowInfoList" << areas.size();
        stored = VirtualScreenManager::getInstance()->setWindows(areas);
        if (!self)
            return;
    }
    if (!stored) {
        // Edit mode stays: nothing drawn is lost.
        MessageBoxDialog::critical(this, tr("保存布局失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Leaves the edit mode through the button itself, so that its slot puts the tools back and
    // redraws the areas just stored. The button is tested at that time, because the operator may
    // have left within the 100 ms, and a click would then start the drawing again.
    QTimer::singleShot(100, this, [this] {
        if (ui->pushButtonSplitLayoutEdit->isChecked())
            ui->pushButtonSplitLayoutEdit->click();
    });
}

// ---------------------------------------------------------------- background picture

void EditWindow::actionUploadBkg()
{
    // The steps are choosing, checking and decoding, fitting to the device's size, compressing
    // below its limit, and sending. The page may be closed during the dialog or a wait, so it is
    // tested after them.
    QPointer<EditWindow> self(this);
    // The file is chosen before the page turns busy.
    const QString path =
        QFileDialog::getOpenFileName(this, tr("上传底图"), QString(), tr("图片(*.png *.bmp *.jpg)"));
    if (!self || path.isEmpty())
        return;
    QImage picture;
    qint64 fileBytes = 0;
    if (!BackgroundFit::readFile(path, &picture, &fileBytes)) {
        qDebug().noquote() << "Open file failed!" << path;
        MessageBoxDialog::critical(this, tr("打开底图失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    qDebug().noquote() << "原始底图参数：" << picture.size() << fileBytes << BackgroundFit::MaxBytes;
    bool uploaded = false;
    {
        MaskGuard mask;
        QCoreApplication::processEvents();
        if (!self)
            return;
        const QImage fitted = BackgroundFit::fitted(picture);
        const QByteArray bytes = Helper::compressImage(fitted, BackgroundFit::MaxBytes);
        qDebug().noquote() << "处理后的底图参数：" << fitted.size() << bytes.size();
        // An empty result of the compression counts as a failure and is not sent.
        uploaded = !bytes.isEmpty() && device()->uploadScreenBKG(bytes);
        if (!self)
            return;
        if (uploaded) {
            // The tiles of the old picture must not be shown again.
            BackgroundTiles::clear();
            qDebug().noquote() << "底图已上传，设备正在加载...";
            // The device gets two seconds to load the picture before the mask goes and success is
            // reported.
            Helper::Sleep(2000);
            if (!self)
                return;
        }
    }
    if (uploaded)
        Notice::success(tr("底图已上传！"), __FILE__, __LINE__, Q_FUNC_INFO);
    else
        MessageBoxDialog::critical(this, tr("上传底图失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void EditWindow::actionOpenBkg()
{
    QPointer<EditWindow> self(this);
    bool opened = false;
    {
        MaskGuard mask;
        QCoreApplication::processEvents();
        if (!self)
            return;
        opened = device()->setScreenBKGOpen();
        if (!self)
            return;
        // The wait applies only when the device accepted; a refusal is reported at once, after the
        // block has ended the mask.
        if (opened) {
            Helper::Sleep(2000);
            if (!self)
                return;
        }
    }
    if (opened)
        Notice::success(tr("底图已打开！"), __FILE__, __LINE__, Q_FUNC_INFO);
    else
        MessageBoxDialog::critical(this, tr("打开底图失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void EditWindow::actionCloseBkg()
{
    QPointer<EditWindow> self(this);
    const bool closed = device()->setScreenBKGClose();
    if (!self)
        return;
    if (closed)
        Notice::success(tr("底图已关闭！"), __FILE__, __LINE__, Q_FUNC_INFO);
    else
        MessageBoxDialog::critical(this, tr("关闭底图失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

// Puts the tiles on the screens when the stored list has a background window. Unlike reloadWindow
// it does not look at the group of that window, and without one it leaves the screens as they are
// instead of clearing them.
void EditWindow::downloadBKG()
{
    if (!hasView())
        return;
    const std::set<_WINDOW_INFO> windows = device()->getWindowInfoList();
    const bool present = std::any_of(windows.begin(), windows.end(),
                                     [](const _WINDOW_INFO &record) { return record.background; });
    if (present)
        BackgroundTiles::apply(UICanvasItemManager::getCurrentCanvasManager());
}

