/*
 * Paints a window and turns gestures on it into requests. Closing, maximising, restacking and
 * source drops are not carried out here: the item emits a signal on the current manager, and a
 * receiver may delete the item in response. Moving and resizing do change the item first, then the
 * manager is told. m_windowInfo is a record that getWindowInfo brings in line with the item's
 * geometry, while customPaint leaves behind the button rectangles that the next press is tested
 * against. Matrix mode changes what is drawn and which gestures are open.
 */
#include "UICanvasWindowItem.h"

#include "UICanvasItemManager.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasVirtualScreenItem.h"

#include "DeviceConfigManage.h"
#include "NDBoolAttribute.h"
#include "NDColorAttribute.h"
#include "NDIntAttribute.h"
#include "NDNodeBase.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>

UICanvasWindowItem::UICanvasWindowItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    setAcceptDrops(true);
    setAcceptHoverEvents(true);

    m_fillColorEnableAttribute = new NDBoolAttribute;
    m_fillColorEnableAttribute->setParent(this);
    m_fillColorEnableAttribute->setName(QStringLiteral("bFillColor"));
    m_fillColorEnableAttribute->setDisplayName(tr("Is Fill Color: "));
    m_fillColorEnableAttribute->setValue(true);

    // bounded(n) yields 0 to n - 1, so hue runs from 1 to 359, saturation from 1 to 249 and
    // lightness from 40 to 199, which keeps pure black and pure white out.
    QRandomGenerator *random = QRandomGenerator::global();
    const int hue = int(random->bounded(359)) + 1;
    const int saturation = int(random->bounded(249)) + 1;
    const int lightness = int(random->bounded(160)) + 40;
    m_fillColorAttribute = new NDColorAttribute;
    m_fillColorAttribute->setParent(this);
    m_fillColorAttribute->setName(QStringLiteral("fillColor"));
    m_fillColorAttribute->setDisplayName(tr("Fill Color: "));
    m_fillColorAttribute->setValue(QColor::fromHsl(hue, saturation, lightness, 255));
    m_fillColorAttribute->setEnable(false);
    connect(m_fillColorEnableAttribute, &NDAttributeBase::valueChanged, this, &UICanvasWindowItem::onValueChanged);
    connect(m_fillColorAttribute, &NDAttributeBase::valueChanged, this, &UICanvasWindowItem::onValueChanged);

    keepOnHorizontalGrid(m_xAttribute);
    keepOnHorizontalGrid(m_widthAttribute);

    // Both stay off until setWindowInfo brings a record that is not maximized.
    setItemResizeable(false);
    setItemMoveable(false);

    // These signals keep the renderer in step with position and stacking. None of them reports a
    // size change, so mouseMoveResizeOperator calls resizeRenderer itself.
    connect(this, &QGraphicsObject::xChanged, this, &UICanvasWindowItem::resizeRenderer);
    connect(this, &QGraphicsObject::yChanged, this, &UICanvasWindowItem::resizeRenderer);
    connect(this, &QGraphicsObject::zChanged, this, &UICanvasWindowItem::resizeRenderer);
}

UICanvasWindowItem::~UICanvasWindowItem() = default;

int UICanvasWindowItem::type() const
{
    return Type;
}

// Stores the record and derives the permitted gestures from it; the position and size in the
// record are not applied to the item. A matrix item keeps the restrictions set by setMatrixFlag,
// whatever the record says.
void UICanvasWindowItem::setWindowInfo(const NET_SDK::_WINDOW_INFO &info)
{
    m_windowInfo = info;
    if (!m_matrix) {
        setFlag(ItemIsSelectable, !info.locked);
        setItemResizeable(!info.maximized);
        setItemMoveable(!info.maximized);
    }
    update();
}

const NET_SDK::_WINDOW_INFO UICanvasWindowItem::getWindowInfo()
{
    // This writes to the stored record, so infoText shows a new geometry only after a call.
    // Fractions are cut off, not rounded: x = 10.7 is stored as 10. With z = 1 the layer is 0.
    m_windowInfo.layer = int(zValue() - 1);
    m_windowInfo.x = int(x());
    m_windowInfo.y = int(y());
    m_windowInfo.width = m_size.width();
    m_windowInfo.height = m_size.height();
    return m_windowInfo;
}

void UICanvasWindowItem::setWindowInfoOld(const NET_SDK::_WINDOW_INFO &info)
{
    m_windowInfoOld = info;
}

NET_SDK::_WINDOW_INFO UICanvasWindowItem::getWindowInfoOld() const
{
    return m_windowInfoOld;
}

void UICanvasWindowItem::setZoomIn(bool zoomIn)
{
    m_zoomIn = zoomIn;
}

bool UICanvasWindowItem::isZoomIn() const
{
    return m_zoomIn;
}

// One way: no method clears the flag. From here on setWindowInfo leaves the gesture flags alone,
// and setVideoRenderer does not switch the fill back on when the renderer is removed.
void UICanvasWindowItem::setMatrixFlag()
{
    m_matrix = true;
    setItemResizeable(false);
    setItemMoveable(false);
    m_fillColorEnableAttribute->setValue(false, false);
    m_fillColorAttribute->setValue(QColor(6, 65, 118, 255), false);
    update();
}

bool UICanvasWindowItem::isMatrix() const
{
    return m_matrix;
}

void UICanvasWindowItem::setVideoRenderer(QtAV::GraphicsItemRenderer *renderer)
{
    m_renderer = renderer;
    if (renderer) {
        // The renderer lies under this item, so a filled body would cover the picture.
        m_fillColorEnableAttribute->setValue(false, false);
        resizeRenderer();
    } else if (!m_matrix) {
        m_fillColorEnableAttribute->setValue(true, false);
    }
}

QtAV::GraphicsItemRenderer *UICanvasWindowItem::getVideoRenderer() const
{
    return m_renderer.data();
}

QRectF UICanvasWindowItem::closeButtonRect() const
{
    return m_closeRect;
}

QRectF UICanvasWindowItem::maximizeButtonRect() const
{
    return m_maximizeRect;
}

void UICanvasWindowItem::resizeRenderer()
{
    if (!m_renderer)
        return;
    // Half a step below the window keeps the picture under its own title yet above the next lower
    // window: with z = 3 it sits at 2.5, over a window at 2.
    m_renderer->setZValue(zValue() - 0.5);
    m_renderer->setPos(pos());
    m_renderer->resizeRenderer(m_size.width(), m_size.height());
}

void UICanvasWindowItem::onValueChanged()
{
    update();
}

QString UICanvasWindowItem::titleText() const
{
    NET_SDK::_CARD_PORT_INFO source = DeviceConfigManage::getInstance()->getInputCardPortInfo(m_windowInfo.source);
    QString title = source.displayName();
    // Clips count from 0 and a negative value means no clip: clip 2 appends "-3", clip -1 nothing.
    if (!m_matrix && m_windowInfo.clip >= 0)
        title += QStringLiteral("-%1").arg(m_windowInfo.clip + 1);
    // The signal state is looked at only for a source with a valid port, so a title gets one mark
    // at most.
    if (source.portIndex < 0)
        title += tr("[InValid Signal]");
    else if (!source.signalPresent)
        title += tr("[No Signal]");
    return title;
}

QString UICanvasWindowItem::infoText() const
{
    return tr("No.:") + QStringLiteral("%1\r\n").arg(m_windowInfo.id + 1) + tr("Layer:")
        + QStringLiteral("%1\r\n").arg(zValue()) + tr("Pos:")
        + QStringLiteral("(%1, %2)\r\n").arg(m_windowInfo.x).arg(m_windowInfo.y) + tr("Size:")
        + QStringLiteral("(%1, %2)\r\n").arg(m_windowInfo.width).arg(m_windowInfo.height);
}

// Tells whether a matrix item has anything to show: its input must have a valid port, and at least
// one of the outputs it spans must be valid and not hidden.
bool UICanvasWindowItem::matrixGate()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    if (device->getInputCardPortInfo(m_windowInfo.source).portIndex < 0)
        return false;
    // The span comes from dynamic properties. With id 4 and a 2 by 2 span, outputs 4 to 7 are
    // checked; if either property is unset the count is 0 and nothing is painted.
    const int count = property("rowCount").toInt() * property("columnCount").toInt();
    for (int i = 0; i < count; ++i) {
        const NET_SDK::_CARD_PORT_INFO output = device->getOutputCardPortInfo(m_windowInfo.id + i);
        if (output.portIndex >= 0 && !output.matrixHidden)
            return true;
    }
    return false;
}

void UICanvasWindowItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_matrix && !matrixGate())
        return;
    const QRectF R(0, 0, m_size.width(), m_size.height());
    const qreal s = painterScale(painter);
    // Lengths multiplied by f cancel the painter's scale and so keep their size on screen: at s =
    // 0.5, f is 2 and the strip is twice m_handleSize high in item units.
    const qreal f = 1.0 / s;
    const qreal h = m_handleSize * f;
    const qreal p = m_framePenWidth * f;
    const QColor fill = m_fillColorAttribute->getValue().value<QColor>();
    const QColor dark = fill.darker(200);

    const QRectF strip(R.left(), R.top(), R.width(), h);
    painter->setPen(Qt::NoPen);
    if (m_fillColorEnableAttribute->getValue().toBool())
        painter->setBrush(QBrush(fill, Qt::SolidPattern));
    else
        painter->setBrush(Qt::NoBrush);
    painter->drawRect(R);
    painter->setBrush(QBrush(dark, Qt::SolidPattern));
    painter->drawRect(strip);

    painter->setPen(QPen(Qt::white));
    const QFont font = scaledFont(painter->font(), s);
    painter->setFont(font);
    const qreal lineHeight = QFontMetricsF(font).height();
    painter->drawText(strip.adjusted(m_handleSize, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, titleText());

    if (!m_matrix) {
        const QRectF info = R.adjusted(m_handleSize, h, 0, 0);
        // The information is left out when not even one line fits below the strip.
        if (info.height() >= lineHeight) {
            painter->drawText(info, Qt::AlignLeft | Qt::AlignTop, infoText());
        }
    }

    // The rectangles stored in this block are the hit areas for mousePressOperator, in item
    // coordinates. They are refreshed only when the buttons are due, which is why a press on an
    // unselected normal window must not be tested against them.
    if (m_matrix || isSelected()) {
        QPen pen(Qt::white);
        pen.setWidthF(p);
        painter->setPen(pen);
        painter->setBrush(QBrush(dark, Qt::SolidPattern));
        QRectF close(strip.right() - h, strip.top(), h, h);
        m_closeRect = close;
        if (close.left() > 0) {
            close.adjust(p, p, -p, -p);
            m_closeRect = close;
            painter->drawRect(close);
            painter->drawPixmap(close.adjusted(2 * p, 2 * p, -2 * p, -2 * p), m_closeNormalPixmap,
                                QRectF(m_closeNormalPixmap.rect()));
            if (!m_matrix) {
                const QRectF maximize = close.translated(-h, 0);
                m_maximizeRect = maximize;
                if (maximize.left() > 0) {
                    painter->drawRect(maximize);
                    const QPixmap &icon = m_windowInfo.maximized ? m_restoreNormalPixmap : m_maximizeNormalPixmap;
                    painter->drawPixmap(maximize.adjusted(2 * p, 2 * p, -2 * p, -2 * p), icon, QRectF(icon.rect()));
                }
            }
        }
    }

    if (isSelected() && !m_matrix && m_itemOperator == OperatorMove)
        drawAlignmentGuides(painter, snapCandidates(), f);
}

// Collects the items whose edges a dragged window can align with; customPaint uses the same list
// for the guides. The pointers are borrowed from the manager's items and are meant for immediate
// use, not for keeping.
QList<UICanvasItemBase *> UICanvasWindowItem::snapCandidates() const
{
    QList<UICanvasItemBase *> candidates;
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return candidates;
    const QStringList names = manager->getAllNodeNames();
    bool virtualScreens = false;
    for (const QString &name : names) {
        if (name.contains(QLatin1String("VirtualScreenNode"))) {
            virtualScreens = true;
            break;
        }
    }
    // A single virtual screen replaces the physical screens as snap targets. "VirtualScreenNode"
    // does not start with "ScreenNode", so the prefix test keeps the two kinds apart.
    const QLatin1String screenPrefix = virtualScreens ? QLatin1String("VirtualScreenNode") : QLatin1String("ScreenNode");
    for (const QString &name : names) {
        if (!name.startsWith(screenPrefix) && !name.startsWith(QLatin1String("WindowNode")))
            continue;
        // The window itself is left out, as its own edges would always be the nearest ones; items
        // in another scene or in none are no targets either.
        const auto item = manager->getCanvasItem(name);
        if (item && item.data() != this && item->scene() == scene())
            candidates.append(item.data());
    }
    return candidates;
}

// Returns true only when the press hit a button and a request went out. A normal window has to be
// selected first, because its buttons are drawn only then.
bool UICanvasWindowItem::mousePressOperator(const QPointF &, const QPointF &pos)
{
    if (!m_matrix && !isSelected())
        return false;
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return false;
    // After a request the page may have deleted this item: nothing of it is
    // touched once a signal is out.
    if (m_closeRect.contains(pos)) {
        emit manager->preCloseWindow(this);
        return true;
    }
    if (m_maximizeRect.contains(pos)) {
        emit manager->preMaximizeWindow(this);
        return true;
    }
    emit manager->mousePressWindow(this);
    return false;
}

// Gathers the vertical and horizontal lines of all candidates, measures how far the edges of the
// dragged rectangle are from them, and hands the offsets to placeSnapped.
void UICanvasWindowItem::mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &)
{
    setCursor(Qt::ClosedHandCursor);
    const QRectF Q = dragTarget(scenePos);
    // Dividing by the view scale gives a snap distance in scene units that feels the same at each
    // zoom.
    const qreal t = m_handleSize / viewScale();

    QVector<qreal> xs;
    QVector<qreal> ys;
    const QList<UICanvasItemBase *> candidates = snapCandidates();
    for (UICanvasItemBase *other : candidates) {
        const QRectF O = other->sceneBoundingRect();
        xs << O.left() << O.right();
        ys << O.top() << O.bottom();
        // The node type is what makes the cast below valid. A screen also offers its inner grid
        // lines: 1920 wide from x = 0 with 2 columns adds a line at 960.
        if (other->getCurrentNode()->getNodeType() == UICanvasItemManager::ScreenNode) {
            auto *screen = static_cast<UICanvasScreenItem *>(other);
            for (int i = 1; i < screen->columnCount(); ++i)
                xs << O.left() + i * O.width() / screen->columnCount();
            for (int i = 1; i < screen->rowCount(); ++i)
                ys << O.top() + i * O.height() / screen->rowCount();
        }
    }
    // std::unique removes only neighbouring duplicates, so the values must be sorted first.
    auto unique = [](QVector<qreal> &values) {
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
    };
    unique(xs);
    unique(ys);

    qreal dl = 0, dr = 0, dt = 0, db = 0;
    // Offsets are signed, edge minus line: a left edge at 110 and a line at 100 give 10. Both
    // edges are tried against each line, so a window can align inside or beside a target. Without
    // candidates the offsets stay 0.
    if (xs.size() >= 2) {
        for (int i = 0; i + 1 < xs.size(); ++i) {
            takeCloser(dl, Q.left() - xs.at(i));
            takeCloser(dl, Q.left() - xs.at(i + 1));
            takeCloser(dr, Q.right() - xs.at(i + 1));
            takeCloser(dr, Q.right() - xs.at(i));
        }
    }
    if (ys.size() >= 2) {
        for (int i = 0; i + 1 < ys.size(); ++i) {
            takeCloser(dt, Q.top() - ys.at(i));
            takeCloser(dt, Q.top() - ys.at(i + 1));
            takeCloser(db, Q.bottom() - ys.at(i + 1));
            takeCloser(db, Q.bottom() - ys.at(i));
        }
    }
    placeSnapped(Q, dl, dt, dr, db, t);
}

void UICanvasWindowItem::mouseMoveResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    UICanvasItemBase::mouseMoveResizeOperator(scenePos, pos);
    resizeRenderer();
}

void UICanvasWindowItem::mouseReleaseMoveOperator(const QPointF &scenePos, const QPointF &)
{
    setCursor(Qt::ArrowCursor);
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!manager)
        return;
    // The test uses width and height alone and so expects a scene rectangle that starts at (0, 0).
    // For 1920 by 1080 a release at x = 1920 is outside and one at x = 1919 inside.
    const QRectF sceneArea = scene() ? scene()->sceneRect() : QRectF();
    const bool outside = scenePos.x() <= 0 || scenePos.y() <= 0 || scenePos.x() >= sceneArea.width()
        || scenePos.y() >= sceneArea.height();

    // The final geometry (a virtual screen the window lands on included) is
    // settled before the step is pushed, so one undo takes back the gesture.
    if (!(m_moveable && outside) && scene()) {
        // Descending order puts the topmost item first, so of several stacked virtual screens the
        // upper one takes the window.
        const QList<QGraphicsItem *> under = scene()->items(scenePos, Qt::IntersectsItemShape, Qt::DescendingOrder);
        for (QGraphicsItem *item : under) {
            if (item->type() != UICanvasVirtualScreenItem::Type)
                continue;
            const QRectF target = item->sceneBoundingRect();
            setPos(target.topLeft());
            UICanvasItemBase::setSize(qRound(target.width()), qRound(target.height()));
            break;
        }
    }

    const QList<NDAttributeBase *> attributes{m_xAttribute, m_yAttribute, m_widthAttribute, m_heightAttribute};
    // Copied before the first push, so that whatever a command does to the item cannot alter the
    // values of the second. The first call carries the geometry at the press, the second the one
    // at release.
    const QPointF now = pos();
    const QSize nowSize = m_size;
    manager->changedAttributeValues(attributes,
                                    {int(m_pressItemPos.x()), int(m_pressItemPos.y()), m_pressSize.width(),
                                     m_pressSize.height()},
                                    false);
    manager->changedAttributeValues(attributes, {int(now.x()), int(now.y()), nowSize.width(), nowSize.height()},
                                    true);

    // Releasing a moveable window outside the scene asks for it to be closed; the return keeps the
    // item untouched after the signal.
    if (m_moveable && outside) {
        emit manager->preCloseWindow(this);
        return;
    }
    // Called for its side effect: receivers of the signal below and infoText find the new geometry
    // in the stored record.
    getWindowInfo();
    const QPointF d = pos() - m_pressItemPos;
    // A click without movement sends no request. The size counts too, since landing on a virtual
    // screen may change it while the position stays.
    if (qFuzzyIsNull(d.x()) && qFuzzyIsNull(d.y()) && m_size == m_pressSize)
        return;
    emit manager->preMoveWindow(this);
}

void UICanvasWindowItem::mouseReleaseResizeOperator(const QPointF &scenePos, const QPointF &pos)
{
    // The base class goes first so that m_size is final when it is compared with the size at the
    // press.
    UICanvasItemBase::mouseReleaseResizeOperator(scenePos, pos);
    if (m_size == m_pressSize)
        return;
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        emit manager->preResizeWindow(this);
}

void UICanvasWindowItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    QMenu menu;
    QAction *top = nullptr;
    QAction *bottom = nullptr;
    QAction *close = nullptr;
    if (!m_matrix) {
        top = menu.addAction(tr("MoveTop"));
        bottom = menu.addAction(tr("MoveBottom"));
        close = menu.addAction(tr("Close"));
    } else {
        // A matrix item offers nothing but closing, and that only while both its input and its
        // first output have valid ports; otherwise no menu opens.
        DeviceConfigManage *device = DeviceConfigManage::getInstance();
        if (device->getInputCardPortInfo(m_windowInfo.source).portIndex >= 0
            && device->getOutputCardPortInfo(m_windowInfo.id).portIndex >= 0)
            close = menu.addAction(tr("Close"));
    }
    event->accept();
    if (menu.isEmpty())
        return;
    // exec runs an event loop of its own in which this item may be deleted, so the guard must be
    // tested before any use of this.
    QPointer<UICanvasWindowItem> self(this);
    QAction *chosen = menu.exec(event->screenPos());
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    if (!self || !chosen || !manager)
        return;
    // Entries that were not added are null and cannot match, because chosen is known to be
    // non-null here.
    if (chosen == top)
        emit manager->topWindow(this);
    else if (chosen == bottom)
        emit manager->bottomWindow(this);
    else if (chosen == close)
        emit manager->preCloseWindow(this);
}

void UICanvasWindowItem::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    acceptSourceDrag(event, {QStringLiteral("input")});
}

void UICanvasWindowItem::dragLeaveEvent(QGraphicsSceneDragDropEvent *)
{
    endDragHover();
}

void UICanvasWindowItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    int index = -1;
    int clip = -1;
    if (!takeInputDrop(event, index, clip))
        return;
    if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
        emit manager->droppedWindow(this, index, clip);
}

void UICanvasWindowItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // A receiver of doubleClickWindow may delete the item, hence the guard before the inherited
    // handler. Locked or maximized windows send no request but still get that handler.
    QPointer<UICanvasWindowItem> self(this);
    if (!m_windowInfo.locked && !m_windowInfo.maximized) {
        if (UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager())
            emit manager->doubleClickWindow(this);
    }
    if (self)
        QGraphicsItem::mouseDoubleClickEvent(event);
}
