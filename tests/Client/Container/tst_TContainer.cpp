/*
 * Moves and resizes a TContainer with made-up mouse and key events and checks the geometry it ends
 * up with. A drag has a fixed order: hover() picks the mode from the zone under the pointer,
 * press() sets the starting point, and dragTo() moves the pointer with the left button held.
 * init() builds the same container for each test, 100 by 80 at (50, 50) in a parent of 400 by 300,
 * and the expected numbers follow from that start.
 */
#include "Container/TContainer.h"

#include <QLabel>
#include <QMenu>
#include <QtTest>

class tst_TContainer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hoverChoosesMode_data();
    void hoverChoosesMode();
    void moveStopsAtLeftTopAndRight_data();
    void moveStopsAtLeftTopAndRight();
    void leftGripPastLeftEdgeKeepsRightEdge();
    void topGripPastTopEdgeKeepsBottomEdge();
    void rightGripPastRightEdgeEndsAtParentEdge();
    void bottomGripLimitedByParent();
    void dragRightAfterConstructionMoves();
    void neverBelowOnePixel_data();
    void neverBelowOnePixel();
    void keys_data();
    void keys();
    void rightClickWithEmptyMenuShowsNothing();
    void focusOutStopsMouse();
    void cornerHandlesPainted();
    void childIsHeldAndTransparent();

private:
    void hover(const QPoint &local);
    void press(const QPoint &local, Qt::MouseButton button = Qt::LeftButton);
    void dragTo(const QPoint &local);

    // The parent owns the container and the container owns the label, so deleting the parent in
    // cleanup() frees all three.
    QWidget *m_parent = nullptr;
    TContainer *m_container = nullptr;
    QLabel *m_child = nullptr;
};

// The container starts with its right edge at 50 + 100 = 150 and its bottom edge at 50 + 80 = 130,
// the values that the grip tests hold on to.
void tst_TContainer::init()
{
    m_parent = new QWidget;
    m_parent->resize(400, 300);
    m_child = new QLabel(QStringLiteral("clip"));
    m_container = new TContainer(m_parent, QPoint(50, 50), m_child);
    m_container->resize(100, 80);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent));
}

void tst_TContainer::cleanup()
{
    delete m_parent;
    m_parent = nullptr;
    m_container = nullptr;
}

// A move with no button held, as mouse tracking delivers it. sendEvent() returns after the event
// has been handled, so the mode can be read at once.
void tst_TContainer::hover(const QPoint &local)
{
    QMouseEvent event(QEvent::MouseMove, local, m_container->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_container, &event);
}

void tst_TContainer::press(const QPoint &local, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, local, m_container->mapToGlobal(local), button, button, Qt::NoModifier);
    QApplication::sendEvent(m_container, &event);
}

// The point is relative to the container as it stands before the move, and may lie far outside it.
// One event covers the whole distance, and no release follows.
void tst_TContainer::dragTo(const QPoint &local)
{
    QMouseEvent event(QEvent::MouseMove, local, m_container->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_container, &event);
}

// Mode 1 is the middle, and 2 to 9 run clockwise from the top-left corner to the left edge.
// Opposite grips share a cursor shape. The last row fixes the border: a pointer at x = 6 already
// belongs to the middle.
void tst_TContainer::hoverChoosesMode_data()
{
    QTest::addColumn<QPoint>("local");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("cursor");
    QTest::newRow("middle") << QPoint(50, 40) << 1 << int(Qt::SizeAllCursor);
    QTest::newRow("top-left") << QPoint(2, 2) << 2 << int(Qt::SizeFDiagCursor);
    QTest::newRow("top") << QPoint(50, 2) << 3 << int(Qt::SizeVerCursor);
    QTest::newRow("top-right") << QPoint(98, 2) << 4 << int(Qt::SizeBDiagCursor);
    QTest::newRow("right") << QPoint(98, 40) << 5 << int(Qt::SizeHorCursor);
    QTest::newRow("bottom-right") << QPoint(98, 78) << 6 << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom") << QPoint(50, 78) << 7 << int(Qt::SizeVerCursor);
    QTest::newRow("bottom-left") << QPoint(2, 78) << 8 << int(Qt::SizeBDiagCursor);
    QTest::newRow("left") << QPoint(2, 40) << 9 << int(Qt::SizeHorCursor);
    QTest::newRow("just inside margin") << QPoint(6, 40) << 1 << int(Qt::SizeAllCursor);
}

void tst_TContainer::hoverChoosesMode()
{
    QFETCH(QPoint, local);
    QFETCH(int, mode);
    QFETCH(int, cursor);
    hover(local);
    QCOMPARE(m_container->mode(), mode);
    QCOMPARE(int(m_container->cursor().shape()), cursor);
}

// Moving is limited on three sides only. To the right, 50 + 500 = 550 is cut to 400 - 100 = 300,
// where the container touches the parent's edge. Downwards nothing cuts it, and 50 + 500 = 550
// stands.
void tst_TContainer::moveStopsAtLeftTopAndRight_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("past left and top") << QPoint(-200, -200) << QPoint(0, 0);
    QTest::newRow("past right") << QPoint(500, 0) << QPoint(300, 50);
    QTest::newRow("past bottom goes on") << QPoint(0, 500) << QPoint(50, 550);
    QTest::newRow("inside") << QPoint(10, 20) << QPoint(60, 70);
}

void tst_TContainer::moveStopsAtLeftTopAndRight()
{
    QFETCH(QPoint, delta);
    QFETCH(QPoint, expected);
    QSignalSpy geometry(m_container, &TContainer::newGeometry);
    hover(QPoint(50, 40));
    press(QPoint(50, 40));
    dragTo(QPoint(50, 40) + delta);
    QCOMPARE(m_container->pos(), expected);
    QCOMPARE(m_container->size(), QSize(100, 80));
    // One mouse move gives one signal, even when both coordinates change, and it carries the final
    // geometry.
    QCOMPARE(geometry.count(), 1);
    QCOMPARE(geometry.at(0).at(0).toRect(), m_container->geometry());
}

// The pointer travels 202 pixels left, which would put the edge at -152. It stops at 0, and the
// width grows to 150 so that the right edge stays at 150. Stopping x without adjusting the width
// would shift the right edge.
void tst_TContainer::leftGripPastLeftEdgeKeepsRightEdge()
{
    hover(QPoint(2, 40));
    QCOMPARE(m_container->mode(), 9);
    press(QPoint(2, 40));
    dragTo(QPoint(-200, 40));
    QCOMPARE(m_container->x(), 0);
    QCOMPARE(m_container->x() + m_container->width(), 150);
    QCOMPARE(m_container->y(), 50);
    QCOMPARE(m_container->height(), 80);
}

// The same rule for height: y stops at 0 and the height becomes 130.
void tst_TContainer::topGripPastTopEdgeKeepsBottomEdge()
{
    hover(QPoint(50, 2));
    press(QPoint(50, 2));
    dragTo(QPoint(50, -300));
    QCOMPARE(m_container->y(), 0);
    QCOMPARE(m_container->y() + m_container->height(), 130);
    QCOMPARE(m_container->x(), 50);
    QCOMPARE(m_container->width(), 100);
}

// The width ends at 400 - 50 = 350, however far the pointer goes.
void tst_TContainer::rightGripPastRightEdgeEndsAtParentEdge()
{
    hover(QPoint(98, 40));
    QCOMPARE(m_container->mode(), 5);
    press(QPoint(98, 40));
    dragTo(QPoint(900, 40));
    QCOMPARE(m_container->x(), 50);
    QCOMPARE(m_container->x() + m_container->width(), 400);
}

// Unlike a move, a resize does stop at the parent's bottom edge, so the height ends at 300 - 50 =
// 250.
void tst_TContainer::bottomGripLimitedByParent()
{
    hover(QPoint(50, 78));
    press(QPoint(50, 78));
    dragTo(QPoint(50, 900));
    QCOMPARE(m_container->y() + m_container->height(), 300);
}

// The press lands in the corner zone, where a hover would have chosen mode 2 and a resize. Without
// one the container moves by the drag distance, (30, 10), from (50, 50) to (80, 60).
void tst_TContainer::dragRightAfterConstructionMoves()
{
    QCOMPARE(m_container->mode(), 0);
    // No hover before the press: mode 0 moves like the middle zone.
    press(QPoint(2, 2));
    dragTo(QPoint(32, 12));
    QCOMPARE(m_container->pos(), QPoint(80, 60));
    QCOMPARE(m_container->size(), QSize(100, 80));
}

// Each drag goes further than the container is wide or high. The left grip, for example, travels
// 298 pixels against a width of 100, which would make the width negative without a lower limit.
void tst_TContainer::neverBelowOnePixel_data()
{
    QTest::addColumn<QPoint>("grip");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("left grip past the right edge") << QPoint(2, 40) << QPoint(300, 40);
    QTest::newRow("top grip past the bottom edge") << QPoint(50, 2) << QPoint(50, 300);
    QTest::newRow("right grip past the left edge") << QPoint(98, 40) << QPoint(-80, 40);
    QTest::newRow("bottom grip past the top edge") << QPoint(50, 78) << QPoint(50, -80);
    QTest::newRow("top-left corner past bottom-right") << QPoint(2, 2) << QPoint(300, 300);
}

void tst_TContainer::neverBelowOnePixel()
{
    QFETCH(QPoint, grip);
    QFETCH(QPoint, to);
    // Taken before the drag for comparison. QRect::right() is x + width - 1, so it gives 149 here,
    // and a container squeezed to one pixel has to sit exactly there.
    const QRect before = m_container->geometry();
    hover(grip);
    press(grip);
    dragTo(to);
    QVERIFY(m_container->width() >= 1);
    QVERIFY(m_container->height() >= 1);
    // Left and top grips keep the opposite edge where it was.
    if (grip.x() < 6)
        QCOMPARE(m_container->geometry().right(), before.right());
    if (grip.y() < 6)
        QCOMPARE(m_container->geometry().bottom(), before.bottom());
}

// Ctrl moves the container by one pixel. Shift keeps its top-left corner and changes the size by
// one pixel, with up and left shrinking it. Both together, or neither, do nothing.
void tst_TContainer::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("ctrl up") << int(Qt::Key_Up) << int(Qt::ControlModifier) << QRect(50, 49, 100, 80);
    QTest::newRow("ctrl down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << QRect(50, 51, 100, 80);
    QTest::newRow("ctrl left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << QRect(49, 50, 100, 80);
    QTest::newRow("ctrl right") << int(Qt::Key_Right) << int(Qt::ControlModifier) << QRect(51, 50, 100, 80);
    QTest::newRow("shift up") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << QRect(50, 50, 100, 79);
    QTest::newRow("shift down") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << QRect(50, 50, 100, 81);
    QTest::newRow("shift left") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << QRect(50, 50, 99, 80);
    QTest::newRow("shift right") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QRect(50, 50, 101, 80);
    QTest::newRow("ctrl shift right") << int(Qt::Key_Right) << int(Qt::ControlModifier | Qt::ShiftModifier) << QRect(50, 50, 100, 80);
    QTest::newRow("plain right") << int(Qt::Key_Right) << int(Qt::NoModifier) << QRect(50, 50, 100, 80);
}

void tst_TContainer::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QRect, expected);
    QSignalSpy geometry(m_container, &TContainer::newGeometry);
    QTest::keyClick(m_container, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_container->geometry(), expected);
    // The signal is tied to a real change: the two rows that expect the starting rectangle must
    // stay silent.
    QCOMPARE(geometry.count(), expected == QRect(50, 50, 100, 80) ? 0 : 1);
}

void tst_TContainer::rightClickWithEmptyMenuShowsNothing()
{
    QMenu menu;
    m_container->setContextMenu(&menu);
    press(QPoint(50, 40), Qt::RightButton);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(!menu.isVisible());
}

// Losing focus sets the mode to 0, yet a drag then does nothing, while a new container in mode 0
// does move. Whether the mouse is heeded is therefore a state apart from the mode, and gaining
// focus turns it on again.
void tst_TContainer::focusOutStopsMouse()
{
    QSignalSpy out(m_container, &TContainer::outFocus);
    hover(QPoint(50, 40));
    QCOMPARE(m_container->mode(), 1);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(m_container, &focusOut);
    QCOMPARE(out.count(), 1);
    QCOMPARE(out.at(0).at(0).toBool(), false);
    QCOMPARE(m_container->mode(), 0);
    press(QPoint(50, 40));
    dragTo(QPoint(90, 90));
    QCOMPARE(m_container->pos(), QPoint(50, 50));

    QSignalSpy in(m_container, &TContainer::inFocus);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(m_container, &focusIn);
    QCOMPARE(in.count(), 1);
    press(QPoint(50, 40));
    // No hover comes after the focus returns, so this drag of 10 pixels moves the container in
    // mode 0.
    dragTo(QPoint(60, 40));
    QCOMPARE(m_container->pos(), QPoint(60, 50));
}

void tst_TContainer::cornerHandlesPainted()
{
    // The handles reach beyond the container, so the parent is grabbed: the first corner's pixels,
    // at (48, 48) and (47, 47), lie outside the container. Reading them by widget coordinates
    // needs one image pixel per logical pixel.
    const QImage image = m_parent->grab().toImage();
    const QRect g = m_container->geometry();
    // The far corners use x + width and y + height, because QRect::right() and bottom() would be
    // one pixel short.
    const QPoint corners[4] = {g.topLeft(), QPoint(g.x(), g.y() + g.height()),
                               QPoint(g.x() + g.width(), g.y() + g.height()), QPoint(g.x() + g.width(), g.y())};
    for (const QPoint &c : corners) {
        // Inside the square, outside the container: the black fill; the square's outline is blue.
        QCOMPARE(image.pixelColor(c.x() - 2, c.y() - 2), QColor(Qt::black));
        QCOMPARE(image.pixelColor(c.x() - 3, c.y() - 3), QColor(Qt::blue));
    }
}

void tst_TContainer::childIsHeldAndTransparent()
{
    QCOMPARE(m_container->childWidget(), m_child);
    QCOMPARE(m_child->parentWidget(), m_container);
    // The label covers the whole container, so it has to let mouse events through for the
    // container to see hovers and presses.
    QVERIFY(m_child->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(m_child->geometry(), QRect(0, 0, 100, 80));
    QVERIFY(m_container->testAttribute(Qt::WA_DeleteOnClose));
    // Without tracking, Qt sends moves only while a button is held, and the zone could not be
    // picked before the press.
    QVERIFY(m_container->hasMouseTracking());
    QCOMPARE(m_container->focusPolicy(), Qt::ClickFocus);
}

QTEST_MAIN(tst_TContainer)
#include "tst_TContainer.moc"
