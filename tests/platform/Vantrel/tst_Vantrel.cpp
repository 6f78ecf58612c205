/*
 * Drives the line edit with real key and mouse events and checks the text it reports and the
 * button that empties it. Typing and setText both end in currentTextChanged with the whole text,
 * while the close button is an action of the edit that shows only when there is text. Windows must
 * be exposed before input is sent.
 */
#include <UICustomLineEdit.h>

#include <QAction>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class tst_Vantrel : public QObject
{
    Q_OBJECT

private slots:
    void reportsEveryChange();
    void closeButtonClears();
    void closeButtonOff();
};

namespace {

// QLineEdit shows an added action through a QToolButton child, which is what a click has to hit. A
// button counts as visible only while the edit itself is shown; null means there is none.
QToolButton *visibleClearButton(QLineEdit *edit)
{
    for (QToolButton *button : edit->findChildren<QToolButton *>()) {
        if (button->isVisible())
            return button;
    }
    return nullptr;
}

} // namespace

void tst_Vantrel::reportsEveryChange()
{
    QWidget panel;
    auto *layout = new QHBoxLayout(&panel);
    auto *edit = new UICustomLineEdit;
    // The layout gives the edit the panel as parent, so it is deleted with the panel.
    layout->addWidget(edit);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QSignalSpy spy(edit, &UICustomLineEdit::currentTextChanged);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    // One signal for each key, each with the full text: "a", then "ab".
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("ab"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(spy.last().at(0).toString(), QStringLiteral("a"));
    edit->setText(QStringLiteral("Input 1"));
    QCOMPARE(spy.last().at(0).toString(), QStringLiteral("Input 1"));
}

void tst_Vantrel::closeButtonClears()
{
    UICustomLineEdit edit;
    edit.setCloseButtonEnable(true);
    QVERIFY(edit.isCloseButtonEnable());
    edit.resize(200, 30);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    // Nothing to clear: no button.
    QVERIFY(!edit.closeAction()->isVisible());
    QVERIFY(!visibleClearButton(&edit));

    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("node"));
    QVERIFY(edit.closeAction()->isVisible());
    QToolButton *button = visibleClearButton(&edit);
    QVERIFY(button);

    QSignalSpy spy(&edit, &UICustomLineEdit::currentTextChanged);
    QTest::mouseClick(button, Qt::LeftButton);
    // Polls with the event loop running, so the clearing need not be finished when the click
    // returns.
    QTRY_COMPARE(edit.text(), QString());
    // Emptying "node" is one change to an empty text, not four deletions.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString());
    QVERIFY(!edit.closeAction()->isVisible());
}

void tst_Vantrel::closeButtonOff()
{
    UICustomLineEdit edit;
    QVERIFY(!edit.isCloseButtonEnable());
    QVERIFY(!edit.closeAction());
    edit.setCloseButtonEnable(true);
    // Enabling twice must not add a second action; the count stays at 1.
    edit.setCloseButtonEnable(true);
    QCOMPARE(edit.actions().size(), 1);
    edit.setCloseButtonEnable(false);
    QVERIFY(!edit.closeAction());
    QVERIFY(edit.actions().isEmpty());
    edit.setText(QStringLiteral("x"));
    QCOMPARE(edit.text(), QStringLiteral("x"));
}

QTEST_MAIN(tst_Vantrel)
#include "tst_Vantrel.moc"
