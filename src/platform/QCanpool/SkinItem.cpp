/*
 * Paints a picture stretched over the widget and reports a click when a left press and its release
 * both land on it. The picture is loaded by name, and its scaled copy is kept between paints until
 * the size changes. A click only emits the signal; the selected state changes through select().
 */
#include "SkinItem.h"

#include <QMouseEvent>
#include <QPainter>

namespace QCanpool {

SkinItem::SkinItem(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

SkinItem::~SkinItem() = default;

void SkinItem::setPixmapName(const QString &name)
{
    m_name = name;
    m_pixmap = QPixmap(name);
    // paintEvent compares sizes only, so without this reset it would go on drawing the old picture
    // at an unchanged size.
    m_scaled = QPixmap();
    update();
}

QString SkinItem::pixmapName() const
{
    return m_name;
}

void SkinItem::select(bool selected)
{
    m_selected = selected;
    update();
}

bool SkinItem::isSelected() const
{
    return m_selected;
}

QSize SkinItem::sizeHint() const
{
    return QSize(240, 150);
}

void SkinItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect inner = rect().adjusted(3, 3, -3, -3);
    if (!m_pixmap.isNull()) {
        if (m_scaled.size() != inner.size())
            m_scaled = m_pixmap.scaled(inner.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap(inner.topLeft(), m_scaled);
    } else {
        painter.fillRect(inner, palette().color(QPalette::Dark));
    }
    if (m_selected || m_hovered) {
        QPen pen(m_selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::Light));
        pen.setWidth(m_selected ? 3 : 1);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The 3-pixel pen is centred on this rectangle and fills exactly the border left around
        // the picture: at width 240 the lines at x 1 and 238 cover 0 to 2 and 237 to 239, and the
        // picture 3 to 236.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void SkinItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SkinItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Moving off the item before letting go cancels the click; m_pressed is cleared either way.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressed = false;
    if (click) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SkinItem::enterEvent(QEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void SkinItem::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace QCanpool
