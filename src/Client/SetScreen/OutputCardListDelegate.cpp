/*
 * Paints a port row through the widget's style after adjusting a copy of the option by the flag in
 * FlagRole, and places an editor within the row. A row without a flag reads as 0, ItemIsNormal,
 * and keeps its usual colors.
 */
#include "SetScreen/OutputCardListDelegate.h"

#include "SetScreen/OutputCardListWidget.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

OutputCardListDelegate::OutputCardListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

OutputCardListDelegate::~OutputCardListDelegate() = default;

void OutputCardListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const int flag = index.data(OutputCardListWidget::FlagRole).toInt();
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.decorationSize = QSize(42, 40);
    opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;

    if (flag == OutputCardListWidget::ItemIsCurrent || flag == OutputCardListWidget::ItemIsOther)
        opt.palette.setColor(QPalette::All, QPalette::Text, QColor(Qt::lightGray));
    if (flag == OutputCardListWidget::ItemIsCurrent) {
        // The background goes first so that icon and text lie over it; save and restore keep the
        // antialiasing hint from reaching the style's drawing.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(opt.rect), 4, 4);
        painter->fillPath(path, QColor(43, 43, 48, 204));
        painter->restore();
    }

    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

void OutputCardListDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                  const QModelIndex &index) const
{
    Q_UNUSED(index)
    if (!editor)
        return;
    const QRect rect = option.rect;
    const int fontHeight = QFontMetrics(option.font).height();
    // A 200 x 48 row with font height 16 gives an editor 146 wide and 14 high, starting 50 from
    // the left.
    editor->setGeometry(rect.adjusted(rect.width() / 4, 2, -4, fontHeight - rect.height()));
}
