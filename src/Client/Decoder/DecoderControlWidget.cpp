/*
 * Shows the decoder's channels as an n by n grid and binds video sources to them. The grid is
 * drawn from m_windowStyle and m_channels, which are filled by loadLayout after a connection and
 * then kept in step by each successful bind and unbind. Changes go to the decoder first and reach
 * the page only once it has accepted them. Requests may run events while they wait, so m_busy
 * holds off rebuilds that would delete the items in use, and a layout read that falls into that
 * time stays marked in m_layoutStale until the page is free.
 */
#include "Decoder/DecoderControlWidget.h"

#include "Decoder/VideoSourcePayload.h"
#include "Log/ClientLogging.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ui_DecoderControlWidget.h"

#include "UICanvas/UICanvasItemManager.h"
#include "UICanvas/UICanvasScreenItem.h"

#include "Mirandel/DecoderCommunication.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QScopeGuard>
#include <QShowEvent>

namespace pb = com::qz::protobuf;

namespace {

// Item data key of a channel cell's bound source (serialised VideoSource).
constexpr int SourceKey = 256;

// One row of the translation from the number PtzControl receives to the decoder's command.
struct PtzCode
{
    int value;
    _MSG_DECODER_CONTROL_TYPE code;
};

// The two middle rows are crossed, 2 to 103 and 3 to 102, so the command cannot be computed from
// the number.
const PtzCode PtzCodes[] = {
    {1, DECODER_CONTROL_MOVE_101},
    {2, DECODER_CONTROL_MOVE_103},
    {3, DECODER_CONTROL_MOVE_102},
    {4, DECODER_CONTROL_MOVE_104},
};

_MSG_DECODER_CONTROL_TYPE ptzCode(int value)
{
    for (const PtzCode& row : PtzCodes) {
        if (row.value == value)
            return row.code;
    }
    // A number missing from the table, such as 0, stops the movement.
    return DECODER_CONTROL_STOP;
}

// The caller passes its own function name, so the report names the place that failed and not this
// helper.
void critical(const QString& text, const char* function)
{
    MessageBoxDialog::critical(nullptr, text, __FILE__, __LINE__, function);
}

} // namespace

DecoderControlWidget* DecoderControlWidget::s_instance = nullptr;

DecoderControlWidget::DecoderControlWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::DecoderControlWidget)
    , m_scene(new QGraphicsScene(this))
{
    ui->setupUi(this);
    s_instance = this;
    ui->graphicsView->setScene(m_scene);
    ui->graphicsView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui->graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_channels.set_decoderid(0);
    connect(DecoderCommunication::getInstance(), &DecoderCommunication::connected, this,
            &DecoderControlWidget::markLayoutStale);
}

DecoderControlWidget::~DecoderControlWidget()
{
    // A page created later may have taken over the pointer, so only its current holder clears it.
    if (s_instance == this)
        s_instance = nullptr;
    delete ui;
}

DecoderControlWidget* DecoderControlWidget::instance()
{
    return s_instance;
}

UICanvasScreenItem* DecoderControlWidget::channelItem(int number) const
{
    for (QGraphicsItem* item : m_scene->items()) {
        // The type is checked before the static cast, which does no check itself. A number outside
        // the grid, such as 9 in a 3 by 3 layout, ends in null.
        if (item->type() != UICanvasScreenItem::Type)
            continue;
        auto* channel = static_cast<UICanvasScreenItem*>(item);
        if (channel->getScreenMapInfo().index == number)
            return channel;
    }
    return nullptr;
}

bool DecoderControlWidget::isOwnItem(const UICanvasScreenItem* item) const
{
    // The current canvas manager is not tied to this page's scene, so its signals are filtered by
    // scene here.
    return item && item->scene() == m_scene;
}

void DecoderControlWidget::followCanvasManager()
{
    UICanvasItemManager* manager = UICanvasItemManager::getCurrentCanvasManager();
    // Returning early for the same manager keeps its signals from being connected twice, which
    // would run each handler twice.
    if (manager == m_manager)
        return;
    if (m_manager)
        QObject::disconnect(m_manager, nullptr, this, nullptr);
    m_manager = manager;
    if (!manager)
        return;
    connect(manager, &UICanvasItemManager::mousePressScreen, this, &DecoderControlWidget::mousePressScreen);
    connect(manager, &UICanvasItemManager::doubleClickScreen, this, &DecoderControlWidget::doubleClickScreen);
    connect(manager, qOverload<UICanvasScreenItem*, QVariant>(&UICanvasItemManager::droppedScreen), this,
            &DecoderControlWidget::droppedScreen);
}

void DecoderControlWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followCanvasManager();
    if (m_scene->items().isEmpty())
        rebuildChannels();
    // Queued, so the show event ends before a request that may block begins.
    if (m_layoutStale)
        QMetaObject::invokeMethod(this, &DecoderControlWidget::loadLayout, Qt::QueuedConnection);
}

void DecoderControlWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // While a request waits, its item must survive, and a rebuild would delete it.
    if (!m_busy && isVisible())
        rebuildChannels();
}

void DecoderControlWidget::markLayoutStale()
{
    // Set even when the page is hidden; the next show event then picks it up.
    m_layoutStale = true;
    if (isVisible())
        QMetaObject::invokeMethod(this, &DecoderControlWidget::loadLayout, Qt::QueuedConnection);
}

void DecoderControlWidget::loadLayout()
{
    // Several reads may be queued: the first clears the flag and the rest return here. Leaving
    // because of m_busy keeps the flag set, so setBusy queues the read again.
    if (!m_layoutStale || m_busy || !DecoderCommunication::getInstance()->isConnected())
        return;
    // Cleared before the request, so a new connection during the wait marks the layout again. A
    // failed read is not repeated until the next connection.
    m_layoutStale = false;
    setBusy(true);
    // Releases the page on every return path, the failed ones included.
    auto done = qScopeGuard([this] { setBusy(false); });
    pb::Decoder decoder;
    if (!DecoderCommunication::getInstance()->getDecoder(&decoder)) {
        critical(tr("获取配置失败！"), Q_FUNC_INFO);
        return;
    }
    // A style outside the known range is ignored and the page keeps its present grid.
    if (decoder.windowstyle() >= DECODER_WINDOW_STYLE_1X1 && decoder.windowstyle() <= DECODER_WINDOW_STYLE_8X8)
        m_windowStyle = decoder.windowstyle();
    m_channels.Clear();
    m_channels.set_decoderid(decoder.decoderid());
    // One entry per channel, as the page's own updates keep it.
    for (const pb::Channel& channel : decoder.channel()) {
        if (channel.videosource_size() == 0 || channel.channelid() < 0)
            continue;
        // When a channel number comes twice, the later entry replaces the earlier one.
        removeEntry(channel.channelid());
        *m_channels.add_channel() = channel;
    }
    rebuildChannels();
}

void DecoderControlWidget::setBusy(bool busy)
{
    m_busy = busy;
    // A layout read that came while a request waited runs once it is over.
    if (!busy && m_layoutStale && isVisible())
        QMetaObject::invokeMethod(this, &DecoderControlWidget::loadLayout, Qt::QueuedConnection);
}

void DecoderControlWidget::on_pushButtonStyle1_clicked() { chooseStyle(1); }
void DecoderControlWidget::on_pushButtonStyle2_clicked() { chooseStyle(2); }
void DecoderControlWidget::on_pushButtonStyle3_clicked() { chooseStyle(3); }
void DecoderControlWidget::on_pushButtonStyle4_clicked() { chooseStyle(4); }
void DecoderControlWidget::on_pushButtonStyle5_clicked() { chooseStyle(5); }
void DecoderControlWidget::on_pushButtonStyle6_clicked() { chooseStyle(6); }
void DecoderControlWidget::on_pushButtonStyle7_clicked() { chooseStyle(7); }
void DecoderControlWidget::on_pushButtonStyle8_clicked() { chooseStyle(8); }

// The style number is the side of the grid, so 3 gives 9 channels. It is taken over only after the
// decoder accepts it, so a failure leaves the page as it was.
void DecoderControlWidget::chooseStyle(int style)
{
    if (style == m_windowStyle || m_busy)
        return;
    setBusy(true);
    auto done = qScopeGuard([this] { setBusy(false); });
    MaskGuard mask(nullptr, nullptr);
    // Gives the mask a chance to appear before the request holds up the thread.
    QApplication::processEvents();
    if (!DecoderCommunication::getInstance()->setWindowStyle(_DECODER_WINDOW_STYLE(style))) {
        // Closed before the message box, so the two are not on screen together.
        mask.close();
        critical(tr("设置失败！"), Q_FUNC_INFO);
        return;
    }
    m_windowStyle = style;
    rebuildChannels();
}

void DecoderControlWidget::removeEntry(int number)
{
    auto* channels = m_channels.mutable_channel();
    for (int i = 0; i < channels->size(); ++i) {
        if (channels->Get(i).channelid() == number) {
            // One deletion is enough, since each channel has at most one entry; the return also
            // ends the loop before the shifted indexes matter.
            channels->DeleteSubrange(i, 1);
            return;
        }
    }
}

void DecoderControlWidget::rebuildChannels()
{
    const int n = m_windowStyle;
    auto* channels = m_channels.mutable_channel();
    // Runs backwards because a deletion shifts the entries behind it. Going from 3 by 3 to 2 by 2
    // drops channels 4 to 8, and their sources do not come back when the grid grows again.
    for (int i = channels->size() - 1; i >= 0; --i) {
        if (channels->Get(i).channelid() >= n * n)
            channels->DeleteSubrange(i, 1);
    }
    const qreal w = ui->graphicsView->width() - 2;
    const qreal h = ui->graphicsView->height() - 2;
    m_scene->clear();
    m_scene->setSceneRect(0, 0, w, h);
    // The clear above deleted the items, so the selection would point to a dead one. A channel
    // must be pressed again before PTZ works.
    m_currentChannel = nullptr;
    const qreal cw = w / n;
    const qreal ch = h / n;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // Numbers run along the rows: in a 3 by 3 grid, row 1 and column 2 is channel 5.
            const int number = r * n + c;
            NET_SDK::_SCREEN_MAP_INFO info;
            info.index = number;
            info.groupIndex = -1;
            info.outputPort = -1;
            // Each position is cut from the full product, so rounding does not add up: 100 pixels
            // in 3 columns give x 0, 33 and 66, each 33 wide.
            info.x = int(c * cw);
            info.y = int(r * ch);
            info.width = int(cw);
            info.height = int(ch);
            info.scale = 1.0;
            auto* item = new UICanvasScreenItem(nullptr);
            m_scene->addItem(item);
            item->setMatrixFlag();
            item->setPos(info.x, info.y);
            item->setSize(info.width, info.height);
            item->setItemMoveable(false);
            item->setItemResizeable(false);
            item->setScreenMapInfo(info);
            // Stays a default message when the channel has no entry.
            pb::VideoSource source;
            for (const pb::Channel& channel : m_channels.channel()) {
                if (channel.channelid() == number && channel.videosource_size() > 0) {
                    source = channel.videosource(0);
                    break;
                }
            }
            item->setData(SourceKey, VideoSourcePayload::serialize(source));
            item->setText(VideoSourcePayload::text(source.name()));
        }
    }
}

void DecoderControlWidget::mousePressScreen(UICanvasScreenItem* item)
{
    if (!isOwnItem(item))
        return;
    // Descending order puts the topmost item first, so a lower index means lying above. Everything
    // above the pressed item is moved beneath it, and the order is read anew for each comparison
    // because every move changes it. Items with a parent are skipped, as stacking works only among
    // siblings.
    const QList<QGraphicsItem*> topDown = m_scene->items(Qt::DescendingOrder);
    for (QGraphicsItem* other : topDown) {
        if (other == item || other->parentItem())
            continue;
        // Items already beneath the pressed one keep their place.
        if (m_scene->items(Qt::DescendingOrder).indexOf(other) < m_scene->items(Qt::DescendingOrder).indexOf(item))
            other->stackBefore(item);
    }
    m_currentChannel = item;
}

bool DecoderControlWidget::droppedScreen(UICanvasScreenItem* item, QVariant data)
{
    if (!isOwnItem(item))
        return false;
    return bind(item, data.toByteArray());
}

// Sends the source to the decoder, then updates the cell and m_channels together, so a later
// rebuild draws the same binding.
bool DecoderControlWidget::bind(UICanvasScreenItem* item, const QByteArray& bytes)
{
    pb::VideoSource source;
    if (!VideoSourcePayload::parse(bytes, &source)) {
        critical(tr("视频源无效！"), Q_FUNC_INFO);
        return false;
    }
    const int number = item->getScreenMapInfo().index;
    QPointer<UICanvasScreenItem> guard(item);
    // Auto assignment calls this while already busy. Restoring the earlier state, and not plain
    // false, keeps the page reserved for the rest of its loop.
    const bool wasBusy = m_busy;
    setBusy(true);
    const bool sent = DecoderCommunication::getInstance()->setChannelVideoSource(number, source);
    setBusy(wasBusy);
    if (!sent) {
        critical(tr("设置失败！"), Q_FUNC_INFO);
        return false;
    }
    // The wait ran events; the page holds off rebuilds while busy, the item is checked all the same.
    if (!guard)
        return false;
    item->setData(SourceKey, bytes);
    item->setText(VideoSourcePayload::text(source.name()));
    // Removing before adding keeps one entry per channel.
    removeEntry(number);
    pb::Channel* entry = m_channels.add_channel();
    entry->set_channelid(number);
    *entry->add_videosource() = source;
    return true;
}

bool DecoderControlWidget::doubleClickScreen(UICanvasScreenItem* item)
{
    if (!isOwnItem(item))
        return false;
    return unbind(item);
}

bool DecoderControlWidget::unbind(UICanvasScreenItem* item)
{
    if (!item)
        return false;
    pb::VideoSource source;
    // A cell without a source gives false with no message and no request, so a double click on it
    // does nothing.
    if (!VideoSourcePayload::fromVariant(item->data(SourceKey), &source))
        return false;
    const int number = item->getScreenMapInfo().index;
    QPointer<UICanvasScreenItem> guard(item);
    const bool wasBusy = m_busy;
    setBusy(true);
    const bool closed = DecoderCommunication::getInstance()->closeChannel(number);
    setBusy(wasBusy);
    if (!closed) {
        critical(tr("设置失败！"), Q_FUNC_INFO);
        return false;
    }
    if (!guard)
        return false;
    // The empty value marks the cell as unbound for the checks in Clear and PtzControl.
    item->setData(SourceKey, QVariant());
    item->setText(QString());
    removeEntry(number);
    return true;
}

QList<QPointer<UICanvasScreenItem>> DecoderControlWidget::collectChannels() const
{
    // A snapshot of guarded pointers: an item deleted while events run turns null in the list. The
    // order is the stacking order, which starts as channel order but puts a pressed channel last.
    QList<QPointer<UICanvasScreenItem>> channels;
    for (QGraphicsItem* item : m_scene->items(Qt::AscendingOrder)) {
        if (item->type() == UICanvasScreenItem::Type)
            channels << static_cast<UICanvasScreenItem*>(item);
    }
    return channels;
}

void DecoderControlWidget::on_pushButtonAuto_clicked()
{
    if (m_busy)
        return;
    setBusy(true);
    auto done = qScopeGuard([this] { setBusy(false); });
    pb::VideoSourceGroupManage groups;
    if (!DecoderCommunication::getInstance()->getVideoSource(&groups)) {
        critical(tr("获取视频源失败！"), Q_FUNC_INFO);
        return;
    }
    QList<QByteArray> sources;
    for (const pb::VideoSourceGroup& group : groups.videosourcegroup()) {
        for (const pb::VideoSource& source : group.videosource())
            sources << VideoSourcePayload::serialize(source);
    }
    // Also keeps the division by the number of sources below from being one by zero.
    if (sources.isEmpty()) {
        critical(tr("请先配置视频源！"), Q_FUNC_INFO);
        return;
    }
    MaskGuard mask(nullptr, nullptr);
    QApplication::processEvents();
    const QList<QPointer<UICanvasScreenItem>> channels = collectChannels();
    for (int i = 0; i < channels.size(); ++i) {
        // A deleted item is skipped, never used.
        if (!channels.at(i))
            continue;
        // The sources are reused in turn: 4 channels and 3 sources get 0, 1, 2, 0. The first
        // failure ends the run, and channels bound before it keep their new source.
        if (!bind(channels.at(i), sources.at(i % sources.size())))
            return;
        QApplication::processEvents();
    }
}

void DecoderControlWidget::on_pushButtonClear_clicked()
{
    if (m_busy)
        return;
    setBusy(true);
    auto done = qScopeGuard([this] { setBusy(false); });
    MaskGuard mask(nullptr, nullptr);
    QApplication::processEvents();
    const QList<QPointer<UICanvasScreenItem>> channels = collectChannels();
    for (const QPointer<UICanvasScreenItem>& channel : channels) {
        pb::VideoSource source;
        // Unbound cells must be skipped here, because unbind returns false for them and that would
        // end the whole run.
        if (!channel || !VideoSourcePayload::fromVariant(channel->data(SourceKey), &source))
            continue;
        if (!unbind(channel))
            return;
        QApplication::processEvents();
    }
}

void DecoderControlWidget::PtzControl(int value)
{
    // Problems here go only to the log, with no dialog to interrupt the operator.
    if (!m_currentChannel) {
        qCWarning(lcClient).noquote() << tr("未选择解码通道！");
        return;
    }
    pb::VideoSource source;
    if (!VideoSourcePayload::fromVariant(m_currentChannel->data(SourceKey), &source)) {
        qCWarning(lcClient).noquote() << tr("通道未绑定视频源！");
        return;
    }
    // Only ONVIF sources are steered; for other device types the call ends without a message.
    if (source.devicetype() != pb::ONVIF)
        return;
    DecoderCommunication::getInstance()->ptzControl(ptzCode(value), source);
}
