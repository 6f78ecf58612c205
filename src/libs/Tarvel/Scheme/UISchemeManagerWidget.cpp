/*
 * Shows the scheme store as a wrapping grid by joining a model and a delegate, both children of
 * the view and destroyed with it. Once the store's list has been replaced, syncFromData() must run
 * so that the view reads it again.
 */
#include "UISchemeManagerWidget.h"

#include "SchemeManagerDelegate.h"
#include "SchemeManagerModel.h"

UISchemeManagerWidget::UISchemeManagerWidget(QWidget *parent)
    : QListView(parent)
    , m_model(new SchemeManagerModel(this))
    , m_delegate(new SchemeManagerDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSpacing(4);
}

void UISchemeManagerWidget::syncFromData()
{
    clearSelection();
    // A reset makes the view ask for the row count again and drops the selection.
    m_model->reload();
    doItemsLayout();
}

QString UISchemeManagerWidget::getCurrentSelectedSchemeName() const
{
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    // Nothing selected gives an empty string; under single selection the first index is the only
    // one.
    if (selected.isEmpty())
        return QString();
    return selected.first().data(Qt::DisplayRole).toString();
}
