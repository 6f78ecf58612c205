#include "UICanvasRectItem.h"

#include "NDAttributeGroup.h"
#include "NDBoolAttribute.h"
#include "NDColorAttribute.h"
#include "NDIntAttribute.h"
#include "NDNodeBase.h"

#include <QPainter>

namespace {
template<typename Attribute>
Attribute *makeAttribute(const QString &name, const QString &displayName, const QVariant &value)
{
    auto *attribute = new Attribute;
    attribute->setName(name);
    attribute->setDisplayName(displayName);
    attribute->setValue(value);
    return attribute;
}
} // namespace

UICanvasRectItem::UICanvasRectItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    NDAttributeGroup *group = m_pCurrentNode->addAttributeGroup(QStringLiteral("ItemAttr"), tr("Item Attribute"));
    m_roundedAttribute = makeAttribute<NDBoolAttribute>(QStringLiteral("bRounded"), tr("Is Rounded: "), false);
    m_fillColorEnableAttribute = makeAttribute<NDBoolAttribute>(QStringLiteral("bFillColor"), tr("Is Fill Color: "), false);
    m_fillColorAttribute =
        makeAttribute<NDColorAttribute>(QStringLiteral("fillColor"), tr("Fill Color: "), QColor(150, 150, 150, 255));
    m_fillColorAttribute->setEnable(false);
    m_outlineAttribute = makeAttribute<NDBoolAttribute>(QStringLiteral("bOutline"), tr("Show OutLine: "), true);
    m_outlineWidthAttribute = makeAttribute<NDIntAttribute>(QStringLiteral("outlineWidth"), tr("OutLine Width: "), 1);
    m_outlineWidthAttribute->setValueRange(1, 20);
    m_outlineColorAttribute =
        makeAttribute<NDColorAttribute>(QStringLiteral("outlineColor"), tr("OutLine Color: "), QColor(10, 10, 10, 255));
    for (NDAttributeBase *attribute : std::initializer_list<NDAttributeBase *>{
             m_roundedAttribute, m_fillColorEnableAttribute, m_fillColorAttribute, m_outlineAttribute,
             m_outlineWidthAttribute, m_outlineColorAttribute})
        m_pCurrentNode->addAttribute(group, attribute);
    connect(m_roundedAttribute, &NDAttributeBase::valueChanged, this, &UICanvasRectItem::onRoundValueChanged);
    for (NDAttributeBase *attribute : std::initializer_list<NDAttributeBase *>{
             m_fillColorEnableAttribute, m_fillColorAttribute, m_outlineAttribute, m_outlineWidthAttribute,
             m_outlineColorAttribute})
        connect(attribute, &NDAttributeBase::valueChanged, this, &UICanvasRectItem::onValueChanged);
}

UICanvasRectItem::~UICanvasRectItem() = default;

void UICanvasRectItem::onValueChanged()
{
    update();
}

void UICanvasRectItem::onRoundValueChanged(const QVariant &value)
{
    const bool rounded = value.toBool();
    setItemResizeable(true);
    setItemResizeRatio(rounded, 1.0);
    if (rounded) {
        prepareGeometryChange();
        setSize(m_size.width(), m_size.width());
    }
}

void UICanvasRectItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    if (m_outlineAttribute->getValue().toBool()) {
        QPen pen(m_outlineColorAttribute->getValue().value<QColor>());
        pen.setWidth(m_outlineWidthAttribute->getValue().toInt());
        pen.setStyle(Qt::SolidLine);
        painter->setPen(pen);
    } else {
        painter->setPen(Qt::NoPen);
    }
    if (m_fillColorEnableAttribute->getValue().toBool())
        painter->setBrush(QBrush(m_fillColorAttribute->getValue().value<QColor>(), Qt::SolidPattern));
    else
        painter->setBrush(Qt::NoBrush);
    painter->drawRect(getCustomRect());
    painter->restore();
}
