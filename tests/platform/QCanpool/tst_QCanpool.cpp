/*
 * Drives the dialogs, windows, title bar, tabs and skin items of QCanpool with synthetic mouse
 * input and checks the sizes, flags, signals and grabbed pixels that result. A test with a _data
 * twin runs once per row, and QFETCH hands it the columns of that row. Widgets are shown and
 * exposed before the checks that need visibility, layout or window geometry. A modal dialog blocks
 * its test inside exec(), so its click is queued beforehand. The settings names used for the skin
 * are shared by the whole process, so the test that changes them clears them at its end.
 */
#include <FancyBar.h>
#include <FancyDialog.h>
#include <FancyWindow.h>
#include <MiniCentralArea.h>
#include <QCanpool.h>
#include <SkinItem.h>
#include <TinyTabWidget.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace QCanpool;

namespace {

// A central form whose buttons end its parent dialog, as the dialogs of the program do.
class OkCancelForm : public QWidget
{
public:
    explicit OkCancelForm(QDialog *dialog)
    {
        // Passing the form as parent installs the layout on it, so both buttons follow the size
        // the dialog gives the form.
        auto *layout = new QHBoxLayout(this);
        ok = new QPushButton(QStringLiteral("Ok"), this);
        cancel = new QPushButton(QStringLiteral("Cancel"), this);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        // The buttons call the dialog's own slots, so a click ends exec() with Accepted or
        // Rejected. The dialog must not be null. The form has no parent yet; setCentralWidget()
        // gives it one.
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    }

    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};

// Clicks the tab bar child of a tab widget at pos (tab widget coordinates).
void clickTab(QWidget *tabs, const QPoint &pos)
{
    // The press has to reach the child that draws the tabs, not the tab widget around it.
    // childAt() returns null when no child covers pos, for example when pos was taken before the
    // tabs were laid out.
    QWidget *bar = tabs->childAt(pos);
    QVERIFY(bar);
    // mapFrom() turns pos into the child's own coordinates, which mouseClick() expects.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->mapFrom(tabs, pos));
}

// A move of the pointer with the left button held, by delta from where it was pressed.
void dragBy(QWidget *target, const QPoint &pressPos, const QPoint &delta)
{
    // The press fixes the point the drag is measured from; a drag handler needs it before the
    // first move.
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, pressPos);
    const QPoint local = pressPos + delta;
    // The event is built by hand so that it reports the left button as held. Its own button is
    // NoButton, because a move changes no button. The global position is worked out before the
    // target reacts, so it lies exactly delta away from the press.
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // sendEvent() returns after the move was handled, so the release comes when the window already
    // has its new geometry.
    QApplication::sendEvent(target, &move);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, local);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. initTestCase() comes before
// them all, and a slot ending in _data only supplies rows to the slot it is named after.
class tst_QCanpool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void argbToColor_data();
    void argbToColor();

    void dialogButtonsEndDialog_data();
    void dialogButtonsEndDialog();
    void dialogCloseButtonRejects();
    void fixedDialogKeepsSize();
    void resizableDialogFollowsResize();
    void explicitFixedSizeWins();
    void windowFlagsDropButtons();
    void titleFollowsWindow();
    void centralWidgetReplaced();
    void titleBarDragMovesWindow();
    void edgeDragResizes_data();
    void edgeDragResizes();
    void titleBarStyles_data();
    void titleBarStyles();
    void titleBarColours();

    void windowMinimizeButton();
    void windowMaximizeButtonAndResizable();
    void windowPaintsSkin();

    void tabClickChangesCurrent();
    void westTabsStackVertically();
    void tabWidgetBasics();

    void skinItemClickAndSelect();
};

void tst_QCanpool::initTestCase()
{
    // Sends the writable QStandardPaths locations to separate test folders for the whole run, so
    // it has to happen before the first test asks for one.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_QCanpool::argbToColor_data()
{
    // The values streamed into a row must follow the order and the types of these columns. Rows
    // with valid set to false still fill the four numbers, but those are not compared.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");

    // Eight digits are read as alpha, red, green, blue: 64 00 64 c8 gives alpha 100, red 0, green
    // 100 and blue 200.
    QTest::newRow("argb lower case") << "640064c8" << true << 0x64 << 0x00 << 0x64 << 0xc8;
    QTest::newRow("opaque white") << "ffffffff" << true << 255 << 255 << 255 << 255;
    QTest::newRow("upper case") << "FA00FF10" << true << 0xfa << 0x00 << 0xff << 0x10;
    QTest::newRow("fully transparent") << "00000000" << true << 0 << 0 << 0 << 0;
    QTest::newRow("hash prefix") << "#32ffffff" << true << 0x32 << 255 << 255 << 255;
    // Six digits leave out alpha, which then becomes 255: 07 4d 8b gives red 7, green 77 and blue
    // 139.
    QTest::newRow("rgb only is opaque") << "074d8b" << true << 255 << 0x07 << 0x4d << 0x8b;
    QTest::newRow("surrounding blanks") << " 14000000 " << true << 0x14 << 0 << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0 << 0 << 0;
    QTest::newRow("blank") << "   " << false << 0 << 0 << 0 << 0;
    QTest::newRow("not hex") << "zz0064c8" << false << 0 << 0 << 0 << 0;
    // This text has the right length of eight, so only a check of each character can refuse it.
    // Taken in pairs, "-0" would pass a signed number conversion.
    QTest::newRow("sign inside") << "64-064c8" << false << 0 << 0 << 0 << 0;
    QTest::newRow("too short") << "64006" << false << 0 << 0 << 0 << 0;
    QTest::newRow("too long") << "640064c8ff" << false << 0 << 0 << 0 << 0;
    // QColor itself knows this name, so the row makes sure that names are not handed on to it.
    QTest::newRow("colour name") << "red" << false << 0 << 0 << 0 << 0;
    QTest::newRow("hash only") << "#" << false << 0 << 0 << 0 << 0;
}

void tst_QCanpool::argbToColor()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const QColor color = QCanpool::argbToColor(text);
    QCOMPARE(color.isValid(), valid);
    // An invalid QColor still reports alpha 255, which would not match the placeholder 0 in the
    // rows, so the components are compared for valid colours only.
    if (!valid)
        return;
    QFETCH(int, alpha);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QCOMPARE(color.alpha(), alpha);
    QCOMPARE(color.red(), red);
    QCOMPARE(color.green(), green);
    QCOMPARE(color.blue(), blue);
}

void tst_QCanpool::dialogButtonsEndDialog_data()
{
    QTest::addColumn<bool>("pressOk");
    // exec() returns an int and QCOMPARE wants equal types, hence the casts of the dialog codes in
    // the rows.
    QTest::addColumn<int>("result");
    QTest::newRow("ok accepts") << true << int(QDialog::Accepted);
    QTest::newRow("cancel rejects") << false << int(QDialog::Rejected);
}

void tst_QCanpool::dialogButtonsEndDialog()
{
    QFETCH(bool, pressOk);
    QFETCH(int, result);

    FancyDialog dialog;
    auto *form = new OkCancelForm(&dialog);
    dialog.setCentralWidget(form);
    dialog.resize(320, 180);

    QPushButton *button = pressOk ? form->ok : form->cancel;
    bool clicked = false;
    // The timer is set now but fires only when exec() runs the event loop, so the click meets a
    // dialog that is already modal. Having the dialog as context ties the callback to its
    // lifetime.
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(button, Qt::LeftButton);
        clicked = true;
    });
    QCOMPARE(dialog.exec(), result);
    // Rejected is also what a dialog returns when it is closed some other way, so the flag proves
    // that the result came from the button.
    QVERIFY(clicked);
    QVERIFY(!dialog.isVisible());
}

void tst_QCanpool::dialogCloseButtonRejects()
{
    FancyDialog dialog;
    dialog.setCentralWidget(new OkCancelForm(&dialog));
    // Queued before exec() for the same reason as in dialogButtonsEndDialog().
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.fancyBar()->closeButton()->isVisible());
        QTest::mouseClick(dialog.fancyBar()->closeButton(), Qt::LeftButton);
    });
    // Closing from the bar counts as a refusal: the caller of exec() gets the same result as from
    // Cancel.
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void tst_QCanpool::fixedDialogKeepsSize()
{
    FancyDialog dialog;
    // Resizing is switched off before a size is chosen, and the resize() that follows still
    // counts. The size is therefore held from the show on, not from this call.
    dialog.setWidgetResizable(false);
    dialog.setCentralWidget(new OkCancelForm(&dialog));
    dialog.resize(320, 180);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(320, 180));

    // One larger and one smaller size are tried, because a fixed size needs both an upper and a
    // lower bound.
    dialog.resize(640, 480);
    QCOMPARE(dialog.size(), QSize(320, 180));
    dialog.resize(100, 60);
    QCOMPARE(dialog.size(), QSize(320, 180));
    QVERIFY(!dialog.fancyBar()->maximizeButton()->isVisible());

    // Made resizable again, it follows resize() once more.
    dialog.setWidgetResizable(true);
    // Works only if switching back lifts both bounds; a maximum left at 320x180 would stop the
    // growth to 400x300.
    dialog.resize(400, 300);
    QCOMPARE(dialog.size(), QSize(400, 300));
}

void tst_QCanpool::resizableDialogFollowsResize()
{
    FancyDialog dialog;
    dialog.setCentralWidget(new OkCancelForm(&dialog));
    // setWidgetResizable() is not called here, so this covers the state a new dialog starts in.
    dialog.resize(320, 180);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.resize(500, 400);
    QCOMPARE(dialog.size(), QSize(500, 400));
}

void tst_QCanpool::explicitFixedSizeWins()
{
    FancyDialog dialog;
    dialog.setWidgetResizable(false);
    dialog.setCentralWidget(new OkCancelForm(&dialog));
    // setFixedSize() sets minimum and maximum to 480x580. When the dialog is shown as not
    // resizable, it must keep these bounds and not replace them with a size of its own.
    dialog.setFixedSize(480, 580);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(480, 580));
    dialog.resize(200, 200);
    QCOMPARE(dialog.size(), QSize(480, 580));
}

void tst_QCanpool::windowFlagsDropButtons()
{
    FancyDialog dialog;
    dialog.setCentralWidget(new OkCancelForm(&dialog));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    FancyBar *bar = dialog.fancyBar();
    QVERIFY(bar->minimizeButton()->isVisible());
    QVERIFY(bar->maximizeButton()->isVisible());

    // The mask clears one hint and keeps the rest. QWidget::setWindowFlags() hides a visible
    // window, so the check right after it demands that the dialog is on show again, still
    // frameless and with its bar matching the new flags.
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowMaximizeButtonHint);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(bar->minimizeButton()->isVisible());
    QVERIFY(!bar->maximizeButton()->isVisible());

    // Starts from the current flags, in which the maximise hint is already gone, so now both
    // buttons have to be hidden while the close button stays.
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowMinimizeButtonHint);
    QVERIFY(!bar->minimizeButton()->isVisible());
    QVERIFY(!bar->maximizeButton()->isVisible());
    QVERIFY(bar->closeButton()->isVisible());
    // windowType() ignores the hints and shows that two rounds of changed flags left the window a
    // dialog.
    QCOMPARE(dialog.windowType(), Qt::Dialog);
}

void tst_QCanpool::titleFollowsWindow()
{
    FancyDialog dialog;
    // The bar is not told the title directly, and the dialog is not shown: the text has to arrive
    // through the window title alone.
    dialog.setWindowTitle(QStringLiteral("Version"));
    QCOMPARE(dialog.fancyBar()->title(), QStringLiteral("Version"));
    // A second title proves that the bar follows later changes too, here with text outside ASCII.
    dialog.setWindowTitle(QStringLiteral("提示"));
    QCOMPARE(dialog.fancyBar()->title(), QStringLiteral("提示"));

    FancyWindow window;
    window.setWindowTitle(QStringLiteral("Velmora"));
    QCOMPARE(window.fancyBar()->title(), QStringLiteral("Velmora"));
}

void tst_QCanpool::centralWidgetReplaced()
{
    FancyDialog dialog;
    // QPointer becomes null when its widget is deleted, which is how the test learns the fate of
    // the replaced widget.
    QPointer<QWidget> first = new QLabel(QStringLiteral("first"));
    dialog.setCentralWidget(first);
    QCOMPARE(dialog.centralWidget(), first.data());
    QCOMPARE(first->parentWidget(), &dialog);

    // An embedded dialog made a plain child keeps working inside the frame.
    auto *inner = new QDialog;
    // Qt::Widget carries no window type, so these flags replace the dialog type that QDialog gives
    // itself and let the inner dialog be embedded. isWindow() below checks the outcome.
    inner->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    dialog.setCentralWidget(inner);
    // No event loop runs between the two calls, so the old widget has to be deleted inside
    // setCentralWidget(). Callers must not use a pointer to it afterwards.
    QVERIFY(first.isNull());
    QCOMPARE(dialog.centralWidget(), inner);
    QVERIFY(!inner->isWindow());
}

void tst_QCanpool::titleBarDragMovesWindow()
{
    FancyDialog dialog;
    dialog.setCentralWidget(new OkCancelForm(&dialog));
    dialog.resize(320, 180);
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Read after the window is exposed, because the platform may have placed it elsewhere than
    // asked; the drag is then measured from the real position.
    const QPoint before = dialog.pos();
    // The pointer goes from (40, 10) to (90, 40) in the bar, so a dialog at (100, 100) ends at
    // (150, 130).
    dragBy(dialog.fancyBar(), QPoint(40, 10), QPoint(50, 30));
    QCOMPARE(dialog.pos(), before + QPoint(50, 30));
    // An unchanged size shows that the drag was taken as a move and not as a resize from the edge.
    QCOMPARE(dialog.size(), QSize(320, 180));
}

void tst_QCanpool::edgeDragResizes_data()
{
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QSize>("expected");
    // The corner is dragged by (80, 40), so 320x180 grows to 400x220. In the other row the size
    // has to stay as it was.
    QTest::newRow("resizable") << true << QSize(400, 220);
    QTest::newRow("not resizable") << false << QSize(320, 180);
}

void tst_QCanpool::edgeDragResizes()
{
    QFETCH(bool, resizable);
    QFETCH(QSize, expected);

    FancyDialog dialog;
    dialog.setWidgetResizable(resizable);
    dialog.setCentralWidget(new OkCancelForm(&dialog));
    // The press points below are chosen for this size: the last pixel is (319, 179), so (318, 178)
    // lies one pixel inside the corner.
    dialog.resize(320, 180);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The bottom-right corner, inside the frame margin.
    dragBy(&dialog, QPoint(318, 178), QPoint(80, 40));
    QCOMPARE(dialog.size(), expected);

    // The left edge moves the left side and keeps the right one.
    const int right = dialog.geometry().right();
    // y = 90 is on the left edge at either height, 220 or 180, and away from the corners, so only
    // the width may change.
    dragBy(&dialog, QPoint(1, 90), QPoint(-30, 0));
    // When the left side goes 30 pixels out, the width has to grow by the same 30, from 400 to
    // 430, or the right side would shift. The dialog that is not resizable stays 320 wide.
    QCOMPARE(dialog.geometry().right(), right);
    QCOMPARE(dialog.width(), expected.width() + (resizable ? 30 : 0));
}

void tst_QCanpool::titleBarStyles_data()
{
    // The style is a plain int so that rows can also hold values outside the range: 7 is brought
    // down to 3 and -1 up to 0.
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("windowButtons");
    QTest::newRow("window") << 0 << 0 << true;
    QTest::newRow("classic") << 1 << 1 << true;
    QTest::newRow("merged") << 2 << 2 << true;
    QTest::newRow("dialog") << 3 << 3 << false;
    QTest::newRow("above range") << 7 << 3 << false;
    QTest::newRow("below range") << -1 << 0 << true;
}

void tst_QCanpool::titleBarStyles()
{
    QFETCH(int, style);
    QFETCH(int, expected);
    QFETCH(bool, windowButtons);

    FancyWindow window;
    window.resize(400, 300);
    // A child counts as visible only while its window is shown, so the button checks need the
    // window on screen first.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    FancyBar *bar = window.fancyBar();
    bar->setTitleBarStyle(style);
    QCOMPARE(bar->titleBarStyle(), expected);
    QCOMPARE(bar->minimizeButton()->isVisible(), windowButtons);
    QCOMPARE(bar->maximizeButton()->isVisible(), windowButtons);
    QVERIFY(bar->closeButton()->isVisible());

    // Back to the window style, the buttons come back.
    bar->setTitleBarStyle(FancyBar::WindowStyle);
    // For the rows that end in style 3 the buttons were hidden before, so the bar has to show them
    // again itself.
    QVERIFY(bar->minimizeButton()->isVisible());
    QVERIFY(bar->maximizeButton()->isVisible());
}

void tst_QCanpool::titleBarColours()
{
    FancyDialog dialog;
    dialog.resize(320, 180);
    FancyBar *bar = dialog.fancyBar();
    // The colours are set before the first show, so the first paint already has to use them.
    bar->setBackgroundColor(QColor(10, 200, 30));
    bar->setTextColor(QColor(Qt::white));
    bar->setHoverColor(QColor(255, 255, 255, 50));
    bar->setPressColor(QColor(0, 0, 0, 50));
    QCOMPARE(bar->backgroundColor(), QColor(10, 200, 30));
    QCOMPARE(bar->textColor(), QColor(Qt::white));
    QCOMPARE(bar->hoverColor(), QColor(255, 255, 255, 50));
    QCOMPARE(bar->pressColor(), QColor(0, 0, 0, 50));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The image is measured in device pixels, so half its width is the middle on a scaled screen
    // as well. Row 1 near the top edge is expected to show the bare background.
    const QImage shot = bar->grab().toImage();
    QCOMPARE(QColor(shot.pixel(shot.width() / 2, 1)), QColor(10, 200, 30));
}

void tst_QCanpool::windowMinimizeButton()
{
    FancyWindow window;
    window.resize(640, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QToolButton *min = window.fancyBar()->minimizeButton();
    QVERIFY(min->isVisible());
    QTest::mouseClick(min, Qt::LeftButton);
    // The platform may report the new window state later, so the check is repeated while events
    // are processed.
    QTRY_VERIFY(window.isMinimized());
}

void tst_QCanpool::windowMaximizeButtonAndResizable()
{
    FancyWindow window;
    window.resize(640, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Created after the show, so that only signals caused by the clicks are counted.
    QSignalSpy resizable(&window, &FancyWindow::resizable);
    QToolButton *max = window.fancyBar()->maximizeButton();

    QTest::mouseClick(max, Qt::LeftButton);
    QTRY_VERIFY(window.isMaximized());
    QCOMPARE(resizable.count(), 1);
    // A maximised window announces that it cannot be resized; going back to normal sends true as
    // the second signal.
    QCOMPARE(resizable.at(0).at(0).toBool(), false);

    QTest::mouseClick(max, Qt::LeftButton);
    QTRY_VERIFY(!window.isMaximized());
    QCOMPARE(resizable.count(), 2);
    QCOMPARE(resizable.at(1).at(0).toBool(), true);

    // A double click on the bar toggles too.
    QTest::mouseDClick(window.fancyBar(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QTRY_VERIFY(window.isMaximized());
    // The point (60, 10) has to lie on the bar itself, since a button there would take the double
    // click.
    QTest::mouseDClick(window.fancyBar(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QTRY_VERIFY(!window.isMaximized());

    // Without the maximise button a double click does nothing.
    window.setWindowFlags(window.windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // The window is already back to normal here, so a plain check right after the event is enough;
    // waiting for the state would succeed at once.
    QTest::mouseDClick(window.fancyBar(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QVERIFY(!window.isMaximized());

    // The close button closes the window.
    QTest::mouseClick(window.fancyBar()->closeButton(), Qt::LeftButton);
    // The window lives on the stack, so closing may hide it but must not delete it.
    QTRY_VERIFY(!window.isVisible());
}

void tst_QCanpool::windowPaintsSkin()
{
    // The folder and the picture vanish at the end of the test, so the setting that names the
    // picture must not outlive it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("skin1.png"));
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(picture));

    // These names choose which QSettings store is used. Names of their own keep the test away from
    // other settings, and they must be set before the value is written and the window paints.
    setSysSettings(QStringLiteral("KR-NOLLA-test"), QStringLiteral("QCanpool-test"));
    QCOMPARE(sysOrganization(), QStringLiteral("KR-NOLLA-test"));
    QSettings(sysOrganization(), sysApplication()).setValue(QStringLiteral("skin"), picture);

    FancyWindow window;
    // Hidden so that it cannot cover the skin in the lower part of the window, where the pixel is
    // read.
    window.statusBar()->hide();
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    // The picture is one solid colour, so this pixel is red however the 64x64 image is fitted to
    // 300x200.
    QCOMPARE(QColor(shot.pixel(150, 150)), QColor(Qt::red));

    QSettings(sysOrganization(), sysApplication()).remove(QStringLiteral("skin"));
    // The same window is grabbed again without being told of the change, so the skin has to be
    // looked up anew when it paints.
    const QImage plain = window.grab().toImage();
    QVERIFY(QColor(plain.pixel(150, 150)) != QColor(Qt::red));
    setSysSettings(QString(), QString());
}

void tst_QCanpool::tabClickChangesCurrent()
{
    TinyTabWidget tabs;
    auto *a = new QLabel(QStringLiteral("a"));
    auto *b = new QLabel(QStringLiteral("b"));
    auto *c = new QLabel(QStringLiteral("c"));
    QSignalSpy spy(&tabs, &TinyTabWidget::currentChanged);
    QCOMPARE(tabs.addTab(a, QIcon(), QStringLiteral("Switch")), 0);
    QCOMPARE(tabs.addTab(b, QIcon(), QStringLiteral("Device")), 1);
    QCOMPARE(tabs.addTab(c, QStringLiteral("Settings")), 2);
    QCOMPARE(tabs.currentIndex(), 0);
    // Adding the first tab already made it current. Clearing the spy lets the counts below start
    // from the first click.
    spy.clear();

    tabs.resize(600, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));

    // tabRect() answers in tab widget coordinates, which is what clickTab() takes. It is read
    // after the show, when the tabs have their places.
    clickTab(&tabs, tabs.tabRect(2).center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QCOMPARE(tabs.currentIndex(), 2);
    QCOMPARE(tabs.currentWidget(), c);
    QVERIFY(c->isVisible());
    // Changing the tab has to hide the old page as well as show the new one.
    QVERIFY(!a->isVisible());

    // A click on the current tab changes nothing.
    clickTab(&tabs, tabs.tabRect(2).center());
    QCOMPARE(spy.count(), 1);

    clickTab(&tabs, tabs.tabRect(1).center());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(tabs.currentWidget(), b);
}

void tst_QCanpool::westTabsStackVertically()
{
    TinyTabWidget tabs;
    // The cast from a bare number ties West to the value 2, so reordering the enum would fail
    // here.
    tabs.setTabPosition(TinyTabWidget::TabPosition(2));
    QCOMPARE(tabs.tabPosition(), TinyTabWidget::West);
    auto *a = new QLabel(QStringLiteral("a"));
    auto *b = new QLabel(QStringLiteral("b"));
    tabs.addTab(a, QStringLiteral("User Management"));
    tabs.addTab(b, QStringLiteral("Version"));
    tabs.resize(600, 400);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));

    const QRect first = tabs.tabRect(0);
    const QRect second = tabs.tabRect(1);
    QCOMPARE(second.left(), first.left());
    // QRect::bottom() is the last row inside the rectangle: with top 0 and height 40 it is 39, and
    // a tab that follows directly starts at 40.
    QVERIFY(second.top() >= first.bottom());
    // The pages sit right of the tab column.
    QVERIFY(a->mapTo(&tabs, QPoint(0, 0)).x() >= first.right());

    QSignalSpy spy(&tabs, &TinyTabWidget::currentChanged);
    clickTab(&tabs, second.center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(tabs.currentWidget(), b);
}

void tst_QCanpool::tabWidgetBasics()
{
    TinyTabWidget tabs;
    QCOMPARE(tabs.count(), 0);
    QCOMPARE(tabs.currentIndex(), -1);
    QCOMPARE(tabs.currentWidget(), nullptr);
    // A null page is refused with -1 and takes up no index, so the next two pages still get 0 and
    // 1.
    QCOMPARE(tabs.addTab(nullptr, QStringLiteral("none")), -1);

    auto *a = new QLabel;
    auto *b = new QLabel;
    tabs.addTab(a, QStringLiteral("A"));
    tabs.addTab(b, QStringLiteral("B"));
    QCOMPARE(tabs.count(), 2);
    QCOMPARE(tabs.widget(1), b);
    // An index past the end yields null, so callers can probe without asking for count() first.
    QCOMPARE(tabs.widget(5), nullptr);
    QCOMPARE(tabs.indexOf(b), 1);
    QCOMPARE(tabs.tabText(1), QStringLiteral("B"));

    QSignalSpy spy(&tabs, &TinyTabWidget::currentChanged);
    // Indexes out of range are ignored and not clamped: 7 does not select the last tab, -1 does
    // not clear the selection, and neither sends a signal.
    tabs.setCurrentIndex(7);
    tabs.setCurrentIndex(-1);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(tabs.currentIndex(), 0);
    tabs.setCurrentIndex(1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(tabs.currentWidget(), b);
}

void tst_QCanpool::skinItemClickAndSelect()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("skin0.png"));
    QImage blue(32, 32, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(blue.save(picture));

    MiniCentralArea area;
    auto *item = new SkinItem;
    // Gives the item enough height for its centre to be a useful place to click and to read a
    // pixel.
    item->setMinimumHeight(150);
    item->setPixmapName(picture);
    area.setWidget(item);
    area.resize(300, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(item->pixmapName(), picture);

    QSignalSpy clicked(item, &SkinItem::clicked);
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
    QCOMPARE(clicked.count(), 1);
    // A right click is no click.
    QTest::mouseClick(item, Qt::RightButton, Qt::NoModifier, item->rect().center());
    QCOMPARE(clicked.count(), 1);

    QVERIFY(!item->isSelected());
    item->select(true);
    QVERIFY(item->isSelected());
    const QImage shot = item->grab().toImage();
    // The item is grabbed while selected, so its selection mark has to leave the middle of the
    // picture uncovered.
    QCOMPARE(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(Qt::blue));
}

// Supplies a main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_QCanpool)
#include "tst_QCanpool.moc"
