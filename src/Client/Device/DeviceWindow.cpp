/*
 * Draws the device as a scaled chassis picture with an item and a lamp per port, and swaps the
 * settings page when the operator presses the picture. reScale() picks the picture by the port
 * counts, sets m_scale from the view's width and then has both refresh methods rebuild the port
 * items at that scale. Device signals, resizes and shows lead to reScale() or to the refreshes
 * alone. A press goes through eventFilter() to choosePage(), which finds the item in the port maps
 * and passes the matching page to showPage().
 */
#include "Device/DeviceWindow.h"

#include "Common/AfterShow.h"

#include "Device/CtrlCardSettingsWidget.h"
#include "Device/GraphicsPixmapItem.h"
#include "Device/InputCardSettingsWidget.h"
#include "Device/OutputCardSettingsWidget.h"
#include "Device/PreviewCardSettingsWidget.h"
#include "Log/ClientLogging.h"
#include "ui_DeviceWindow.h"

#include "DeviceConfigManage.h"
#include "NetSdkRules.h"

#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsScene>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>

namespace {

// Chassis geometry in picture pixels.
constexpr qreal PortPitch = 242;
constexpr qreal ControlCardX = 3882;
constexpr int PortsPerCard = 8;

// Offsets for one card in unscaled picture pixels: the port in column c stands at c * PortPitch +
// portX, and its lamp takes one of the two lamp rows.
struct OutputCardPlace
{
    qreal portX, portY, lampX, lampEvenY, lampOddY;
};

// Where the output cards stand, by cardSlot; other slots are not drawn.
const QHash<int, OutputCardPlace> &outputCardPlaces()
{
    static const QHash<int, OutputCardPlace> places = {
        {0, {48, 292, 238, 280, 336}},
        {1, {48, 92, 238, 80, 136}},
        {2, {1980, 92, 2180, 80, 136}},
    };
    return places;
}

QString raisedPart(int count, bool raise)
{
    // Integer division rounds up to a multiple of 8: 12 gives 19 / 8 * 8 = 16, while 16 gives 23 /
    // 8 * 8 = 16 and 0 stays 0.
    const int n = raise ? (count + 7) / 8 * 8 : count;
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString DeviceWindow::picturePath(const QString &name)
{
    return QStringLiteral(":/device/resource/device/%1.png").arg(name);
}

QString DeviceWindow::modelName(int inputs, int outputs)
{
    return QLatin1Char('M') + raisedPart(inputs, true) + raisedPart(outputs, true);
}

QStringList DeviceWindow::modelCandidates(int inputs, int outputs)
{
    // Counts of 12 and 12 give M1616, then M1212; 8 and 16 give M0816 both ways, so it is listed
    // once.
    QStringList names{modelName(inputs, outputs)};
    const QString plain = QLatin1Char('M') + raisedPart(inputs, false) + raisedPart(outputs, false);
    if (!names.contains(plain))
        names << plain;
    return names;
}

DeviceWindow::DeviceWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::DeviceWindow)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("DeviceWindow"));
    m_scrollArea = ui->scrollArea;
    m_scene = new QGraphicsScene(ui->graphicsView);
    m_scene->setBackgroundBrush(Qt::transparent);
    // The page's own background shows around the chassis, not the view's base.
    ui->graphicsView->setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; border: none; }"));
    // Presses arrive as events of the scene, not of this window, so the filter is what leads them
    // to choosePage().
    m_scene->installEventFilter(this);
    ui->graphicsView->setScene(m_scene);

    showPage(new CtrlCardSettingsWidget(nullptr));

    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // The port counts may be unknown while the window is built, so the picture is also drawn when
    // the device reports itself initialized.
    connect(device, &DeviceConfigManage::Initialized, this, &DeviceWindow::reScale);
    connect(device, &DeviceConfigManage::disconnected, this, &DeviceWindow::onDisconnected);
    connect(device, &DeviceConfigManage::inputcardChanged, this, &DeviceWindow::onInputCardChanged);
    connect(device, &DeviceConfigManage::outputcardChanged, this, &DeviceWindow::onOutputCardChanged);
}

DeviceWindow::~DeviceWindow()
{
    // The scene is a child of the view and outlives this destructor's body, so the filter is taken
    // off before the window's own members go.
    m_scene->removeEventFilter(this);
    delete ui;
}

QGraphicsView *DeviceWindow::graphicsView() const
{
    return ui->graphicsView;
}

QPixmap DeviceWindow::picture(const QString &name)
{
    auto it = m_pictures.constFind(name);
    if (it != m_pictures.constEnd())
        return it.value();
    QPixmap pixmap;
    const QString path = picturePath(name);
    if (QFile::exists(path))
        pixmap.load(path);
    // A null pixmap is kept too, so a picture that does not exist is looked for only once.
    m_pictures.insert(name, pixmap);
    return pixmap;
}

QPixmap DeviceWindow::scaled(const QPixmap &pixmap) const
{
    if (pixmap.isNull())
        return pixmap;
    // The height follows the width, and the width never falls below 1: 242 pixels at a scale of
    // 0.225 are 54.45, cut to 54.
    return pixmap.scaledToWidth(qMax(1, int(pixmap.width() * m_scale)), Qt::SmoothTransformation);
}

void DeviceWindow::reScale()
{
    const NET_SDK::_DEV_INFO *info = DeviceConfigManage::getInstance()->getDevInfo(false);
    if (!info)
        return; // no device record (yet): keep what is shown
    const QStringList names = modelCandidates(info->hdInputCount, info->hdOutputCount);
    // The model name is the raised one even when the picture found below belongs to the plain
    // counts.
    m_model = names.first();
    QPixmap chassis;
    for (const QString &name : names) {
        chassis = picture(name);
        if (!chassis.isNull())
            break;
    }
    if (chassis.isNull()) {
        qCWarning(lcClient).noquote() << picturePath(m_model) << "File not exists";
        return;
    }

    // Kept for showEvent(), which compares it with the current width to decide whether a full
    // rescale is needed.
    m_scaledForWidth = ui->graphicsView->width();
    // The chassis takes at most nine tenths of the view and is never enlarged. A view of 1000
    // gives w90 = 900: a picture 4000 wide is scaled by 900 / 4000 = 0.225, one 800 wide by 900 /
    // 900 = 1.
    const int w90 = int(ui->graphicsView->width() - ui->graphicsView->width() * 0.1);
    m_scale = w90 > 0 ? double(w90) / qMax(chassis.width(), w90) : 1.0;
    m_scene->setSceneRect(0, 0, chassis.width() * m_scale, chassis.height() * m_scale);

    const QPixmap chassisScaled = scaled(chassis);
    // The item is made once and later only gets a new pixmap. Being added first, it stays below
    // the control card and the ports, since items of equal Z value stack in the order of
    // insertion.
    if (!m_chassisItem)
        m_chassisItem = m_scene->addPixmap(chassisScaled);
    else
        m_chassisItem->setPixmap(chassisScaled);

    const QPixmap control = scaled(picture(QStringLiteral("control")));
    if (!m_controlItem)
        m_controlItem = m_scene->addPixmap(control);
    else
        m_controlItem->setPixmap(control);
    m_controlItem->setPos(ControlCardX * m_scale, 0);

    // The ports come last because placePort() scales both pictures and positions by the m_scale
    // set above.
    refreshPortInput();
    refreshPortOutput();
}

void DeviceWindow::removePort(QMap<int, GraphicsPixmapItem *> &ports, QMap<int, QGraphicsPixmapItem *> &lamps,
                              int port)
{
    // take() clears the map entry before the delete, so the maps never hold a freed item;
    // removeItem() hands ownership back to this code.
    if (GraphicsPixmapItem *item = ports.take(port)) {
        m_scene->removeItem(item);
        delete item;
    }
    if (QGraphicsPixmapItem *lamp = lamps.take(port)) {
        m_scene->removeItem(lamp);
        delete lamp;
    }
}

void DeviceWindow::placePort(bool input, int port, const QString &kind, bool signal, const QPointF &portPos,
                             const QPointF &lampPos)
{
    QMap<int, GraphicsPixmapItem *> &ports = input ? m_inputPorts : m_outputPorts;
    QMap<int, QGraphicsPixmapItem *> &lamps = input ? m_inputLamps : m_outputLamps;
    // The kind is the port's default name in lower case and selects the files: its name followed
    // by _port, _port_signal or _port_hover.
    const QPixmap hover = picture(kind + QStringLiteral("_port_hover"));
    const QPixmap face = picture(kind + (signal ? QStringLiteral("_port_signal") : QStringLiteral("_port")));
    const QString lampName = input ? (signal ? QStringLiteral("led_on") : QStringLiteral("led_off"))
                                   : (signal ? QStringLiteral("led_out_on") : QStringLiteral("led_out_off"));
    const QPixmap lampPicture = picture(lampName);

    // The old pair goes before the checks, so a port whose pictures are missing disappears instead
    // of showing an outdated state.
    removePort(ports, lamps, port);
    if (port < 0 || face.isNull() || hover.isNull())
        return;

    auto *item = new GraphicsPixmapItem;
    m_scene->addItem(item);
    ports.insert(port, item);
    // choosePage() reads the port number back from this key to look the item up in the maps.
    item->setData(PortKey, port);
    item->setPixmap(scaled(face));
    item->setHoverPixmap(scaled(hover));
    item->setPos(portPos * m_scale);
    // isNull() is true only when both coordinates are zero. A hidden item stays in its map, but
    // the scene does not report it under the mouse, so it cannot be chosen.
    item->setVisible(!portPos.isNull());

    auto *lamp = new QGraphicsPixmapItem;
    m_scene->addItem(lamp);
    lamps.insert(port, lamp);
    lamp->setData(PortKey, port);
    lamp->setPixmap(scaled(lampPicture));
    lamp->setPos(lampPos * m_scale);
    lamp->setVisible(!lampPos.isNull());
}

void DeviceWindow::refreshPortInput()
{
    const auto ports = DeviceConfigManage::getInstance()->getInputCardPortList(false);
    for (const NET_SDK::_CARD_PORT_INFO &info : ports) {
        // Port 0 stands at x 1980 with its lamp at (2180, 280). Port 1 stands at 1980 + 242 =
        // 2222, and its lamp at (2180, 336), because p - 1 puts it in the column of port 0.
        const int p = info.portIndex;
        // The lamps of a pair of ports stand one above the other.
        const QPointF lamp = p % 2 == 0 ? QPointF(p * PortPitch + 2180, 280) : QPointF((p - 1) * PortPitch + 2180, 336);
        placePort(true, p, info.defaultName.toLower(), info.signalPresent, QPointF(p * PortPitch + 1980, 292), lamp);
    }
}

void DeviceWindow::refreshPortOutput()
{
    const auto ports = DeviceConfigManage::getInstance()->getOutputCardPortList(false);
    for (const NET_SDK::_CARD_PORT_INFO &info : ports) {
        const int p = info.portIndex;
        // Both points start out null, which placePort() takes as hidden, so a port without a place
        // needs no branch of its own.
        QPointF portPos, lampPos;
        const auto place = outputCardPlaces().constFind(info.cardIndex);
        // A port on an unknown card, or with no place on its card, is not drawn.
        if (place != outputCardPlaces().constEnd() && info.cardPort >= 0) {
            // The column on the card, 0 to 7. On slot 2, port 3 with cardPort 3 stands at x 3 *
            // 242 + 1980 = 2706 and its lamp at 2 * 242 + 2180 = 2664, y 136, right below the lamp
            // of port 2 with cardPort 2.
            const int c = info.cardPort % PortsPerCard;
            portPos = QPointF(c * PortPitch + place->portX, place->portY);
            // The row follows the parity of the port number, as the device labels it.
            lampPos = p % 2 == 0 ? QPointF(c * PortPitch + place->lampX, place->lampEvenY)
                                 : QPointF((c - 1) * PortPitch + place->lampX, place->lampOddY);
        }
        placePort(false, p, info.defaultName.toLower(), info.signalPresent, portPos, lampPos);
    }
}

void DeviceWindow::onDisconnected()
{
    // clear() deletes every item, so all pointers and maps below must be emptied with it;
    // otherwise reScale() would use freed items and removePort() would delete them again. The
    // decoded pictures stay for the next connection.
    m_scene->clear();
    m_scale = 1.0;
    m_chassisItem = nullptr;
    m_controlItem = nullptr;
    m_inputPorts.clear();
    m_inputLamps.clear();
    m_outputPorts.clear();
    m_outputLamps.clear();
}

void DeviceWindow::onInputCardChanged()
{
    // A hidden page skips the work, because showEvent() refreshes the ports anyway.
    if (!isHidden())
        refreshPortInput();
}

void DeviceWindow::onOutputCardChanged()
{
    if (!isHidden())
        refreshPortOutput();
}

void DeviceWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    reScale();
}

void DeviceWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The picture was scaled for whatever size the page had while hidden
    // (at login, or before the window was resized on another tab).
    AfterShow::queue(this, [this] {
        // At an unchanged width only the ports can be out of date. After a disconnect
        // m_chassisItem is null, so the whole picture is built again.
        if (m_chassisItem && m_scaledForWidth == ui->graphicsView->width()) {
            refreshPortInput();
            refreshPortOutput();
        } else {
            reScale();
        }
    });
}

bool DeviceWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scene && event->type() == QEvent::GraphicsSceneMousePress) {
        auto *press = static_cast<QGraphicsSceneMouseEvent *>(event);
        if (press->button() == Qt::LeftButton)
            choosePage(press->scenePos());
    }
    // The press is only watched, not consumed: the scene still handles it, which is how the
    // pressed port becomes selected.
    return false;
}

void DeviceWindow::showPage(QWidget *page)
{
    // Out of the scroll area first, so that only the deferred delete frees it.
    QWidget *old = m_scrollArea->takeWidget();
    if (old)
        old->deleteLater();
    // A null page is valid and leaves the scroll area empty.
    m_cardPage = page;
    if (page)
        m_scrollArea->setWidget(page);
}

void DeviceWindow::choosePage(const QPointF &scenePos)
{
    QGraphicsPixmapItem *top = nullptr;
    const QList<QGraphicsItem *> hits = m_scene->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *item : hits) {
        // Port items do not override type(), so they match here like the plain pixmap items. The
        // list runs from the top down, so the first match is the one the operator sees.
        if (item->type() == QGraphicsPixmapItem::Type) {
            top = static_cast<QGraphicsPixmapItem *>(item);
            break;
        }
    }
    // A press beside all pictures leaves the current page in place.
    if (!top)
        return;

    QWidget *page = nullptr;
    // The chassis and the control card carry no port number and read as 0, so the branches compare
    // the item itself with the map entry. The chassis or a lamp matches none of them, and the page
    // area is emptied.
    const int port = top->data(PortKey).toInt();
    if (top == m_controlItem) {
        page = new CtrlCardSettingsWidget(nullptr);
    } else if (m_inputPorts.value(port) == top) {
        auto *input = new InputCardSettingsWidget(nullptr);
        input->setPort(port);
        page = input;
    } else if (m_outputPorts.value(port) == top) {
        const NET_SDK::_CARD_PORT_INFO info = DeviceConfigManage::getInstance()->getOutputCardPortInfo(port);
        // On a preview card a single port opens a page, disabled for reading only; the card's
        // other ports leave the area empty.
        if (info.cardType == NET_SDK::CARD_TYPE_PREVIEW) {
            if (info.cardPort == NET_SDK::PreviewCardSettingsPort) {
                page = new PreviewCardSettingsWidget(nullptr);
                page->setEnabled(false);
            }
        } else {
            auto *output = new OutputCardSettingsWidget(nullptr);
            output->setPort(port);
            page = output;
        }
    }
    showPage(page);
}
