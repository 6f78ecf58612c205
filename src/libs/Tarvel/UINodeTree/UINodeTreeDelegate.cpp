/*
 * Edits the names of item rows in a line edit. The view hands over proxy indexes; sourceItem()
 * maps them to the UINodeItem whose name fills the editor, and setModelData() writes the text back
 * through the proxy to UINodeTreeViewModel::setData(), which may still refuse it. setProxy() must
 * run first, or no item is found and the base class's editor is used.
 */
#include "UINodeTreeDelegate.h"

#include "UINodeItem.h"
#include "UINodeTreeViewModel.h"

#include <QLineEdit>
#include <QSortFilterProxyModel>

UINodeTreeDelegate::UINodeTreeDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void UINodeTreeDelegate::setProxy(QSortFilterProxyModel *proxy)
{
    m_proxy = proxy;
}

UINodeItem *UINodeTreeDelegate::sourceItem(const QModelIndex &index) const
{
    if (!m_proxy || !index.isValid())
        return nullptr;
    // An index of the proxy is mapped; one of the source model passes as it is, since
    // mapToSource() expects indexes of its own proxy.
    const QModelIndex source = index.model() == m_proxy ? m_proxy->mapToSource(index) : index;
    auto *model = qobject_cast<const UINodeTreeViewModel *>(source.model());
    return model ? model->itemFromIndex(source) : nullptr;
}

QSize UINodeTreeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!index.isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    return QSize(option.rect.width(), 30);
}

QWidget *UINodeTreeDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    UINodeItem *item = sourceItem(index);
    if (!item || !item->isNode())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *editor = new QLineEdit(parent);
    editor->setText(item->getName());
    return editor;
}

void UINodeTreeDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    UINodeItem *item = sourceItem(index);
    if (lineEdit && item)
        lineEdit->setText(item->getName());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void UINodeTreeDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    // Empty text is dropped here, so the row keeps its old name.
    if (!model || !index.isValid() || !lineEdit || lineEdit->text().isEmpty())
        return;
    model->setData(index, lineEdit->text(), Qt::EditRole);
}
