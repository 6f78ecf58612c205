#pragma once

#include <QtAV/VideoFilter.h>

#include <QColor>
#include <QRectF>

// Draws a clip rectangle over a renderer's picture, in the renderer
// widget's coordinates.
class CustomVideoFilter : public QtAV::VideoFilter
{
    Q_OBJECT

public:
    explicit CustomVideoFilter(QObject *parent = nullptr);

    // Stores the rectangle; a widget parent (the renderer) repaints.
    void setClipRect(const QRectF &rect);
    QRectF clipRect() const { return m_clipRect; }

    static QColor frameColor() { return QColor(255, 0, 0); }

    void process(QPainter *painter, const QRectF &outputRect) override;

private:
    QRectF m_clipRect;
};
