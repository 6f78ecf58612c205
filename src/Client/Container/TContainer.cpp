/*
 * Turns mouse and key input into moves and resizes of a frame within its parent. Hovering chooses
 * a mode from the pointer's zone, a press records where the frame was gripped, and a drag applies
 * the chosen mode. Mouse handling depends on m_inFocus, which the focus events switch. The corner
 * handles are painted on the parent through an event filter, so a geometry change must also
 * repaint the parent, and it is announced by newGeometry.
 */
#include "Container/TContainer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

TContainer::TContainer(QWidget *parent, const QPoint &position, QWidget *child)
    : QWidget(parent)
    , m_child(child)
{
    // Closing the frame deletes it, and with it the child it has taken over.
    setAttribute(Qt::WA_DeleteOnClose);
    setVisible(true);
    setAutoFillBackground(false);
    // Without tracking, moves with no button held would not arrive and no mode would be chosen
    // before a drag.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setFocus(Qt::OtherFocusReason);
    move(position);

    m_layout = new QVBoxLayout(this);
    if (m_child) {
        m_child->setParent(this);
        m_child->releaseMouse();
        // Mouse events pass through the child to the frame, which would otherwise miss presses in
        // its middle.
        m_child->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_layout->addWidget(m_child);
        m_layout->setContentsMargins(0, 0, 0, 0);
    }

    m_inFocus = true;
    m_menuShowing = false;
    if (parent) {
        // Works in both directions: the parent filters this frame's events, and this frame filters
        // the parent's, which painting the handles needs.
        installEventFilter(parent);
        parent->installEventFilter(this);
    }
}

TContainer::~TContainer()
{
    delete m_layout;
}

void TContainer::setContextMenu(QMenu *menu)
{
    // Only the pointer is kept. The frame does not delete the menu, so it must stay alive while it
    // is set here.
    m_menu = menu;
}

QMenu *TContainer::contextMenu() const
{
    return m_menu;
}

int TContainer::mode() const
{
    return m_mode;
}

QWidget *TContainer::childWidget() const
{
    return m_child;
}

void TContainer::setMode(int mode, Qt::CursorShape shape)
{
    m_mode = mode;
    setCursor(shape);
}

void TContainer::chooseMode(const QPoint &p)
{
    // The point and the geometry are both in parent coordinates. A frame at x 100 with width 200
    // has its left grip below 106 and its right grip above 294.
    const QRect g = geometry();
    const bool left = p.x() < g.x() + Margin;
    const bool right = p.x() > g.x() + g.width() - Margin;
    const bool top = p.y() < g.y() + Margin;
    const bool bottom = p.y() > g.y() + g.height() - Margin;

    // Corners are tested before edges, since a corner also counts as two edges. In a very small
    // frame several corners can match, and the last match wins.
    if ((bottom && left) || (bottom && right) || (top && left) || (top && right)) {
        if (bottom && left)
            setMode(ResizeBottomLeft, Qt::SizeBDiagCursor);
        if (bottom && right)
            setMode(ResizeBottomRight, Qt::SizeFDiagCursor);
        if (top && left)
            setMode(ResizeTopLeft, Qt::SizeFDiagCursor);
        if (top && right)
            setMode(ResizeTopRight, Qt::SizeBDiagCursor);
    } else if (!left && !right) {
        if (top)
            setMode(ResizeTop, Qt::SizeVerCursor);
        else if (bottom)
            setMode(ResizeBottom, Qt::SizeVerCursor);
        else
            setMode(Move, Qt::SizeAllCursor);
    } else if (left) {
        // Top and bottom are ruled out by now, because either one together with a side is a
        // corner.
        setMode(ResizeLeft, Qt::SizeHorCursor);
    } else {
        setMode(ResizeRight, Qt::SizeHorCursor);
    }
}

void TContainer::mousePressEvent(QMouseEvent *event)
{
    // Global position minus position in the parent, so a later global position minus this offset
    // is the new top-left corner. Pressed at 500 with the frame at 100 gives 400; a pointer at 530
    // then gives 130.
    m_pressOffset = event->globalPos() - pos();
    if (!m_inFocus)
        return;
    if (event->button() == Qt::RightButton) {
        if (m_menu && !m_menu->isEmpty()) {
            // The open menu takes the focus. The flag makes focusOutEvent ignore that, so the
            // frame stays active after the menu closes.
            m_menuShowing = true;
            m_menu->exec(event->globalPos());
            m_menuShowing = false;
        }
        event->accept();
    }
}

void TContainer::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_inFocus)
        return;
    // The mode changes only while no button is held, so a drag keeps its mode even when the
    // pointer crosses into another zone.
    if (event->buttons() == Qt::NoButton) {
        chooseMode(pos() + event->pos());
        return;
    }
    dragTo(event->globalPos(), event->pos());
}

void TContainer::dragTo(const QPoint &globalPos, const QPoint &localPos)
{
    const QPoint n = globalPos - m_pressOffset;
    const QSize parentSize = parentWidget() ? parentWidget()->size() : QSize();
    const int x = this->x();
    const int y = this->y();
    const int w = width();
    const int h = height();

    // None, the mode after a loss of focus, drags like Move.
    if (m_mode == None || m_mode == Move) {
        QPoint to(qMax(n.x(), 0), qMax(n.y(), 0));
        // With a parent 800 wide and a frame 200 wide, x stops at 600.
        if (parentWidget() && parentSize.width() - w < to.x())
            to.setX(parentSize.width() - w);
        move(to);
        emit newGeometry(geometry());
        repaintParent();
        return;
    }

    const bool leftEdge = m_mode == ResizeTopLeft || m_mode == ResizeBottomLeft || m_mode == ResizeLeft;
    const bool topEdge = m_mode == ResizeTopLeft || m_mode == ResizeTop || m_mode == ResizeTopRight;
    const bool rightEdge = m_mode == ResizeTopRight || m_mode == ResizeRight || m_mode == ResizeBottomRight;
    const bool bottomEdge = m_mode == ResizeBottomRight || m_mode == ResizeBottom || m_mode == ResizeBottomLeft;

    int newX = x;
    int newY = y;
    int newW = w;
    int newH = h;
    if (leftEdge) {
        newX = qMax(n.x(), 0);
        // The right edge stays in place. From x 100 and width 200, dragging to 130 gives width
        // 170; dragging to -20 stops x at 0 and gives width 300.
        newW = n.x() >= 0 ? w + x - n.x() : w + x;
        if (newW < 1) {
            // Never thinner than one pixel; the right edge stays where it was.
            newW = 1;
            newX = x + w - 1;
        }
    }
    if (topEdge) {
        newY = qMax(n.y(), 0);
        newH = n.y() >= 0 ? h + y - n.y() : h + y;
        if (newH < 1) {
            newH = 1;
            newY = y + h - 1;
        }
    }
    if (rightEdge) {
        // The local x is measured from the frame's left edge, so it is the wanted width itself. At
        // x 700 in a parent 800 wide it is cut to 100.
        newW = localPos.x();
        if (parentWidget())
            newW = qMin(newW, parentSize.width() - x);
        newW = qMax(newW, 1);
    }
    if (bottomEdge) {
        newH = localPos.y();
        if (parentWidget())
            newH = qMin(newH, parentSize.height() - y);
        newH = qMax(newH, 1);
    }

    resize(newW, newH);
    if (leftEdge || topEdge)
        move(newX, newY);
    repaintParent();
    emit newGeometry(geometry());
}

void TContainer::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must match exactly, so Ctrl and Shift together do nothing. Each key press
    // changes the frame by one pixel, and a size does not shrink below 1.
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    bool applied = false;
    if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Up:
            move(x(), y() - 1);
            applied = true;
            break;
        case Qt::Key_Down:
            move(x(), y() + 1);
            applied = true;
            break;
        case Qt::Key_Left:
            move(x() - 1, y());
            applied = true;
            break;
        case Qt::Key_Right:
            move(x() + 1, y());
            applied = true;
            break;
        default:
            break;
        }
    } else if (modifiers == Qt::ShiftModifier) {
        switch (event->key()) {
        case Qt::Key_Up:
            resize(width(), qMax(height() - 1, 1));
            applied = true;
            break;
        case Qt::Key_Down:
            resize(width(), height() + 1);
            applied = true;
            break;
        case Qt::Key_Left:
            resize(qMax(width() - 1, 1), height());
            applied = true;
            break;
        case Qt::Key_Right:
            resize(width() + 1, height());
            applied = true;
            break;
        default:
            break;
        }
    }
    if (applied) {
        repaintParent();
        emit newGeometry(geometry());
    }
}

void TContainer::focusInEvent(QFocusEvent *event)
{
    Q_UNUSED(event)
    m_inFocus = true;
    // Installing the same filter again does not double it, and this also covers a parent set after
    // construction.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    repaintParent();
    emit inFocus(true);
}

void TContainer::focusOutEvent(QFocusEvent *event)
{
    Q_UNUSED(event)
    if (m_menuShowing)
        return;
    m_mode = None;
    emit outFocus(false);
    m_inFocus = false;
}

bool TContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Paint) {
        // A widget can be painted on only while it handles a paint event, so the handles are drawn
        // inside the parent's own.
        QPainter painter(parentWidget());
        painter.setPen(QPen(Qt::blue, 1, Qt::SolidLine));
        painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
        const QRect g = geometry();
        const QPoint corners[4] = {QPoint(g.x(), g.y()), QPoint(g.x(), g.y() + g.height()),
                                   QPoint(g.x() + g.width(), g.y() + g.height()), QPoint(g.x() + g.width(), g.y())};
        for (const QPoint &corner : corners)
            painter.drawRect(corner.x() - 3, corner.y() - 3, 6, 6);
        // Returning false lets the parent go on with its own painting.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void TContainer::repaintParent()
{
    if (parentWidget())
        parentWidget()->update();
}
