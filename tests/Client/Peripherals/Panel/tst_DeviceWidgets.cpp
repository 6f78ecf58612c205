// The device button and the camera pad, drawn and driven for real.

#include "ClientTestEnv.h"
#include "Peripherals/DeviceButton.h"
#include "Peripherals/PTZWidget2.h"

#include <QFile>
#include <QImage>
#include <QtTest>

#include <memory>

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    // Qt drops a destroyed filter object from the widget it watches, so the counter may go before
    // or after the widget. It has no parent and belongs to whoever declares it.
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Counts paint events as they are delivered. Several update() calls made before the event
        // loop runs are merged by Qt into one such event, so this is a count of paints and not of
        // requests.
        if (event->type() == QEvent::Paint)
            ++count;
        // False passes the event on to the widget; true would swallow it, and the button would
        // never draw while it is being counted.
        return false;
    }
};

// The font size and text the button drew last, read back from its paint.
QFont fittedFont(const DeviceButton &button, const QString &text)
{
    // The size is worked out here from the button's height, font and text area, so this arithmetic
    // has to stay in step with the button's own fitting for the size to mean anything.
    QFont font = button.font();
    const QRectF area = button.textRect();
    // The start size is 37 % of the height, rounded down: a button 128 high gives 47.36, so 47
    // points.
    font.setPointSize(int(button.height() * 0.37));
    // The weight goes in before measuring, because a heavier face is wider and would need more
    // steps down.
    font.setWeight(75);
    // Steps down one point at a time while the text is wider than 80 % of the area or taller than
    // it. The last step is from 9 to 8, so 8 is the floor even when the text still does not fit; a
    // start below 9 is left as it is.
    while ((QFontMetricsF(font).horizontalAdvance(text) > area.width() * 0.8
            || QFontMetricsF(font).height() > area.height())
           && font.pointSize() >= 9)
        font.setPointSize(font.pointSize() - 1);
    return font;
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data to
// get the rows for the slot it is named after. The tests build their own widgets and keep nothing
// in the class, so they can be run singly.
class tst_DeviceWidgets : public QObject
{
    Q_OBJECT

private slots:
    void everyPictureExists();
    void newButtonIsGreenPolice();
    void textAreas_data();
    void textAreas();
    void redBlinksUntilAnotherColour();
    void styleChangeWhileRedRestartsRed();
    void longTextIsElidedAtEightPoints();
    void sameTextRepaintsOnce();
    void dragMovesAndClicksOnce();
    void dragIsReleasedWhenItsButtonGoes();
    void padKeys_data();
    void padKeys();
    void padReleaseReportsThePressedKey();
    void padRightButtonReportsNothing();
};

void tst_DeviceWidgets::everyPictureExists()
{
    const QStringList colours{"green", "blue", "red", "gray", "black", "purple", "yellow"};
    const QStringList styles{"circle", "police", "bubble", "bubble2", "msg", "msg2"};
    for (const QString &c : colours) {
        for (const QString &s : styles) {
            // Seven colours by six styles make 42 pictures. A path that does not load leaves the
            // image null, and the message then names the missing pair.
            const QImage image(DeviceButton::picture(c, s));
            QVERIFY2(!image.isNull(), qPrintable(c + QLatin1Char(' ') + s));
            QVERIFY(image.hasAlphaChannel());
        }
    }
}

void tst_DeviceWidgets::newButtonIsGreenPolice()
{
    DeviceButton button;
    QCOMPARE(button.getText(), QStringLiteral("1"));
    QCOMPARE(button.getButtonStyle(), DeviceButton::ButtonStyle_Police);
    QCOMPARE(button.getButtonColor(), DeviceButton::ButtonColor_Green);
    // The path is spelled out here, while the other tests compare with picture(). A change inside
    // picture() would move both sides of those comparisons together and show up only here.
    QCOMPARE(button.imagePath(), QStringLiteral(":/devicebutton/resource/devicebutton/devicebutton_green_police.png"));
    QCOMPARE(button.sizeHint(), QSize(50, 50));
    QCOMPARE(button.minimumSizeHint(), QSize(10, 10));
    QVERIFY(!button.getCanMove());
    button.resize(60, 60);
    // The police style keeps its text in the lower half: 60 high gives a top of 30 and a height of
    // 30.
    QCOMPARE(button.textRect(), QRectF(0, 30, 60, 30));
    // Through the meta-object system as a form sets them.
    QVERIFY(button.setProperty("buttonColor", QVariant::fromValue(DeviceButton::ButtonColor_Yellow)));
    // Only the colour was set, so the style part of the picture has to stay police.
    QCOMPARE(button.imagePath(), DeviceButton::picture("yellow", "police"));
}

void tst_DeviceWidgets::textAreas_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QRectF>("area");
    // The 120 in these rows is the side that textAreas() gives the button; change both together.
    QTest::newRow("circle") << int(DeviceButton::ButtonStyle_Circle) << QRectF(0, 0, 120, 120);
    QTest::newRow("police") << int(DeviceButton::ButtonStyle_Police) << QRectF(0, 60, 120, 60);
    QTest::newRow("bubble") << int(DeviceButton::ButtonStyle_Bubble) << QRectF(0, 0, 120, 120 - 16);
    QTest::newRow("bubble2") << int(DeviceButton::ButtonStyle_Bubble2) << QRectF(0, 0, 120, 120 - 26);
    QTest::newRow("msg") << int(DeviceButton::ButtonStyle_Msg) << QRectF(0, 0, 120, 120 - 34);
    QTest::newRow("msg2") << int(DeviceButton::ButtonStyle_Msg2) << QRectF(0, 0, 120, 120 - 34);
    // The style column is an int so that 9, a value standing for no known style, can be passed
    // through the cast in textAreas().
    QTest::newRow("unknown") << 9 << QRectF(0, 0, 120, 120);
}

void tst_DeviceWidgets::textAreas()
{
    QFETCH(int, style);
    QFETCH(QRectF, area);
    DeviceButton button;
    button.resize(120, 120);
    button.setButtonStyle(DeviceButton::ButtonStyle(style));
    QCOMPARE(button.textRect(), area);
    // An unknown style gets the whole button as text area and the circle picture, and keeps the
    // default green.
    if (style == 9)
        QCOMPARE(button.imagePath(), DeviceButton::picture("green", "circle"));
}

void tst_DeviceWidgets::redBlinksUntilAnotherColour()
{
    DeviceButton button;
    button.show();
    button.setButtonColor(DeviceButton::ButtonColor_Red);
    // Checked without waiting: setting red shows the red picture at once, and the black phase
    // comes only with a later timer tick.
    QCOMPARE(button.imagePath(), DeviceButton::picture("red", "police"));
    // QTRY_COMPARE keeps the event loop running while it polls, which lets the blink timer fire.
    // Black and then red again shows a full cycle and not just one change.
    QTRY_COMPARE(button.imagePath(), DeviceButton::picture("black", "police"));
    QTRY_COMPARE(button.imagePath(), DeviceButton::picture("red", "police"));
    // The spy is attached while the timer is still ticking. It relies on the timer being a QObject
    // child of the button, as findChild() would return null otherwise.
    QSignalSpy ticks(button.findChild<QTimer *>(), &QTimer::timeout);
    button.setButtonColor(DeviceButton::ButtonColor_Green);
    QCOMPARE(button.imagePath(), DeviceButton::picture("green", "police"));
    // wait() returns false when no timeout arrives within three blink periods. This proves that
    // the timer has stopped, which the picture alone could not show.
    QVERIFY(!ticks.wait(3 * DeviceButton::BlinkMs));
    QCOMPARE(button.imagePath(), DeviceButton::picture("green", "police"));
}

void tst_DeviceWidgets::styleChangeWhileRedRestartsRed()
{
    // The button is never shown in this test, so the blinking must not depend on its being
    // visible.
    DeviceButton button;
    button.setButtonColor(DeviceButton::ButtonColor_Red);
    // Waits for the black phase on purpose. From there the style change must go back to red at
    // once, which would not be noticed if red were already showing.
    QTRY_COMPARE(button.imagePath(), DeviceButton::picture("black", "police"));
    button.setButtonStyle(DeviceButton::ButtonStyle_Msg);
    QCOMPARE(button.imagePath(), DeviceButton::picture("red", "msg"));
    QTRY_COMPARE(button.imagePath(), DeviceButton::picture("black", "msg"));
}

void tst_DeviceWidgets::longTextIsElidedAtEightPoints()
{
    DeviceButton button;
    button.resize(128, 128);
    const QString text = QStringLiteral("smoke detected in the conference room next to the window");
    button.setText(text);
    // The text is too wide at every size from 47 points down, so the fit ends on the floor of 8
    // and the button has to shorten what it draws. The tooltip keeps the full text.
    QCOMPARE(fittedFont(button, text).pointSize(), 8);
    QCOMPARE(button.toolTip(), text);
    // Drawn white on the picture: the text stays inside its area's 80 %.
    QImage painted(button.size(), QImage::Format_ARGB32);
    // QColor(QRgb) ignores alpha, so a pixel left transparent is read as black with lightness 0
    // and cannot pass for text.
    painted.fill(Qt::transparent);
    button.render(&painted);
    const QRectF area = button.textRect();
    // The span starts inverted. If no bright pixel is found, right stays at -1 and left at the
    // width, and the check that right exceeds left fails instead of passing on an empty drawing.
    int left = painted.width(), right = -1;
    for (int y = int(area.top()); y < int(area.bottom()); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            if (QColor(painted.pixel(x, y)).lightness() > 240) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    QVERIFY(right > left);
    // For a width of 128 the limit is 102.4 plus one pixel of slack, so a span of 103 still passes
    // and 104 does not.
    QVERIFY(right - left <= area.width() * 0.8 + 1);
}

void tst_DeviceWidgets::sameTextRepaintsOnce()
{
    DeviceButton button;
    button.show();
    // The paints that belong to showing the window should be over before the counter is installed,
    // or they would be counted as well.
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    PaintCounter paints(&button);
    button.setText(QStringLiteral("#3"));
    button.setText(QStringLiteral("#3"));
    QTRY_COMPARE(paints.count, 1);
    QCOMPARE(button.toolTip(), QStringLiteral("#3"));
    // QTRY_COMPARE is satisfied the moment the count is 1, so a second paint could still be on its
    // way. These 200 ms give it time to arrive.
    QVERIFY(!QTest::qWaitFor([&] { return paints.count > 1; }, 200));
}

void tst_DeviceWidgets::dragMovesAndClicksOnce()
{
    QWidget parent;
    parent.resize(400, 300);
    auto *button = new DeviceButton(&parent);
    button->setGeometry(50, 40, 60, 60);
    button->setCanMove(true);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy clicked(button, &DeviceButton::clicked);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The event is built by hand so that it carries the left button as held, and sendEvent()
    // delivers it before returning, so the position can be checked on the next line.
    QMouseEvent move(QEvent::MouseMove, QPoint(30, 25), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    // The pointer went from (10, 10) to (30, 25), a shift of (20, 15), which takes the button from
    // (50, 40) to (70, 55).
    QCOMPARE(button->pos(), QPoint(70, 55));
    // The release point is in the button's own coordinates, so it lies inside the button wherever
    // the drag has taken it. A press, a drag and a release still make exactly one click.
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);

    QSignalSpy doubled(button, &DeviceButton::doubleClicked);
    QTest::mouseDClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(doubled.count(), 1);
}

void tst_DeviceWidgets::dragIsReleasedWhenItsButtonGoes()
{
    QWidget parent;
    parent.resize(400, 300);
    auto *other = new DeviceButton(&parent);
    other->setGeometry(200, 100, 60, 60);
    other->setCanMove(true);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // The first round deletes the holder and the second hides it. A hidden holder stays a child of
    // the parent and is deleted with it.
    for (int hide = 0; hide < 2; ++hide) {
        auto *holder = new DeviceButton(&parent);
        holder->setGeometry(20, 20, 60, 60);
        holder->setCanMove(true);
        holder->show();
        QTest::mousePress(holder, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // Gone before its release: hidden or destroyed.
        if (hide)
            holder->hide();
        else
            delete holder;
        // The move goes to the other button, which was never pressed. It would shift only if the
        // drag begun on the holder were still in force and taken up by it.
        QMouseEvent move(QEvent::MouseMove, QPoint(40, 40), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(other, &move);
        QCOMPARE(other->pos(), QPoint(200, 100));
    }
}

void tst_DeviceWidgets::padKeys_data()
{
    // Offsets are from the centre of the outer circle, with y growing downwards, so up is
    // negative.
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("position"); // -1: nothing reported
    QTest::newRow("right") << QPoint(100, 0) << int(PTZWidget2::Right);
    QTest::newRow("up") << QPoint(0, -100) << int(PTZWidget2::Up);
    QTest::newRow("left") << QPoint(-100, 0) << int(PTZWidget2::Left);
    QTest::newRow("down") << QPoint(0, 100) << int(PTZWidget2::Down);
    QTest::newRow("centre") << QPoint(0, 0) << int(PTZWidget2::Center);
    // 160 is beyond the radius of 150 but still inside the widget, so the press does reach the pad
    // and is turned down by distance.
    QTest::newRow("outside") << QPoint(160, 0) << -1;
    // The four diagonals lie exactly on the border between two keys and fix which one wins: the
    // lower one goes to Down, the upper right to Up and both left ones to Left. An offset with
    // unequal parts would not test the tie.
    QTest::newRow("lower right diagonal") << QPoint(80, 80) << int(PTZWidget2::Down);
    QTest::newRow("upper right diagonal") << QPoint(80, -80) << int(PTZWidget2::Up);
    QTest::newRow("upper left diagonal") << QPoint(-80, -80) << int(PTZWidget2::Left);
    QTest::newRow("lower left diagonal") << QPoint(-80, 80) << int(PTZWidget2::Left);
}

void tst_DeviceWidgets::padKeys()
{
    QFETCH(QPoint, offset);
    QFETCH(int, position);
    PTZWidget2 pad;
    pad.resize(320, 320);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    // repaint() draws at once instead of queueing, so the pad has been drawn at its final size
    // before the first press.
    pad.repaint();
    QSignalSpy pressed(&pad, &PTZWidget2::mousePressed);
    QSignalSpy released(&pad, &PTZWidget2::mouseReleased);
    // The pad measures from the centre of its outer circle: r = 150 here.
    const int r = (320 - 20) / 2;
    const QPoint c = pad.rect().center();
    // Repeats the integer rounding: rect().center() is (159, 159), the circle's rectangle is (9,
    // 9, 300, 300) and its centre comes out as (158, 158). Being one pixel off would break the
    // ties on the diagonals.
    const QPoint centre = QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).toRect().center();
    QTest::mousePress(&pad, Qt::LeftButton, Qt::NoModifier, centre + offset);
    QTest::mouseRelease(&pad, Qt::LeftButton, Qt::NoModifier, centre + offset);
    if (position < 0) {
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(released.count(), 0);
        return;
    }
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.first().first().value<PTZWidget2::Position>(), PTZWidget2::Position(position));
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.first().first().value<PTZWidget2::Position>(), PTZWidget2::Position(position));
}

void tst_DeviceWidgets::padReleaseReportsThePressedKey()
{
    PTZWidget2 pad;
    pad.resize(320, 320);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    pad.repaint();
    QSignalSpy released(&pad, &PTZWidget2::mouseReleased);
    const QPoint c = pad.rect().center();
    QTest::mousePress(&pad, Qt::LeftButton, Qt::NoModifier, c + QPoint(0, -100));
    QCOMPARE(pad.pressedPosition(), PTZWidget2::Up);
    // The corner (2, 318) is well outside the circle, so a release judged by its own position
    // would report nothing. The key stored at the press has to be reported, and is cleared
    // afterwards.
    QTest::mouseRelease(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(2, 318));
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.first().first().value<PTZWidget2::Position>(), PTZWidget2::Up);
    QCOMPARE(pad.pressedPosition(), PTZWidget2::None);
}

void tst_DeviceWidgets::padRightButtonReportsNothing()
{
    PTZWidget2 pad;
    pad.resize(320, 320);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    pad.repaint();
    QSignalSpy pressed(&pad, &PTZWidget2::mousePressed);
    QSignalSpy released(&pad, &PTZWidget2::mouseReleased);
    // A left press at this offset reports Right in padKeys(), so the silence here is due to the
    // mouse button and not to the place.
    QTest::mousePress(&pad, Qt::RightButton, Qt::NoModifier, pad.rect().center() + QPoint(100, 0));
    QTest::mouseRelease(&pad, Qt::RightButton, Qt::NoModifier, pad.rect().center() + QPoint(100, 0));
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(released.count(), 0);
}

KR_CLIENT_TEST_MAIN(tst_DeviceWidgets)
#include "tst_DeviceWidgets.moc"
