/*
 * Replaces the painting and editor placement of the standard delegate; the flag is read from the
 * index on each paint, so no per-row state is stored here.
 */
#pragma once

#include <QStyledItemDelegate>

// Draws an output port by its OutputCardListWidget::ItemFlag.
class OutputCardListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit OutputCardListDelegate(QObject *parent = nullptr);
    ~OutputCardListDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};
