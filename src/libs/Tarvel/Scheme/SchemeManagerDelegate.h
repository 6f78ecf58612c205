#pragma once

#include "TarvelGlobal.h"

#include <QStyledItemDelegate>

// Draws a scheme as a rounded card with its thumbnail and name, and edits the name in place.
class TARVEL_EXPORT SchemeManagerDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SchemeManagerDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where a thumbnail of the given size is drawn inside the picture area.
    static QRect thumbnailRect(const QRect &pictureArea, const QSize &thumbnail);
    static QRect pictureArea(const QRect &tile, int fontHeight);
};
