/*
 * Builds one set of drawing attributes for an owning item and turns their current values into a
 * pen and a brush. create() has to run before the other methods, since applyTo() and
 * outlineWidth() dereference the attribute pointers without a check. Nothing is cached: applyTo()
 * reads the values on each paint, so an owner only has to repaint when an attribute changes.
 */
#include "UICanvasShapeAttributes.h"

#include "UICanvasAttributeFactory.h"
#include "NDBoolAttribute.h"
#include "NDColorAttribute.h"
#include "NDIntAttribute.h"

#include <QBrush>
#include <QPainter>

void UICanvasShapeAttributes::create(QObject *owner, const DisplayNames &names, const QColor &fillColor,
                                     int outlineWidth, const QColor &outlineColor)
{
    m_roundedAttribute =
        UICanvasAttributeFactory::make<NDBoolAttribute>(owner, QStringLiteral("bRounded"), names.rounded, false);
    m_fillColorEnableAttribute = UICanvasAttributeFactory::make<NDBoolAttribute>(
            owner, QStringLiteral("bFillColor"), names.fillColorEnable, false);
    m_fillColorAttribute = UICanvasAttributeFactory::make<NDColorAttribute>(
            owner, QStringLiteral("fillColor"), names.fillColor, fillColor);
    // The fill switch also starts off, so a new shape shows its outline only, whatever fill colour
    // it was given.
    m_fillColorAttribute->setEnable(false);
    m_outlineAttribute =
        UICanvasAttributeFactory::make<NDBoolAttribute>(owner, QStringLiteral("bOutline"), names.outline, true);
    m_outlineWidthAttribute = UICanvasAttributeFactory::make<NDIntAttribute>(
            owner, QStringLiteral("outlineWidth"), names.outlineWidth, outlineWidth);
    m_outlineWidthAttribute->setValueRange(1, 20);
    m_outlineColorAttribute = UICanvasAttributeFactory::make<NDColorAttribute>(
            owner, QStringLiteral("outlineColor"), names.outlineColor, outlineColor);
}

QList<NDAttributeBase *> UICanvasShapeAttributes::all() const
{
    return {m_roundedAttribute, m_fillColorEnableAttribute, m_fillColorAttribute,
            m_outlineAttribute, m_outlineWidthAttribute,    m_outlineColorAttribute};
}

QList<NDAttributeBase *> UICanvasShapeAttributes::repaintAttributes() const
{
    return {m_fillColorEnableAttribute, m_fillColorAttribute, m_outlineAttribute, m_outlineWidthAttribute,
            m_outlineColorAttribute};
}

QPen UICanvasShapeAttributes::applyTo(QPainter *painter, qreal widthFactor) const
{
    // Starting from NoPen and setting it even with the outline off keeps a pen set earlier on the
    // painter from being used.
    QPen pen(Qt::NoPen);
    if (m_outlineAttribute->getValue().toBool()) {
        pen = QPen(m_outlineColorAttribute->getValue().value<QColor>());
        // The width stays fractional: an outline width of 3 with a factor of 0.5 gives a pen of
        // 1.5.
        pen.setWidthF(outlineWidth() * widthFactor);
        pen.setStyle(Qt::SolidLine);
    }
    painter->setPen(pen);
    if (m_fillColorEnableAttribute->getValue().toBool())
        painter->setBrush(QBrush(m_fillColorAttribute->getValue().value<QColor>(), Qt::SolidPattern));
    else
        painter->setBrush(Qt::NoBrush);
    return pen;
}

int UICanvasShapeAttributes::outlineWidth() const
{
    return m_outlineWidthAttribute->getValue().toInt();
}

void UICanvasShapeAttributes::createScreenLook(QObject *owner, const DisplayNames &names)
{
    create(owner, names, QColor(43, 43, 48, 204), 2, QColor(255, 255, 255, 255));
}
