#pragma once

#include <QStyledItemDelegate>

class QtNavListView;

// Paints the rows of a QtNavListView with the colours and marks the view holds.
class QtNavListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit QtNavListDelegate(QtNavListView *view);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QtNavListView *m_view = nullptr;
};
