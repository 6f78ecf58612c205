/*
 * Fills a one-row list with a tile for each input that has a signal and rebuilds it from scratch
 * on show, on refresh() and, while the preview runs, on input card changes. Each live tile holds a
 * renderer made by PreviewManage, so releaseTiles() has to run before the list is cleared, in a
 * rebuild as in the destructor. The item data carries the same three roles as the input tree's
 * items, and a change of the current tile goes out as the port index.
 */
#include "InputPanel/InputPreviewWidget.h"

#include "Common/AfterShow.h"

#include "EditWindow/EditWindow.h"
#include "InputPanel/PortalItemDelegate.h"
#include "Matrix/MatrixWindow.h"
#include "Preview/PreviewManage.h"
#include "Preview/PreviewWidget.h"
#include "ui_InputPreviewWidget.h"

#include "DeviceConfigManage.h"
#include "RallBlockSignal.h"
#include "SourceItemRole.h"

#include <QScrollBar>
#include <QShowEvent>

InputPreviewWidget::InputPreviewWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::InputPreviewWidget)
{
    ui->setupUi(this);
    QListWidget *list = ui->listWidgetPreview;
    list->setItemDelegate(new PortalItemDelegate(list));
    list->setViewMode(QListView::IconMode);
    // Tiles are taken out, not rearranged.
    list->setMovement(QListView::Static);
    list->setFlow(QListView::LeftToRight);
    // Icon mode wraps by default; without wrapping the tiles stay in one row that scrolls
    // sideways.
    list->setWrapping(false);
    list->setIconSize(QSize(176, 100));
    list->setAcceptDrops(false);
    // setMovement(Static) above switches dragging off in the view, so dragging has to be enabled
    // after it.
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragOnly);
    // One step is the width of one tile, the 212 pixels of the size hint in refresh().
    list->horizontalScrollBar()->setSingleStep(212);
    list->horizontalScrollBar()->setPageStep(212);
    connect(DeviceConfigManage::getInstance(), &DeviceConfigManage::inputcardChanged, this,
            &InputPreviewWidget::onInputCardChanged);
}

InputPreviewWidget::~InputPreviewWidget()
{
    releaseTiles();
    ui->listWidgetPreview->clear();
    delete ui;
}

QListWidget *InputPreviewWidget::listWidget() const
{
    return ui->listWidgetPreview;
}

void InputPreviewWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { refresh(); });
}

void InputPreviewWidget::releaseTiles()
{
    QListWidget *list = ui->listWidgetPreview;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        auto *tile = qobject_cast<PreviewWidget *>(list->itemWidget(item));
        if (!tile)
            continue;
        // The renderer is handed back while the tile still exists to name it; removeItemWidget()
        // then lets the view delete the tile.
        PreviewManage::getInstance()->removeRenderer(tile->renderer());
        list->removeItemWidget(item);
    }
}

void InputPreviewWidget::refresh()
{
    QListWidget *list = ui->listWidgetPreview;
    // A rebuild is no choice of the operator: nothing is reported.
    RallBlockSignal blocker(list);
    releaseTiles();
    list->clear();

    PreviewManage *preview = PreviewManage::getInstance();
    const std::set<NET_SDK::_CARD_PORT_INFO> ports = DeviceConfigManage::getInstance()->getInputCardPortList(false);
    for (NET_SDK::_CARD_PORT_INFO port : ports) {
        if (!port.signalPresent)
            continue;
        auto *item = new QListWidgetItem(list);
        item->setSizeHint(QSize(212, 122));
        item->setText(port.displayName());
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        item->setData(SourceIndexRole, port.portIndex);
        item->setData(SourceKindRole, QStringLiteral("input"));
        item->setData(SourceExtraRole, -1);
        if (preview->isPreviewing()) {
            // Made without a parent: setItemWidget() below gives the tile to the list, which owns
            // it from then on.
            auto *tile = new PreviewWidget(nullptr);
            tile->setItem(item);
            tile->setRenderer(preview->createWidgetRenderer(port.portIndex, tile));
            list->setItemWidget(item, tile);
        } else {
            const QPixmap picture = QPixmap(QStringLiteral(":/images/nosignal"))
                                        .scaled(176, 100, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            item->setIcon(QIcon(picture));
        }
    }
}

void InputPreviewWidget::on_listWidgetPreview_currentItemChanged(QListWidgetItem *current, QListWidgetItem *)
{
    // The current item is null when the list has lost its current tile; that is not reported as a
    // choice.
    if (current)
        emit currentIndexChanged(current->data(SourceIndexRole).toInt());
}

void InputPreviewWidget::setCurrentIndex(int index)
{
    QListWidget *list = ui->listWidgetPreview;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        item->setSelected(item->data(SourceIndexRole).toInt() == index);
    }
}

void InputPreviewWidget::onInputCardChanged()
{
    // Without a running preview the tiles stay as they are until the next show or refresh() call.
    if (!PreviewManage::getInstance()->isPreviewing())
        return;
    refresh();
    if (DeviceConfigManage::getInstance()->isMatrix()) {
        if (MatrixWindow *matrix = MatrixWindow::instance())
            matrix->refreshPreview();
    } else if (EditWindow *page = EditWindow::instance()) {
        page->refreshPreview();
    }
}
