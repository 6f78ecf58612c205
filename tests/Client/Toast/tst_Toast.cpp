/*
 * Exercises the toast notice that floats over a main window: its colours, its place, its timing
 * and its end. The first case drives a ToastDlg directly through showMessage(); the others go
 * through a Toast and reach its dialog with window(). A Toast keeps one dialog and one timer, so a
 * later notice replaces the text and restarts the wait. timerId() is nonzero while that wait is
 * pending and 0 once it has run out, which the timing cases rely on.
 */
#include "Toast/Toast.h"
#include "Toast/ToastDlg.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QtTest>

class tst_Toast : public QObject
{
    Q_OBJECT

private slots:
    void levelColours_data();
    void levelColours();
    void placedNearTopOfParent();
    void threeToastsShowLastAndHideAfterLast();
    void closePictureHidesAtOnce();
    void windowGoesWithParent();
};

void tst_Toast::levelColours_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("success") << 0 << QColor(0, 128, 0, 200);
    QTest::newRow("warning") << 1 << QColor(255, 165, 0, 200);
    QTest::newRow("error") << 2 << QColor(139, 0, 0, 200);
    // A level outside 0 to 2 must fall back to the error colour.
    QTest::newRow("other value") << 7 << QColor(139, 0, 0, 200);
}

void tst_Toast::levelColours()
{
    QFETCH(int, level);
    QFETCH(QColor, colour);
    ToastDlg dialog;
    dialog.showMessage(level, QStringLiteral("text"));
    // The toast is shown without activation, so Qt may paint it with the Inactive group; a colour
    // set for Active alone would not be enough.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(dialog.palette().brush(group, QPalette::Window).color(), colour);
        QCOMPARE(dialog.palette().brush(group, QPalette::Window).style(), Qt::SolidPattern);
    }
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.isModal());
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(dialog.testAttribute(Qt::WA_ShowWithoutActivating));
}

void tst_Toast::placedNearTopOfParent()
{
    QWidget mainWindow;
    mainWindow.setGeometry(100, 50, 801, 600);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    Toast toast(&mainWindow);
    // The expected x uses the width before the text is set, so it has to be read first. With a
    // width of 200, x would be 100 + (801 - 200) / 2 = 400 by integer division, and y is 50 + 160
    // = 210.
    const int widthBefore = toast.window()->width();
    toast.showWarning(QStringLiteral("注意"));
    const QRect area = mainWindow.geometry();
    QCOMPARE(toast.window()->pos(), QPoint(area.x() + (area.width() - widthBefore) / 2, area.y() + 160));
    QCOMPARE(toast.window()->textLabel()->text(), QStringLiteral("注意"));
}

void tst_Toast::threeToastsShowLastAndHideAfterLast()
{
    QWidget mainWindow;
    mainWindow.setGeometry(0, 0, 800, 600);
    mainWindow.show();
    Toast toast(&mainWindow);

    toast.showSuccess(QStringLiteral("first"));
    QTest::qWait(300);
    toast.showWarning(QStringLiteral("second"));
    QTest::qWait(300);
    QElapsedTimer sinceLast;
    toast.showError(QStringLiteral("third"));
    // Started after the call, so the clock never reads more than the time since the third notice.
    sinceLast.start();

    ToastDlg *window = toast.window();
    QVERIFY(window->isVisible());
    QCOMPARE(window->textLabel()->text(), QStringLiteral("third"));
    QCOMPARE(window->palette().brush(QPalette::Active, QPalette::Window).color(), QColor(139, 0, 0, 200));
    QVERIFY(toast.timerId() != 0);

    // Past the time the first notice would have ended (2400 ms from here), the toast
    // is still up; on a machine too busy to look in time the check is skipped.
    QTest::qWait(2600);
    // 2850 ms is the 3000 ms display time less the 5 % that a coarse timer may run early.
    if (sinceLast.elapsed() < 2850)
        QVERIFY(window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 3000);
    // A coarse timer may run up to 5 % early.
    QVERIFY2(sinceLast.elapsed() >= 2850, qPrintable(QString::number(sinceLast.elapsed())));
    QCOMPARE(toast.timerId(), 0);
}

void tst_Toast::closePictureHidesAtOnce()
{
    QWidget mainWindow;
    mainWindow.setGeometry(0, 0, 800, 600);
    mainWindow.show();
    Toast toast(&mainWindow);
    toast.showSuccess(QStringLiteral("saved"));
    ToastDlg *window = toast.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QLabel *close = window->closeLabel();
    QVERIFY(!close->pixmap(Qt::ReturnByValue).isNull());
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!window->isVisible());
    // The pending timer still runs out and hides the hidden window without effect.
    QVERIFY(toast.timerId() != 0);
    QTRY_COMPARE_WITH_TIMEOUT(toast.timerId(), 0, 4000);
    QVERIFY(!window->isVisible());
    // A new notice shows it again.
    toast.showWarning(QStringLiteral("again"));
    QVERIFY(window->isVisible());
}

void tst_Toast::windowGoesWithParent()
{
    // Allocated on the heap so that it can be deleted while the Toast still lives.
    auto *mainWindow = new QWidget;
    Toast toast(mainWindow);
    toast.showError(QStringLiteral("x"));
    delete mainWindow;
    // The dialog is deleted along with the parent, and window() must turn null instead of
    // dangling.
    QVERIFY(!toast.window());
    // Notices after the window has gone do nothing (and do not crash).
    toast.showSuccess(QStringLiteral("y"));
}

QTEST_MAIN(tst_Toast)
#include "tst_Toast.moc"
