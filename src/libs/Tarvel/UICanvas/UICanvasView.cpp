/*
 * Shows the canvas scene and routes input to a replaceable operator. The constructor creates the
 * manager, the scene and the default operator, and makes the manager the current one, which is
 * where the item creating methods look for it. The operator sees a left press first and decides
 * whether QGraphicsView gets it too; moves and releases go to both, keys to the operator alone.
 * Scene size and zoom are set through the scene's attributes. The view also draws a dashed
 * selection rectangle over the items and renders the scene into snapshots.
 */
#include "UICanvasView.h"

#include "UICanvasDefaultOper.h"
#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"

#include "NDIntAttribute.h"
#include "NDRealAttribute.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// The base class gets no parent; the given widget is only remembered in m_pParentWidget, so
// passing it here does not make it the owner of the view.
UICanvasView::UICanvasView(QWidget *parent)
    : QGraphicsView(static_cast<QWidget *>(nullptr))
    , m_pParentWidget(parent)
{
    UICanvasItemManager *manager = UICanvasItemManager::createCanvasManager();
    UICanvasItemManager::setCurrentCanvasManager(manager);
    manager->setCurrentCanvasView(this);
    m_pManager = manager;

    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHint(QPainter::Antialiasing, true);
    setRenderHint(QPainter::TextAntialiasing, true);
    setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Labels hold Chinese text.
    QFont labelFont = font();
    labelFont.setFamily(QStringLiteral("WenQuanYi Micro Hei"));
    setFont(labelFont);

    m_pScene = new UICanvasScene;
    // Freed with the scene, which its owner deletes after the view.
    manager->setParent(m_pScene);
    // Without an index there is no search tree to keep up when items move; lookups go through the
    // items one by one instead.
    m_pScene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_pScene->setBackgroundBrush(QBrush(QColor(7, 77, 139), Qt::SolidPattern));
    connect(m_pScene, &QGraphicsScene::selectionChanged, manager, &UICanvasItemManager::itemSelectedChanged);

    setScene(m_pScene);
    m_currentOperator.reset(new UICanvasDefaultOper(this));
    m_penCursorPixmap = QPixmap(QStringLiteral(":/images/resource/freeDrawItem.png"));
}

UICanvasView::~UICanvasView()
{
    // The manager lives on with the scene until the owner deletes that:
    // empty it and let it forget this view. When the scene went first, the
    // manager went with it.
    if (m_pManager && m_pManager->getCurrentCanvasView() == this) {
        m_pManager->cleanAll();
        m_pManager->setCurrentCanvasView(nullptr);
    }
    // The operator was built with a pointer to this view, so the view drops it while it is itself
    // still intact.
    m_currentOperator.reset();
}

// Null and items already in this scene are ignored. An item from another scene is moved, since
// addItem() takes it out of the old one first.
void UICanvasView::addToScene(UICanvasItemBase *item)
{
    if (item && item->scene() != m_pScene)
        m_pScene->addItem(item);
}

// Works on the scene the item is in, which need not be the one of this view. The scene gives up
// ownership, so the item is not deleted here.
void UICanvasView::removeFromScene(UICanvasItemBase *item)
{
    if (item && item->scene())
        item->scene()->removeItem(item);
}

void UICanvasView::cleanAllSelected()
{
    m_pScene->clearSelection();
}

// Like the other create methods, this asks the current manager and not m_pManager; the two differ
// once another manager has been made current. The result is null when there is no current manager.
QSharedPointer<UICanvasItemBase> UICanvasView::createScreenItem()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    return manager ? manager->createCanvasItemByCmd(UICanvasItemManager::ScreenNode) : nullptr;
}

QSharedPointer<UICanvasItemBase> UICanvasView::createVirtualScreenItem()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    return manager ? manager->createCanvasItemByCmd(UICanvasItemManager::VirtualScreenNode) : nullptr;
}

QSharedPointer<UICanvasItemBase> UICanvasView::createWindowItem()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    return manager ? manager->createCanvasItemByCmd(UICanvasItemManager::WindowNode) : nullptr;
}

QSharedPointer<UICanvasItemBase> UICanvasView::createTextItem()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    return manager ? manager->createCanvasItemByCmd(UICanvasItemManager::TextNode) : nullptr;
}

QSharedPointer<UICanvasItemBase> UICanvasView::createRectItem()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    return manager ? manager->createCanvasItemByCmd(UICanvasItemManager::RectNode) : nullptr;
}

QSharedPointer<UICanvasItemBase> UICanvasView::createEllipseItem()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    return manager ? manager->createCanvasItemByCmd(UICanvasItemManager::EllipseNode) : nullptr;
}

QSharedPointer<UICanvasItemBase> UICanvasView::createImageItem()
{
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();
    return manager ? manager->createCanvasItemByCmd(UICanvasItemManager::ImageNode) : nullptr;
}

QPointF UICanvasView::getCenterPos() const
{
    return m_pScene->sceneRect().center();
}

UICanvasView::CanvasMode UICanvasView::getCurrentMode() const
{
    return m_currentMode;
}

// Sets the mode and the cursor only; the operator is changed separately through
// setCurrentOperator().
void UICanvasView::setCurrentMode(CanvasMode mode)
{
    m_currentMode = mode;
    // The hot spot is at the bottom left of the picture, (0, 24) for one 24 pixels high. If the
    // picture failed to load, pen mode shows the arrow.
    if (mode == PenMode && !m_penCursorPixmap.isNull())
        viewport()->setCursor(QCursor(m_penCursorPixmap, 0, m_penCursorPixmap.height()));
    else
        viewport()->setCursor(Qt::ArrowCursor);
}

void UICanvasView::setCurrentOperator(UICanvasOperBase *oper)
{
    // The event handlers below hold their own reference to the operator they
    // called, so an operator that replaces itself lives until it returns.
    m_currentOperator.reset(oper);
}

UICanvasOperBase *UICanvasView::getCurrentOperator() const
{
    return m_currentOperator.data();
}

UICanvasScene *UICanvasView::getCurrentScene() const
{
    return m_pScene;
}

UICanvasItemManager *UICanvasView::getCanvasManager() const
{
    return m_pManager;
}

NDNodeBase *UICanvasView::getCurrentSceneNode() const
{
    return m_pScene->getSceneNode();
}

// Selected items that do not derive from UICanvasItemBase are left out, so the list can be shorter
// than the scene's selection.
QList<UICanvasItemBase *> UICanvasView::getCurrentSelectedItems() const
{
    QList<UICanvasItemBase *> items;
    const QList<QGraphicsItem *> selected = m_pScene->selectedItems();
    for (QGraphicsItem *item : selected) {
        if (auto *canvasItem = dynamic_cast<UICanvasItemBase *>(item))
            items.append(canvasItem);
    }
    return items;
}

// Only a single selected item gives its own node. With none or several selected the result is the
// scene node.
NDNodeBase *UICanvasView::getCurrentSelectedNode() const
{
    const QList<UICanvasItemBase *> items = getCurrentSelectedItems();
    if (items.size() == 1)
        return items.first()->getCurrentNode();
    return getCurrentSceneNode();
}

QList<NDNodeBase *> UICanvasView::getCurrentSelectedNodes() const
{
    QList<NDNodeBase *> nodes;
    const QList<UICanvasItemBase *> items = getCurrentSelectedItems();
    for (UICanvasItemBase *item : items)
        nodes.append(item->getCurrentNode());
    return nodes;
}

int UICanvasView::getMaxWindowCount() const
{
    return m_nMaxWindowCount;
}

void UICanvasView::setMaxWindowCount(int count)
{
    m_nMaxWindowCount = count;
}

void UICanvasView::resetSceneNode()
{
    setSceneSize(1920, 1080);
    setZoom(1.0, 1.0);
}

void UICanvasView::setSceneSize(int width, int height)
{
    m_pScene->getWidthAttribute()->setValue(width, false);
    m_pScene->getHeightAttribute()->setValue(height, false);
}

void UICanvasView::setZoom(double x, double y)
{
    m_pScene->getZoomXAttribute()->setValue(x, false);
    m_pScene->getZoomYAttribute()->setValue(y, false);
}

// The corners are stored in scene coordinates, so the rectangle stays with the scene content when
// the view scrolls or zooms. Fractions are cut toward zero: 10.9 becomes 10 and -0.5 becomes 0.
void UICanvasView::setSelectedRect(const QRect &viewRect)
{
    const QPointF topLeft = mapToScene(viewRect.topLeft());
    const QPointF bottomRight = mapToScene(viewRect.bottomRight());
    m_selectedRect = QRect(QPoint(int(topLeft.x()), int(topLeft.y())), QPoint(int(bottomRight.x()), int(bottomRight.y())));
    viewport()->update();
}

void UICanvasView::setSelectedRectVisible(bool visible)
{
    m_selectedRectVisible = visible;
    viewport()->update();
}

QRect UICanvasView::getSelectedRect() const
{
    return m_selectedRect;
}

bool UICanvasView::isSelectedRectVisible() const
{
    return m_selectedRectVisible;
}

// A null image tells the caller that no snapshot could be made; the overload that takes a path
// relies on this.
void UICanvasView::saveToImage(QImage &image)
{
    m_pScene->update();
    const QRectF rect = m_pScene->sceneRect();
    // Drawn straight at the size of the snapshot: a wall of many screens at
    // its own size would take seconds, or more memory than there is.
    const QSize full(qRound(rect.width()), qRound(rect.height()));
    // The scene's proportions are kept: 1920 x 1080 fitted into a box of 480 x 480 would give 480
    // x 270.
    const QSize fitted = full.scaled(SnapshotSize, Qt::KeepAspectRatio);
    // The short side of a very long scene can drop to 0: 10000 x 1 in the same box would give 480
    // x 0.
    if (fitted.isEmpty()) {
        image = QImage();
        return;
    }
    QImage picture(fitted, QImage::Format_RGB32);
    if (picture.isNull()) {
        image = QImage();
        return;
    }
    picture.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the picture is handed over. Hints and font are
        // set again because the scene renders with this painter and does not take over the
        // settings of the view.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setFont(font());
        m_pScene->render(&painter, QRectF(picture.rect()), rect, Qt::KeepAspectRatio);
    }
    image = picture;
}

// False means that there was no picture, no path, no way to create the folder, or that saving
// failed. The image format follows from the file suffix.
bool UICanvasView::saveToImage(const QString &path)
{
    QImage image;
    saveToImage(image);
    if (image.isNull() || path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    return image.save(path);
}

void UICanvasView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons bypass the operator on press, though their releases still reach it.
    if (event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    const QSharedPointer<UICanvasOperBase> oper = m_currentOperator;
    // An operator that returns false keeps the press from the scene and its items. Without an
    // operator the view behaves like a plain QGraphicsView.
    if (!oper || oper->mousePressEvent(event))
        QGraphicsView::mousePressEvent(event);
}

void UICanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    const QSharedPointer<UICanvasOperBase> oper = m_currentOperator;
    if (oper)
        oper->mouseReleaseEvent(event);
    QGraphicsView::mouseReleaseEvent(event);
}

void UICanvasView::mouseMoveEvent(QMouseEvent *event)
{
    const QSharedPointer<UICanvasOperBase> oper = m_currentOperator;
    if (oper)
        oper->mouseMoveEvent(event);
    QGraphicsView::mouseMoveEvent(event);
}

// The base class is not called, so its scrolling by arrow keys and its passing of key presses to
// the scene do not take place.
void UICanvasView::keyPressEvent(QKeyEvent *event)
{
    const QSharedPointer<UICanvasOperBase> oper = m_currentOperator;
    if (oper)
        oper->keyPressEvent(event);
}

// The base class handler is not run on a resize.
void UICanvasView::resizeEvent(QResizeEvent *)
{
}

void UICanvasView::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawBackground(painter, rect);
}

void UICanvasView::drawForeground(QPainter *painter, const QRectF &rect)
{
    if (m_selectedRectVisible) {
        painter->save();
        QPen pen(m_selectedRectPenColor);
        pen.setStyle(Qt::DashLine);
        pen.setWidth(1);
        // A cosmetic pen stays one pixel wide at any zoom, although the rectangle itself is drawn
        // in scene coordinates.
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(QBrush(m_selectedRectBrushColor, Qt::SolidPattern));
        painter->drawRect(m_selectedRect);
        painter->restore();
    }
    QGraphicsView::drawForeground(painter, rect);
}
