#pragma once

#include <QColor>
#include <QList>
#include <QPen>
#include <QString>

class NDAttributeBase;
class NDBoolAttribute;
class NDColorAttribute;
class NDIntAttribute;
class QObject;
class QPainter;

// The six drawing attributes shared by the screen, virtual screen, rectangle
// and ellipse items (rounded, fill, outline) and the pen and brush they give.
// The display texts come from the item, so they stay in its own tr() context.
class UICanvasShapeAttributes
{
public:
    struct DisplayNames {
        QString rounded;
        QString fillColorEnable;
        QString fillColor;
        QString outline;
        QString outlineWidth;
        QString outlineColor;
    };

    // Creates the attributes as children of `owner`; the fill colour is
    // disabled for editing and the outline width ranges over 1..20.
    void create(QObject *owner, const DisplayNames &names, const QColor &fillColor, int outlineWidth,
                const QColor &outlineColor);

    // All six in their order, and the five that only repaint (all but rounded).
    QList<NDAttributeBase *> all() const;
    QList<NDAttributeBase *> repaintAttributes() const;

    // Sets the outline pen (width = outlineWidth x widthFactor, or no pen)
    // and the fill brush (or none) on the painter; returns the pen.
    QPen applyTo(QPainter *painter, qreal widthFactor) const;

    int outlineWidth() const;

    // The look a screen and a split cell start with: dark translucent fill,
    // white outline of width 2.
    void createScreenLook(QObject *owner, const DisplayNames &names);

    NDBoolAttribute *m_roundedAttribute = nullptr;
    NDBoolAttribute *m_fillColorEnableAttribute = nullptr;
    NDColorAttribute *m_fillColorAttribute = nullptr;
    NDBoolAttribute *m_outlineAttribute = nullptr;
    NDIntAttribute *m_outlineWidthAttribute = nullptr;
    NDColorAttribute *m_outlineColorAttribute = nullptr;
};
