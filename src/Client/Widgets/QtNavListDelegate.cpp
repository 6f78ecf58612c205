/*
 * Paints one navigation row and gives its height. Row content comes from the index through the
 * model's roles, while colours and display switches are read from the view on each paint, so the
 * delegate keeps no copy of them. One state number, 0 normal, 1 selected or 2 hover, picks both
 * the background and the text colour.
 */
#include "Widgets/QtNavListDelegate.h"

#include "Widgets/QtNavListModel.h"
#include "Widgets/QtNavListView.h"

#include <QPainter>

// The view is also the QObject parent and so owns the delegate. paint dereferences m_view, so the
// view must not be null.
QtNavListDelegate::QtNavListDelegate(QtNavListView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

QSize QtNavListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option)
    const int level = index.data(QtNavListModel::LevelRole).toInt();
    return QSize(50, level == 1 ? 35 : 28);
}

void QtNavListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view hands the same painter to one row after another; the restore at the end keeps this
    // row's pen, brush and hint out of the next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Selection wins over hover when a row has both.
    const int state = (option.state & QStyle::State_Selected) ? 1 : ((option.state & QStyle::State_MouseOver) ? 2 : 0);
    const QRect r = option.rect;
    painter->fillRect(r, m_view->backColor(state));

    const int level = index.data(QtNavListModel::LevelRole).toInt();
    const bool hasChildren = index.data(QtNavListModel::ChildCountRole).toInt() > 0;
    const int indent = level == 1 ? 10 : 30;

    if (level == 1 && hasChildren) {
        const bool collapsed = index.data(QtNavListModel::CollapseRole).toBool();
        // The mark covers right - 24 to right - 15, inside the 30 pixels that the row text leaves
        // free.
        const QRect mark(r.right() - 24, r.center().y() - 5, 10, 10);
        if (m_view->iconBgcVisible())
            painter->fillRect(mark.adjusted(-3, -3, 3, 3), m_view->lineColor());
        painter->setPen(QPen(m_view->textColor(state), 2));
        if (m_view->iconStyle() == QtNavListView::IconStyleCross) {
            // The horizontal stroke is drawn in both cases and the vertical one only when
            // collapsed, which gives a plus for closed and a minus for open.
            painter->drawLine(mark.left(), mark.center().y(), mark.right(), mark.center().y());
            if (collapsed)
                painter->drawLine(mark.center().x(), mark.top(), mark.center().x(), mark.bottom());
        } else {
            // Points right when collapsed and down when expanded.
            QPolygon triangle;
            if (collapsed)
                triangle << mark.topLeft() << mark.bottomLeft() << QPoint(mark.right(), mark.center().y());
            else
                triangle << mark.topLeft() << mark.topRight() << QPoint(mark.center().x(), mark.bottom());
            painter->setBrush(m_view->textColor(state));
            painter->drawPolygon(triangle);
        }
    }

    painter->setPen(m_view->textColor(state));
    painter->drawText(r.adjusted(indent, 0, -30, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());

    const QString info = index.data(QtNavListModel::InfoRole).toString();
    // A parent with children has its mark in this place, so its info text is left out.
    if (m_view->infoVisible() && !info.isEmpty() && !(level == 1 && hasChildren))
        painter->drawText(r.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, info);

    if (m_view->lineVisible()) {
        painter->setPen(m_view->lineColor());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    painter->restore();
}
