/*
 * Builds a grid of output cells on the current canvas and switches inputs to outputs through the
 * device. Each show queues rebuildCanvas(), which makes the cells from the port list. A drop, a
 * press or a button then changes the route on the device first, and the window records and preview
 * renderers follow once it has succeeded. Changes reported by the device go through
 * refreshMatrixStatus(), which renews just the cells whose route differs. Hiding removes the
 * windows and the canvas connections, and delayed snapshots check for that before they grab the
 * view.
 */
#include "Matrix/MatrixWindow.h"

#include "Common/AfterShow.h"

#include "Common/Notice.h"
#include "InputPanel/InputPreviewWidget.h"
#include "Log/ClientLogging.h"
#include "Mask/MaskGuard.h"
#include "Matrix/MatrixInputWidget.h"
#include "Matrix/MatrixLeftWidget.h"
#include "Matrix/MatrixPollingWidget.h"
#include "Matrix/MatrixSceneSaveDialog.h"
#include "Matrix/MatrixSceneWidget.h"
#include "MessageBox/MessageBoxDialog.h"
#include "Preview/PreviewManage.h"
#include "SetScreen/CanvasFit.h"
#include "ui_MatrixWindow.h"

#include "DeviceConfigManage.h"
#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include <QApplication>
#include <QDockWidget>
#include <QGraphicsScene>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QtAV/GraphicsItemRenderer.h>

#include <algorithm>

namespace {

// Cell size in scene units, the same for each port, so a cell's place follows from its port number
// and the column count alone.
constexpr int CellWidth = 1920;
constexpr int CellHeight = 1080;
constexpr int LeftPanelWidth = 220;
// The device's one-to-one and the grids of its chassis: 24 outputs in rows of six.
constexpr int WideGridOutputs = 24;
constexpr int WideColumns = 6;
constexpr int Columns = 4;
// Waits before the canvas is grabbed. A call can give windows new renderers, and it gets the
// longer wait; a save changes no route.
constexpr int SaveSnapshotDelayMs = 100;
constexpr int CallSnapshotDelayMs = 300;

// Tells window nodes from the other nodes of the same manager, such as the screen items.
// windowItems() and clearWindow() both depend on it.
const QString WindowNodePrefix = QStringLiteral("WindowNode");

DeviceConfigManage *device()
{
    return DeviceConfigManage::getInstance();
}

// Looked up at each use, as the current manager can change. It may be null, so callers test it.
UICanvasItemManager *manager()
{
    return UICanvasItemManager::getCurrentCanvasManager();
}

} // namespace

MatrixWindow *MatrixWindow::s_instance = nullptr;

MatrixWindow::MatrixWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MatrixWindow)
{
    ui->setupUi(this);
    // QMainWindow makes itself a top-level window even with a parent; this flag lets it sit inside
    // the parent as a plain widget.
    setWindowFlags(Qt::Widget);

    m_leftWidget = new MatrixLeftWidget;
    m_leftWidget->setMinimumWidth(LeftPanelWidth);
    m_leftWidget->setMaximumWidth(LeftPanelWidth);
    m_dock = new QDockWidget(this);
    m_dock->setObjectName(QStringLiteral("dockWidgetLeft"));
    m_dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget replaces the dock's caption. With no features set either, the panel cannot
    // be moved, floated or closed.
    m_dock->setTitleBarWidget(new QWidget(m_dock));
    m_dock->setWidget(m_leftWidget);
    addDockWidget(Qt::LeftDockWidgetArea, m_dock);

    // setCanvasView() reaches this layout through ui->widget->layout(), so it has to exist before
    // a view is handed over.
    auto *host = new QVBoxLayout(ui->widget);
    host->setContentsMargins(0, 0, 0, 0);

    QSettings settings;
    ui->inputPreviewWidget->setVisible(settings.value(QStringLiteral("Advance/Preview"), true).toBool());

    // Needs the left panel and the form to exist, since it connects their child widgets.
    initConnect();
    s_instance = this;
}

MatrixWindow::~MatrixWindow()
{
    // Cleared only if it still points here, so the end of an older page does not wipe the entry of
    // a newer one.
    if (s_instance == this)
        s_instance = nullptr;
    delete ui;
}

MatrixWindow *MatrixWindow::instance()
{
    return s_instance;
}

// 24 ports give 6 columns and so 4 rows; any other count gives 4 columns, for example 16 ports in
// 4 rows.
int MatrixWindow::columnsFor(int outputs)
{
    return outputs == WideGridOutputs ? WideColumns : Columns;
}

// Both numbers count from 0 in the code and from 1 in the file name: group 0, scene 4 gives
// ./scene/images/1_5.jpg.
QString MatrixWindow::snapshotPath(int group, int scene)
{
    return QStringLiteral("./scene/images/%1_%2.jpg").arg(group + 1).arg(scene + 1);
}

QString MatrixWindow::snapshotName(int scene)
{
    // Scene 4 becomes matrix-scene-5-snap, with the same shift by one as in the file name.
    return QStringLiteral("matrix-scene-%1-snap").arg(scene + 1);
}

void MatrixWindow::initConnect()
{
    DeviceConfigManage *dev = device();
    connect(m_leftWidget, &MatrixLeftWidget::callScene, this, &MatrixWindow::callScene);
    connect(dev, &DeviceConfigManage::inputcardChanged, this, &MatrixWindow::refreshMatrixStatus);
    connect(dev, &DeviceConfigManage::outputcardChanged, this, [this]() {
        refreshMatrixStatus();
        // refreshMatrixStatus() skips cells whose route is unchanged, so all items are repainted
        // here to show other changes of the output ports.
        if (m_view && m_view->scene()) {
            for (QGraphicsItem *item : m_view->scene()->items())
                item->update();
        }
    });
    connect(dev, &DeviceConfigManage::pollingStatus, this, &MatrixWindow::applyPollingLock);
    connect(dev, &DeviceConfigManage::syncClearWindow, this, &MatrixWindow::refreshMatrixStatus);
    connect(dev, &DeviceConfigManage::syncSwitchVideo, this, &MatrixWindow::refreshMatrixStatus);
    // The preset list is the context object, so the connection ends with that widget.
    connect(dev, &DeviceConfigManage::syncSceneInfo, m_leftWidget->sceneListWidget(),
            [this]() { m_leftWidget->sceneListWidget()->refreshScene(); });
    connect(dev, &DeviceConfigManage::syncScenePollingPara, m_leftWidget->pollingListWidget(),
            &MatrixPollingWidget::refreshPolling);
    connect(dev, &DeviceConfigManage::syncInputRename, ui->inputPreviewWidget, &InputPreviewWidget::refresh);
    connect(dev, &DeviceConfigManage::syncClipChanged, m_leftWidget->inputSignalWidget(), &MatrixInputWidget::refresh);
    // This and the next connection keep the two input selections in step. They form a loop, so
    // setCurrentIndex() must not emit on both sides for an index that is already current.
    connect(m_leftWidget->inputSignalWidget(), &MatrixInputWidget::currentIndexChanged, ui->inputPreviewWidget,
            &InputPreviewWidget::setCurrentIndex);
    connect(ui->inputPreviewWidget, &InputPreviewWidget::currentIndexChanged, m_leftWidget->inputSignalWidget(),
            &MatrixInputWidget::setCurrentIndex);
}

void MatrixWindow::setCanvasView(UICanvasView *view)
{
    if (!view || view == m_view)
        return;
    ui->widget->layout()->addWidget(view);
    m_view = view;
    // A hidden page needs no rebuild now, because its next show queues one.
    if (isVisible())
        rebuildCanvas();
}

UICanvasView *MatrixWindow::canvasView() const
{
    return m_view.data();
}

void MatrixWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    m_shown = true;
    // The canvas signals are connected only while the page is shown. Left connected, they would
    // let drops and presses made on the canvas after hiding switch outputs from here.
    if (UICanvasItemManager *items = manager()) {
        m_canvasConnections << connect(items, &UICanvasItemManager::droppedWindow, this, &MatrixWindow::droppedWindow)
                            << connect(items, &UICanvasItemManager::mousePressWindow, this,
                                       &MatrixWindow::mousePressWindow)
                            << connect(items, &UICanvasItemManager::preCloseWindow, this,
                                       &MatrixWindow::preCloseWindow)
                            << connect(items, &UICanvasItemManager::droppedScene, this, &MatrixWindow::callScene);
    }
    AfterShow::queue(this, [this] { rebuildCanvas(); });
}

void MatrixWindow::hideEvent(QHideEvent *event)
{
    m_shown = false;
    // Releases the renderers along with the windows, so the preview does not keep drawing for a
    // hidden page.
    clearWindow();
    // The stored handles are cut instead of asking for the manager again, which may be a different
    // one by now.
    for (const QMetaObject::Connection &connection : qAsConst(m_canvasConnections))
        disconnect(connection);
    m_canvasConnections.clear();
    QMainWindow::hideEvent(event);
}

void MatrixWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    CanvasFit::reScale(m_view);
}

// The left panel is not disabled here: its preset page blocks its own list and Clear button
// through an event filter.
void MatrixWindow::applyPollingLock()
{
    const bool polling = device()->isPollingScene();
    ui->widget->setEnabled(!polling);
    ui->inputPreviewWidget->setEnabled(!polling);
    ui->toolBarWidget->setEnabled(!polling);
}

void MatrixWindow::rebuildCanvas()
{
    if (!m_view)
        return;
    DeviceConfigManage *dev = device();
    // Kept for the snapshot path, so a picture is filed under the group this grid was built for.
    m_groupIndex = dev->currentGroupIndex();
    applyPollingLock();
    // The renderers go back to the preview before the canvas is emptied.
    clearWindow();
    UICanvasItemManager *items = manager();
    if (!items)
        return;
    // clearWindow() took only the window nodes; this removes the rest, such as the screen items of
    // the last grid.
    items->cleanAll();

    const std::set<NET_SDK::_CARD_PORT_INFO> ports = dev->getOutputCardPortList(true);
    // The number of ports picks the columns, but a cell's place comes from its port number, so a
    // gap in the numbering leaves an empty cell instead of moving the later ones.
    const int columns = columnsFor(int(ports.size()));
    int sceneWidth = 0;
    int sceneHeight = 0;
    for (const NET_SDK::_CARD_PORT_INFO &port : ports) {
        // Port 7 of 24 has 6 columns: 7 % 6 = 1 and 7 / 6 = 1, so the cell starts at 1920, 1080.
        // Among 16 ports it has 4 columns: 7 % 4 = 3 and 7 / 4 = 1, so it starts at 5760, 1080.
        const int p = port.portIndex;
        const int x = (p % columns) * CellWidth;
        const int y = (p / columns) * CellHeight;

        auto *screen = static_cast<UICanvasScreenItem *>(m_view->createScreenItem().data());
        screen->setMatrixFlag();
        screen->setPos(x, y);
        screen->setSize(CellWidth, CellHeight);
        NET_SDK::_SCREEN_MAP_INFO map;
        map.index = p;
        map.groupIndex = -1;
        map.outputPort = p;
        map.x = x;
        map.y = y;
        map.width = CellWidth;
        map.height = CellHeight;
        map.scale = 1.0;
        screen->setScreenMapInfo(map);
        screen->setRowCount(1);
        screen->setColumnCount(1);

        auto *window = static_cast<UICanvasWindowItem *>(m_view->createWindowItem().data());
        window->setMatrixFlag();
        // Starts at 1 for port 0, above an item left at Qt's default of 0.
        window->setZValue(p + 1);
        window->setPos(x, y);
        window->setSize(CellWidth, CellHeight);
        NET_SDK::_WINDOW_INFO info;
        // The id is the output port number: refreshMatrixStatus() finds the port by it, and
        // switchVideo() gets it as the output to switch.
        info.id = p;
        info.groupIndex = -1;
        info.layer = p;
        info.source = port.routedInput;
        info.clip = -1;
        info.x = x;
        info.y = y;
        info.width = CellWidth;
        info.height = CellHeight;
        window->setWindowInfo(info);
        window->setProperty("rowCount", screen->rowCount());
        window->setProperty("columnCount", screen->columnCount());
        // Follows setWindowInfo(), because renewRenderer() takes the input from the window's
        // record.
        renewRenderer(window);

        // The scene reaches to the furthest cell: ports 0 to 15 in 4 columns give 7680 by 4320.
        // Without ports it stays 0 by 0.
        sceneWidth = std::max(sceneWidth, x + CellWidth);
        sceneHeight = std::max(sceneHeight, y + CellHeight);
    }
    m_view->setSceneSize(sceneWidth, sceneHeight);
    CanvasFit::reScale(m_view);
}

// Collected anew at each call, so no pointer is kept past the deletion of its item. Without a
// manager the list is empty and the callers' loops do nothing.
QList<UICanvasWindowItem *> MatrixWindow::windowItems() const
{
    QList<UICanvasWindowItem *> result;
    UICanvasItemManager *items = manager();
    if (!items)
        return result;
    for (const QString &name : items->getAllNodeNames()) {
        if (!name.startsWith(WindowNodePrefix))
            continue;
        if (auto *window = dynamic_cast<UICanvasWindowItem *>(items->getCanvasItem(name).data()))
            result.append(window);
    }
    return result;
}

// An item without a renderer is left as it is, so a repeated call does nothing.
void MatrixWindow::removeRenderer(UICanvasWindowItem *item)
{
    QtAV::GraphicsItemRenderer *renderer = item->getVideoRenderer();
    if (!renderer)
        return;
    // The preview owns the renderer; the scene only shows it.
    if (renderer->scene())
        renderer->scene()->removeItem(renderer);
    // The renderer has left the scene by now, so the scene holds no pointer to something the
    // preview takes back. After this call only the item's own pointer is cleared.
    PreviewManage::getInstance()->removeRenderer(renderer);
    item->setVideoRenderer(nullptr);
}

// The old renderer goes first in any case. If the preview is off, the view has no scene or no
// renderer can be made for the input, the cell stays without a live picture.
void MatrixWindow::renewRenderer(UICanvasWindowItem *item)
{
    removeRenderer(item);
    PreviewManage *preview = PreviewManage::getInstance();
    if (!preview->isPreviewing() || !m_view || !m_view->scene())
        return;
    QtAV::GraphicsItemRenderer *renderer = preview->createGraphicsItemRenderer(item->getWindowInfo().source);
    if (!renderer)
        return;
    m_view->scene()->addItem(renderer);
    item->setVideoRenderer(renderer);
    ++m_renewed;
}

void MatrixWindow::clearWindow()
{
    UICanvasItemManager *items = manager();
    if (!items)
        return;
    for (const QString &name : items->getAllNodeNames()) {
        if (!name.startsWith(WindowNodePrefix))
            continue;
        // The renderer is released before the item is deleted; afterwards nothing would lead from
        // the window to it, and the preview would keep it.
        if (auto *window = dynamic_cast<UICanvasWindowItem *>(items->getCanvasItem(name).data()))
            removeRenderer(window);
        items->deleteCanvasItem(name);
    }
}

// Renews each window whatever its route, unlike refreshMatrixStatus(). With the preview off this
// only takes the renderers away.
void MatrixWindow::refreshPreview()
{
    for (UICanvasWindowItem *item : windowItems())
        renewRenderer(item);
}

// Brings the window records in line with the routes in the port list. A page that is not visible
// is skipped, since showing it rebuilds the grid from the device.
void MatrixWindow::refreshMatrixStatus()
{
    if (!m_view || !isVisible())
        return;
    const std::set<NET_SDK::_CARD_PORT_INFO> ports = device()->getOutputCardPortList(false);
    for (UICanvasWindowItem *item : windowItems()) {
        NET_SDK::_WINDOW_INFO info = item->getWindowInfo();
        // The set can be searched directly only by a whole record, so the port number is compared
        // one by one.
        const auto port = std::find_if(ports.begin(), ports.end(),
                                       [&](const NET_SDK::_CARD_PORT_INFO &p) { return p.portIndex == info.id; });
        // A port missing from the list leaves its cell as it was. An unchanged route keeps its
        // renderer, so that picture runs on without a break.
        if (port == ports.end() || port->routedInput == info.source)
            continue;
        info.source = port->routedInput;
        item->setWindowInfo(info);
        renewRenderer(item);
    }
}

QList<int> MatrixWindow::allOutputs() const
{
    QList<int> outputs;
    for (const NET_SDK::_CARD_PORT_INFO &port : device()->getOutputCardPortList(false))
        outputs.append(port.portIndex);
    return outputs;
}

// Works on a copy of the record and writes it back only after the device has switched, so a
// refused switch leaves the cell and its picture on the old input. The present route is not
// compared: choosing the same input again sends the command again and renews the renderer.
void MatrixWindow::routeWindow(UICanvasWindowItem *item, int input)
{
    if (!item)
        return;
    NET_SDK::_WINDOW_INFO info = item->getWindowInfo();
    info.source = input;
    if (!device()->switchVideo(input, info.id, NET_SDK::MATRIX_SWITCH_VIDEO)) {
        Notice::error(tr("切换信号源失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    item->setWindowInfo(info);
    renewRenderer(item);
}

void MatrixWindow::droppedWindow(UICanvasWindowItem *item, int index, int)
{
    routeWindow(item, index);
}

void MatrixWindow::mousePressWindow(UICanvasWindowItem *item)
{
    // No input current (the root, or an empty list) disconnects the output.
    routeWindow(item, m_leftWidget->currentSource().value(QStringLiteral("index"), -1).toInt());
}

// Ends the route only; this slot does not delete the item, whose record then holds -1 for no
// input.
void MatrixWindow::preCloseWindow(UICanvasWindowItem *item)
{
    if (!item)
        return;
    NET_SDK::_WINDOW_INFO info = item->getWindowInfo();
    // Already disconnected, so the device is not asked again.
    if (info.source == -1)
        return;
    if (!device()->switchVideo(-1, info.id, NET_SDK::MATRIX_SWITCH_VIDEO)) {
        Notice::error(tr("关闭输出信号失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    info.source = -1;
    item->setWindowInfo(info);
    // Removed and not renewed, as there is no input left to show.
    removeRenderer(item);
}

void MatrixWindow::callScene(int index)
{
    // The mask ends with the slot, before the snapshot; a stalled device
    // still gives the call back within the library's time limit.
    MaskGuard mask;
    // Lets the mask be painted before the device call begins.
    QApplication::processEvents();
    if (!device()->callScene(index, true)) {
        Notice::error(tr("调用场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Must precede refreshMatrixStatus(), which reads the cached port list and would otherwise
    // compare the records with the routes from before the call.
    device()->getOutputCardPortList(true);
    refreshMatrixStatus();
    // The page is the timer's context object, so destroying it cancels the snapshot. The index is
    // captured by value, as the slot has returned by then.
    QTimer::singleShot(CallSnapshotDelayMs, this, [this, index]() { takeSnapshot(index, false); });
}

void MatrixWindow::on_pushButtonRefresh_clicked()
{
    device()->getOutputCardPortList(true);
    refreshMatrixStatus();
}

void MatrixWindow::on_pushButtonClear_clicked()
{
    // One command covers all outputs, and the records change only if it succeeds. They can be set
    // to -1 directly, because the result is the same for each cell.
    if (!device()->switchVideo(-1, allOutputs(), NET_SDK::MATRIX_SWITCH_VIDEO)) {
        Notice::error(tr("关闭输出信号失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    for (UICanvasWindowItem *item : windowItems()) {
        NET_SDK::_WINDOW_INFO info = item->getWindowInfo();
        info.source = -1;
        item->setWindowInfo(info);
        removeRenderer(item);
    }
}

void MatrixWindow::on_pushButtonOneToAll_clicked()
{
    DeviceConfigManage *dev = device();
    const int input = m_leftWidget->currentSource().value(QStringLiteral("index"), -1).toInt();
    // A negative port number marks an input the device does not know. Without this test, having
    // nothing selected would send -1 and disconnect all outputs, which is what Clear does.
    if (dev->getInputCardPortInfo(input).portIndex < 0) {
        Notice::error(tr("请选择信号源！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!dev->switchVideo(input, allOutputs(), NET_SDK::MATRIX_SWITCH_VIDEO)) {
        Notice::error(tr("一切所有失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The routes are read back from the device instead of being written into the records here, so
    // the cells show what it reports.
    dev->getOutputCardPortList(true);
    refreshMatrixStatus();
}

void MatrixWindow::on_pushButtonOneByOne_clicked()
{
    if (!m_view)
        return;
    // The call names no pairs, so which input went to which output is learned only by reading the
    // ports again.
    if (!device()->switchVideoOneByOne()) {
        Notice::error(tr("切换失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    device()->getOutputCardPortList(true);
    refreshMatrixStatus();
}

void MatrixWindow::on_pushButtonSave_clicked()
{
    int slot = -1;
    QString name;
    {
        // The inner block destroys the dialog before the device call and the error message. Slot
        // and name are copied out first because they live in its controls.
        MatrixSceneSaveDialog dialog(this);
        dialog.setSceneIndex(device()->getFreeSceneIndex());
        if (dialog.exec() != QDialog::Accepted)
            return;
        slot = dialog.sceneIndex();
        name = dialog.sceneName();
    }
    if (!device()->saveScene(slot, name)) {
        MessageBoxDialog::critical(nullptr, tr("保存场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The name is saved already; the picture follows later and is dropped if the page has been
    // hidden by then.
    QTimer::singleShot(SaveSnapshotDelayMs, this, [this, slot]() { takeSnapshot(slot, true); });
}

void MatrixWindow::takeSnapshot(int scene, bool afterSave)
{
    // A page hidden meanwhile has no windows left: its picture would show
    // an empty grid as the preset's.
    UICanvasItemManager *items = manager();
    UICanvasView *view = items ? items->getCurrentCanvasView() : nullptr;
    if (!m_shown || !isVisible() || !m_view || !view) {
        qCDebug(lcClient) << "MatrixWindow: page hidden or without view, no snapshot of preset" << scene + 1;
        return;
    }
    const QString path = snapshotPath(m_groupIndex, scene);
    // Without a picture file there is nothing to upload or to show as a thumbnail, so a failure
    // ends here.
    if (!view->saveToImage(path)) {
        Notice::warning(tr("上传场景快照失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The page's own list is updated before the upload, so the new thumbnail does not depend on
    // the device accepting the picture.
    MatrixSceneWidget *scenes = m_leftWidget->sceneListWidget();
    if (afterSave)
        scenes->refreshScene();
    else
        scenes->refreshSnapshot(scene);
    if (!device()->uploadSceneSnap(snapshotName(scene), path))
        Notice::warning(tr("上传场景快照失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}
