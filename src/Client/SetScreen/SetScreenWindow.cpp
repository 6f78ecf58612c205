/*
 * Draws one screen group at a time as items on a shared canvas and sends the edited group to the
 * device on Save. A choice in the switcher goes through switchScreen() to runSwitch(), which
 * copies the group into m_groupInfo; rebuildCanvas() draws that copy and refreshOutputList() marks
 * the ports in use. From then on the canvas items hold the places and ports of the screens while
 * m_groupInfo holds the grid, until Save gathers the items back into the record. Device calls may
 * let other signals in, so switches are queued, and runSwitch() looks at the view and the group
 * list again after such a call.
 */
#include "SetScreen/SetScreenWindow.h"

#include "Common/AfterShow.h"

#include "ui_SetScreenWindow.h"

#include "Common/Notice.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ScreenSwitch/ScreenSwitchWidget.h"
#include "SetScreen/CanvasFit.h"
#include "SetScreen/DevicePicture.h"
#include "SetScreen/ErrorPortSettingsDialog.h"
#include "SetScreen/OutputCardListWidget.h"
#include "SetScreen/ScreenWindowAttributWidget.h"

#include "DeviceConfigManage.h"
#include "Helper.h"
#include "NetSdkRules.h"
#include "ResolutionManager.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QIcon>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace NET_SDK;

namespace {

// A device's group may claim any grid; a sound one is far smaller (the
// device itself allows 16 x 16). Beyond this the canvas draws no more.
constexpr int MaxGridDrawn = 64;

// Sums of a device's numbers, which may be anything: never past int.
int clampToInt(qint64 value)
{
    // Callers must widen to qint64 before they add or multiply, as the clamp cannot repair an int
    // that has already overflowed. An x of 2147483000 plus a width of 1920 is 2147484920 here and
    // comes back as 2147483647.
    return int(qBound<qint64>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max()));
}

// The port itself or one of the other three ports of its output card.
bool cardHasPortIn(const _CARD_PORT_INFO &port, const QSet<int> &ports)
{
    if (ports.contains(port.portIndex))
        return true;
    // Ports are numbered by card, four to each: card 2 has ports 8 to 11. With port 9 in the set,
    // ports 8, 10 and 11 of that card match as well.
    const int first = port.cardIndex * 4;
    for (int p = first; p < first + 4; ++p) {
        if (ports.contains(p))
            return true;
    }
    return false;
}

// The picture of a port kind; the 4K and 8K HDMI cards show the HDMI one.
QString iconKey(const _CARD_PORT_INFO &port)
{
    if (port.cardType == CARD_TYPE_4K_HDMI || port.cardType == CARD_TYPE_8K_HDMI)
        return getDefaultCardName(CARD_TYPE_HDMI);
    return port.defaultName;
}

} // namespace

SetScreenWindow::SetScreenWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::SetScreenWindow)
{
    ui->setupUi(this);
    auto *viewLayout = new QVBoxLayout(ui->widget);
    viewLayout->setContentsMargins(0, 0, 0, 0);

    m_outputDock = new QDockWidget(tr("OutPuts"), this);
    m_outputDock->setObjectName(QStringLiteral("dockWidgetOutputs"));
    m_outputDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_outputList = new OutputCardListWidget(m_outputDock);
    m_outputList->setObjectName(QStringLiteral("outputCardListWidget"));
    m_outputList->setFixedWidth(220);
    m_outputDock->setWidget(m_outputList);
    addDockWidget(Qt::LeftDockWidgetArea, m_outputDock);

    m_attributeDock = new QDockWidget(tr("Attribute"), this);
    m_attributeDock->setObjectName(QStringLiteral("dockWidgetAttribute"));
    m_attributeDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_attributeWidget = new ScreenWindowAttributWidget(m_attributeDock);
    m_attributeWidget->setMinimumWidth(220);
    m_attributeDock->setWidget(m_attributeWidget);
    addDockWidget(Qt::RightDockWidgetArea, m_attributeDock);

    // Must come after the widgets are made, since the attribute widget is the sender of one of the
    // connections.
    initConnect();
}

SetScreenWindow::~SetScreenWindow()
{
    // The view belongs to the main window: it must not go with the page.
    if (m_view) {
        ui->widget->layout()->removeWidget(m_view);
        // Adding the view to the layout made ui->widget its parent, and a Qt parent deletes its
        // children; without this line the view would be destroyed along with the page.
        m_view->setParent(nullptr);
    }
    delete ui;
}

void SetScreenWindow::initConnect()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    connect(m_attributeWidget, &ScreenWindowAttributWidget::apply, this, &SetScreenWindow::apply);
    connect(device, &DeviceConfigManage::outputcardChanged, this, [this] {
        if (m_view) {
            for (QGraphicsItem *item : m_view->getCurrentScene()->items())
                item->update();
        }
        // The canvas items are only repainted on a card change, with their ports kept; the list is
        // refilled because ports may have come, gone or changed their signal.
        refreshOutputList();
    });
    connect(device, &DeviceConfigManage::syncSaveScreen, this, &SetScreenWindow::refreshScreenGroups);
    connect(device, &DeviceConfigManage::syncScreenRename, ui->screenSwitchWidget, &ScreenSwitchWidget::setItemText);
    connect(ui->screenSwitchWidget, &ScreenSwitchWidget::currentIndexChanged, this, &SetScreenWindow::switchScreen);
    connect(device, &DeviceConfigManage::syncSwitchScreen, this, [this](int group) {
        // switchScreen() reads this flag on entry, so it has to be up while the switcher reports
        // the change from within setCurrentIndex(), and down again before the operator's next
        // click, which must ask the device.
        m_followingDevice = true;
        ui->screenSwitchWidget->setCurrentIndex(group);
        m_followingDevice = false;
    });
}

ScreenSwitchWidget *SetScreenWindow::screenSwitchWidget() const
{
    return ui->screenSwitchWidget;
}

UICanvasView *SetScreenWindow::canvasView() const
{
    return m_view.data();
}

void SetScreenWindow::setCanvasView(UICanvasView *view)
{
    // Setting the same view again would otherwise connect the selection signal twice and refill
    // the groups for nothing.
    if (view == m_view)
        return;
    QLayout *layout = ui->widget->layout();
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (view) {
        layout->addWidget(view);
        if (manager)
            m_selectionConnection = connect(manager, &UICanvasItemManager::itemSelectedChanged, this,
                                            &SetScreenWindow::graphicsViewItemSelectedChanged);
    } else {
        if (m_view)
            layout->removeWidget(m_view);
        disconnect(m_selectionConnection);
    }
    // Set before the refill, because refreshScreenGroups() returns at once while there is no view.
    m_view = view;
    refreshScreenGroups();
}

void SetScreenWindow::refreshScreenGroups()
{
    if (!m_view)
        return;
    ScreenSwitchWidget *switcher = ui->screenSwitchWidget;
    switcher->clear();
    for (const _SCREEN_GROUP_INFO &group : DeviceConfigManage::getInstance()->getScreenGroupInfoList(false))
        switcher->addItem(group.name, group.index, false);
    // Refreshes in a row (a save notified while the page refreshes) select once.
    if (m_selectQueued)
        return;
    m_selectQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Lowered before the selection, not after it: selecting runs a whole group switch, and a
        // refresh that arrives during it must be able to queue a selection of its own.
        m_selectQueued = false;
        ui->screenSwitchWidget->setCurrentIndex(0);
    });
}

void SetScreenWindow::switchScreen(int group)
{
    // Taken now because a queued switch runs later, when the flag no longer tells where this
    // request came from.
    const bool askDevice = !m_followingDevice;
    if (m_switching) {
        // Only one request is kept and a later one replaces it: if groups 2 and 3 are asked for
        // while group 1 loads, group 3 alone runs afterwards.
        m_pendingGroup = group;
        m_pendingAsksDevice = askDevice;
        return;
    }
    m_switching = true;
    runSwitch(group, askDevice);
    while (m_pendingGroup >= 0) {
        const int next = m_pendingGroup;
        // Emptied before the run, so that a request arriving during it is kept for the next round
        // of the loop instead of being wiped. -1 means nothing waits.
        m_pendingGroup = -1;
        runSwitch(next, m_pendingAsksDevice);
    }
    m_switching = false;
}

void SetScreenWindow::runSwitch(int group, bool askDevice)
{
    if (!m_view)
        return;
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // A group the device no longer has must not leave the previous group's
    // record behind for a later Save to write back.
    if (device->getScreenGroupInfo(group).index != group) {
        showGroupZeroInstead();
        return;
    }
    if (askDevice && !device->setCurrentGroupIndex(group)) {
        // The switcher shows the group the form and the canvas still hold,
        // so that the refused button is a new try when clicked again.
        if (m_view) {
            // Without the blocker, putting the switcher back would report a change and start
            // another switch.
            QSignalBlocker blocker(ui->screenSwitchWidget);
            ui->screenSwitchWidget->setCurrentIndex(m_groupInfo.index);
        }
        MessageBoxDialog::critical(this, tr("切换大屏失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    m_otherGroupPorts.clear();
    bool found = false;
    // The list is searched again even though the group was checked above, because it may have
    // vanished while the device was asked. The same pass collects the ports that the other groups
    // use, each once.
    for (const _SCREEN_GROUP_INFO &info : device->getScreenGroupInfoList(false)) {
        if (info.index == group) {
            m_groupInfo = info;
            found = true;
            continue;
        }
        for (const _SCREEN_MAP_INFO &screen : info.screens) {
            if (!m_otherGroupPorts.contains(screen.outputPort))
                m_otherGroupPorts.append(screen.outputPort);
        }
    }
    if (!found) {
        showGroupZeroInstead();
        return;
    }
    // The form gets the address of the page's own record, not a copy: the grid it writes there is
    // what apply() and rebuildCanvas() read next.
    m_attributeWidget->setScreenGroupInfo(&m_groupInfo);
    rebuildCanvas();
}

void SetScreenWindow::showGroupZeroInstead()
{
    // Without a group 0 nothing gets selected, so this cannot repeat.
    m_groupInfo = _SCREEN_GROUP_INFO();
    // Record and ports are reset before the form and the list are refreshed, so that neither shows
    // anything of the lost group.
    m_otherGroupPorts.clear();
    m_attributeWidget->setScreenGroupInfo(&m_groupInfo);
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        manager->cleanAll();
    refreshOutputList();
    refreshScreenGroups();
}

_SCREEN_MAP_INFO SetScreenWindow::gridScreen(int row, int column, const _RESOLUTION_INFO &res) const
{
    _SCREEN_MAP_INFO screen;
    // Screens are numbered row by row: with 4 columns, row 1 and column 2 give index 6. The count
    // is the group's full one, not the capped one of the drawing loops, so an index stays the same
    // however much is drawn.
    screen.index = clampToInt(qint64(row) * m_groupInfo.columns + column);
    screen.groupIndex = m_groupInfo.index;
    screen.outputPort = -1;
    // Each step is one screen plus one gap: with 1920 wide screens and a gap of 10, column 2
    // starts at 2 * 1930 = 3860. No gap precedes the first column or row.
    screen.x = clampToInt(qint64(column) * (qint64(res.hActive) + m_groupInfo.hGap));
    screen.y = clampToInt(qint64(row) * (qint64(res.vActive) + m_groupInfo.vGap));
    screen.width = res.hActive;
    screen.height = res.vActive;
    screen.scale = 1.0;
    return screen;
}

void SetScreenWindow::rebuildCanvas()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!m_view || !manager)
        return;
    // Removing and adding items may change the selection; while this is up
    // graphicsViewItemSelectedChanged() ignores it.
    m_rebuilding = true;
    manager->cleanAll();
    const _RESOLUTION_INFO res = ResolutionManager::getInstance()->item(m_groupInfo.resolutionIndex);
    // Items can be moved and resized by hand only with the custom resolution; with the others they
    // stay where they are put.
    const bool custom = m_groupInfo.resolutionIndex == ResolutionManager::CustomIndex;
    // A claimed grid of 100 x 4 is drawn as 64 x 4, which also bounds the time spent in the loops.
    const int rows = std::min(m_groupInfo.rows, MaxGridDrawn);
    const int columns = std::min(m_groupInfo.columns, MaxGridDrawn);
    // The items keep the group's record but never read it, and each holds
    // its own screen: a copy of every screen for every item would make a
    // large wall slow to draw for nothing.
    _SCREEN_GROUP_INFO itemGroup = m_groupInfo;
    itemGroup.screens.clear();
    int maxX = 0;
    int maxY = 0;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            _SCREEN_MAP_INFO screen = gridScreen(i, j, res);
            // The lookup sets nothing but the index, so the set has to match its records by index
            // alone. A screen without a stored record keeps the grid place and port -1 from
            // gridScreen().
            _SCREEN_MAP_INFO probe;
            probe.index = screen.index;
            const auto stored = m_groupInfo.screens.find(probe);
            if (stored != m_groupInfo.screens.end()) {
                // A stored screen of no size cannot be drawn: it takes the
                // grid place and keeps its port.
                if (stored->width > 0 && stored->height > 0)
                    screen = *stored;
                else
                    screen.outputPort = stored->outputPort;
            }
            // The scene has to reach the right and bottom edge of the farthest screen, which need
            // not be the last one drawn, as stored places may differ from the grid.
            maxX = std::max(maxX, clampToInt(qint64(screen.x) + screen.width));
            maxY = std::max(maxY, clampToInt(qint64(screen.y) + screen.height));

            const QSharedPointer<UICanvasItemBase> item = m_view->createScreenItem();
            if (!item)
                continue;
            item->setItemOperator(UICanvasItemBase::OperatorNone);
            item->setPos(screen.x, screen.y);
            // The qualified name calls the base version even where the item's class overrides
            // setSize().
            item->UICanvasItemBase::setSize(screen.width, screen.height);
            item->setItemMoveable(custom);
            item->setItemResizeable(custom);
            if (item->type() == UICanvasScreenItem::Type) {
                auto *screenItem = static_cast<UICanvasScreenItem *>(item.data());
                screenItem->setScreenGroupInfo(itemGroup);
                screenItem->setScreenMapInfo(screen);
            }
            item->setItemOperator(UICanvasItemBase::OperatorIdle);
        }
    }
    m_view->setSceneSize(maxX, maxY);
    // Lowered before the call below, which would return without doing anything otherwise.
    m_rebuilding = false;
    graphicsViewItemSelectedChanged();
    // Fits the view only now that the scene has its new size.
    reScale();
    refreshOutputList();
}

void SetScreenWindow::apply()
{
    const _RESOLUTION_INFO res = ResolutionManager::getInstance()->item(m_groupInfo.resolutionIndex);
    const int rows = std::min(m_groupInfo.rows, MaxGridDrawn);
    const int columns = std::min(m_groupInfo.columns, MaxGridDrawn);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const _SCREEN_MAP_INFO screen = gridScreen(i, j, res);
            // Inserting into a set leaves an equal element as it is, so the old record must go
            // first or its place and port would survive. After a change from 4 x 4 to 2 x 2,
            // records 4 to 15 stay in the set, but rebuildCanvas() looks up only 0 to 3 and Save
            // refills the set from the items.
            m_groupInfo.screens.erase(screen);
            m_groupInfo.screens.insert(screen);
        }
    }
    rebuildCanvas();
}

QList<UICanvasScreenItem *> SetScreenWindow::screenItems() const
{
    QList<UICanvasScreenItem *> items;
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!m_view || !manager)
        return items;
    const QString prefix = manager->getNodeTypeDisplayName(UICanvasItemManager::ScreenNode);
    for (const QString &name : manager->getAllNodeNames()) {
        if (!name.startsWith(prefix))
            continue;
        // The name prefix only narrows the search; the type test is what makes the cast valid. The
        // list holds plain pointers that keep no item alive, so use it before the canvas is
        // rebuilt.
        const QSharedPointer<UICanvasItemBase> item = manager->getCanvasItem(name);
        if (item && item->type() == UICanvasScreenItem::Type)
            items.append(static_cast<UICanvasScreenItem *>(item.data()));
    }
    return items;
}

void SetScreenWindow::clear()
{
    for (UICanvasScreenItem *item : screenItems()) {
        _SCREEN_MAP_INFO screen = item->getScreenMapInfo();
        // Takes the port from the item only; m_groupInfo keeps its stored screens until Save reads
        // the items, and a rebuild before that draws from m_groupInfo.
        screen.outputPort = -1;
        item->setScreenMapInfo(screen);
    }
    refreshOutputList();
}

void SetScreenWindow::graphicsViewItemSelectedChanged()
{
    if (m_rebuilding || !m_view)
        return;
    m_attributeWidget->setNode(m_view->getCurrentSelectedNode());
    m_attributeWidget->setFocus(Qt::OtherFocusReason);
}

void SetScreenWindow::reScale()
{
    CanvasFit::reScale(m_view);
}

void SetScreenWindow::refreshOutputList()
{
    if (!m_view)
        return;
    // Read from the canvas items and not from m_groupInfo, so that port changes not yet saved show
    // in the list. Screens with port -1 add nothing.
    QSet<int> currentPorts;
    for (QGraphicsItem *item : m_view->getCurrentScene()->items()) {
        if (item->type() != UICanvasScreenItem::Type)
            continue;
        const int port = static_cast<UICanvasScreenItem *>(item)->getScreenMapInfo().outputPort;
        if (port >= 0)
            currentPorts.insert(port);
    }
    const QSet<int> otherPorts(m_otherGroupPorts.begin(), m_otherGroupPorts.end());
    QList<_CARD_PORT_INFO> shown;
    for (_CARD_PORT_INFO port : DeviceConfigManage::getInstance()->getOutputCardPortList(false)) {
        if (port.portIndex >= 0 && port.portUsable)
            shown.append(port);
    }
    // The same ports as listed (every group switch): the entries are renewed
    // in place instead of being made anew.
    bool same = m_outputList->count() == shown.size();
    // With different counts the loop does not start, so item(row) is never asked for a row the
    // list lacks. Order matters too: the same ports in another order make the list anew.
    for (int row = 0; same && row < shown.size(); ++row)
        same = m_outputList->item(row)->data(OutputCardListWidget::IndexRole).toInt() == shown.at(row).portIndex;
    m_outputList->setUpdatesEnabled(false);
    if (!same)
        m_outputList->clear();
    for (int row = 0; row < shown.size(); ++row) {
        _CARD_PORT_INFO port = shown.at(row); // displayName() is not const
        const QString text = port.displayName();
        OutputCardListWidget::ItemFlag flag = OutputCardListWidget::ItemIsNormal;
        // The edited group's own port comes first, even when another group uses the same card.
        // Otherwise a single port in another group marks all four of its card: with port 9 taken,
        // ports 8 to 11 are shown as the other group's.
        if (currentPorts.contains(port.portIndex))
            flag = OutputCardListWidget::ItemIsCurrent;
        else if (cardHasPortIn(port, otherPorts))
            flag = OutputCardListWidget::ItemIsOther;
        QListWidgetItem *item = same ? m_outputList->item(row) : new QListWidgetItem;
        const QIcon icon = DevicePicture::icon(iconKey(port), !port.signalPresent);
        // QIcon has no comparison operator, so the cache keys tell whether the picture changed.
        if (!same || item->icon().cacheKey() != icon.cacheKey())
            item->setIcon(icon);
        if (item->text() != text)
            item->setText(text);
        if (!same) {
            item->setData(OutputCardListWidget::IndexRole, port.portIndex);
            item->setData(OutputCardListWidget::KindRole, QStringLiteral("output"));
            item->setSizeHint(QSize(212, 48));
        }
        if (item->data(OutputCardListWidget::ExtraRole).toString() != text)
            item->setData(OutputCardListWidget::ExtraRole, text);
        // A new item has no data for this role, and reading it as a number gives 0. A flag whose
        // value is 0 would then look already set, so new items are written regardless.
        if (item->data(OutputCardListWidget::FlagRole).toInt() != int(flag) || !same)
            item->setData(OutputCardListWidget::FlagRole, int(flag));
        // Both flags are added back first, because a reused entry may have lost them while its
        // card belonged to another group.
        Qt::ItemFlags flags = item->flags() | Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (flag == OutputCardListWidget::ItemIsOther)
            flags &= ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        if (item->flags() != flags)
            item->setFlags(flags);
        if (!same)
            m_outputList->addItem(item);
    }
    m_outputList->setUpdatesEnabled(true);
}

void SetScreenWindow::on_pushButtonSetErrorPort_clicked()
{
    ErrorPortSettingsDialog dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    DeviceConfigManage::getInstance()->getScreenGroupInfoList(true);
    // Switching to the group already shown loads its record from the list again and redraws it,
    // which replaces grid changes that were not saved.
    switchScreen(m_groupInfo.index);
}

void SetScreenWindow::warn(const QString &text, const char *file, int line, const char *function)
{
    Notice::warning(text, file, line, function);
}

void SetScreenWindow::on_pushButtonSave_clicked()
{
    const QString name = m_attributeWidget->screenName();
    if (name.isEmpty()) {
        MessageBoxDialog::critical(this, tr("大屏名称不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // No group is edited (the device has none, or it went away).
    if (m_groupInfo.index < 0)
        return;
    if (MessageBoxDialog::question(this, tr("保存后设备将清空所有场景和窗口，并关闭字幕。是否继续？"), __FILE__,
                                   __LINE__, Q_FUNC_INFO)
        != QDialog::Accepted)
        return;

    MaskGuard mask;
    // Lets the mask be painted before the device calls keep this thread busy.
    QCoreApplication::processEvents();

    QList<_SCREEN_MAP_INFO> drawn;
    for (UICanvasScreenItem *item : screenItems())
        drawn.append(item->getScreenMapInfo());
    int minX = 0;
    int minY = 0;
    if (!drawn.isEmpty()) {
        // Starts from a real screen and not from 0, so that a wall lying wholly to the right is
        // moved back as well: screens at x 300 and 2220 are stored at 0 and 1920, and those at
        // -100 and 1820 likewise.
        minX = drawn.first().x;
        minY = drawn.first().y;
        for (const _SCREEN_MAP_INFO &screen : drawn) {
            minX = std::min(minX, screen.x);
            minY = std::min(minY, screen.y);
        }
    }
    m_groupInfo.screens.clear();
    for (_SCREEN_MAP_INFO screen : drawn) {
        screen.x = clampToInt(qint64(screen.x) - minX);
        screen.y = clampToInt(qint64(screen.y) - minY);
        screen.width = onHorizontalGrid(screen.width);
        m_groupInfo.screens.insert(screen);
    }
    m_groupInfo.name = name;
    m_groupInfo.enabled = m_attributeWidget->isScreenEnabled();

    // Device signals run during the waits below and may switch the page to
    // another group: the rest of the sequence keeps to the stored one.
    const _SCREEN_GROUP_INFO stored = m_groupInfo;
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    if (!device->setScreenGroupInfo(stored)) {
        // The group must be stored before anything is cleared: when the device refuses it, its
        // scenes and windows are left alone and the canvas keeps the edits.
        MessageBoxDialog::critical(this, tr("保存大屏参数失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // By the group's id: the switcher's current row need not be the
    // button a program selected.
    ui->screenSwitchWidget->setItemText(stored.index, name);
    Helper::Sleep(500);
    // The group is already stored here, so a failed clearing only warns and the sequence goes on.
    if (!device->clearScene())
        warn(tr("清空场景失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
    Helper::Sleep(500);
    if (!device->clearWindow())
        warn(tr("清空窗口失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
    // The subtitle is switched off while group 0 is current; the saved group is then made current
    // again.
    device->setCurrentGroupIndex(0);
    device->setScreenOSDVisible(false, false);
    device->setCurrentGroupIndex(stored.index);
    Helper::Sleep(1000);
    device->getScreenGroupInfoList(true);
    device->getSceneInfoListAll(true);
    // Ends on the saved group and takes its record from the list again. If another switch is still
    // running, this one waits its turn.
    switchScreen(stored.index);
}

void SetScreenWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Each time the page is shown the groups are refilled, and with that group 0 is selected
    // again.
    AfterShow::queue(this, [this] { refreshScreenGroups(); });
}

void SetScreenWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The fit depends on the size of the page, so it is worked out anew.
    reScale();
}
