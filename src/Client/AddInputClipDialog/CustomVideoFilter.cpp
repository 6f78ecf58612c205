#include "AddInputClipDialog/CustomVideoFilter.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

CustomVideoFilter::CustomVideoFilter(QObject *parent)
    : QtAV::VideoFilter(parent)
{
}

void CustomVideoFilter::setClipRect(const QRectF &rect)
{
    m_clipRect = rect;
    if (auto *widget = qobject_cast<QWidget *>(parent()))
        widget->update();
}

void CustomVideoFilter::process(QPainter *painter, const QRectF &)
{
    if (m_clipRect.isEmpty())
        return;
    // A cosmetic pen inside the rectangle: the frame stays visible at the
    // renderer's edges, where a clip of the whole input lies.
    QPen pen(frameColor(), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_clipRect.adjusted(1, 1, -1, -1));
}
