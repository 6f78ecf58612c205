/*
 * Combines a scene item with a VideoRenderer, so that frames handed to receive() can be shown in a
 * graphics scene through paint().
 */
#pragma once

#include "QtAVGlobal.h"
#include "VideoRenderer.h"

#include <QGraphicsObject>

namespace QtAV {

// A renderer placed in a graphics scene; it draws into (0, 0, size).
class QTAV_EXPORT GraphicsItemRenderer : public QGraphicsObject, public VideoRenderer
{
    Q_OBJECT
public:
    explicit GraphicsItemRenderer(QGraphicsItem *parent = nullptr);
    ~GraphicsItemRenderer() override;

    QGraphicsItem *graphicsItem() override;

    void setSize(const QSizeF &size);
    QSizeF size() const;
    using VideoRenderer::resizeRenderer;
    // Declaring this override would hide the base overload taking a QSize; the using declaration
    // keeps it callable on this class.
    void resizeRenderer(int width, int height) override;
    QSize rendererSize() const override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void scheduleUpdate() override;

private:
    QSizeF m_size{0, 0};
};

} // namespace QtAV
