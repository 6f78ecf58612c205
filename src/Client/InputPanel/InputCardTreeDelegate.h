#pragma once

#include <QStyledItemDelegate>

// Rows of the input tree: a small folder row on top, taller input rows with
// their signal pictures below it.
class InputCardTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit InputCardTreeDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
