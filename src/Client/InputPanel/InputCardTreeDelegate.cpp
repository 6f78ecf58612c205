/*
 * Draws the input tree's rows by letting the style paint the whole item from a changed option: top
 * rows get a 24 by 24 icon in a 30 pixel row, the rows below them 42 by 40 in 48 pixels.
 */
#include "InputPanel/InputCardTreeDelegate.h"

#include <QApplication>
#include <QStyle>

namespace {
bool isTopLevel(const QModelIndex &index)
{
    return !index.parent().isValid();
}
} // namespace

InputCardTreeDelegate::InputCardTreeDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void InputCardTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Set after initStyleOption(), which fits this size to the icon and would overwrite it.
    opt.decorationSize = isTopLevel(index) ? QSize(24, 24) : QSize(42, 40);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

QSize InputCardTreeDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return isTopLevel(index) ? QSize(30, 30) : QSize(48, 48);
}
