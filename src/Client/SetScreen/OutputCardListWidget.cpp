#include "SetScreen/OutputCardListWidget.h"

#include "SetScreen/OutputCardListDelegate.h"

OutputCardListWidget::OutputCardListWidget(QWidget *parent)
    : QListWidget(parent)
{
    setItemDelegate(new OutputCardListDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A drag carries the item in the standard item-view form, which the
    // canvas reads; the list itself takes nothing.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setAcceptDrops(false);
}
