// A page's outcome reaches the operator as a toast: through the main
// window's sink when there is one, otherwise over the active window.

#include "ClientTestEnv.h"

#include "Common/Notice.h"
#include "Toast/ToastDlg.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

namespace {

struct Told
{
    Notice::Level level;
    QString text;
};
// The sink is a plain function and can capture nothing, so what it hears is kept at file level for
// the test to read.
QList<Told> s_told;

void sink(Notice::Level level, const QString &text, const char *, int, const char *)
{
    s_told.append({level, text});
}

ToastDlg *toastOver(QWidget *window)
{
    return window->findChild<ToastDlg *>();
}

} // namespace

class tst_Notice : public QObject
{
    Q_OBJECT

private slots:
    // The sink outlives a single test. Qt Test calls cleanup() after a failed test too, so a sink
    // left set cannot swallow the toast that another test looks for.
    void cleanup()
    {
        Notice::setSink(nullptr);
        s_told.clear();
    }

    void withoutSinkTheToastShowsOverTheActiveWindow();
    void sinkTakesEveryLevel();
};

void tst_Notice::withoutSinkTheToastShowsOverTheActiveWindow()
{
    QWidget page;
    page.resize(400, 300);
    page.show();
    page.activateWindow();
    // Without a sink the toast goes to the active window, so the page must be active before the
    // notice is sent.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    Notice::error(QStringLiteral("Connection failed!"), __FILE__, __LINE__, Q_FUNC_INFO);
    ToastDlg *toast = toastOver(&page);
    QVERIFY(toast);
    QTRY_VERIFY(toast->isVisible());
    QCOMPARE(toast->textLabel()->text(), QStringLiteral("Connection failed!"));
}

void tst_Notice::sinkTakesEveryLevel()
{
    Notice::setSink(&sink);
    QWidget page;
    page.show();
    Notice::success(QStringLiteral("a"), __FILE__, __LINE__, Q_FUNC_INFO);
    Notice::warning(QStringLiteral("b"), __FILE__, __LINE__, Q_FUNC_INFO);
    Notice::error(QStringLiteral("c"), __FILE__, __LINE__, Q_FUNC_INFO);
    QCOMPARE(s_told.size(), 3);
    QCOMPARE(s_told[0].level, Notice::Level::Success);
    QCOMPARE(s_told[1].level, Notice::Level::Warning);
    QCOMPARE(s_told[2].level, Notice::Level::Error);
    QCOMPARE(s_told[2].text, QStringLiteral("c"));
    // With a sink set, the notice goes to the sink alone and no toast is created under the page.
    QVERIFY(!toastOver(&page));
}

KR_CLIENT_TEST_MAIN(tst_Notice)
#include "tst_Notice.moc"
