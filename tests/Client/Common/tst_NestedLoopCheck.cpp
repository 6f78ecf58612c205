// A device call, a sleep or a message box inside a show, resize or hide
// handler runs a nested event loop while Qt is still delivering the event;
// the check names it and the client's test support fails the test.

#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "Common/AfterShow.h"

#include "DeviceConfigManage.h"
#include "Helper.h"
#include "NestedLoopCheck.h"

#include <QApplication>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTest>
#include <QWidget>

namespace {

// A page written the wrong way (device reads in its handlers) or the right way
// (the reads queued after the show).
class ReadingPage : public QWidget
{
public:
    enum class When { InShow, InResize, AfterShow };
    explicit ReadingPage(When when)
        : m_when(when)
    {
        setObjectName(QStringLiteral("readingPage"));
    }
    int reads = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (m_when == When::InShow)
            read();
        else if (m_when == When::AfterShow)
            AfterShow::queue(this, [this] { read(); });
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (m_when == When::InResize)
            Helper::Sleep(1);
    }

private:
    void read()
    {
        if (DeviceConfigManage::getInstance()->getDevInfo(true))
            ++reads;
    }
    When m_when;
};

QStringList s_heard;
void hear(const QString &message)
{
    s_heard << message;
}

} // namespace

class tst_NestedLoopCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
        QVERIFY2(m_fixture.connectSingleton(), qPrintable(m_fixture.error()));
    }
    void init() { s_heard.clear(); }
    void cleanup() { NestedLoopCheck::setListener(&failOnNestedLoop); }

    void deviceCallInShowEventIsNamed();
    void sleepInResizeEventIsNamed();
    void queuedReadAfterShowIsQuiet();
    void deviceCallInShowEventFailsTheTest();

private:
    KestraneFixture m_fixture;
};

void tst_NestedLoopCheck::deviceCallInShowEventIsNamed()
{
    NestedLoopCheck::setListener(&hear);
    ReadingPage page(ReadingPage::When::InShow);
    page.show();
    QCOMPARE(page.reads, 1);
    QCOMPARE(s_heard.size(), 1);
    QVERIFY2(s_heard.first().contains(QLatin1String("getDevInfo")), qPrintable(s_heard.first()));
    QVERIFY2(s_heard.first().contains(QLatin1String("Show on QWidget \"readingPage\"")), qPrintable(s_heard.first()));
    QVERIFY(NestedLoopCheck::currentHandler().isEmpty());
}

void tst_NestedLoopCheck::sleepInResizeEventIsNamed()
{
    NestedLoopCheck::setListener(&hear);
    ReadingPage page(ReadingPage::When::InResize);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    s_heard.clear();
    page.resize(page.width() + 40, page.height() + 30);
    QCOMPARE(s_heard.size(), 1);
    QVERIFY2(s_heard.first().contains(QLatin1String("Helper::Sleep")), qPrintable(s_heard.first()));
    QVERIFY2(s_heard.first().contains(QLatin1String("Resize on")), qPrintable(s_heard.first()));
}

void tst_NestedLoopCheck::queuedReadAfterShowIsQuiet()
{
    NestedLoopCheck::setListener(&hear);
    ReadingPage page(ReadingPage::When::AfterShow);
    page.show();
    QCOMPARE(page.reads, 0);
    QTRY_COMPARE(page.reads, 1);
    QCOMPARE(s_heard, QStringList());

    // Hidden again before the queued read runs: nothing is read.
    page.hide();
    page.show();
    page.hide();
    QCoreApplication::processEvents();
    QCOMPARE(page.reads, 1);
}

void tst_NestedLoopCheck::deviceCallInShowEventFailsTheTest()
{
    // The test support (KR_CLIENT_TEST_MAIN) listens: the failure it records
    // is expected here; without it this test would XPASS, which fails.
    QEXPECT_FAIL("", "a device call from showEvent is a test failure", Continue);
    ReadingPage page(ReadingPage::When::InShow);
    page.show();
}

KR_CLIENT_TEST_MAIN(tst_NestedLoopCheck)
#include "tst_NestedLoopCheck.moc"
