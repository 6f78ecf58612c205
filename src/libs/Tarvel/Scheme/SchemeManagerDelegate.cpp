/*
 * Draws each saved scheme as a tile with its thumbnail and name, and lets the name be edited in
 * place. Pictures and names come from CanvasSchemeManager by row number, not from the model, so
 * the model's rows must follow the manager's id order. An edited name goes back through the
 * model's setData().
 */
#include "SchemeManagerDelegate.h"

#include "CanvasSchemeManager.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

SchemeManagerDelegate::SchemeManagerDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// Leaves room for the name below the picture: a 320 x 180 tile with a font height of 15 gives 316
// x 157.
QRect SchemeManagerDelegate::pictureArea(const QRect &tile, int fontHeight)
{
    return tile.adjusted(2, 3, -2, -(fontHeight + 5));
}

// Fits the width first, then limits the height: 352 x 198 in 316 x 157 gives a height of 177, cut
// to 157, and a width of 279, centred 18 pixels in.
QRect SchemeManagerDelegate::thumbnailRect(const QRect &area, const QSize &thumbnail)
{
    if (thumbnail.isEmpty())
        return QRect();
    const double ratio = double(thumbnail.width()) / double(thumbnail.height());
    int drawH = int(area.width() / ratio);
    drawH = std::min(drawH, area.height());
    const int drawW = int(drawH * ratio);
    return QRect(area.x() + (area.width() - drawW) / 2, area.y() + (area.height() - drawH) / 2, drawW, drawH);
}

void SchemeManagerDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const SchemeDataInfo::SchemeInfo info = CanvasSchemeManager::getInstance()->getSchemeInfo(index.row());
    const QRect r = option.rect;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QColor(253, 135, 50, 255));
    if (option.state & QStyle::State_Selected)
        painter->setBrush(QColor(253, 135, 50, 255));
    else if (option.state & QStyle::State_MouseOver)
        painter->setBrush(QColor(253, 135, 50, 100));
    else
        painter->setBrush(QColor(100, 100, 100));
    painter->drawRoundedRect(r, 4, 4, Qt::AbsoluteSize);

    const int h = painter->fontMetrics().height();
    if (!info.image.isNull()) {
        const QRect target = thumbnailRect(pictureArea(r, h), info.image.size());
        // A very flat picture can round down to a height of 0 and is then not drawn.
        if (!target.isEmpty())
            painter->drawImage(target, info.image);
    }

    painter->setPen(Qt::white);
    painter->drawText(r.adjusted(0, 0, 0, -2), Qt::AlignHCenter | Qt::AlignBottom, info.schemeName);
    painter->restore();
}

QSize SchemeManagerDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(320, 180);
}

QWidget *SchemeManagerDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setText(CanvasSchemeManager::getInstance()->getSchemeName(index.row()));
    return editor;
}

void SchemeManagerDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *lineEdit = qobject_cast<QLineEdit *>(editor))
        lineEdit->setText(CanvasSchemeManager::getInstance()->getSchemeName(index.row()));
}

void SchemeManagerDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    // An empty text is ignored, so the old name stays.
    if (!model || !index.isValid() || !lineEdit || lineEdit->text().isEmpty())
        return;
    model->setData(index, lineEdit->text(), Qt::EditRole);
}

void SchemeManagerDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Covers just the name strip: for a tile from 0 to 179 and a font height of 15, the editor
    // spans 165 to 181.
    QRect rect = option.rect;
    rect.setTop(rect.top() + rect.height() - option.fontMetrics.height());
    rect.setBottom(rect.bottom() + 2);
    editor->setGeometry(rect);
}
