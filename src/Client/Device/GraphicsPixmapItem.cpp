/*
 * Draws a port picture that changes under the mouse and has its own outline when selected. The
 * hover handlers exchange the item's pixmap, and paint() has the base class draw the current one
 * before adding the outline.
 */
#include "Device/GraphicsPixmapItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {
const QColor OutlineColor(30, 144, 255, 255);
}

GraphicsPixmapItem::GraphicsPixmapItem(QGraphicsItem *parent)
    : QGraphicsPixmapItem(parent)
{
    setAcceptHoverEvents(true);
    setFlags(QGraphicsItem::ItemIsSelectable);
}

void GraphicsPixmapItem::setHoverPixmap(const QPixmap &pixmap)
{
    m_hoverPixmap = pixmap;
}

void GraphicsPixmapItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The standard selection outline is replaced by our own below.
    QStyleOptionGraphicsItem plain;
    if (widget)
        plain.initFrom(widget);
    plain.exposedRect = option->exposedRect;
    if (option->state & QStyle::State_Selected)
        plain.state = QStyle::State_None;
    else
        plain.state = option->state;
    QGraphicsPixmapItem::paint(painter, &plain, widget);

    if (!(option->state & QStyle::State_Selected))
        return;
    // Half the width of the painter's current pen pulls the outline inside boundingRect(): a width
    // of 1 moves each side in by 0.5.
    const qreal w = painter->pen().widthF() / 2.0;
    const QRectF outline = boundingRect().adjusted(w, w, -w, -w);
    painter->setBrush(Qt::NoBrush);
    for (Qt::PenStyle style : {Qt::SolidLine, Qt::DashLine}) {
        QPen pen(OutlineColor, 0, style, Qt::SquareCap, Qt::BevelJoin);
        // A cosmetic pen of width 0 stays one pixel wide at any view scale.
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->drawRect(outline);
    }
}

void GraphicsPixmapItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    // Saved even without a hover picture, because hoverLeaveEvent() restores it unconditionally.
    m_savedPixmap = pixmap();
    if (!m_hoverPixmap.isNull())
        setPixmap(m_hoverPixmap);
    QGraphicsPixmapItem::hoverEnterEvent(event);
}

void GraphicsPixmapItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    setPixmap(m_savedPixmap);
    QGraphicsPixmapItem::hoverLeaveEvent(event);
}
