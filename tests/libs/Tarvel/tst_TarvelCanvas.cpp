// The canvas library driven through the real view: mouse and key events on
// the viewport, item-model drag payloads, the item manager's signals and its
// undo stack; port records come from the emulated device when it is built.
#include "UICanvasDefaultOper.h"
#include "UICanvasItemBase.h"
#include "UICanvasPathItem.h"
#include "UICanvasItemManager.h"
#include "UICanvasRectItem.h"
#include "UICanvasScene.h"
#include "UICanvasScreenItem.h"
#include "UICanvasTextItem.h"
#include "UICanvasView.h"
#include "UICanvasVirtualScreenItem.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"

#include "DeviceConfigManage.h"
#include "NDAttributeBase.h"
#include "NDIntAttribute.h"
#include "NDNodeBase.h"

#include "CanvasTestFixture.h"

#include <QtAV/GraphicsItemRenderer.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using Manager = UICanvasItemManager;
using ItemPtr = CanvasTestFixture::ItemPtr;

namespace {

// A drag payload exactly as an item view of the pages produces it.
std::unique_ptr<QMimeData> payload(const QVariant &index, const QVariant &kind, const QVariant &extra = QVariant())
{
    // The model can live on the stack because mimeData writes the item's roles into the returned
    // object, which the caller then owns. The index goes in the first user role, the kind in the
    // second and a constant 0 in the fourth. Without a valid extra the third role is absent
    // altogether, not stored as an empty value.
    QStandardItemModel model;
    auto *item = new QStandardItem(QStringLiteral("source"));
    item->setData(index, Qt::UserRole);
    item->setData(kind, Qt::UserRole + 1);
    if (extra.isValid())
        item->setData(extra, Qt::UserRole + 2);
    item->setData(0, Qt::UserRole + 3);
    model.appendRow(item);
    return std::unique_ptr<QMimeData>(model.mimeData({model.index(0, 0)}));
}

// Accepts colours near (253, 135, 50), so that pixels slightly blended by antialiasing still
// count. The comparisons are strict: a green of 174 passes and 175 does not.
bool isOrange(QRgb c)
{
    return qAbs(qRed(c) - 253) < 40 && qAbs(qGreen(c) - 135) < 40 && qAbs(qBlue(c) - 50) < 50;
}

// Accepts colours less than 30 away from (58, 123, 213) in each channel; (40, 110, 200) passes
// with differences of 18, 13 and 13.
bool isBlue(QRgb c)
{
    return qAbs(qRed(c) - 58) < 30 && qAbs(qGreen(c) - 123) < 30 && qAbs(qBlue(c) - 213) < 30;
}

} // namespace

// All tests share one view and one manager, held by the fixture, and rely on init() to put them
// back to a known state. Positions handed to the drag, press, move and release helpers are scene
// units. QObject has to stay the first base class, as moc requires.
class tst_TarvelCanvas : public QObject, public CanvasTestFixture
{
    Q_OBJECT

public:
    tst_TarvelCanvas() : CanvasTestFixture(ResizeScreensAgain) {}

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void newItemAtSceneCentre();
    void nodeNamesAfterDeleteAndCleanAll();
    void numericSortOfNames();
    void renameToTakenNameRefused();
    void copyPasteTwiceWithKeys();
    void pasteKeepsChineseText();
    void pasteOfUnknownTypeDoesNothing();
    // Qt Test runs a function ending in _data first and then the test of the same name once for
    // each row, with init() before every row.
    void marksKeepScreenSize_data();
    void marksKeepScreenSize();
    void resizeMinimumAndKeepRatio();
    void attributeLimits();
    void screenGeometryOn64Grid_data();
    void screenGeometryOn64Grid();
    void dragThresholdInSceneUnits();
    void groupDragIsOneStepAndSkipsFixedItems();
    void arrowNudgeIsOneStep();
    void refusedDragTakesBackOnlyThatGesture();
    void refusedNudgeTakesBackOnlyThatNudge();
    void refusedGroupDragTakesBackOnlyThatGesture();
    void refusedPanelEditTakesBackOnlyThatEdit();
    void refusedResizeTakesBackOnlyThatGesture();
    void windowReleasedOnVirtualScreenIsOneStep();
    void rubberBand_data();
    void rubberBand();
    void closeButtonPageDeletesWindow();
    void clicksInASelectionOfSeveral();
    void dragOffSceneAsksToClose();
    void drops();
    void undecodablePayloadDoesNothing();
    void sceneDropOverScreenGoesToScene();
    void redoAfterAttributeDied();
    void createUndoRedoSameObject();
    void saveToImage();
    void saveToImageFitsWithoutTheFullSize_data();
    void saveToImageFitsWithoutTheFullSize();
    void subtitleScalingTwiceSameSize();
    void windowTitleMarks();
    void resourceMarking_data();
    void resourceMarking();
    void bandResourceMarking();
    void managerSignalsInOrder();
    void requestsFollowItemOperator();
    void handleOfFixedSizeItemOnlySelects();
    void penModeDrawsOverItems();
    void zoomKeepsTranslation();
    void addCanvasItemRenamesTakenName();
    void fractionalPositionEndsRounded();
    void rendererFollowsUndoneResize();

private:
    // Sends enter, move and drop straight to the viewport, without the event loop of a real drag.
    // The drop is sent even if the move was refused, so a test can show that a refused payload
    // also changes nothing when dropped. accepted receives the answer to the move, not to the
    // drop.
    void dropAt(const QPointF &scenePos, const QMimeData *data, bool *accepted = nullptr)
    {
        const QPoint p = viewPoint(scenePos);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(p, actions, data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &enter);
        QDragMoveEvent moveEvent(p, actions, data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &moveEvent);
        if (accepted)
            *accepted = moveEvent.isAccepted();
        QDropEvent drop(p, actions, data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &drop);
    }
};

void tst_TarvelCanvas::initTestCase()
{
    // Before the first view there is no manager, and callers get null.
    QVERIFY(Manager::getCurrentCanvasManager() == nullptr);
    // The spies record these pointer types as signal arguments, so the types are registered before
    // any spy is made.
    qRegisterMetaType<UICanvasWindowItem *>();
    qRegisterMetaType<UICanvasScreenItem *>();
    qRegisterMetaType<UICanvasVirtualScreenItem *>();

    startView();
    // A failed check inside startView() leaves only that function, so the failure has to be asked
    // for here before m_manager is used.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_manager->getCurrentCanvasView(), m_view);
}

void tst_TarvelCanvas::init()
{
    // cleanAll also resets the canvas node to 1920 x 1080 at zoom 1, so it has to come before the
    // zoom and the centring below.
    m_manager->cleanAll();
    // Runs the events still queued by the previous test, deferred deletions included, before the
    // next one starts.
    QTest::qWait(0);
    // A test that failed mid-gesture leaves no operator behind.
    m_view->setCurrentOperator(new UICanvasDefaultOper(m_view));
    m_view->setZoom(0.5, 0.5);
    m_view->setCurrentMode(UICanvasView::NormalMode);
    // bandResourceMarking counts on the limit of 9 and raises it to 10 itself, so it is set again
    // for each test.
    m_view->setMaxWindowCount(9);
    m_view->centerOn(960, 540);
}

void tst_TarvelCanvas::cleanupTestCase()
{
    stopView();
}

// The scene is 1920 x 1080 here, so its centre is (960, 540). With one item selected the current
// node is that item's; with two it falls back to the scene's own node.
void tst_TarvelCanvas::newItemAtSceneCentre()
{
    ItemPtr item = m_view->createRectItem();
    QVERIFY(item);
    QCOMPARE(item->pos(), QPointF(960, 540));
    QVERIFY(item->isSelected());
    QCOMPARE(m_view->getCurrentSelectedNode(), item->getCurrentNode());
    ItemPtr other = m_view->createRectItem();
    // Both items are selected explicitly, so the check does not depend on what creating the second
    // one did to the selection of the first.
    other->setSelected(true);
    item->setSelected(true);
    QCOMPARE(m_view->getCurrentSelectedNode(), m_view->getCurrentSceneNode());
}

// Follows the numbering in generated names and the count of added and deleted signals through
// single deletion and cleanAll.
void tst_TarvelCanvas::nodeNamesAfterDeleteAndCleanAll()
{
    QSignalSpy added(m_manager, &Manager::addedNode);
    QSignalSpy deleted(m_manager, &Manager::deletedNode);
    for (int i = 0; i < 3; ++i)
        m_view->createWindowItem();
    QCOMPARE(m_manager->getAllNodeNames(), (QStringList{"WindowNode_0", "WindowNode_1", "WindowNode_2"}));
    m_manager->deleteCanvasItem(QStringLiteral("WindowNode_1"));
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.last().at(1).toString(), QStringLiteral("WindowNode_1"));
    // The gap left by WindowNode_1 is not filled: with 0 and 2 in use the next name gets 3.
    m_view->createWindowItem();
    QCOMPARE(m_manager->getAllNodeNames(), (QStringList{"WindowNode_0", "WindowNode_2", "WindowNode_3"}));

    m_manager->cleanAll();
    // One signal from the single deletion and one for each of the three windows cleanAll removed.
    QCOMPARE(deleted.count(), 4);
    QVERIFY(m_manager->getAllNodeNames().isEmpty());
    QVERIFY(m_manager->getCurrentUndoCmdCore()->isUndoStackEmpty());
    m_view->createWindowItem();
    // After cleanAll the numbering starts again at 0, unlike after a single deletion.
    QCOMPARE(m_manager->getAllNodeNames(), QStringList{"WindowNode_0"});
    QCOMPARE(m_manager->getNodeCounts(Manager::CanvasNode), 8);
    // Three windows, then one after the deletion and one after cleanAll.
    QCOMPARE(added.count(), 5);
}

void tst_TarvelCanvas::numericSortOfNames()
{
    // Eleven items are the fewest that tell the two orders apart: compared as text, ScreenNode_10
    // would come before ScreenNode_9.
    for (int i = 0; i < 11; ++i)
        m_manager->createCanvasItem(Manager::ScreenNode);
    const QStringList names = m_manager->getAllNodeNames();
    QCOMPARE(names.size(), 11);
    QVERIFY(names.indexOf("ScreenNode_9") < names.indexOf("ScreenNode_10"));
    QCOMPARE(names.first(), QStringLiteral("ScreenNode_0"));
    QCOMPARE(names.last(), QStringLiteral("ScreenNode_10"));
}

void tst_TarvelCanvas::renameToTakenNameRefused()
{
    m_manager->createCanvasItem(Manager::WindowNode);
    m_manager->createCanvasItem(Manager::WindowNode);
    // The refused rename must leave the old name in place, which the lookup of WindowNode_0 below
    // confirms. After the accepted rename, the manager's lookup and the node's own name must agree
    // on Main.
    QVERIFY(!m_manager->changedNodeName("WindowNode_0", "WindowNode_1"));
    QVERIFY(!m_manager->isCanChangedName("WindowNode_0", "WindowNode_1"));
    QVERIFY(m_manager->getCanvasItem("WindowNode_0"));
    QVERIFY(m_manager->changedNodeName("WindowNode_0", "Main"));
    QVERIFY(m_manager->getCanvasItem("Main"));
    QCOMPARE(m_manager->getNode("Main")->getNodeName(), QStringLiteral("Main"));
}

void tst_TarvelCanvas::copyPasteTwiceWithKeys()
{
    ItemPtr a = create(Manager::RectNode, {100, 50}, {200, 100});
    ItemPtr b = create(Manager::RectNode, {400, 300}, {120, 80});
    m_manager->setSelectedNodes({"RectNode_0", "RectNode_1"});
    // Copying answers to Ctrl+Shift+C as well; pasteOfUnknownTypeDoesNothing uses Ctrl+C alone.
    QTest::keyClick(m_view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(m_view, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(m_view, Qt::Key_V, Qt::ControlModifier);
    const QStringList names = m_manager->getAllNodeNames();
    QCOMPARE(names.size(), 6);
    QList<QPointF> pasted;
    // Names come back sorted by number, so the two originals take the first two places and the
    // rest are the pasted items.
    for (const QString &name : names.mid(2))
        pasted.append(m_manager->getCanvasItem(name)->pos());
    std::sort(pasted.begin(), pasted.end(), [](const QPointF &l, const QPointF &r) { return l.x() < r.x(); });
    // Each paste is offset by 30 from the original, not from the previous paste, so both copies of
    // (100, 50) lie at (130, 80). Sorting by x alone is enough, since equal x here means equal y.
    QCOMPARE(pasted, (QList<QPointF>{{130, 80}, {130, 80}, {430, 330}, {430, 330}}));
    QCOMPARE(m_manager->getCanvasItem(names.at(2))->size().isValid(), true);
    QCOMPARE(m_view->getCurrentSelectedItems().size(), 1);
    // One paste is one step.
    m_manager->undo();
    // Six items less the two of the last paste.
    QCOMPARE(m_manager->getAllNodeNames().size(), 4);
}

void tst_TarvelCanvas::pasteKeepsChineseText()
{
    // The copy buffer is checked for the characters themselves, so text outside Latin-1 must go
    // into it neither escaped nor lost. The name is set on the node directly, without a rename
    // through the manager.
    ItemPtr item = create(Manager::RectNode, {0, 0}, {100, 100});
    item->getCurrentNode()->setNodeName(QString::fromUtf8("矩形"));
    m_manager->setSelectedNodes({});
    item->setSelected(true);
    m_manager->copySelectNodes();
    QVERIFY(m_manager->getCopyBuffer().contains(QString::fromUtf8("矩形")));
    const auto items = m_manager->paste();
    QCOMPARE(items.size(), 1);
    // The copy gets a newly generated name for its type; the copied name is not taken over.
    QVERIFY(items.first()->getCurrentNode()->getNodeName().startsWith("RectNode_"));
}

void tst_TarvelCanvas::pasteOfUnknownTypeDoesNothing()
{
    ItemPtr known = create(Manager::RectNode, {0, 0}, {100, 100});
    ItemPtr unknown = create(Manager::RectNode, {200, 0}, {100, 100});
    // Changing the type on the node makes the copy buffer carry a type number for which paste
    // creates no item.
    unknown->getCurrentNode()->setNodeType(42);
    known->setSelected(true);
    unknown->setSelected(true);
    QTest::keyClick(m_view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(m_view, Qt::Key_V, Qt::ControlModifier);
    // Two originals and one copy: the item of unknown type is left out while the known one is
    // still pasted.
    QCOMPARE(m_manager->getAllNodeNames().size(), 3);
    m_manager->undo();
    QCOMPARE(m_manager->getAllNodeNames().size(), 2);
    // Undo and redo of the mixed paste handle only the item that was really created.
    m_manager->redo();
    QCOMPARE(m_manager->getAllNodeNames().size(), 3);
}

// One zoom below 1 and one above: a mark sized in scene units would be six times as large on
// screen at the second as at the first.
void tst_TarvelCanvas::marksKeepScreenSize_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("0.5") << 0.5;
    QTest::newRow("3") << 3.0;
}

void tst_TarvelCanvas::marksKeepScreenSize()
{
    QFETCH(double, zoom);
    ItemPtr item = create(Manager::RectNode, {400, 300}, {200, 100});
    item->getCurrentNode()->getAttribute("bOutline")->setValue(false);
    item->setSelected(true);
    m_view->setZoom(zoom, zoom);
    m_view->centerOn(500, 350);
    // Lets the changes of zoom and scroll position settle before the picture is taken.
    QTest::qWait(0);
    const QImage image = m_view->viewport()->grab().toImage();

    // The left edge of the frame, across at the middle of the item.
    const QPoint left = viewPoint({400, 350});
    int orange = 0;
    // Looks at 13 pixels across the edge. Two or three orange ones mean a line width fixed in
    // screen pixels; a line of 2 scene units would be 1 pixel wide at zoom 0.5 and 6 at zoom 3.
    for (int x = left.x() - 6; x <= left.x() + 6; ++x)
        orange += isOrange(image.pixel(x, left.y()));
    QVERIFY2(orange >= 2 && orange <= 3, qPrintable(QString::number(orange)));

    // The handle's disc: 24 screen pixels across, centred 6 pixels inside the corner.
    const QPoint corner = viewPoint({600, 400});
    int blue = 0;
    // The scan runs through the middle of the disc, which reaches from 18 pixels left of the
    // corner to 6 right of it. The accepted 20 to 26 pixels leave room for blended edge pixels.
    for (int x = corner.x() - 30; x <= corner.x() + 20; ++x)
        blue += isBlue(image.pixel(x, corner.y() - 6));
    QVERIFY2(blue >= 20 && blue <= 26, qPrintable(QString::number(blue)));

    // The screen number's glyph has the same height on screen at any zoom.
    UICanvasScreenItem *s = screen({1000, 600}, {640, 360}, -1, 0);
    m_view->centerOn(1100, 700);
    QTest::qWait(0);
    const QImage shot = m_view->viewport()->grab().toImage();
    // The search starts 24 scene units inside the screen's corner, so the offset on screen grows
    // with the zoom: 12 pixels at 0.5 and 72 at 3.
    const QPoint label = viewPoint({1000 + 24, 600 + 24});
    int top = -1;
    int bottom = -1;
    // Finds the first and last row with a light pixel. Both loops also stop at the edge of the
    // picture, because pixel() must not be called with coordinates outside it.
    for (int y = label.y(); y < label.y() + 60 && y < shot.height(); ++y) {
        for (int x = label.x(); x < label.x() + 40 && x < shot.width(); ++x) {
            const QRgb c = shot.pixel(x, y);
            if (qRed(c) > 120 && qGreen(c) > 120) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
    }
    QVERIFY(top >= 0);
    const int glyphHeight = bottom - top + 1;
    const int expected = QFontMetrics(m_view->font()).ascent();
    // Digits do not fill the font's ascent exactly, so a third of it plus one pixel is allowed
    // either way: an ascent of 12 accepts heights from 7 to 17.
    QVERIFY2(qAbs(glyphHeight - expected) <= expected / 3 + 1,
             qPrintable(QStringLiteral("%1 vs %2").arg(glyphHeight).arg(expected)));
    Q_UNUSED(s)
}

// The handle keeps its size on screen, so the smallest size an item can be dragged to depends on
// the zoom, in scene units.
void tst_TarvelCanvas::resizeMinimumAndKeepRatio()
{
    ItemPtr item = create(Manager::RectNode, {400, 300}, {200, 100});
    item->setSelected(true);
    item->setItemOperator(UICanvasItemBase::OperatorIdle);
    // Zoom 0.5: the handle is 48 scene units, so is the minimum.
    drag({596, 396}, {405, 305});
    // Pressing 4 units inside the corner and releasing near the top left asks for about 9 x 9,
    // which is held at 48 x 48.
    QCOMPARE(item->size(), QSize(48, 48));
    m_view->setZoom(1, 1);
    // At zoom 1 the handle's 24 pixels are 24 scene units, so the same item can now go down to 24
    // x 24.
    drag({446, 346}, {401, 301});
    QCOMPARE(item->size(), QSize(24, 24));

    // Setting bRounded leaves the size alone, but the later drag has to keep the sides in
    // proportion.
    item->getCurrentNode()->getAttribute("bRounded")->setValue(true);
    QCOMPARE(item->size(), QSize(24, 24));
    m_view->setZoom(0.5, 0.5);
    // The cursor travels 278 across and 98 down, yet the sides must stay equal because the item
    // starts square. The width check shows that the result follows the longer travel.
    drag({422, 322}, {700, 420});
    QCOMPARE(item->size().width(), item->size().height());
    QVERIFY(item->size().width() > 200);
    // A resize drag is one step.
    m_manager->undo();
    QCOMPARE(item->size(), QSize(24, 24));
}

void tst_TarvelCanvas::attributeLimits()
{
    ItemPtr item = create(Manager::RectNode, {0, 0}, {200, 100});
    NDAttributeBase *width = item->getCurrentNode()->getAttribute("width");
    // A width of 9 is refused, and the attribute goes back to 200, so an editor shows the size the
    // item really has.
    width->setValue(9);
    QCOMPARE(item->size().width(), 200);
    QCOMPARE(width->getValue().toInt(), 200);
    // The limit belongs to edits of the attribute: setSize accepts 5 x 5.
    item->setSize(5, 5);
    QCOMPARE(item->size(), QSize(5, 5));
    item->setSize(200, 100);
    item->setItemResizeRatio(true, 2.0);
    // At a ratio of 2 a width of 15 would go with a height of about 7. The edit is dropped as a
    // whole, so neither side changes.
    width->setValue(15);
    QCOMPARE(item->size(), QSize(200, 100));
    // The height follows the width through the ratio: 300 / 2 = 150.
    width->setValue(300);
    QCOMPARE(item->size(), QSize(300, 150));

    // The JSON form: offset on the position, no z.
    item->setPos(100, 50);
    // The argument is added to both coordinates of the stored position, 100 + 30 and 50 + 30,
    // while the item itself stays where it is.
    const QJsonObject json = item->getStoreJson(30);
    const QJsonObject attributes = json.value("attribute").toObject();
    QCOMPARE(attributes.value("xPt").toInt(), 130);
    QCOMPARE(attributes.value("yPt").toInt(), 80);
    QVERIFY(!attributes.contains("zPt"));
    QCOMPARE(json.value("type").toInt(), int(Manager::RectNode));
}

void tst_TarvelCanvas::screenGeometryOn64Grid_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("x 130") << "xPt" << 130 << 128;
    QTest::newRow("x -100") << "xPt" << -100 << -64;
    QTest::newRow("x 192") << "xPt" << 192 << 192;
    QTest::newRow("width 1000") << "width" << 1000 << 960;
    QTest::newRow("width 2100 (beyond the range hint)") << "width" << 2100 << 2048;
}

void tst_TarvelCanvas::screenGeometryOn64Grid()
{
    QFETCH(QString, attribute);
    QFETCH(int, value);
    QFETCH(int, expected);
    UICanvasScreenItem *fixed = screen({0, 0}, {1920, 1080}, 0);
    UICanvasScreenItem *custom = screen({0, 0}, {1920, 1080}, 1);
    // Only the screen called custom is opened to moving and resizing; the other stays fixed and
    // serves as the counter-example.
    custom->setItemMoveable(true);
    custom->setItemResizeable(true);

    custom->getCurrentNode()->getAttribute(attribute)->setValue(value);
    QCOMPARE(custom->getCurrentNode()->getAttribute(attribute)->getValue().toInt(), expected);
    const NET_SDK::_SCREEN_MAP_INFO info = custom->getScreenMapInfo();
    // The map record must hold the value after snapping, not the one that was typed in.
    QCOMPARE(attribute == "xPt" ? info.x : info.width, expected);

    // A fixed screen keeps its geometry and shows it again.
    fixed->getCurrentNode()->getAttribute(attribute)->setValue(value);
    // The refused value must also leave the attribute, or a panel would show a geometry the screen
    // does not have.
    QCOMPARE(fixed->getCurrentNode()->getAttribute(attribute)->getValue().toInt(), attribute == "xPt" ? 0 : 1920);
    QCOMPARE(fixed->getScreenMapInfo().x, 0);
    QCOMPARE(fixed->getScreenMapInfo().width, 1920);
}

void tst_TarvelCanvas::dragThresholdInSceneUnits()
{
    // Far from the scene origin, a press plus a tiny move is no drag.
    ItemPtr item = create(Manager::RectNode, {1200, 700}, {300, 200});
    item->setItemOperator(UICanvasItemBase::OperatorIdle);
    item->setSelected(true);
    const int steps = stackIndex();
    // Two scene units are a single viewport pixel at zoom 0.5, too little to start a drag, so
    // nothing moves and no undo step is made.
    press({1300, 800});
    move({1302, 800});
    release({1302, 800});
    QCOMPARE(item->pos(), QPointF(1200, 700));
    QCOMPARE(stackIndex(), steps);
    // 100 units each way is well past the threshold. The rectangle moves by exactly that distance,
    // and the whole gesture adds one step.
    drag({1300, 800}, {1400, 900});
    QCOMPARE(item->pos(), QPointF(1300, 800));
    QCOMPARE(stackIndex(), steps + 1);
}

// Selects four items, of which two can move: the maximized window and the fixed screen must stay
// in place without holding back the others.
void tst_TarvelCanvas::groupDragIsOneStepAndSkipsFixedItems()
{
    UICanvasWindowItem *a = window({128, 100}, {384, 216}, 0, 0);
    UICanvasWindowItem *b = window({640, 100}, {384, 216}, 1, 1);
    UICanvasWindowItem *maximized = window({1280, 500}, {384, 216}, 2, 2);
    NET_SDK::_WINDOW_INFO info = maximized->getWindowInfo();
    // The record is a copy, so the flag takes effect only once it is handed back through
    // setWindowInfo.
    info.maximized = true;
    maximized->setWindowInfo(info);
    UICanvasScreenItem *fixedScreen = screen({0, 600}, {640, 360}, 0);
    for (UICanvasItemBase *item : std::initializer_list<UICanvasItemBase *>{a, b, maximized, fixedScreen})
        item->setSelected(true);

    QSignalSpy moves(m_manager, &Manager::preMoveWindow);
    const int steps = stackIndex();
    // The drag covers (256, 200). 256 is a multiple of 64, so window x stays on its grid and both
    // windows move by the same amount; y is not held to that grid, as the resulting 300 shows.
    drag({200, 200}, {456, 400});
    QCOMPARE(a->pos(), QPointF(384, 300));
    QCOMPARE(b->pos(), QPointF(896, 300));
    QCOMPARE(maximized->pos(), QPointF(1280, 500));
    QCOMPARE(fixedScreen->pos(), QPointF(0, 600));
    QCOMPARE(stackIndex(), steps + 1);
    // Requests only after the step is on the stack: one per moved window.
    QCOMPARE(moves.count(), 2);

    // One undo has to bring back both windows, and one redo has to move both again.
    m_manager->undo();
    QCOMPARE(a->pos(), QPointF(128, 100));
    QCOMPARE(b->pos(), QPointF(640, 100));
    m_manager->redo();
    QCOMPARE(a->pos(), QPointF(384, 300));
    QCOMPARE(b->pos(), QPointF(896, 300));
    QCOMPARE(a->getItemOperator(), UICanvasItemBase::OperatorIdle);

    // Small steps add up, although window x stays on the 64 grid.
    drag({500, 400}, {628, 400}, 32);
    // 384 + 128 = 512. Each small step is far below 64, so snapping every step from the last
    // snapped position would lose the movement; it has to be worked out over the whole drag.
    QCOMPARE(a->pos(), QPointF(512, 300));
    QCOMPARE(b->pos(), QPointF(1024, 300));
}

// An arrow key moves the selection by 2 scene units at this zoom, and each key press is a single
// step for all three items.
void tst_TarvelCanvas::arrowNudgeIsOneStep()
{
    ItemPtr items[3] = {create(Manager::RectNode, {10, 10}, {50, 50}), create(Manager::RectNode, {100, 10}, {50, 50}),
                        create(Manager::RectNode, {200, 10}, {50, 50})};
    for (const ItemPtr &item : items)
        item->setSelected(true);
    const int steps = stackIndex();
    QTest::keyClick(m_view, Qt::Key_Right);
    QCOMPARE(items[0]->pos(), QPointF(12, 10));
    QCOMPARE(items[2]->pos(), QPointF(202, 10));
    QCOMPARE(stackIndex(), steps + 1);
    QTest::keyClick(m_view, Qt::Key_Up);
    QCOMPARE(items[1]->pos(), QPointF(102, 8));
    // Two undos are needed for two key presses: neighbouring nudges are not merged into one step.
    m_manager->undo();
    m_manager->undo();
    QCOMPARE(items[1]->pos(), QPointF(100, 10));

    // Deleting three items is also one step, so a single undo restores them all.
    QTest::keyClick(m_view, Qt::Key_Delete);
    QVERIFY(m_manager->getAllNodeNames().isEmpty());
    m_manager->undo();
    QCOMPARE(m_manager->getAllNodeNames().size(), 3);
    m_view->cleanAllSelected();
    const int before = stackIndex();
    // With nothing selected the key must not push an empty step, which would make the next undo
    // appear to do nothing.
    QTest::keyClick(m_view, Qt::Key_Delete);
    QCOMPARE(stackIndex(), before);
}

// The page refuses a move by calling undo() from inside the request signal. That works only if the
// gesture is already on the stack when the signal goes out; otherwise undo() would take back the
// accepted step before it.
void tst_TarvelCanvas::refusedDragTakesBackOnlyThatGesture()
{
    UICanvasWindowItem *w = window({128, 128}, {384, 216}, 0, 0);
    w->setSelected(true);
    // Moves the window by 256, from 128 to 384, and gives the stack an older step that must
    // survive.
    drag({300, 250}, {556, 250}); // accepted: an earlier step
    QCOMPARE(w->pos(), QPointF(384, 128));
    const int steps = stackIndex();

    int requests = 0;
    QPointF seenAt;
    // The lambda holds references to local variables, so the connection is kept and cut before
    // they go out of scope.
    auto connection = connect(m_manager, &Manager::preMoveWindow, this, [&](UICanvasWindowItem *item) {
        ++requests;
        seenAt = item->pos();
        m_manager->undo();
    });
    drag({500, 250}, {756, 378});
    disconnect(connection);
    QCOMPARE(requests, 1);
    // The handler sees the window at its final place, 384 + 256 and 128 + 128, before its undo
    // moves it back.
    QCOMPARE(seenAt, QPointF(640, 256));
    QCOMPARE(w->pos(), QPointF(384, 128));
    // The refused gesture stays redoable; the earlier step is untouched.
    QCOMPARE(stackIndex(), steps);
    // The next undo reaches the accepted drag and returns the window to where it began.
    m_manager->undo();
    QCOMPARE(w->pos(), QPointF(128, 128));
}

void tst_TarvelCanvas::refusedNudgeTakesBackOnlyThatNudge()
{
    UICanvasWindowItem *w = window({128, 128}, {384, 216}, 0, 0);
    w->setSelected(true);
    // This nudge from 128 to 130 is the older step; the second one below is refused and must leave
    // 130 in place.
    QTest::keyClick(m_view, Qt::Key_Down); // accepted
    QCOMPARE(w->pos(), QPointF(128, 130));
    const int steps = stackIndex();
    int requests = 0;
    auto connection = connect(m_manager, &Manager::preMoveWindow, this, [&](UICanvasWindowItem *) {
        ++requests;
        m_manager->undo();
    });
    QTest::keyClick(m_view, Qt::Key_Down);
    disconnect(connection);
    // Exactly one request: the move back made by undo() must not ask the page again, or the
    // handler would undo a further step.
    QCOMPARE(requests, 1);
    QCOMPARE(w->pos(), QPointF(128, 130));
    QCOMPARE(stackIndex(), steps);
}

void tst_TarvelCanvas::refusedGroupDragTakesBackOnlyThatGesture()
{
    UICanvasWindowItem *a = window({128, 100}, {384, 216}, 0, 0);
    UICanvasWindowItem *b = window({640, 100}, {384, 216}, 1, 1);
    a->setSelected(true);
    b->setSelected(true);
    QTest::keyClick(m_view, Qt::Key_Down); // accepted
    const int steps = stackIndex();
    int requests = 0;
    auto connection = connect(m_manager, &Manager::preMoveWindow, this, [&](UICanvasWindowItem *) {
        ++requests;
        m_manager->undo();
    });
    // Both windows are moved, but the handler undoes the whole step at the first request. The
    // second window is then back in place and gets no request, whereas an accepted group drag
    // sends one per moved window.
    drag({200, 200}, {456, 400});
    disconnect(connection);
    QCOMPARE(requests, 1);
    // 102 is the height reached by the accepted nudge, so only the drag has been taken back.
    QCOMPARE(a->pos(), QPointF(128, 102));
    QCOMPARE(b->pos(), QPointF(640, 102));
    QCOMPARE(stackIndex(), steps);
}

void tst_TarvelCanvas::refusedPanelEditTakesBackOnlyThatEdit()
{
    UICanvasWindowItem *w = window({128, 128}, {384, 216}, 0, 0);
    NDAttributeBase *x = w->getCurrentNode()->getAttribute("xPt");
    // Both values, 256 here and 512 below, are multiples of 64, so the snapping of window x does
    // not alter them.
    x->setValue(256, true); // an editor's accepted edit
    QCOMPARE(w->pos(), QPointF(256, 128));
    const int steps = stackIndex();
    int requests = 0;
    auto connection = connect(m_manager, &Manager::preMoveWindow, this, [&](UICanvasWindowItem *) {
        ++requests;
        m_manager->undo();
    });
    // An edit through the attribute follows the same order as a mouse gesture: the step is on the
    // stack first, then comes the request, so the undo in the handler hits this edit and not the
    // earlier one.
    x->setValue(512, true);
    disconnect(connection);
    QCOMPARE(requests, 1);
    QCOMPARE(w->pos(), QPointF(256, 128));
    QCOMPARE(stackIndex(), steps);
}

void tst_TarvelCanvas::refusedResizeTakesBackOnlyThatGesture()
{
    UICanvasWindowItem *w = window({128, 128}, {384, 216}, 0, 0);
    w->setSelected(true);
    // The press is 4 units inside the corner at (512, 344). The size reached is read back and not
    // predicted, since the test only needs it to differ from the first one.
    drag({508, 340}, {639, 407}); // accepted resize
    const QSize accepted = w->size();
    QVERIFY(accepted != QSize(384, 216));
    const int steps = stackIndex();
    int requests = 0;
    auto connection = connect(m_manager, &Manager::preResizeWindow, this, [&](UICanvasWindowItem *) {
        ++requests;
        m_manager->undo();
    });
    // The press point is worked out from the accepted size, so that it falls on the handle
    // wherever the first resize left the corner.
    drag({128.0 + accepted.width() - 4, 128.0 + accepted.height() - 4}, {900, 700});
    disconnect(connection);
    QCOMPARE(requests, 1);
    QCOMPARE(w->size(), accepted);
    QCOMPARE(stackIndex(), steps);
}

void tst_TarvelCanvas::windowReleasedOnVirtualScreenIsOneStep()
{
    ItemPtr cell = create(Manager::VirtualScreenNode, {960, 0}, {960, 540});
    static_cast<UICanvasVirtualScreenItem *>(cell.data())->setSize(960, 540);
    cell->setZValue(0);
    UICanvasWindowItem *w = window({128, 128}, {384, 216}, 0, 0);
    w->setSelected(true);
    QSignalSpy moves(m_manager, &Manager::preMoveWindow);
    // The release point lies inside the virtual screen, which spans 960 to 1920 across and 0 to
    // 540 down. A plain move by (1000, 100) would end at (1128, 228); the window takes the cell's
    // position and size instead.
    drag({300, 200}, {1300, 300});
    QCOMPARE(w->pos(), QPointF(960, 0));
    QCOMPARE(w->size(), QSize(960, 540));
    QCOMPARE(moves.count(), 1);
    // One undo returns both position and size, so fitting the window to the cell must not be a
    // step of its own.
    m_manager->undo();
    QCOMPARE(w->pos(), QPointF(128, 128));
    QCOMPARE(w->size(), QSize(384, 216));
}

// Both sides have to reach 64 for a window to open, so 64 x 63 is refused and 64 x 64 accepted.
// The reversed row drags toward the top left and must report the same rectangle; the last row lies
// wholly outside the scene.
void tst_TarvelCanvas::rubberBand_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("opens");
    QTest::newRow("64 x 63") << QPointF(100, 100) << QPointF(164, 163) << false;
    QTest::newRow("64 x 64") << QPointF(100, 100) << QPointF(164, 164) << true;
    QTest::newRow("reversed") << QPointF(164, 164) << QPointF(100, 100) << true;
    QTest::newRow("outside") << QPointF(-500, -500) << QPointF(-200, -200) << false;
}

void tst_TarvelCanvas::rubberBand()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(bool, opens);
    // At zoom 1 a scene unit is one pixel. At 0.5 an odd coordinate such as 163 would fall between
    // two pixels and blur the difference between 63 and 64.
    m_view->setZoom(1, 1);
    m_view->centerOn(200, 200);
    // Placed far from the band and selected beforehand, to show that dragging a band clears the
    // selection even when no window opens.
    ItemPtr selected = create(Manager::RectNode, {1500, 900}, {100, 100});
    selected->setSelected(true);
    QSignalSpy open(m_manager, &Manager::preOpenWindow);
    drag(from, to);
    QCOMPARE(open.count(), opens ? 1 : 0);
    if (opens)
        QCOMPARE(open.first().first().toRectF(), QRectF(100, 100, 64, 64));
    QVERIFY(!selected->isSelected());
    QVERIFY(!m_view->isSelectedRectVisible());
}

void tst_TarvelCanvas::closeButtonPageDeletesWindow()
{
    UICanvasWindowItem *w = window({128, 128}, {768, 432}, 0, 0);
    w->setSelected(true);
    QTest::qWait(0);
    // The button's rectangle is read after the window has been painted in its selected state, and
    // must not be empty, or the click below would miss it.
    m_view->viewport()->repaint();
    const QRectF close = w->closeButtonRect();
    QVERIFY(!close.isEmpty());
    QPointer<UICanvasWindowItem> guard(w);
    QSignalSpy closes(m_manager, &Manager::preCloseWindow);
    // The page deletes the window from within a signal raised by that window's own mouse event.
    // The item has to outlive the rest of that event, although its name disappears from the
    // manager at once.
    connect(m_manager, &Manager::preCloseWindow, this, [&](UICanvasWindowItem *item) {
        m_manager->deleteCanvasItem(item->getCurrentNode());
    });
    const QPointF point = w->mapToScene(close.center());
    press(point);
    release(point);
    // Cuts the lambda only, since its context is this object; the spy is a separate receiver and
    // keeps its count.
    disconnect(m_manager, &Manager::preCloseWindow, this, nullptr);
    QCOMPARE(closes.count(), 1);
    QVERIFY(m_manager->getAllNodeNames().isEmpty());
    // The object itself may be destroyed later, through the event loop, so the check is repeated
    // until the guard turns null.
    QTRY_VERIFY(guard.isNull());
}

// Two windows selected: a selected window's buttons still answer, and a
// click that moves nothing leaves the clicked window selected alone.
void tst_TarvelCanvas::clicksInASelectionOfSeveral()
{
    UICanvasWindowItem *a = window({128, 100}, {384, 216}, 0, 0);
    UICanvasWindowItem *b = window({640, 100}, {384, 216}, 1, 1);
    // Called before each click, because a click changes the selection. The repaint brings the
    // buttons up to date with it. A failed check in here leaves only the lambda, not the test.
    auto selectBoth = [&] {
        a->setSelected(true);
        b->setSelected(true);
        m_view->viewport()->repaint();
        QCOMPARE(m_view->getCurrentSelectedItems().size(), 2);
    };
    QList<UICanvasWindowItem *> closed;
    QList<UICanvasWindowItem *> maximised;
    // Context object for the two connections below. It is declared after the lists and so
    // destroyed before them, which cuts the connections even when a failed check leaves the test
    // early.
    QObject listening;
    connect(m_manager, &Manager::preCloseWindow, &listening, [&](UICanvasWindowItem *item) { closed << item; });
    connect(m_manager, &Manager::preMaximizeWindow, &listening, [&](UICanvasWindowItem *item) { maximised << item; });
    QSignalSpy moves(m_manager, &Manager::preMoveWindow);

    selectBoth();
    const QPointF close = b->mapToScene(b->closeButtonRect().center());
    // The click on b's button must reach the button of that window alone, although both windows
    // are selected and a press might begin a group drag.
    press(close);
    release(close);
    QCOMPARE(closed, QList<UICanvasWindowItem *>{b});

    selectBoth();
    const QPointF maximise = a->mapToScene(a->maximizeButtonRect().center());
    press(maximise);
    release(maximise);
    QCOMPARE(maximised, QList<UICanvasWindowItem *>{a});

    selectBoth();
    // A point in the body of the window, (320, 250) in the scene, away from both buttons.
    const QPointF body = a->mapToScene(192, 150);
    press(body);
    release(body);
    QVERIFY(a->isSelected());
    QVERIFY(!b->isSelected());
    QCOMPARE(a->pos(), QPointF(128, 100));
    // A press and release without movement changes the selection but must not ask the page to move
    // anything.
    QCOMPARE(moves.count(), 0);
}

void tst_TarvelCanvas::dragOffSceneAsksToClose()
{
    UICanvasWindowItem *w = window({128, 128}, {384, 216}, 0, 0);
    w->setSelected(true);
    QSignalSpy closes(m_manager, &Manager::preCloseWindow);
    QSignalSpy moves(m_manager, &Manager::preMoveWindow);
    connect(m_manager, &Manager::preCloseWindow, this, [&](UICanvasWindowItem *item) {
        m_manager->deleteCanvasItem(item->getCurrentNode());
    });
    // The release is 40 units left of the scene's edge. Leaving the scene counts as a wish to
    // close, so a close request is sent in place of the move request.
    drag({200, 200}, {-40, 200});
    disconnect(m_manager, &Manager::preCloseWindow, this, nullptr);
    QCOMPARE(closes.count(), 1);
    QCOMPARE(moves.count(), 0);
    QVERIFY(m_manager->getAllNodeNames().isEmpty());
}

void tst_TarvelCanvas::drops()
{
    UICanvasScreenItem *s = screen({0, 0}, {960, 540}, 2);
    UICanvasWindowItem *w = window({1024, 0}, {768, 432}, 0, 0);
    ItemPtr cell = create(Manager::VirtualScreenNode, {0, 600}, {640, 360});
    static_cast<UICanvasVirtualScreenItem *>(cell.data())->setSize(640, 360);

    // droppedScreen has two overloads, so the signature has to be named to pick one.
    QSignalSpy screenDrops(m_manager, qOverload<UICanvasScreenItem *, int, int>(&Manager::droppedScreen));
    QSignalSpy ipcDrops(m_manager, qOverload<UICanvasScreenItem *, QVariant>(&Manager::droppedScreen));
    QSignalSpy windowDrops(m_manager, &Manager::droppedWindow);
    QSignalSpy cellDrops(m_manager, &Manager::droppedVirtualScreen);

    auto output = payload(5, QStringLiteral("output"), QStringLiteral("HDMI 6"));
    dropAt({400, 300}, output.get());
    QCOMPARE(screenDrops.count(), 1);
    // For an output the signal carries the port the screen had before, 2, followed by the new one,
    // 5. The screen's own record already holds the new port.
    QCOMPARE(screenDrops.last().at(1).toInt(), 2);
    QCOMPARE(screenDrops.last().at(2).toInt(), 5);
    QCOMPARE(s->getScreenMapInfo().outputPort, 5);

    auto input = payload(7, QStringLiteral("input"), -1);
    dropAt({400, 300}, input.get());
    // For an input the two numbers are the payload's index and its extra value, here 7 and -1, not
    // an old and a new port.
    QCOMPARE(screenDrops.count(), 2);
    QCOMPARE(screenDrops.last().at(1).toInt(), 7);
    QCOMPARE(screenDrops.last().at(2).toInt(), -1);

    // The length is given explicitly and the bytes have to reach the page unchanged, because the
    // payload is raw data and not text.
    auto ipc = payload(3, QStringLiteral("ipc"), QByteArray("\x0a\x03src", 5));
    dropAt({400, 300}, ipc.get());
    QCOMPARE(ipcDrops.count(), 1);
    QCOMPARE(ipcDrops.last().at(1).value<QVariant>().toByteArray(), QByteArray("\x0a\x03src", 5));

    auto clipped = payload(4, QStringLiteral("input"), 2);
    // The point lies inside the window, which spans 1024 to 1792 across. The extra value 2 arrives
    // as the last argument.
    dropAt({1200, 200}, clipped.get());
    QCOMPARE(windowDrops.count(), 1);
    QCOMPARE(windowDrops.last().at(0).value<UICanvasWindowItem *>(), w);
    QCOMPARE(windowDrops.last().at(2).toInt(), 2);
    bool accepted = true;
    // A window takes inputs but refuses outputs, and the drop sent after the refusal must not
    // raise a signal either.
    dropAt({1200, 200}, output.get(), &accepted);
    QVERIFY(!accepted);
    QCOMPARE(windowDrops.count(), 1);

    dropAt({300, 700}, input.get());
    QCOMPARE(cellDrops.count(), 1);
    dropAt({300, 700}, output.get(), &accepted);
    QVERIFY(accepted); // shown as acceptable, dropping does nothing
    QCOMPARE(cellDrops.count(), 1);

    // The screen takes output, input and ipc payloads; a group is refused.
    auto group = payload(1, QStringLiteral("group"));
    dropAt({400, 300}, group.get(), &accepted);
    QVERIFY(!accepted);
    // With this flag off the screen refuses even an input it accepted before, so the count stays
    // at two.
    s->setCustomPaintFlag(false);
    dropAt({400, 300}, input.get(), &accepted);
    QVERIFY(!accepted);
    QCOMPARE(screenDrops.count(), 2);
}

void tst_TarvelCanvas::undecodablePayloadDoesNothing()
{
    UICanvasScreenItem *s = screen({0, 0}, {960, 540}, 2);
    QSignalSpy screenDrops(m_manager, qOverload<UICanvasScreenItem *, int, int>(&Manager::droppedScreen));
    QSignalSpy sceneDrops(m_manager, &Manager::droppedScene);
    auto good = payload(5, QStringLiteral("output"));
    // The encoded form is taken from a valid payload, so that the truncated copy begins correctly
    // and fails only near its end. Values read before that point must not be used.
    QByteArray bytes = good->data(QStringLiteral("application/x-qabstractitemmodeldatalist"));
    QMimeData truncated;
    truncated.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), bytes.left(bytes.size() - 3));
    QMimeData garbage;
    // The format name is right but the content is not; read as 32-bit integers, these bytes all
    // give -1.
    garbage.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray(64, '\xff'));
    QMimeData empty;
    empty.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
    // Well-formed data with the wrong types: text where the index belongs and a number where the
    // kind belongs. The text "5" could be converted to a number, so the type itself has to be
    // checked.
    auto wrongTypes = payload(QStringLiteral("5"), 9);
    for (const QMimeData *data : std::initializer_list<const QMimeData *>{&truncated, &garbage, &empty, wrongTypes.get()}) {
        bool accepted = true;
        dropAt({400, 300}, data, &accepted);
        QVERIFY(!accepted);
    }
    QCOMPARE(screenDrops.count(), 0);
    QCOMPARE(sceneDrops.count(), 0);
    // The truncated payload began as output 5, so an unchanged port 2 shows that nothing of it was
    // applied.
    QCOMPARE(s->getScreenMapInfo().outputPort, 2);
}

void tst_TarvelCanvas::sceneDropOverScreenGoesToScene()
{
    screen({0, 0}, {960, 540}, 2);
    QSignalSpy screenDrops(m_manager, qOverload<UICanvasScreenItem *, int, int>(&Manager::droppedScreen));
    QSignalSpy sceneDrops(m_manager, &Manager::droppedScene);
    auto scene = payload(6, QStringLiteral("scene"));
    // This point is over the screen and the next is on bare canvas. Both drops must arrive as
    // scene drops, so the screen may not claim this kind.
    dropAt({400, 300}, scene.get());
    dropAt({1500, 900}, scene.get());
    QCOMPARE(sceneDrops.count(), 2);
    QCOMPARE(sceneDrops.first().first().toInt(), 6);
    QCOMPARE(screenDrops.count(), 0);
}

// An undo step over several attributes must survive the death of one of them: redo and undo pass
// over the dead attribute and still serve the living one.
void tst_TarvelCanvas::redoAfterAttributeDied()
{
    ItemPtr a = create(Manager::RectNode, {0, 0}, {100, 100});
    ItemPtr b = create(Manager::RectNode, {0, 0}, {100, 100});
    const QList<NDAttributeBase *> attributes{a->getXAttribute(), b->getXAttribute()};
    // Both values go on the stack as one step, which a single undo takes back.
    m_manager->changedAttributeValues(attributes, {100, 200}, true);
    QCOMPARE(b->pos().x(), 200.0);
    m_manager->undo();
    QCOMPARE(b->pos().x(), 0.0);

    QPointer<UICanvasItemBase> guard(a.data());
    // The test's own reference has to go first, or the item and its attributes would stay alive
    // after the deletion.
    a.reset();
    m_manager->deleteCanvasItem(QStringLiteral("RectNode_0"));
    QTRY_VERIFY(guard.isNull());
    // The step still lists the attribute of the destroyed item, so this would touch freed memory
    // if the command did not notice its death.
    m_manager->redo();
    QCOMPARE(b->pos().x(), 200.0);
    m_manager->undo();
    QCOMPARE(b->pos().x(), 0.0);
}

void tst_TarvelCanvas::createUndoRedoSameObject()
{
    ItemPtr item = m_view->createWindowItem();
    QVERIFY(item);
    UICanvasItemBase *raw = item.data();
    // With the test's reference given up, only the undo command keeps the removed window alive.
    item.reset();
    m_manager->undo();
    QVERIFY(m_manager->getAllNodeNames().isEmpty());
    // Empty here means that nothing is left to undo; the step remains available to redo, after
    // which the same check gives false.
    QVERIFY(m_manager->getCurrentUndoCmdCore()->isUndoStackEmpty());
    // Takes the name while the first window is away. This creation adds no undo step, as a new
    // step would discard the pending redo.
    m_manager->createCanvasItem(Manager::WindowNode, QStringLiteral("WindowNode_0"), true);
    m_manager->getCurrentUndoCmdCore()->redo();
    QVERIFY(!m_manager->getCurrentUndoCmdCore()->isUndoStackEmpty());
    const QStringList names = m_manager->getAllNodeNames();
    // Two names mean that the returning window did not replace the newcomer but got another name.
    QCOMPARE(names.size(), 2);
    bool found = false;
    for (const QString &name : names)
        found |= m_manager->getCanvasItem(name).data() == raw;
    // Redo puts back the same object and not a new one like it, so pointers held by older steps
    // stay valid.
    QVERIFY(found);
}

void tst_TarvelCanvas::saveToImage()
{
    // A canvas of 3840 x 1080 is fitted into 1920 x 1080 with its proportions kept: the width
    // halves, and the height with it, to 540.
    m_view->setSceneSize(3840, 1080);
    QImage image;
    m_view->saveToImage(image);
    QCOMPARE(image.size(), QSize(1920, 540));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folders in this path do not exist yet, so saving has to create them.
    const QString path = dir.filePath("scene/images/1_1.jpg");
    QVERIFY(m_view->saveToImage(path));
    QVERIFY(QFileInfo::exists(path));
    // Both failures must be reported as false: a folder that cannot be created, and a file ending
    // for which Qt has no image writer.
    QVERIFY(!m_view->saveToImage(QStringLiteral("/proc/no-such-folder/x.jpg")));
    QVERIFY(!m_view->saveToImage(dir.filePath("picture.unknown-format")));
}

void tst_TarvelCanvas::saveToImageFitsWithoutTheFullSize_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QSize>("picture");
    // The width sets the scale of 1/3, giving a height of 2160 / 3 = 720. The last row shows that
    // a small canvas is enlarged to fill the snapshot.
    QTest::newRow("3 x 2 screens") << QSize(5760, 2160) << QSize(1920, 720);
    // 30720 x 17280 at its own size would be 2 GiB: never allocated.
    QTest::newRow("16 x 16 screens") << QSize(30720, 17280) << QSize(1920, 1080);
    QTest::newRow("smaller than the snapshot") << QSize(960, 540) << QSize(1920, 1080);
}

void tst_TarvelCanvas::saveToImageFitsWithoutTheFullSize()
{
    QFETCH(QSize, canvas);
    QFETCH(QSize, picture);
    m_view->setSceneSize(canvas.width(), canvas.height());
    // A window over the left half of the top row, in a colour of its own.
    ItemPtr item = m_view->createWindowItem();
    item->setPos(0, 0);
    // Covers the left half and the top quarter of the canvas, so the sample points further down
    // fall both inside and outside it.
    item->setSize(canvas.width() / 2, canvas.height() / 4);
    QImage image;
    m_view->saveToImage(image);
    QCOMPARE(image.size(), picture);

    // The same picture, within rounding, as the whole canvas drawn at its own
    // size and scaled down (only where that size can be allocated).
    if (qint64(canvas.width()) * canvas.height() > 6000LL * 3000LL)
        return;
    QImage full(canvas, QImage::Format_RGB32);
    full.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read for scaling.
        QPainter painter(&full);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setFont(m_view->font());
        m_view->getCurrentScene()->render(&painter, QRectF(full.rect()), m_view->getCurrentScene()->sceneRect(),
                                          Qt::KeepAspectRatio);
    }
    const QImage reference = full.scaled(picture, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(reference.size(), image.size());
    // Away from the edges of the window (where lines of one pixel blend) the
    // colours agree.
    for (const QPointF at : {QPointF(0.25, 0.125), QPointF(0.75, 0.125), QPointF(0.5, 0.75), QPointF(0.1, 0.9)}) {
        const QPoint p(int(at.x() * image.width()), int(at.y() * image.height()));
        const QColor got = image.pixelColor(p);
        const QColor want = reference.pixelColor(p);
        // One picture was drawn small and the other scaled down, so each channel may differ by up
        // to 8.
        QVERIFY2(qAbs(got.red() - want.red()) <= 8 && qAbs(got.green() - want.green()) <= 8
                     && qAbs(got.blue() - want.blue()) <= 8,
                 qPrintable(QStringLiteral("at %1,%2: %3 against %4")
                                .arg(p.x())
                                .arg(p.y())
                                .arg(got.name(), want.name())));
    }
}

void tst_TarvelCanvas::subtitleScalingTwiceSameSize()
{
    ItemPtr item = m_view->createTextItem();
    auto *text = static_cast<UICanvasTextItem *>(item.data());
    QCOMPARE(text->getCurrentText(), QStringLiteral("Canvas"));
    QCOMPARE(text->getCurrentFont().pointSize(), 25);
    NET_SDK::_SCREEN_OSD_INFO osd;
    osd.text = QString::fromUtf8("欢迎光临");
    osd.font.setPointSize(30);
    osd.backgroundColor = QColor(0, 0, 255, 0);
    osd.bitmapWidth = 800;
    osd.bitmapHeight = 60;
    osd.x = 64;
    osd.y = 10;
    // The font of 30 points ends up at 24 for this text and bitmap size, while the item takes the
    // bitmap's 800 x 60 as its own size.
    text->setScreenOSDInfo(osd);
    QCOMPARE(text->getCurrentFont().pointSize(), 24);
    QCOMPARE(text->size(), QSize(800, 60));
    // The second call has to start again from the 30 points in the record. Scaling the current 24
    // by the same ratio would give about 19, and each further call would shrink the text again.
    text->setScreenOSDInfo(osd);
    QCOMPARE(text->getCurrentFont().pointSize(), 24);
    QCOMPARE(text->size(), QSize(800, 60));
    QCOMPARE(text->getCurrentText(), osd.text);
    QCOMPARE(text->pos(), QPointF(64, 10));
    text->setPos(300, 300);
    // Moving the item does not write back into the record, which still holds the x it was given.
    QCOMPARE(text->getScreenOSDInfo().x, 64);
}

void tst_TarvelCanvas::windowTitleMarks()
{
    if (!m_ports)
        QSKIP("needs the device emulator's port records");
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    UICanvasWindowItem *w = window({0, 0}, {768, 432}, 0, 3);
    NET_SDK::_WINDOW_INFO info = w->getWindowInfo();
    info.clip = 1;
    w->setWindowInfo(info);
    NET_SDK::_CARD_PORT_INFO port = device->getInputCardPortInfo(3);
    // The expected title ends with the no-signal mark, so the port must really be without a signal
    // for the comparison to mean anything.
    QVERIFY(!port.signalPresent);
    // Source and clip count from 0 but are shown from 1: source 3 with clip 1 reads 4-2.
    QCOMPARE(w->titleText(), port.defaultName + QStringLiteral(" 4-2") + UICanvasWindowItem::tr("[No Signal]"));

    info.source = 0;
    // A clip of -1 stands for the whole source, so the title has only the source number, without a
    // dash.
    info.clip = -1;
    w->setWindowInfo(info);
    QCOMPARE(w->titleText(), device->getInputCardPortInfo(0).defaultName + QStringLiteral(" 1"));

    // No port exists for 99, and the message then replaces the whole title, number included.
    info.source = 99;
    w->setWindowInfo(info);
    QCOMPARE(w->titleText(), UICanvasWindowItem::tr("[InValid Signal]"));
}

void tst_TarvelCanvas::resourceMarking_data()
{
    QTest::addColumn<QList<int>>("sources");
    QTest::addColumn<bool>("limited");
    // Inputs 0..7 weigh 1, 8..11 weigh 2 and 12..15 weigh 4 on the emulated wall.
    QTest::newRow("9 units") << QList<int>{12, 13, 0} << false;
    // 4 + 4 + 2 = 10 is marked, while 4 + 4 + 1 = 9 in the row before is not. The next row reaches
    // 10 with four twos and two ones, so the sum counts and not the number of windows or their
    // kind.
    QTest::newRow("10 units") << QList<int>{12, 13, 8} << true;
    QTest::newRow("10 units of ones and twos") << QList<int>{8, 9, 10, 11, 0, 1} << true;
}

void tst_TarvelCanvas::resourceMarking()
{
    if (!m_ports)
        QSKIP("needs the device emulator's port records");
    QFETCH(QList<int>, sources);
    QFETCH(bool, limited);
    UICanvasScreenItem *s = screen({0, 0}, {1920, 1080}, 0);
    UICanvasScreenItem *other = screen({1920, 0}, {1920, 1080}, 1);
    // The scene is widened so that both screens lie inside it; only the first one holds windows.
    m_view->setSceneSize(3840, 1080);
    m_view->setZoom(0.25, 0.25);
    UICanvasWindowItem *dragged = nullptr;
    for (int i = 0; i < sources.size(); ++i) {
        // Windows are stepped by 64 and 40 so that they overlap. Even the sixth, at (448, 328),
        // lies wholly on the first screen.
        UICanvasWindowItem *w = window({128.0 + 64 * i, 128.0 + 40 * i}, {384, 216}, i, sources.at(i));
        if (!dragged)
            dragged = w;
    }
    m_view->cleanAllSelected();
    dragged->setSelected(true);
    press({300, 200});
    move({400, 300});
    move({500, 400});
    // The mark exists only while the button is down, so it is read between the last move and the
    // release.
    QCOMPARE(s->isResourceLimited(), limited);
    QVERIFY(!other->isResourceLimited());
    release({500, 400});
    QVERIFY(!s->isResourceLimited());
}

void tst_TarvelCanvas::bandResourceMarking()
{
    if (!m_ports)
        QSKIP("needs the device emulator's port records");
    UICanvasScreenItem *s = screen({0, 0}, {960, 540}, 0);
    // Sources 12, 13 and 0 weigh 4 + 4 + 1 = 9, which is exactly the limit set by init().
    window({0, 0}, {384, 216}, 0, 12);
    window({64, 0}, {384, 216}, 1, 13);
    window({128, 0}, {384, 216}, 2, 0);
    // 9 units: the band marks from the view's maximum window count on.
    press({1200, 700});
    move({1300, 800});
    // The band is drawn well away from the screen, so the mark depends on the screen's load and
    // not on whether the band touches it.
    QVERIFY(s->isResourceLimited());
    release({1300, 800});
    QVERIFY(!s->isResourceLimited());
    // With the limit at 10 the same 9 units stay below it, and an identical band leaves the screen
    // unmarked.
    m_view->setMaxWindowCount(10);
    press({1200, 700});
    move({1300, 800});
    QVERIFY(!s->isResourceLimited());
    release({1300, 800});
}

void tst_TarvelCanvas::managerSignalsInOrder()
{
    // Pages connect by signature and index; the order is part of the interface.
    const QStringList expected{
        "itemSelectedChanged()",
        "addedNode(int,QString)",
        "deletedNode(int,QString)",
        "changeNodeName(int,QString,QString)",
        "preOpenWindow(QRectF)",
        "preCloseWindow(UICanvasWindowItem*)",
        "preMaximizeWindow(UICanvasWindowItem*)",
        "preMoveWindow(UICanvasWindowItem*)",
        "preResizeWindow(UICanvasWindowItem*)",
        "droppedScreen(UICanvasScreenItem*,int,int)",
        "droppedScreen(UICanvasScreenItem*,QVariant)",
        "topWindow(UICanvasWindowItem*)",
        "bottomWindow(UICanvasWindowItem*)",
        "droppedWindow(UICanvasWindowItem*,int,int)",
        "droppedScene(int)",
        "doubleClickScreen(UICanvasScreenItem*)",
        "doubleClickWindow(UICanvasWindowItem*)",
        "lockWindow(UICanvasWindowItem*)",
        "mousePressScreen(UICanvasScreenItem*)",
        "mousePressWindow(UICanvasWindowItem*)",
        "droppedVirtualScreen(UICanvasVirtualScreenItem*,int,int)",
    };
    const QMetaObject &meta = Manager::staticMetaObject;
    QStringList signalList;
    QStringList slotList;
    // Starts at the manager's own methods, leaving out those inherited from QObject. moc keeps the
    // order of declaration, so the index order matches the header.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Signal)
            signalList.append(QString::fromLatin1(method.methodSignature()));
        else if (method.methodType() == QMetaMethod::Slot)
            slotList.append(QString::fromLatin1(method.methodSignature()));
    }
    // Compares text and order together: adding, removing, retyping or moving a signal makes this
    // fail. The signatures are in Qt's normalized form, without spaces or const references.
    QCOMPARE(signalList, expected);
    QCOMPARE(slotList, QStringList{"onAttributeValueChanged(NDAttributeBase*,QVariant,bool)"});
}

void tst_TarvelCanvas::requestsFollowItemOperator()
{
    UICanvasWindowItem *w = window({128, 128}, {384, 216}, 0, 0);
    QSignalSpy moves(m_manager, &Manager::preMoveWindow);
    QSignalSpy resizes(m_manager, &Manager::preResizeWindow);

    // The page's own changes, bracketed by OperatorNone, ask nothing.
    w->setItemOperator(UICanvasItemBase::OperatorNone);
    // The new x of 256 is already on the 64 grid, so the position can be compared exactly.
    w->setPos(256, 192);
    w->setSize(640, 360);
    QCOMPARE(w->pos(), QPointF(256, 192));
    QCOMPARE(w->size(), QSize(640, 360));
    QCOMPARE(moves.count(), 0);
    QCOMPARE(resizes.count(), 0);

    // Idle: the attribute writes they cause become requests.
    w->setItemOperator(UICanvasItemBase::OperatorIdle);
    w->setPos(384, 192);
    // At least one request is expected, not an exact number, since one call may write several
    // attributes.
    QVERIFY(moves.count() >= 1);
    QCOMPARE(moves.last().first().value<UICanvasWindowItem *>(), w);
    w->setSize(768, 432);
    QVERIFY(resizes.count() >= 1);
    QCOMPARE(resizes.last().first().value<UICanvasWindowItem *>(), w);

    // Other item kinds never ask.
    ItemPtr rect = create(Manager::RectNode, {0, 0}, {100, 100});
    rect->setItemOperator(UICanvasItemBase::OperatorIdle);
    // Only requests raised from here on matter, so the counts are taken as a baseline after the
    // rectangle has been created.
    const int movesBefore = moves.count();
    const int resizesBefore = resizes.count();
    rect->setPos(50, 50);
    rect->setSize(200, 200);
    QCOMPARE(moves.count(), movesBefore);
    QCOMPARE(resizes.count(), resizesBefore);
}

void tst_TarvelCanvas::handleOfFixedSizeItemOnlySelects()
{
    ItemPtr item = create(Manager::RectNode, {400, 300}, {200, 100});
    item->setItemOperator(UICanvasItemBase::OperatorIdle);
    item->setItemResizeable(false);
    m_view->cleanAllSelected();
    // Zoom 0.5: 24 screen pixels are 48 scene units from the corner.
    drag({590, 390}, {700, 500});
    QVERIFY(item->isSelected());
    // The press falls within the handle's area, 10 units from the corner. Since the item cannot be
    // resized, the drag must not turn into a move either: it only selects.
    QCOMPARE(item->pos(), QPointF(400, 300));
    QCOMPARE(item->size(), QSize(200, 100));
    QCOMPARE(item->getItemOperator(), UICanvasItemBase::OperatorIdle);
}

void tst_TarvelCanvas::penModeDrawsOverItems()
{
    ItemPtr rect = create(Manager::RectNode, {400, 300}, {200, 100});
    rect->setItemOperator(UICanvasItemBase::OperatorIdle);
    m_view->cleanAllSelected();
    m_view->setCurrentMode(UICanvasView::PenMode);
    const int steps = stackIndex();
    // The stroke lies wholly inside the rectangle, so in normal mode it would drag it. Its middle
    // is (500, 350), where the finished path is placed.
    drag({450, 320}, {550, 380});
    QCOMPARE(rect->pos(), QPointF(400, 300));
    ItemPtr path = m_manager->getCanvasItem(QStringLiteral("PathNode_0"));
    QVERIFY(path);
    // Drawn from (0, 0) in scene points, then centred on its own origin.
    QCOMPARE(path->pos(), QPointF(500, 350));
    QVERIFY(!static_cast<UICanvasPathItem *>(path.data())->getPoints().isEmpty());
    QCOMPARE(m_manager->getSelectedNodes(), QStringList{"PathNode_0"});
    // The finished stroke is selected alone and adds one undo step, however many points it has.
    QCOMPARE(stackIndex(), steps + 1);

    // Still drawing: the next press makes another path.
    QCOMPARE(m_view->getCurrentMode(), UICanvasView::PenMode);
    drag({100, 100}, {200, 150});
    QVERIFY(m_manager->getCanvasItem(QStringLiteral("PathNode_1")));
    QCOMPARE(m_manager->getSelectedNodes(), QStringList{"PathNode_1"});
    // Each stroke is a step of its own, so undo removes the second path and leaves the first.
    m_manager->undo();
    QVERIFY(!m_manager->getCanvasItem(QStringLiteral("PathNode_1")));
    QVERIFY(m_manager->getCanvasItem(QStringLiteral("PathNode_0")));
}

void tst_TarvelCanvas::zoomKeepsTranslation()
{
    m_view->setTransform(QTransform::fromTranslate(10, 20));
    // Only the two scale factors are replaced; the offset set on the line above has to come
    // through unchanged.
    m_view->setZoom(2, 1.5);
    QTransform t = m_view->transform();
    QCOMPARE(t.m11(), 2.0);
    QCOMPARE(t.m22(), 1.5);
    QCOMPARE(t.dx(), 10.0);
    QCOMPARE(t.dy(), 20.0);

    m_view->setSceneSize(3840, 2160);
    QCOMPARE(m_view->sceneRect(), QRectF(0, 0, 3840, 2160));
    // cleanAll puts the canvas node back: 1920 x 1080 at zoom 1.
    m_manager->cleanAll();
    QCOMPARE(m_view->sceneRect(), QRectF(0, 0, 1920, 1080));
    t = m_view->transform();
    QCOMPARE(t.m11(), 1.0);
    QCOMPARE(t.m22(), 1.0);
    // Clears any offset this test left in the view. init() sets the zoom with setZoom, which keeps
    // the translation, so it would otherwise carry over into later tests.
    m_view->resetTransform();
}

void tst_TarvelCanvas::addCanvasItemRenamesTakenName()
{
    ItemPtr first = m_manager->createCanvasItem(Manager::WindowNode);
    QCOMPARE(first->getCurrentNode()->getNodeName(), QStringLiteral("WindowNode_0"));
    const int id = first->getCurrentIndex();
    // The test's pointer keeps the removed window alive, so that it can be added again after its
    // name has been taken.
    m_manager->deleteCanvasItem(QStringLiteral("WindowNode_0"));
    ItemPtr second = m_manager->createCanvasItem(Manager::WindowNode, QStringLiteral("WindowNode_0"), true);
    QCOMPARE(second->getCurrentNode()->getNodeName(), QStringLiteral("WindowNode_0"));

    QSignalSpy added(m_manager, &Manager::addedNode);
    m_manager->addCanvasItem(first);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.first().at(0).toInt(), int(Manager::WindowNode));
    // The signal must carry the name the item ends up with, not the one it came with.
    QCOMPARE(added.first().at(1).toString(), QStringLiteral("WindowNode_1"));
    QCOMPARE(m_manager->getCanvasItem(QStringLiteral("WindowNode_1")), first);
    QCOMPARE(first->scene(), m_view->scene());
    // Selection and id stay as they were.
    QVERIFY(second->isSelected());
    QCOMPARE(first->getCurrentIndex(), id);
}

void tst_TarvelCanvas::fractionalPositionEndsRounded()
{
    ItemPtr item = create(Manager::RectNode, {0, 0}, {100, 100});
    // Rounds to the nearest whole number, with negative values treated alike: 100.6 becomes 101
    // and -100.6 becomes -101. Cutting off the fraction would give 100 and -100.
    item->setPos(100.6, 50.4);
    QCOMPARE(item->pos(), QPointF(101, 50));
    // Position and attribute must agree, so the rounding has to reach the item itself and not just
    // the stored number.
    QCOMPARE(item->getXAttribute()->getValue().toInt(), 101);
    item->setPos(-100.6, -50.4);
    QCOMPARE(item->pos(), QPointF(-101, -50));
    QCOMPARE(item->getYAttribute()->getValue().toInt(), -50);
}

void tst_TarvelCanvas::rendererFollowsUndoneResize()
{
    UICanvasWindowItem *w = window({128, 128}, {384, 216}, 0, 0);
    QtAV::GraphicsItemRenderer renderer;
    m_view->scene()->addItem(&renderer);
    w->setVideoRenderer(&renderer);
    // The renderer takes the window's size as soon as it is attached, without waiting for a
    // resize.
    QCOMPARE(renderer.rendererSize(), QSize(384, 216));
    int requests = 0;
    auto connection = connect(m_manager, &Manager::preResizeWindow, this, [&](UICanvasWindowItem *) {
        ++requests;
        // When the page is asked, the preview already has the new width; the undo that follows has
        // to bring it back to 384.
        QCOMPARE(renderer.rendererSize(), QSize(768, 216));
        m_manager->undo();
    });
    // A panel edit of an idle window that the page refuses.
    w->getCurrentNode()->getAttribute("width")->setValue(768, true);
    disconnect(connection);
    QCOMPARE(requests, 1);
    QCOMPARE(w->size(), QSize(384, 216));
    // The rollback is a command: no new request, but the preview follows it.
    QCOMPARE(renderer.rendererSize(), QSize(384, 216));
    // The renderer lives on the stack, so the window must let go of it and the scene give it up
    // before it is destroyed at the end of the function.
    w->setVideoRenderer(nullptr);
    m_view->scene()->removeItem(&renderer);
}

QTEST_MAIN(tst_TarvelCanvas)
#include "tst_TarvelCanvas.moc"
