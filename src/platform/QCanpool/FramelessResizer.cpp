/*
 * Watches one window through an event filter and turns a left press within its outer margin into a
 * resize. The press is first offered to the window system; if that declines, the pressed edges,
 * pointer position and start geometry are stored, and later mouse moves set the geometry until a
 * button is released. Hover moves go through the same edge test to choose the cursor, so the shape
 * shown and the edges grabbed agree.
 */
#include "FramelessResizer.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace QCanpool {

FramelessResizer::FramelessResizer(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // Hover events arrive with no button held and without mouse tracking; updateCursor depends on
    // them.
    m_window->setAttribute(Qt::WA_Hover, true);
    m_window->installEventFilter(this);
}

FramelessResizer::~FramelessResizer() = default;

void FramelessResizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Ends a fallback drag in progress, so enabling again with the button still held does not
    // resume it.
    if (!enabled)
        m_dragEdges = Qt::Edges();
    if (!enabled && m_cursorSet) {
        m_window->unsetCursor();
        m_cursorSet = false;
    }
}

bool FramelessResizer::isEnabled() const
{
    return m_enabled;
}

Qt::Edges FramelessResizer::edgesAt(const QPoint &pos) const
{
    Qt::Edges edges;
    if (!m_enabled || m_window->isMaximized() || m_window->isFullScreen())
        return edges;
    const QRect r = m_window->rect();
    if (!r.contains(pos))
        return edges;
    // With Margin 4 and a window 200 wide, x 0 to 3 is the left edge and 196 to 199 the right. One
    // horizontal and one vertical edge can combine into a corner.
    if (pos.x() < Margin)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= r.width() - Margin)
        edges |= Qt::RightEdge;
    if (pos.y() < Margin)
        edges |= Qt::TopEdge;
    else if (pos.y() >= r.height() - Margin)
        edges |= Qt::BottomEdge;
    return edges;
}

void FramelessResizer::updateCursor(const QPoint &pos)
{
    const Qt::Edges edges = edgesAt(pos);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        shape = Qt::SizeBDiagCursor;
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        shape = Qt::SizeHorCursor;
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        shape = Qt::SizeVerCursor;

    if (edges) {
        m_window->setCursor(shape);
        m_cursorSet = true;
    } else if (m_cursorSet) {
        // The flag limits unsetCursor to a cursor set by this class, so moving over the inside
        // does not reset one the window chose itself.
        m_window->unsetCursor();
        m_cursorSet = false;
    }
}

void FramelessResizer::dragTo(const QPoint &globalPos)
{
    if (!m_enabled)
        return;
    const QPoint delta = globalPos - m_pressGlobal;
    // minimumSizeHint may be invalid (-1, -1) for a window without a layout; expandedTo then keeps
    // the explicit minimum.
    const QSize minimum = m_window->minimumSize().expandedTo(m_window->minimumSizeHint());
    const QSize maximum = m_window->maximumSize();
    // Each move starts from the geometry at the press, not the current one, so clamped steps do
    // not add up.
    QRect r = m_startGeometry;
    if (m_dragEdges & Qt::LeftEdge) {
        // The width is clamped first and the left side derived from it, which keeps the right side
        // still at the limits. From x 100 and width 300, right() is 399; a delta of 50 gives width
        // 250 and left 150.
        const int width = qBound(minimum.width(), r.width() - delta.x(), maximum.width());
        r.setLeft(r.right() + 1 - width);
    } else if (m_dragEdges & Qt::RightEdge) {
        r.setWidth(qBound(minimum.width(), r.width() + delta.x(), maximum.width()));
    }
    if (m_dragEdges & Qt::TopEdge) {
        const int height = qBound(minimum.height(), r.height() - delta.y(), maximum.height());
        r.setTop(r.bottom() + 1 - height);
    } else if (m_dragEdges & Qt::BottomEdge) {
        r.setHeight(qBound(minimum.height(), r.height() + delta.y(), maximum.height()));
    }
    m_window->setGeometry(r);
}

bool FramelessResizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::HoverMove:
        updateCursor(static_cast<QHoverEvent *>(event)->pos());
        break;
    case QEvent::Leave:
        if (m_cursorSet) {
            m_window->unsetCursor();
            m_cursorSet = false;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const Qt::Edges edges = edgesAt(mouse->pos());
        if (!edges)
            break;
        // On success the window system tracks the pointer, so m_dragEdges stays empty and the
        // MouseMove case does not resize a second time.
        if (m_window->windowHandle() && m_window->windowHandle()->startSystemResize(edges))
            return true;
        m_dragEdges = edges;
        m_pressGlobal = mouse->globalPos();
        m_startGeometry = m_window->geometry();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_dragEdges && (mouse->buttons() & Qt::LeftButton)) {
            dragTo(mouse->globalPos());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragEdges) {
            m_dragEdges = Qt::Edges();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace QCanpool
