/*
 * Keeps the widget set on an item clear of its text by taking one font line off the bottom: a 122
 * pixel high item with a 16 pixel font leaves 106.
 */
#include "InputPanel/PortalItemDelegate.h"

#include <QWidget>

PortalItemDelegate::PortalItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void PortalItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const
{
    if (editor)
        editor->setGeometry(option.rect.adjusted(0, 0, 0, -option.fontMetrics.height()));
}
