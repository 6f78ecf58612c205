/*
 * Records a line as both a painter path and a list of points, paints it with the outline
 * attributes and saves it as text. While drawing, both hold the same item coordinates; finishPath
 * then centres the path on the item's origin and leaves the points as they were. Loading replays
 * the saved points through the same three drawing steps.
 */
#include "UICanvasPathItem.h"

#include "NDAttributeGroup.h"
#include "NDColorAttribute.h"
#include "NDIntAttribute.h"
#include "NDNodeBase.h"

#include <QJsonObject>
#include <QPainter>
#include <QStringList>

UICanvasPathItem::UICanvasPathItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    // Nothing in this class stretches m_path to a new size.
    setItemResizeable(false);
    NDAttributeGroup *group = m_pCurrentNode->addAttributeGroup(QStringLiteral("ItemAttr"), tr("Item Attribute"));
    m_outlineWidthAttribute = new NDIntAttribute;
    m_outlineWidthAttribute->setName(QStringLiteral("outlineWidth"));
    m_outlineWidthAttribute->setDisplayName(tr("OutLine Width: "));
    m_outlineWidthAttribute->setValueRange(1, 20);
    m_outlineWidthAttribute->setValue(1);
    m_outlineColorAttribute = new NDColorAttribute;
    m_outlineColorAttribute->setName(QStringLiteral("outlineColor"));
    m_outlineColorAttribute->setDisplayName(tr("OutLine Color: "));
    m_outlineColorAttribute->setValue(QColor(10, 10, 10, 255));
    m_pCurrentNode->addAttribute(group, m_outlineWidthAttribute);
    m_pCurrentNode->addAttribute(group, m_outlineColorAttribute);
    connect(m_outlineWidthAttribute, &NDAttributeBase::valueChanged, this, &UICanvasPathItem::onValueChanged);
    connect(m_outlineColorAttribute, &NDAttributeBase::valueChanged, this, &UICanvasPathItem::onValueChanged);
}

UICanvasPathItem::~UICanvasPathItem() = default;

void UICanvasPathItem::startPath(const QPointF &scenePos)
{
    // Mapping depends on where the item stands: at the scene origin the item coordinates equal the
    // scene coordinates.
    const QPointF point = mapFromScene(scenePos);
    m_points.append(point);
    m_path.moveTo(point);
    const QRectF bounds = m_path.boundingRect();
    prepareGeometryChange();
    m_size = QSize(int(bounds.width()), int(bounds.height()));
    update();
}

void UICanvasPathItem::addPathPoint(const QPointF &scenePos)
{
    const QPointF point = mapFromScene(scenePos);
    m_path.lineTo(point);
    m_points.append(point);
    update();
}

void UICanvasPathItem::finishPath()
{
    // Expects the item to be at the origin still, since the centre in item coordinates becomes its
    // position. For points (100,100) and (300,200) the bounds are 200 x 100 with centre (200,150):
    // the item moves there and the path then runs from (-100,-50) to (100,50), so the line stays
    // where it was drawn.
    const QRectF bounds = m_path.boundingRect();
    prepareGeometryChange();
    setSize(int(bounds.width()), int(bounds.height()));
    setPos(bounds.center());
    m_path.translate(-bounds.center());
    update();
}

QPainterPath UICanvasPathItem::getPath() const
{
    return m_path;
}

QVector<QPointF> UICanvasPathItem::getPoints() const
{
    return m_points;
}

QJsonObject UICanvasPathItem::getStoreJson(int offset)
{
    QJsonObject json = UICanvasItemBase::getStoreJson(offset);
    QStringList parts;
    // The points were not shifted by finishPath, so the text keeps the coordinates of the drawing,
    // for example "(100,100);(300,200)".
    for (const QPointF &point : qAsConst(m_points))
        parts.append(QStringLiteral("(%1,%2)").arg(point.x()).arg(point.y()));
    json.insert(QStringLiteral("PointData"), parts.join(QLatin1Char(';')));
    return json;
}

void UICanvasPathItem::fillJsonInfo(const QJsonObject &json)
{
    const QStringList parts = json.value(QStringLiteral("PointData")).toString().split(QLatin1Char(';'));
    bool first = true;
    for (const QString &part : parts) {
        // Cuts off the brackets: "(100,200)" becomes "100,200". An empty string still splits into
        // one empty part, which the size test drops.
        const QStringList fields = part.mid(1, part.size() - 2).split(QLatin1Char(','));
        if (part.size() < 2 || fields.size() < 2)
            continue;
        const QPointF point(fields.at(0).toDouble(), fields.at(1).toDouble());
        if (first) {
            // Replay maps the points from the scene again, so they come back unchanged only while
            // the item stands at the origin; it is moved afterwards, in finishPath.
            startPath(point);
            first = false;
        } else {
            addPathPoint(point);
        }
    }
    if (!first)
        finishPath();
    // Comes last so that finishPath cannot overwrite what the base restores.
    UICanvasItemBase::fillJsonInfo(json);
}

void UICanvasPathItem::onValueChanged()
{
    update();
}

void UICanvasPathItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    QPen pen(m_outlineColorAttribute->getValue().value<QColor>());
    pen.setWidth(m_outlineWidthAttribute->getValue().toInt());
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(m_path);
    painter->restore();
}

QRectF UICanvasPathItem::getCustomRect() const
{
    const int width = m_size.width();
    const int height = m_size.height();
    // Centred on the origin to match the path after finishPath: 200 x 100 gives (-100,-50) to
    // (100,50).
    return QRectF(-(width / 2), -(height / 2), width, height);
}
