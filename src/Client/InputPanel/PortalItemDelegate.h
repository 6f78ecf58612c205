#pragma once

#include <QStyledItemDelegate>

// Places the live tile of a preview strip item above the item's text line.
class PortalItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit PortalItemDelegate(QObject *parent = nullptr);

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};
