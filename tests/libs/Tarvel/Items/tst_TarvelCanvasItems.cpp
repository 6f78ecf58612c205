// The wall and drawing items and the undo commands on their own: painting
// rules rendered into images, snapping and presses driven by real mouse events
// on the view, context menus, path and picture geometry, command texts.
#include "UICanvasImageItem.h"
#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasPathItem.h"
#include "UICanvasScreenItem.h"
#include "UICanvasTextItem.h"
#include "UICanvasView.h"
#include "UICanvasVirtualScreenItem.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"

#include "DeviceConfigManage.h"
#include "NDAttributeBase.h"
#include "NDNodeBase.h"

#include "CanvasTestFixture.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonObject>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using Manager = UICanvasItemManager;
using ItemPtr = CanvasTestFixture::ItemPtr;

namespace {

// Stands for "not painted". qRgb() gives alpha 255, as do pixels read from a Format_RGB32 image,
// so the two can be compared directly.
const QRgb Background = qRgb(255, 0, 255);

// The item painted alone at scale 1 onto a magenta image.
QImage render(UICanvasItemBase *item, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    // Calling paint() directly leaves out scene and view, so item coordinates are image pixels and
    // zoom plays no part.
    item->paint(&painter, &option, nullptr);
    return image;
}

// Searches the whole object tree below the item and returns the first attribute with that name, or
// null when there is none.
NDAttributeBase *ownAttribute(QObject *item, const QString &name)
{
    for (NDAttributeBase *attribute : item->findChildren<NDAttributeBase *>()) {
        if (attribute->getName() == name)
            return attribute;
    }
    return nullptr;
}

} // namespace

// The tests share one view and manager. Qt Test calls init() before each test function and each
// data row, so they start from an empty canvas at a known zoom and must not rely on items of an
// earlier one.
class tst_TarvelCanvasItems : public QObject, public CanvasTestFixture
{
    Q_OBJECT

public:
    tst_TarvelCanvasItems() : CanvasTestFixture(DeselectNewItems) {}

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void windowMatrixGate_data();
    void windowMatrixGate();
    void screenPaintLayers();
    void windowPressSignals();
    void windowContextMenu_data();
    void windowContextMenu();
    void screenSnapsToNeighbourEdge();
    void windowSnapsToCellLine();
    void doubleClicks();
    void screenOfOwnSceneDeletedOnDoubleClick();
    void textItemFontAndBackground();
    void roundedRectKeepsSquare();
    void pathGeometryAndPointData();
    void imageLoading();
    void commandTextsAndSteps();

private:
    // What a real mouse sends: QTest's double click is the third event alone.
    void doubleClick(const QPointF &scenePos)
    {
        press(scenePos);
        release(scenePos);
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, viewPoint(scenePos));
        release(scenePos);
    }
};

void tst_TarvelCanvasItems::initTestCase()
{
    // The signal spies keep signal arguments as QVariant, which needs these pointer types
    // registered before the first spy is made.
    qRegisterMetaType<UICanvasWindowItem *>();
    qRegisterMetaType<UICanvasScreenItem *>();
    startView();
}

void tst_TarvelCanvasItems::init()
{
    // Removes the items of the previous test or row; the wait lets deferred deletions finish
    // before new items are made.
    m_manager->cleanAll();
    QTest::qWait(0);
    // At zoom 0.5 the 1100 by 700 view shows roughly 2200 by 1400 scene units, enough for the
    // points the tests press, which reach x 1400 and y 580.
    m_view->setZoom(0.5, 0.5);
    m_view->setSceneSize(3840, 2160);
    m_view->centerOn(960, 540);
}

void tst_TarvelCanvasItems::cleanupTestCase()
{
    stopView();
}

void tst_TarvelCanvasItems::windowMatrixGate_data()
{
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("id");
    // The grid columns are QVariant so that an invalid value can mean "property not set", which
    // differs from a grid of 1 by 1.
    QTest::addColumn<QVariant>("rows");
    QTest::addColumn<QVariant>("columns");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("route") << true << 0 << 0 << QVariant(1) << QVariant(1) << true;
    QTest::newRow("no source") << true << -1 << 0 << QVariant(1) << QVariant(1) << false;
    QTest::newRow("unknown source") << true << 99 << 0 << QVariant(1) << QVariant(1) << false;
    QTest::newRow("no grid properties") << true << 0 << 0 << QVariant() << QVariant() << false;
    QTest::newRow("no such output") << true << 0 << 16 << QVariant(1) << QVariant(1) << false;
    // Id -1 is no output itself, but the grid is two columns wide and the next id is 0, so the
    // window is expected to be drawn.
    QTest::newRow("a later output of the block") << true << 0 << -1 << QVariant(1) << QVariant(2) << true;
    // The same missing source that hides a matrix window leaves a wall window visible: the gate
    // applies to matrix windows.
    QTest::newRow("wall window without source") << false << -1 << 0 << QVariant() << QVariant() << true;
}

void tst_TarvelCanvasItems::windowMatrixGate()
{
    if (!m_ports)
        QSKIP("needs the device emulator's port records");
    QFETCH(bool, matrix);
    QFETCH(int, source);
    QFETCH(int, id);
    QFETCH(QVariant, rows);
    QFETCH(QVariant, columns);
    QFETCH(bool, drawn);
    // The item lives on the stack outside any scene or manager, so each row judges the paint code
    // with nothing but the values set here.
    UICanvasWindowItem item;
    NET_SDK::_WINDOW_INFO info;
    info.id = id;
    info.source = source;
    item.setWindowInfo(info);
    if (matrix)
        item.setMatrixFlag();
    if (rows.isValid()) {
        item.setProperty("rowCount", rows);
        item.setProperty("columnCount", columns);
    }
    item.setSize(200, 100);
    // Left of the title text, inside the title strip.
    const QRgb strip = render(&item, QSize(200, 100)).pixel(10, 12);
    // Any colour other than the background counts as drawn, which also holds for the wall window,
    // whose colour is not checked.
    QCOMPARE(strip != Background, drawn);
    // darker(200) halves the brightness, so the strongest channel, blue, drops from 118 to 59.
    if (drawn && matrix)
        QCOMPARE(strip, QColor(6, 65, 118).darker(200).rgb());
}

void tst_TarvelCanvasItems::screenPaintLayers()
{
    UICanvasScreenItem item;
    item.setSize(300, 100);
    // Three columns on a width of 300 put the dividing lines at x 100 and 200, while x 150 is the
    // middle of a cell.
    item.setColumnCount(3);
    // One matching pixel in 40 rows and 3 columns is enough, so gaps in the line, blending or a
    // shift by one pixel do not matter. Magenta and white miss the tolerance of 30 by far and
    // cannot match. The caller keeps x at least one pixel inside the image.
    auto greyNear = [](const QImage &image, int x) {
        for (int y = 30; y < 70; ++y) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c(image.pixel(x + dx, y));
                if (qAbs(c.red() - 98) < 30 && qAbs(c.green() - 95) < 30 && qAbs(c.blue() - 94) < 30)
                    return true;
            }
        }
        return false;
    };
    QImage image = render(&item, QSize(300, 100));
    QVERIFY(greyNear(image, 100));
    QVERIFY(greyNear(image, 200));
    QVERIFY(!greyNear(image, 150));
    QCOMPARE(image.pixel(150, 50), Background); // no fill by default
    QCOMPARE(image.pixel(0, 50), QColor(Qt::white).rgb()); // the outline

    // Without its own painting: only the background picture and the warning.
    item.setCustomPaintFlag(false);
    // A flag changes nothing in an image already made, so the item is rendered afresh after each
    // setting.
    image = render(&item, QSize(300, 100));
    QCOMPARE(image.pixel(0, 50), Background);
    QVERIFY(!greyNear(image, 100));
    // Custom painting is still off here, which shows that the warning does not depend on it.
    item.setResourceLimited(true);
    image = render(&item, QSize(300, 100));
    QCOMPARE(image.pixel(150, 50), QColor(Qt::darkRed).rgb());
}

void tst_TarvelCanvasItems::windowPressSignals()
{
    // Covers x 128 to 896 and y 128 to 560, so (500, 400) is inside. The factory leaves it
    // unselected: the first press selects it without a signal, and the press on the selected
    // window is the one that signals.
    UICanvasWindowItem *w = window({128, 128}, {768, 432}, 0, 0);
    QSignalSpy presses(m_manager, &Manager::mousePressWindow);
    press({500, 400});
    release({500, 400});
    QCOMPARE(presses.count(), 0);
    QVERIFY(w->isSelected());
    press({500, 400});
    release({500, 400});
    QCOMPARE(presses.count(), 1);

    UICanvasWindowItem *route = window({1024, 128}, {768, 432}, 1, 0);
    route->setMatrixFlag();
    // This window is unselected too, yet its first press already signals, unlike that of a wall
    // window.
    press({1400, 400});
    release({1400, 400});
    QCOMPARE(presses.count(), 2);
    QCOMPARE(presses.last().first().value<UICanvasWindowItem *>(), route);
}

void tst_TarvelCanvasItems::windowContextMenu_data()
{
    // Each row lists the menu texts in their order; an empty list means that no menu may open at
    // all.
    QTest::addColumn<bool>("matrix");
    QTest::addColumn<int>("source");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("wall window") << false << 0
                                 << QStringList{UICanvasWindowItem::tr("MoveTop"), UICanvasWindowItem::tr("MoveBottom"),
                                                UICanvasWindowItem::tr("Close")};
    QTest::newRow("route") << true << 0 << QStringList{UICanvasWindowItem::tr("Close")};
    QTest::newRow("route without input") << true << -1 << QStringList();
}

void tst_TarvelCanvasItems::windowContextMenu()
{
    QFETCH(bool, matrix);
    QFETCH(int, source);
    QFETCH(QStringList, texts);
    // The route without input expects no menu, so it runs without the emulator as well.
    if (matrix && !texts.isEmpty() && !m_ports)
        QSKIP("needs the device emulator's port records");
    UICanvasWindowItem *w = window({128, 128}, {768, 432}, 0, source);
    if (matrix)
        w->setMatrixFlag();
    QSignalSpy bottoms(m_manager, &Manager::bottomWindow);
    QSignalSpy closes(m_manager, &Manager::preCloseWindow);

    QStringList shown;
    bool menuSeen = false;
    // Set up before the event is sent, because an open menu may hold sendEvent() in its own event
    // loop until it is answered. The lambda only collects results; a failed check inside it would
    // leave the lambda but not the test.
    QTimer::singleShot(50, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        menuSeen = true;
        for (QAction *action : menu->actions())
            shown.append(action->text());
        // Takes the second entry, MoveBottom, when there are several, and otherwise the single
        // Close. Return then triggers it, which closes the menu and lets the test go on.
        menu->setActiveAction(menu->actions().at(menu->actions().size() > 1 ? 1 : 0));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QPoint p = viewPoint({500, 400});
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, m_view->viewport()->mapToGlobal(p));
    QApplication::sendEvent(m_view->viewport(), &event);
    // Outlasts the 50 ms timer, so when no menu opens the lambda still runs before the locals it
    // refers to go out of scope.
    QTest::qWait(100);

    QCOMPARE(menuSeen, !texts.isEmpty());
    QCOMPARE(shown, texts);
    // Three texts mean MoveBottom was chosen, one means Close, and none leaves both counts at 0.
    QCOMPARE(bottoms.count(), texts.size() > 1 ? 1 : 0);
    QCOMPARE(closes.count(), texts.size() == 1 ? 1 : 0);
}

void tst_TarvelCanvasItems::screenSnapsToNeighbourEdge()
{
    screen({0, 0}, {640, 360}, 0);
    UICanvasScreenItem *dragged = screen({1024, 0}, {640, 360}, 1);
    // The screen is made movable by hand; the window in windowSnapsToCellLine() is dragged without
    // such calls.
    dragged->setItemMoveable(true);
    dragged->setItemResizeable(true);
    dragged->setSelected(true);
    QSignalSpy presses(m_manager, &Manager::mousePressScreen);
    const int steps = stackIndex();
    // The left edge ends 10 units right of the neighbour's right edge; the
    // threshold is 24 screen pixels, 48 units at zoom 0.5. Vertically the
    // exact 0 of the top edges does not stick, so nothing moves.
    drag({1300, 180}, {926, 180});
    // The pointer travels -374, which would put the left edge at 1024 - 374 = 650. That is within
    // 48 units of 640, so the edge lands there.
    QCOMPARE(dragged->pos(), QPointF(640, 0));
    QCOMPARE(presses.count(), 1);
    // The four moves of the drag make one undo step together, so a single undo returns to the
    // start.
    QCOMPARE(stackIndex(), steps + 1);
    m_manager->undo();
    QCOMPARE(dragged->pos(), QPointF(1024, 0));

    // Beyond the threshold the screen goes where the pointer takes it.
    drag({1300, 180}, {800, 180});
    QCOMPARE(dragged->pos(), QPointF(512, 0));
}

void tst_TarvelCanvasItems::windowSnapsToCellLine()
{
    UICanvasScreenItem *wall = screen({0, 0}, {1920, 1080}, 0);
    // Two columns and two rows split the wall at x 960 and y 540, lines that lie inside the screen
    // and not on its outer edges.
    wall->setColumnCount(2);
    wall->setRowCount(2);
    UICanvasWindowItem *w = window({128, 128}, {384, 216}, 0, 0);
    w->setSelected(true);
    QSignalSpy moves(m_manager, &Manager::preMoveWindow);
    // Target (970, 300): the left edge is 10 from the cell line x 960, the
    // bottom edge 24 above the cell line y 540.
    drag({300, 200}, {1142, 372});
    // The axes snap separately, here by different edges: the left edge goes from 970 to 960, and
    // the bottom edge from 516 to 540, which puts the top at 540 - 216 = 324.
    QCOMPARE(w->pos(), QPointF(960, 324));
    QCOMPARE(moves.count(), 1);
    // The window record has to carry the snapped position too, not the one the pointer asked for.
    QCOMPARE(w->getWindowInfo().x, 960);
    QCOMPARE(w->getWindowInfo().y, 324);
}

void tst_TarvelCanvasItems::doubleClicks()
{
    UICanvasScreenItem *s = screen({0, 0}, {640, 360}, 0);
    ItemPtr cell = create(Manager::VirtualScreenNode, {0, 400}, {640, 360});
    UICanvasWindowItem *w = window({1024, 0}, {640, 360}, 0, 0);
    QSignalSpy screenClicks(m_manager, &Manager::doubleClickScreen);
    QSignalSpy windowClicks(m_manager, &Manager::doubleClickWindow);

    // A page that rebuilds its canvas on the double click.
    auto connection = connect(m_manager, &Manager::doubleClickScreen, this, [&](UICanvasScreenItem *item) {
        m_manager->deleteCanvasItem(item->getCurrentNode());
    });
    doubleClick({300, 180});
    disconnect(connection);
    QCOMPARE(screenClicks.count(), 1);
    // The screen is gone by now, so s serves as an address to compare and must not be
    // dereferenced.
    QCOMPARE(screenClicks.first().first().value<UICanvasScreenItem *>(), s);
    QVERIFY(!m_manager->getAllNodeNames().contains(QStringLiteral("ScreenNode_0")));

    // Hits the virtual screen, which spans y 400 to 760 and reports its double click neither as a
    // screen nor as a window.
    doubleClick({300, 580});
    QCOMPARE(screenClicks.count(), 1);
    QCOMPARE(windowClicks.count(), 0);

    doubleClick({1300, 180});
    QCOMPARE(windowClicks.count(), 1);
    // getWindowInfo() is changed in a local record and handed back, after which the same double
    // click on the maximized window adds no signal.
    NET_SDK::_WINDOW_INFO info = w->getWindowInfo();
    info.maximized = true;
    w->setWindowInfo(info);
    doubleClick({1300, 180});
    QCOMPARE(windowClicks.count(), 1);
}

void tst_TarvelCanvasItems::screenOfOwnSceneDeletedOnDoubleClick()
{
    // A page's own scene of channel screens, freed from the handler.
    QGraphicsScene scene(0, 0, 400, 300);
    // Declared after the scene, so it is destroyed before the scene it shows.
    QGraphicsView view(&scene);
    view.resize(420, 320);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The scene owns the item once it is added. The QPointer turns null when the handler deletes
    // it, which is how the test sees the deletion.
    QPointer<UICanvasScreenItem> item = new UICanvasScreenItem;
    scene.addItem(item);
    item->setMatrixFlag();
    item->setPos(0, 0);
    item->setSize(400, 300);
    // The item was not made by the manager, yet its double click is reported through the manager's
    // signal.
    auto connection = connect(m_manager, &Manager::doubleClickScreen, this, [&](UICanvasScreenItem *pressed) {
        delete pressed;
    });
    const QPoint p = view.mapFromScene(200, 150);
    // The fixture's gestures aim at m_view, so the four events of a double click are spelled out
    // for this view.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, p);
    disconnect(connection);
    QVERIFY(item.isNull());
    QVERIFY(scene.items().isEmpty());
}

void tst_TarvelCanvasItems::textItemFontAndBackground()
{
    ItemPtr item = create(Manager::TextNode, {0, 0}, {10, 10});
    auto *text = static_cast<UICanvasTextItem *>(item.data());
    // The drawing attributes are the item's own, not the node's.
    QVERIFY(!text->getCurrentNode()->getAttribute(QStringLiteral("fontSize")));
    NDAttributeBase *fontSize = ownAttribute(text, QStringLiteral("fontSize"));
    QVERIFY(fontSize);
    // The point size follows at 0.8 of the attribute: 30 gives 24 here, and 255 gives 204 below.
    fontSize->setValue(30);
    QCOMPARE(text->getCurrentFont().pointSize(), 24);
    const QRectF bounds = QFontMetricsF(text->getCurrentFont()).boundingRect(text->getCurrentText());
    // The item drops the 10 by 10 it was created with and takes the bounds of its text, cut to
    // whole numbers and not rounded.
    QCOMPARE(text->size(), QSize(int(bounds.width()), int(bounds.height())));

    NET_SDK::_SCREEN_OSD_INFO osd;
    osd.text = QStringLiteral("Welcome");
    osd.backgroundColor = QColor(10, 20, 30, 0);
    osd.bitmapWidth = 500;
    osd.bitmapHeight = 40;
    text->setScreenOSDInfo(osd);
    // A background with alpha 0 switches bFillColorOutline off, while the colour itself is kept
    // with its alpha.
    QCOMPARE(ownAttribute(text, QStringLiteral("bFillColorOutline"))->getValue().toBool(), false);
    QCOMPARE(ownAttribute(text, QStringLiteral("fillColor"))->getValue().value<QColor>(), QColor(10, 20, 30, 0));
    QCOMPARE(fontSize->getValue().toInt(), 255);
    QCOMPARE(text->getCurrentFont().pointSize(), 204);
    // With a device record the size comes from the bitmap fields and no longer from the text
    // bounds.
    QCOMPARE(text->size(), QSize(500, 40));
}

void tst_TarvelCanvasItems::roundedRectKeepsSquare()
{
    ItemPtr rect = create(Manager::RectNode, {100, 100}, {300, 100});
    NDAttributeBase *rounded = rect->getCurrentNode()->getAttribute(QStringLiteral("bRounded"));
    QVERIFY(rounded);
    rounded->setValue(true);
    // The height grows to the width, so 300 by 100 becomes 300 by 300.
    QCOMPARE(rect->size(), QSize(300, 300));
    QVERIFY(rect->isKeepRatio());
    QCOMPARE(rect->getResizeRatio(), 1.0);
    rounded->setValue(false);
    QVERIFY(!rect->isKeepRatio());
    // Switching off releases the ratio but does not bring back the old height of 100.
    QCOMPARE(rect->size(), QSize(300, 300));
}

void tst_TarvelCanvasItems::pathGeometryAndPointData()
{
    ItemPtr item = create(Manager::PathNode, {0, 0}, {100, 100});
    auto *path = static_cast<UICanvasPathItem *>(item.data());
    // The points replace the 100 by 100 given to create(); the geometry is checked after
    // finishPath().
    path->startPath({10, 10});
    path->addPathPoint({30, 50});
    path->finishPath();
    QCOMPARE(path->size(), QSize(20, 40));
    // The position is the centre of the points, (10 + 30) / 2 and (10 + 50) / 2, and the bounding
    // rectangle lies around it, from -10 to 10 and -20 to 20. The stored points stay as they were
    // given, not relative to that centre.
    QCOMPARE(path->pos(), QPointF(20, 30));
    QCOMPARE(path->boundingRect(), QRectF(-10, -20, 20, 40));
    const QJsonObject json = path->getStoreJson();
    QCOMPARE(json.value(QStringLiteral("PointData")).toString(), QStringLiteral("(10,10);(30,50)"));

    // Read back: a part without a comma adds no point.
    QJsonObject stored = json;
    stored.insert(QStringLiteral("PointData"), QStringLiteral("(10,10);(7);(30,50)"));
    ItemPtr copy = create(Manager::PathNode, {0, 0}, {100, 100});
    auto *restored = static_cast<UICanvasPathItem *>(copy.data());
    restored->fillJsonInfo(stored);
    QCOMPARE(restored->getPoints(), (QVector<QPointF>{{10, 10}, {30, 50}}));
    QCOMPARE(restored->size(), QSize(20, 40));
    QCOMPARE(restored->pos(), QPointF(20, 30));

    // Odd sizes: the halves are whole numbers.
    restored->setSize(21, 40);
    // 21 / 2 gives 10 in whole numbers, so the left edge is -10 and the right edge -10 + 21 = 11;
    // the odd unit falls on the right.
    QCOMPARE(restored->boundingRect().left(), -10.0);
    QCOMPARE(restored->boundingRect().right(), 11.0);
}

void tst_TarvelCanvasItems::imageLoading()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("wide.png"));
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(picture));
    // The name ends in .png but the content is text, so loading has to fail on the content.
    const QString notPicture = dir.filePath(QStringLiteral("notes.png"));
    QFile file(notPicture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing writes out the buffered bytes before the item reads the file.
    file.close();

    ItemPtr item = create(Manager::ImageNode, {0, 0}, {100, 100});
    auto *picItem = static_cast<UICanvasImageItem *>(item.data());
    NDAttributeBase *path = picItem->getCurrentNode()->getAttribute(QStringLiteral("imagePath"));
    QVERIFY(path);
    QSignalSpy pathChanges(path, &NDAttributeBase::valueChanged);
    // Loading by call also stores the path in the node's attribute, and the spy checks that this
    // happens exactly once.
    picItem->loadImage(picture);
    QCOMPARE(picItem->size(), QSize(400, 200));
    QVERIFY(picItem->isKeepRatio());
    QCOMPARE(picItem->getResizeRatio(), 2.0);
    QCOMPARE(path->getValue().toString(), picture);
    QCOMPARE(pathChanges.count(), 1);
    QCOMPARE(picItem->getPixmap().size(), QSize(400, 200));

    // Setting the attribute loads as well. A failed load clears the picture but leaves the item at
    // 400 by 200.
    path->setValue(notPicture);
    QVERIFY(picItem->getPixmap().isNull());
    QCOMPARE(picItem->size(), QSize(400, 200));
}

void tst_TarvelCanvasItems::commandTextsAndSteps()
{
    UndoCmdCore *core = m_manager->getCurrentUndoCmdCore();
    QUndoStack *stack = core->undoStack();
    m_manager->createCanvasItemByCmd(Manager::RectNode);
    // The index points behind the last step done, so the text of that step is at index - 1.
    QCOMPARE(stack->text(stack->index() - 1),
             QStringLiteral("Create Node %1").arg(m_manager->getNodeTypeDisplayName(Manager::RectNode)));
    m_manager->createCanvasItemByCmd(Manager::RectNode);

    // A path without a dot, or naming no node or attribute, pushes nothing.
    const int before = stackIndex();
    core->runChangedAttrCmd(QStringLiteral("RectNode_0xPt"), 64, true);
    core->runChangedAttrCmd(QStringLiteral("NoNode.xPt"), 64, true);
    core->runChangedAttrCmd(QStringLiteral("RectNode_0.noAttribute"), 64, true);
    QCOMPARE(stackIndex(), before);
    // A valid path is node name, dot, attribute name; xPt acts on the item's x position.
    core->runChangedAttrCmd(QStringLiteral("RectNode_0.xPt"), 64, true);
    QCOMPARE(stack->text(stack->index() - 1), QStringLiteral("Changed Attribute [RectNode_0.xPt] To 64"));
    QCOMPARE(m_manager->getCanvasItem(QStringLiteral("RectNode_0"))->pos().x(), 64.0);

    // Two items deleted in one step; undo brings both back.
    m_manager->deleteCanvasItemByCmd({QStringLiteral("RectNode_0"), QStringLiteral("NoSuchNode"),
                                      QStringLiteral("RectNode_1")});
    QCOMPARE(stack->text(stack->index() - 1), QStringLiteral("Delete Node [RectNode_0,RectNode_1]"));
    QVERIFY(m_manager->getAllNodeNames().isEmpty());
    m_manager->undo();
    QCOMPARE(m_manager->getAllNodeNames(), (QStringList{"RectNode_0", "RectNode_1"}));

    // A rename to a taken name is a step that changes nothing either way.
    m_manager->changedNodeNameCmd(QStringLiteral("RectNode_0"), QStringLiteral("RectNode_1"));
    QCOMPARE(stack->text(stack->index() - 1), QStringLiteral("Changed Node Name RectNode_0 To RectNode_1"));
    QCOMPARE(m_manager->getAllNodeNames(), (QStringList{"RectNode_0", "RectNode_1"}));
    m_manager->undo();
    QCOMPARE(m_manager->getAllNodeNames(), (QStringList{"RectNode_0", "RectNode_1"}));

    // Undone steps can be redone but do not count as undoable.
    core->cleanUndoStack();
    m_manager->createCanvasItemByCmd(Manager::EllipseNode);
    m_manager->undo();
    QVERIFY(core->isUndoStackEmpty());
    QVERIFY(stack->canRedo());
    m_manager->redo();
    QVERIFY(!core->isUndoStackEmpty());
}

QTEST_MAIN(tst_TarvelCanvasItems)
#include "tst_TarvelCanvasItems.moc"
