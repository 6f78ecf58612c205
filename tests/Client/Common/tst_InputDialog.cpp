/*
 * Checks that a name typed, pasted or passed into InputDialog keeps to 32 bytes of UTF-8, and that
 * its buttons end the dialog with the right result. A data-driven test pairs a _data slot, which
 * fills the table, with a slot of the same name that Qt Test runs once per row. The limit is
 * checked on NameLengthRule alone and then through the line edit. Tests that call exec() arm
 * answerNextModal first, because exec() returns only once the dialog is closed.
 */
#include "../ModalAnswer.h"

#include "Common/DialogForm.h"
#include "Common/InputDialog.h"
#include "Common/InputWidget.h"
#include "Common/NameLengthRule.h"
#include "FancyBar.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

class tst_InputDialog : public QObject
{
    Q_OBJECT

private slots:
    void fitted_data();
    void fitted();
    void typingPastTheLimit_data();
    void typingPastTheLimit();
    void pasteKeepsFirst32();
    void hugePasteDoesNotRecurse();
    void initialTextIsCut();
    void constructorSetsTexts();
    void blankTextShowsCriticalAndStaysOpen();
    void letterWithBlanksAccepted();
    void cancelAndTitleBarReject_data();
    void cancelAndTitleBarReject();
    void sharedCancelRejectsHolder();

private:
    // Children are looked up by object name. findChild gives null when nothing matches and the
    // tests use the result directly, so the names in the form have to stay as they are.
    static QLineEdit *lineEdit(QWidget *dialog) { return dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit")); }
    static QPushButton *button(QWidget *dialog, const char *name) { return dialog->findChild<QPushButton *>(QLatin1String(name)); }
};

// The limit counts UTF-8 bytes, not characters, and cuts only between whole characters. A CJK
// character here takes 3 bytes, so 11 of them make 33 and 10 are kept, at 30 bytes. In the mixed
// row 30 + 3 = 33, so the last character goes and 30 letters stay.
void tst_InputDialog::fitted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // 4 bytes, two UTF-16 units
    QTest::newRow("32 ascii kept") << QString(32, QLatin1Char('a')) << QString(32, QLatin1Char('a'));
    QTest::newRow("33 ascii") << QString(33, QLatin1Char('a')) << QString(32, QLatin1Char('a'));
    QTest::newRow("11 cjk") << QString(11, QChar(0x4E2D)) << QString(10, QChar(0x4E2D));
    QTest::newRow("mixed") << (QString(30, QLatin1Char('b')) + QChar(0x4E2D)) << QString(30, QLatin1Char('b'));
    QTest::newRow("8 emoji kept") << emoji.repeated(8) << emoji.repeated(8);
    // 29 + 4 = 33 bytes: the whole pair goes, never half of it.
    QTest::newRow("emoji at the end") << (QString(29, QLatin1Char('c')) + emoji) << QString(29, QLatin1Char('c'));
    QTest::newRow("empty") << QString() << QString();
}

void tst_InputDialog::fitted()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString result = NameLengthRule::fitted(text);
    QCOMPARE(result, expected);
    QVERIFY(result.toUtf8().size() <= 32);
    // A high surrogate in last place would mean that a pair was cut in two. Empty text is skipped
    // because at() needs a valid index.
    if (!result.isEmpty())
        QVERIFY(!result.at(result.size() - 1).isHighSurrogate());
}

// Both rows start as full as their characters allow: 32 of 32 bytes, or 30 bytes where the next
// character needs 3.
void tst_InputDialog::typingPastTheLimit_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("33rd ascii") << QString(32, QLatin1Char('x')) << "y" << QString(32, QLatin1Char('x'));
    QTest::newRow("11th cjk") << QString(10, QChar(0x6587)) << QString(QChar(0x6587)) << QString(10, QChar(0x6587));
}

void tst_InputDialog::typingPastTheLimit()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    InputDialog dialog(nullptr, QStringLiteral("Rename"), QStringLiteral("Name:"), start);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *edit = lineEdit(&dialog);
    edit->setFocus();
    // Drops a selection if there is one and puts the cursor last, so the typed character is added
    // to the text instead of replacing it.
    edit->end(false);
    // The character travels as the event's text with Key_unknown, because a CJK character has no
    // key code of its own.
    for (const QChar ch : qAsConst(typed))
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QCOMPARE(edit->text(), expected);
    QVERIFY(edit->text().toUtf8().size() <= 32);
    // Refusing the character must leave the cursor behind the last kept one, where the user was
    // typing.
    QCOMPARE(edit->cursorPosition(), edit->text().size());
}

void tst_InputDialog::pasteKeepsFirst32()
{
    InputDialog dialog(nullptr, QString(), QString(), QString());
    dialog.show();
    QLineEdit *edit = lineEdit(&dialog);
    QString text;
    // The letters run through the alphabet and start again, so a cut at the wrong end would show.
    // The kept part ends with the letter for i = 31, where 31 % 26 = 5 gives 'f'.
    for (int i = 0; i < 40; ++i)
        text.append(QLatin1Char('a' + i % 26));
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    edit->paste();
    QCOMPARE(edit->text(), text.left(32));
}

// The text is 9000 bytes long and has to come down to 30 in one step. Two textChanged signals are
// allowed, one for the long text and one for the cut text. Removing one character per signal would
// take 2990 rounds, nested in each other.
void tst_InputDialog::hugePasteDoesNotRecurse()
{
    InputDialog dialog(nullptr, QString(), QString(), QString());
    QLineEdit *edit = lineEdit(&dialog);
    int changes = 0;
    connect(edit, &QLineEdit::textChanged, this, [&changes] { ++changes; });
    edit->setText(QString(3000, QChar(0x4E2D)));
    QCOMPARE(edit->text(), QString(10, QChar(0x4E2D)));
    QVERIFY(changes <= 2);
}

void tst_InputDialog::initialTextIsCut()
{
    InputDialog dialog(nullptr, QStringLiteral("T"), QStringLiteral("P"), QString(40, QLatin1Char('z')));
    QCOMPARE(dialog.text(), QString(32, QLatin1Char('z')));
}

void tst_InputDialog::constructorSetsTexts()
{
    InputDialog dialog(nullptr, QStringLiteral("重命名"), QStringLiteral("名称："), QStringLiteral("HDMI 1"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("重命名"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("名称："));
    QCOMPARE(dialog.text(), QStringLiteral("HDMI 1"));
    QCOMPARE(dialog.size(), QSize(320, 160));
    QVERIFY(!dialog.isWidgetResizable());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(button(&dialog, "pushButtonOk")->text(), QStringLiteral("Ok"));
    QCOMPARE(button(&dialog, "pushButtonCancel")->text(), QStringLiteral("Cancel"));
    // The form is the dialog's direct central widget.
    QCOMPARE(dialog.inputWidget()->parentWidget(), &dialog);
}

// Two modal loops run inside each other here. The outer answer clicks Ok in the input dialog, and
// that click does not return until the inner answer has closed the critical box. The values are
// kept in locals and compared after exec(), since a failing QCOMPARE inside a lambda would leave
// only the lambda.
void tst_InputDialog::blankTextShowsCriticalAndStaysOpen()
{
    InputDialog dialog(nullptr, QString(), QString(), QStringLiteral("   "));
    QString boxText;
    bool stillOpen = false;
    bool focused = false;
    answerNextModal([&](QWidget *input) {
        answerNextModal([&](QWidget *box) {
            boxText = box->findChild<QLabel *>(QStringLiteral("labelMsg"))->text();
            QTest::mouseClick(button(box, "pushButtonOk"), Qt::LeftButton);
        }, input);
        QTest::mouseClick(button(input, "pushButtonOk"), Qt::LeftButton);
        // The critical box has run and been closed inside the click.
        stillOpen = input->isVisible();
        focused = input->focusWidget() == lineEdit(input);
        qobject_cast<QDialog *>(input)->reject();
    });
    const int result = dialog.exec();
    QCOMPARE(boxText, QStringLiteral("输入内容不能为空！"));
    QVERIFY(stillOpen);
    QVERIFY(focused);
    QCOMPARE(result, int(QDialog::Rejected));
}

// Blanks around a letter count as content, and the text comes back untrimmed.
void tst_InputDialog::letterWithBlanksAccepted()
{
    InputDialog dialog(nullptr, QString(), QString(), QStringLiteral("  a  "));
    answerNextModal([&](QWidget *input) { QTest::mouseClick(button(input, "pushButtonOk"), Qt::LeftButton); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.text(), QStringLiteral("  a  "));
}

void tst_InputDialog::cancelAndTitleBarReject_data()
{
    QTest::addColumn<bool>("titleBar");
    QTest::newRow("cancel") << false;
    QTest::newRow("title bar") << true;
}

void tst_InputDialog::cancelAndTitleBarReject()
{
    QFETCH(bool, titleBar);
    InputDialog dialog(nullptr, QString(), QString(), QStringLiteral("name"));
    answerNextModal([&](QWidget *input) {
        if (titleBar)
            QTest::mouseClick(qobject_cast<QCanpool::FancyDialog *>(input)->fancyBar()->closeButton(), Qt::LeftButton);
        else
            QTest::mouseClick(button(input, "pushButtonCancel"), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void tst_InputDialog::sharedCancelRejectsHolder()
{
    // The holder is shown without exec(), so the rejection is seen through its signal and
    // result().
    QDialog holder;
    auto *form = new QWidget(&holder);
    QSignalSpy rejected(&holder, &QDialog::rejected);
    holder.show();
    DialogForm::rejectHolder(form);
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(holder.result(), int(QDialog::Rejected));
    // A form without a holding dialog is left alone.
    QWidget lone;
    DialogForm::rejectHolder(&lone);
    DialogForm::rejectHolder(nullptr);
}

// The test class is declared in a .cpp file, so the moc output has to be included below it for its
// slots to be found and linked.
QTEST_MAIN(tst_InputDialog)
#include "tst_InputDialog.moc"
