/*
 * Drives the message box through its static calls and as a plain object, and checks its result,
 * title, icon, buttons and log record. A static call does not return until its box is closed, so a
 * test that makes one first queues a callback with answerNextModal; a timer fires inside the box's
 * own event loop and hands the box to the callback, and the click made there lets the call return.
 * A message handler installed before each test and removed after it gathers log records in one
 * shared list. The last two tests put a mask over the main window, before and during the box.
 */
#include "../ModalAnswer.h"

#include "Common/MainWindowHook.h"
#include "FancyBar.h"
#include "Mask/MaskDialog.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "MessageBox/MessageBoxWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Holds copies, because the context given to a message handler carries bare char pointers that
// need not outlive the call.
struct LogRecord
{
    QtMsgType type;
    QString file;
    int line;
    QString function;
    QString category;
    QString text;
};

// A message handler is a plain function and can carry no state of its own, so it shares this list
// with the tests.
QList<LogRecord> g_records;
QtMessageHandler g_previous = nullptr;

// Messages are not passed on to g_previous: while a test runs, those with a file land in the list
// and the rest are dropped.
void recordingHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Only records with a place; the platform plugin's own notes carry none.
    if (!context.file)
        return;
    g_records.append({type, QString::fromLatin1(context.file), context.line, QString::fromLatin1(context.function),
                      QString::fromLatin1(context.category), text});
}

// Searches the whole child tree and gives null for an unknown name; callers that use the result at
// once rely on the name being there.
QPushButton *button(QWidget *box, const char *name)
{
    return box->findChild<QPushButton *>(QLatin1String(name));
}

// A failed check returns from this helper only, not from its caller. A box left open that way is
// still ended by the caller or by answerNextModal.
void click(QWidget *box, const char *name)
{
    QPushButton *b = button(box, name);
    QVERIFY(b);
    QVERIFY(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class tst_MessageBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void questionAnswers_data();
    void questionAnswers();
    void criticalWithoutParentIsTopLevelModalAndLogged();
    void levelsTitlesAndLogs_data();
    void levelsTitlesAndLogs();
    void iconTable_data();
    void iconTable();
    void boxForm();
    void boxUsableUnderDisabledParent();
    void boxStaysUsableWhenMaskStartsWhileOpen();
};

void tst_MessageBox::init()
{
    // Runs before each data row too, so a record count of 1 means one record from that row alone.
    g_records.clear();
    g_previous = qInstallMessageHandler(recordingHandler);
}

void tst_MessageBox::cleanup()
{
    qInstallMessageHandler(g_previous);
    // Two tests register a main window that is a local variable and is gone by now, so the
    // registration must not reach the next test.
    MainWindowHook::setMainWindow(nullptr);
}

void tst_MessageBox::questionAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");
    QTest::newRow("ok") << "ok" << int(QDialog::Accepted);
    QTest::newRow("cancel") << "cancel" << int(QDialog::Rejected);
    QTest::newRow("title bar close") << "titlebar" << int(QDialog::Rejected);
}

void tst_MessageBox::questionAnswers()
{
    QFETCH(QString, how);
    QFETCH(int, expected);
    // Two rows expect Rejected, which a call that never showed a box could also return; the flag
    // tells the two apart.
    bool answered = false;
    answerNextModal([&](QWidget *modal) {
        answered = true;
        QCOMPARE(modal->windowTitle(), QStringLiteral("Question"));
        if (how == QLatin1String("ok")) {
            click(modal, "pushButtonOk");
        } else if (how == QLatin1String("cancel")) {
            click(modal, "pushButtonCancel");
        } else {
            auto *dialog = qobject_cast<QCanpool::FancyDialog *>(modal);
            QVERIFY(dialog);
            QToolButton *close = dialog->fancyBar()->closeButton();
            QVERIFY(close && close->isVisible());
            QTest::mouseClick(close, Qt::LeftButton);
        }
    });
    const int result = MessageBoxDialog::question(nullptr, QStringLiteral("继续？"), __FILE__, __LINE__, Q_FUNC_INFO);
    QVERIFY(answered);
    QCOMPARE(result, expected);
    // The question box does not log.
    QVERIFY(g_records.isEmpty());
}

void tst_MessageBox::criticalWithoutParentIsTopLevelModalAndLogged()
{
    bool checked = false;
    answerNextModal([&](QWidget *modal) {
        checked = true;
        QVERIFY(modal->isWindow());
        QVERIFY(!modal->parentWidget());
        QVERIFY(modal->isModal());
        QCOMPARE(modal->windowTitle(), QStringLiteral("Critical"));
        // The record is written before the box is built.
        QCOMPARE(g_records.size(), 1);
        // This kind of box shows no Cancel button, so the refusal is made by calling reject()
        // directly.
        qobject_cast<QDialog *>(modal)->reject();
    });
    const int line = __LINE__ + 1;
    const int result = MessageBoxDialog::critical(nullptr, QStringLiteral("清空窗口失败！"), "pages/EditWindow.cpp", line, "void EditWindow::clear()");
    QVERIFY(checked);
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(g_records.size(), 1);
    QCOMPARE(g_records.at(0).type, QtCriticalMsg);
    QCOMPARE(g_records.at(0).file, QStringLiteral("pages/EditWindow.cpp"));
    QCOMPARE(g_records.at(0).line, line);
    QCOMPARE(g_records.at(0).function, QStringLiteral("void EditWindow::clear()"));
    QCOMPARE(g_records.at(0).text, QStringLiteral("清空窗口失败！"));
}

void tst_MessageBox::levelsTitlesAndLogs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("title");
    QTest::newRow("critical") << "critical" << int(QtCriticalMsg) << "Critical";
    QTest::newRow("warning") << "warning" << int(QtWarningMsg) << "Warning";
    QTest::newRow("success") << "success" << int(QtInfoMsg) << "Success";
}

void tst_MessageBox::levelsTitlesAndLogs()
{
    QFETCH(QString, kind);
    QFETCH(int, level);
    QFETCH(QString, title);
    QString seenTitle;
    // Starts at the value the test rejects, so a callback that never ran fails the check instead
    // of passing it.
    bool cancelVisible = true;
    answerNextModal([&](QWidget *modal) {
        seenTitle = modal->windowTitle();
        cancelVisible = button(modal, "pushButtonCancel")->isVisible();
        click(modal, "pushButtonOk");
    });
    // Passing the text through QString::arg would replace %1, so finding it whole in the record
    // shows that it is logged as given.
    const QString text = QStringLiteral("text with %1 placeholder");
    int result = -1;
    if (kind == QLatin1String("critical"))
        result = MessageBoxDialog::critical(nullptr, text, "a.cpp", 7, "f()");
    else if (kind == QLatin1String("warning"))
        result = MessageBoxDialog::warning(nullptr, text, "a.cpp", 7, "f()");
    else
        result = MessageBoxDialog::success(nullptr, text, "a.cpp", 7, "f()");
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(seenTitle, title);
    QVERIFY(!cancelVisible);
    QCOMPARE(g_records.size(), 1);
    QCOMPARE(int(g_records.at(0).type), level);
    QCOMPARE(g_records.at(0).text, text);
    // The client's own category, with the caller's place kept.
    QCOMPARE(g_records.at(0).category, QStringLiteral("kr.client"));
    QCOMPARE(g_records.at(0).file, QStringLiteral("a.cpp"));
    QCOMPARE(g_records.at(0).line, 7);
    QCOMPARE(g_records.at(0).function, QStringLiteral("f()"));
}

void tst_MessageBox::iconTable_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("NoIcon") << int(MessageBoxDialog::NoIcon) << QString() << false;
    QTest::newRow("Ok") << int(MessageBoxDialog::Ok) << ":/icons/ok" << false;
    QTest::newRow("Information") << int(MessageBoxDialog::Information) << ":/icons/info" << false;
    QTest::newRow("Warning") << int(MessageBoxDialog::Warning) << ":/icons/warn" << false;
    QTest::newRow("Error") << int(MessageBoxDialog::Error) << ":/icons/error" << false;
    QTest::newRow("Question") << int(MessageBoxDialog::Question) << ":/icons/question" << true;
}

void tst_MessageBox::iconTable()
{
    QFETCH(int, icon);
    QFETCH(QString, picture);
    QFETCH(bool, cancel);
    MessageBoxDialog box;
    box.setMessage(MessageBoxDialog::Icon(icon), QStringLiteral("T"), QStringLiteral("message"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *label = box.findChild<QLabel *>(QStringLiteral("labelIcon"));
    QVERIFY(label);
    // Holds for NoIcon as well: the label keeps its 32 by 32 space even without a picture.
    QCOMPARE(label->size(), QSize(32, 32));
    if (picture.isEmpty()) {
        QVERIFY(label->pixmap(Qt::ReturnByValue).isNull());
    } else {
        // Checked first, because a missing resource gives a null pixmap on both sides and the
        // comparison below would then pass.
        QVERIFY(!label->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(label->pixmap(Qt::ReturnByValue).toImage(), QPixmap(picture).toImage());
    }
    QCOMPARE(button(&box, "pushButtonCancel")->isVisible(), cancel);
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("labelMsg"))->text(), QStringLiteral("message"));
    QCOMPARE(box.windowTitle(), QStringLiteral("T"));
    QVERIFY(!(box.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(box.windowFlags() & Qt::WindowMinimizeButtonHint));
}

void tst_MessageBox::boxForm()
{
    MessageBoxDialog box;
    QCOMPARE(box.size(), QSize(320, 180));
    QVERIFY(!box.isWidgetResizable());
    QCOMPARE(button(&box, "pushButtonOk")->text(), QStringLiteral("Ok"));
    QCOMPARE(button(&box, "pushButtonCancel")->text(), QStringLiteral("Cancel"));
    box.setMessage(MessageBoxDialog::Warning, QStringLiteral("First"), QStringLiteral("one"));
    // An empty title keeps the one set before.
    box.setMessage(MessageBoxDialog::Warning, QString(), QStringLiteral("two"));
    QCOMPARE(box.windowTitle(), QStringLiteral("First"));
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("labelMsg"))->text(), QStringLiteral("two"));
    // The second setMessage must not connect the form twice: one Ok press, one accept.
    QSignalSpy accepted(&box, &QDialog::accepted);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(button(&box, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

// Disabling a QWidget also disables its children, so a box whose parent is the masked main window
// has to be usable in spite of that.
void tst_MessageBox::boxUsableUnderDisabledParent()
{
    QWidget mainWindow;
    mainWindow.resize(800, 600);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    MainWindowHook::setMainWindow(&mainWindow);

    MaskGuard mask;
    QVERIFY(mask.isActive());
    QVERIFY(!mainWindow.isEnabled());

    bool enabled = false;
    // The overlay is named as the widget to skip, so if it is the active modal widget the timer
    // goes on waiting for the box itself.
    answerNextModal([&](QWidget *modal) {
        enabled = modal->isEnabled() && button(modal, "pushButtonOk")->isEnabled();
        // Ending with 42, which is neither Accepted (1) nor Rejected (0), turns a missed click
        // into a failed result check and not a hang.
        click(modal, "pushButtonOk");
        // A click that did not reach the button leaves the box open; end it anyway.
        if (modal->isVisible())
            qobject_cast<QDialog *>(modal)->done(42);
    }, mask.overlay());
    const int result = MessageBoxDialog::warning(&mainWindow, QStringLiteral("忙碌时的提示！"), __FILE__, __LINE__, Q_FUNC_INFO);
    QVERIFY(enabled);
    QCOMPARE(result, int(QDialog::Accepted));
    // Closing the box must not lift the mask: the window stays disabled until the guard is closed.
    QVERIFY(!mainWindow.isEnabled());
    mask.close();
    QVERIFY(mainWindow.isEnabled());
}

void tst_MessageBox::boxStaysUsableWhenMaskStartsWhileOpen()
{
    QWidget mainWindow;
    mainWindow.resize(800, 600);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    MainWindowHook::setMainWindow(&mainWindow);

    bool enabled = false;
    answerNextModal([&](QWidget *modal) {
        {
            // A device signal arriving while the box is open starts a masked call.
            MaskGuard mask;
            QVERIFY(!mainWindow.isEnabled());
            // Read while the guard is alive, since it is the start of the mask that could disable
            // an open child of the main window.
            enabled = modal->isEnabled();
        }
        // The guard went out of scope with the block above, and its destructor has to give the
        // window back.
        QVERIFY(mainWindow.isEnabled());
        click(modal, "pushButtonOk");
        if (modal->isVisible())
            qobject_cast<QDialog *>(modal)->done(42);
    });
    const int result = MessageBoxDialog::success(&mainWindow, QStringLiteral("完成"), __FILE__, __LINE__, Q_FUNC_INFO);
    QVERIFY(enabled);
    QCOMPARE(result, int(QDialog::Accepted));
}

QTEST_MAIN(tst_MessageBox)
#include "tst_MessageBox.moc"
