#pragma once

#include <QGraphicsPixmapItem>
#include <QPixmap>

// A port on the chassis picture: shows its hover picture while the mouse is
// over it, and a dashed outline instead of the standard one while selected.
class GraphicsPixmapItem : public QGraphicsPixmapItem
{
public:
    explicit GraphicsPixmapItem(QGraphicsItem *parent = nullptr);

    void setHoverPixmap(const QPixmap &pixmap);
    QPixmap hoverPixmap() const { return m_hoverPixmap; }

protected:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    QPixmap m_hoverPixmap;
    QPixmap m_savedPixmap;
};
