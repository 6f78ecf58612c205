/*
 * Checks how a MaskGuard covers a window with a MaskDialog and disables it, then undoes both when
 * it is closed or leaves its scope. init() shows a fresh widget but does not register it, so a
 * test that wants the default target first calls MainWindowHook::setMainWindow(). cleanup() clears
 * that hook, which keeps one test's window from being the next one's target. Several tests put the
 * guard in an inner block, so that the state after its destructor can be read.
 */
#include "Common/MainWindowHook.h"
#include "Mask/MaskDialog.h"
#include "Mask/MaskGuard.h"
#include "Widgets/QtWaitProgressBar.h"

#include <QMouseEvent>
#include <QtTest>

class tst_MaskGuard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noMainWindowDoesNothing();
    void masksMainWindowByDefault();
    void overlayWindowSettings();
    void innerReleaseEnablesTarget();
    void closeThenScopeEndReleasesOnce();
    void targetAndGeometrySource();
    void targetDeletedDuringMaskedCall();
    void indicatorOnlyPaints();

private:
    QWidget *m_mainWindow = nullptr;
};

void tst_MaskGuard::init()
{
    m_mainWindow = new QWidget;
    m_mainWindow->setGeometry(40, 30, 640, 480);
    m_mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_mainWindow));
}

void tst_MaskGuard::cleanup()
{
    // The hook is cleared before the delete, so it does not name a destroyed widget even for a
    // moment.
    MainWindowHook::setMainWindow(nullptr);
    delete m_mainWindow;
    m_mainWindow = nullptr;
}

void tst_MaskGuard::noMainWindowDoesNothing()
{
    QVERIFY(!MainWindowHook::isMainWindowCreated());
    {
        MaskGuard guard;
        QVERIFY(!guard.isActive());
        QVERIFY(!guard.overlay());
        QVERIFY(m_mainWindow->isEnabled());
        QVERIFY(!m_mainWindow->findChild<MaskDialog *>());
        guard.close();
    }
    QVERIFY(m_mainWindow->isEnabled());
}

void tst_MaskGuard::masksMainWindowByDefault()
{
    MainWindowHook::setMainWindow(m_mainWindow);
    // A QPointer turns null if the overlay is deleted, so the check after the block tells a hidden
    // overlay from a destroyed one.
    QPointer<MaskDialog> overlay;
    {
        MaskGuard guard;
        QCoreApplication::processEvents();
        QVERIFY(guard.isActive());
        QCOMPARE(guard.target(), m_mainWindow);
        overlay = guard.overlay();
        QVERIFY(overlay);
        QCOMPARE(overlay->parentWidget(), m_mainWindow);
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->geometry(), m_mainWindow->geometry());
        QVERIFY(!m_mainWindow->isEnabled());
    }
    QVERIFY(m_mainWindow->isEnabled());
    // Hidden and kept for the next mask, which shows the same overlay over
    // where the window is then: one overlay is ever made.
    QVERIFY(overlay);
    QVERIFY(!overlay->isVisible());
    m_mainWindow->move(60, 50);
    {
        MaskGuard again;
        QCOMPARE(again.overlay(), overlay.data());
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->geometry(), m_mainWindow->geometry());
        QVERIFY(!m_mainWindow->isEnabled());
    }
    QVERIFY(!overlay->isVisible());
    QVERIFY(m_mainWindow->isEnabled());
    QCOMPARE(m_mainWindow->findChildren<MaskDialog *>().size(), 1);
}

void tst_MaskGuard::overlayWindowSettings()
{
    MaskDialog overlay;
    QVERIFY(overlay.windowFlags() & Qt::Tool);
    QVERIFY(overlay.windowFlags() & Qt::FramelessWindowHint);
    // Qt keeps the opacity as a whole number out of 255, so 0.7 can come back as 178 / 255, about
    // 0.698; hence the tolerance.
    QVERIFY(qAbs(overlay.windowOpacity() - 0.7) < 0.01);
    // With this attribute close() deletes the dialog, so the stack object here must not be closed.
    QVERIFY(overlay.testAttribute(Qt::WA_DeleteOnClose));
    QtWaitProgressBar *indicator = overlay.indicator();
    QCOMPARE(indicator->waitStyle(), 3);
    QCOMPARE(indicator->foregroundColor(), QColor(64, 66, 68, 255));
    QCOMPARE(indicator->minimumSize(), QSize(120, 120));
}

void tst_MaskGuard::innerReleaseEnablesTarget()
{
    MainWindowHook::setMainWindow(m_mainWindow);
    MaskGuard outer;
    QPointer<MaskDialog> outerOverlay = outer.overlay();
    {
        MaskGuard inner;
        QVERIFY(inner.isActive());
        QVERIFY(!m_mainWindow->isEnabled());
        // The kept overlay is in use by the outer guard, so the inner one gets an overlay of its
        // own.
        QVERIFY(inner.overlay() != outer.overlay());
    }
    // Masks do not count: the inner release enables the target while the outer
    // overlay is still shown.
    QVERIFY(m_mainWindow->isEnabled());
    QVERIFY(outerOverlay);
    QVERIFY(outerOverlay->isVisible());
    QVERIFY(outer.isActive());

    // The inner release has already enabled the target. Disabling it by hand makes the effect of
    // outer.close() visible.
    m_mainWindow->setEnabled(false);
    outer.close();
    QVERIFY(m_mainWindow->isEnabled());
    QVERIFY(outerOverlay);
    QVERIFY(!outerOverlay->isVisible());
    // The inner mask's own overlay is gone, the kept one hidden.
    QCOMPARE(m_mainWindow->findChildren<MaskDialog *>().size(), 1);
}

void tst_MaskGuard::closeThenScopeEndReleasesOnce()
{
    MainWindowHook::setMainWindow(m_mainWindow);
    {
        MaskGuard guard;
        guard.close();
        QVERIFY(!guard.isActive());
        QVERIFY(!guard.overlay());
        QVERIFY(m_mainWindow->isEnabled());
        // Disabled by someone else after the early release: the scope end must not
        // enable it a second time.
        m_mainWindow->setEnabled(false);
    }
    // Still disabled: a destructor that released again after close() would have enabled it.
    QVERIFY(!m_mainWindow->isEnabled());
}

void tst_MaskGuard::targetAndGeometrySource()
{
    QDialog holder;
    holder.setGeometry(200, 150, 400, 300);
    auto *form = new QWidget(&holder);
    form->setGeometry(0, 40, 400, 260);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    // The first argument is disabled and parents the overlay, the second only lends its geometry.
    // The form is 260 high and the holder 300, so mixing them up would show.
    MaskGuard guard(form, &holder);
    QVERIFY(guard.isActive());
    QVERIFY(!form->isEnabled());
    QVERIFY(holder.isEnabled());
    QVERIFY(m_mainWindow->isEnabled());
    QCOMPARE(guard.overlay()->geometry(), holder.geometry());
    QCOMPARE(guard.overlay()->parentWidget(), form);
    guard.close();
    QVERIFY(form->isEnabled());
}

void tst_MaskGuard::targetDeletedDuringMaskedCall()
{
    auto *page = new QWidget;
    page->setGeometry(10, 10, 300, 200);
    page->show();
    {
        MaskGuard guard(page);
        QVERIFY(guard.isActive());
        // The masked call ends up deleting the page (and with it the overlay).
        delete page;
        // The guard follows both pointers and reads null once they are gone; its destructor then
        // runs with no target and no overlay.
        QVERIFY(!guard.target());
        QVERIFY(!guard.overlay());
    }
    // Nothing dangling was touched; a second guard on a live widget still works.
    MainWindowHook::setMainWindow(m_mainWindow);
    MaskGuard again;
    QVERIFY(again.isActive());
}

void tst_MaskGuard::indicatorOnlyPaints()
{
    MaskDialog overlay;
    QtWaitProgressBar *indicator = overlay.indicator();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Called through QObject, where eventFilter() is public, whatever access the dialog gives its
    // override. True swallows an event and false lets it through, so presses stop here and paints
    // reach the indicator.
    QObject *filter = &overlay;
    QVERIFY(filter->eventFilter(indicator, &press));
    QEvent paint(QEvent::Paint);
    QVERIFY(!filter->eventFilter(indicator, &paint));
}

QTEST_MAIN(tst_MaskGuard)
#include "tst_MaskGuard.moc"
