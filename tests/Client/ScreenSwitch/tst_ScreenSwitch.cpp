/*
 * Checks a strip of screen-group buttons from the outside: where new ids land, which actions emit
 * signals, which button is checked, and how texts, close pictures and page buttons behave. Each
 * test builds its own strip, so no state passes between tests and their order does not matter.
 * Buttons are looked up by id through the list rows, because an id need not equal its row. Tests
 * that count signals attach their spies after the setup, so signals from filling the strip or from
 * a first selection stay out of the counts.
 */
#include "ScreenSwitch/ScreenSwitchButton.h"
#include "ScreenSwitch/ScreenSwitchWidget.h"

#include <QListWidget>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

class tst_ScreenSwitch : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slot with the _data suffix first, then calls the test of the same name once
    // for each row it added.
    void insertPositionWalk_data();
    void insertPositionWalk();
    void clickEmitsOnlyOnChange();
    void setCurrentIndexEmitsEvenWhenCurrent();
    void setCurrentIndexUnknownIdDoesNothing();
    void programmaticSelectionKeepsListCurrentItem();
    void longNameElidedWithToolTip();
    void removeItemLeavesNoneChecked_data();
    void removeItemLeavesNoneChecked();
    void closePictureEmitsDeleteIndex();
    void clearResets();
    void renameByIdAndCurrentItem();
    void pageButtonsScroll();

private:
    static QList<int> order(const ScreenSwitchWidget &strip);
    static ScreenSwitchButton *buttonWithId(const ScreenSwitchWidget &strip, int id);
};

QList<int> tst_ScreenSwitch::order(const ScreenSwitchWidget &strip)
{
    QList<int> ids;
    // A row without a button yields -100, an id no test uses, so a missing button shows up as a
    // failed comparison instead of a null dereference.
    for (int row = 0; row < strip.listWidget()->count(); ++row)
        ids.append(strip.buttonAt(row) ? strip.buttonAt(row)->id() : -100);
    return ids;
}

ScreenSwitchButton *tst_ScreenSwitch::buttonWithId(const ScreenSwitchWidget &strip, int id)
{
    for (int row = 0; row < strip.listWidget()->count(); ++row) {
        if (strip.buttonAt(row) && strip.buttonAt(row)->id() == id)
            return strip.buttonAt(row);
    }
    return nullptr;
}

void tst_ScreenSwitch::insertPositionWalk_data()
{
    QTest::addColumn<QList<int>>("added");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("2 0 1") << QList<int>{2, 0, 1} << QList<int>{0, 1, 2};
    QTest::newRow("5 3") << QList<int>{5, 3} << QList<int>{3, 5};
    // Rows are not simply sorted by id. Adding 5 then 3 gives 3, 5, but adding 4 next puts it in
    // front: 4, 3, 5. The sets here whose ids run from 0 without a gap do end up in ascending
    // order, whatever order they were added in.
    QTest::newRow("5 3 4") << QList<int>{5, 3, 4} << QList<int>{4, 3, 5};
    QTest::newRow("in order") << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3};
    QTest::newRow("reverse") << QList<int>{3, 2, 1, 0} << QList<int>{0, 1, 2, 3};
    QTest::newRow("gap then fill") << QList<int>{0, 2, 1} << QList<int>{0, 1, 2};
}

void tst_ScreenSwitch::insertPositionWalk()
{
    QFETCH(QList<int>, added);
    QFETCH(QList<int>, expected);
    ScreenSwitchWidget strip;
    for (int id : qAsConst(added))
        strip.addItem(QStringLiteral("Group %1").arg(id + 1), id, false);
    // This must pass before the loop below: it proves that every row has a button, which the loop
    // dereferences without a check.
    QCOMPARE(order(strip), expected);
    for (int row = 0; row < strip.listWidget()->count(); ++row) {
        QCOMPARE(strip.listWidget()->item(row)->sizeHint(), QSize(180, 32));
        QCOMPARE(strip.buttonAt(row)->width(), 180);
        QCOMPARE(strip.buttonAt(row)->parentWidget(), strip.listWidget()->viewport());
    }
}

void tst_ScreenSwitch::clickEmitsOnlyOnChange()
{
    ScreenSwitchWidget strip;
    // Three buttons of 180 pixels need 540, so all of them are in view and can be clicked without
    // scrolling.
    strip.resize(1000, 60);
    for (int id = 0; id < 3; ++id)
        strip.addItem(QStringLiteral("G%1").arg(id), id, false);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QSignalSpy changed(&strip, &ScreenSwitchWidget::currentIndexChanged);
    ScreenSwitchButton *second = buttonWithId(strip, 1);
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(20, 16));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QVERIFY(second->isChecked());
    // A second click on the button that is already current must stay silent, so the count remains
    // 1.
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(20, 16));
    QCOMPARE(changed.count(), 1);
    QTest::mouseClick(buttonWithId(strip, 2), Qt::LeftButton, Qt::NoModifier, QPoint(20, 16));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toInt(), 2);
    QVERIFY(!second->isChecked());
}

void tst_ScreenSwitch::setCurrentIndexEmitsEvenWhenCurrent()
{
    ScreenSwitchWidget strip;
    strip.addItem(QStringLiteral("A"), 0, false);
    strip.addItem(QStringLiteral("B"), 1, false);
    QSignalSpy changed(&strip, &ScreenSwitchWidget::currentIndexChanged);
    strip.setCurrentIndex(1);
    // Unlike a repeated click, a repeated call with the current id emits again, so two calls give
    // two signals.
    strip.setCurrentIndex(1);
    QCOMPARE(changed.count(), 2);
    QVERIFY(buttonWithId(strip, 1)->isChecked());
    QVERIFY(!buttonWithId(strip, 0)->isChecked());
}

void tst_ScreenSwitch::setCurrentIndexUnknownIdDoesNothing()
{
    ScreenSwitchWidget strip;
    strip.addItem(QStringLiteral("A"), 0, false);
    strip.setCurrentIndex(0);
    QSignalSpy changed(&strip, &ScreenSwitchWidget::currentIndexChanged);
    // No button has id 7. The call must neither emit nor uncheck the button selected before.
    strip.setCurrentIndex(7);
    QCOMPARE(changed.count(), 0);
    QVERIFY(buttonWithId(strip, 0)->isChecked());
}

void tst_ScreenSwitch::programmaticSelectionKeepsListCurrentItem()
{
    ScreenSwitchWidget strip;
    strip.addItem(QStringLiteral("A"), 0, false);
    strip.addItem(QStringLiteral("B"), 1, false);
    QCOMPARE(strip.currentIndex(), -1);
    // The strip has two separate states: the checked button, and the list's current item.
    // currentIndex() and setCurrentText() follow the second, so they do not see this selection.
    strip.setCurrentIndex(1);
    // The list's own current item is not moved by a programmatic selection.
    QCOMPARE(strip.currentIndex(), -1);
    // With no current item in the list there is nothing to rename, and the checked button B keeps
    // its text.
    strip.setCurrentText(QStringLiteral("ignored"));
    QCOMPARE(buttonWithId(strip, 1)->text(), QStringLiteral("B"));
    strip.listWidget()->setCurrentRow(0);
    QCOMPARE(strip.currentIndex(), 0);
    strip.setCurrentText(QStringLiteral("Renamed"));
    QCOMPARE(buttonWithId(strip, 0)->text(), QStringLiteral("Renamed"));
}

void tst_ScreenSwitch::longNameElidedWithToolTip()
{
    const QString name = QStringLiteral("A very long screen group name that cannot fit in the button");
    ScreenSwitchButton button(name);
    // Guards the test itself: the name must be wider than the 140 pixels allowed for text in the
    // font in use, or no eliding would be needed.
    QVERIFY(button.fontMetrics().horizontalAdvance(name) > 140);
    QVERIFY(button.text() != name);
    // U+2026 is the single ellipsis character, not three dots.
    QVERIFY(button.text().endsWith(QChar(0x2026)));
    QVERIFY(button.fontMetrics().horizontalAdvance(button.text()) <= 140);
    QCOMPARE(button.toolTip(), name);
    ScreenSwitchButton shortButton(QStringLiteral("G1"));
    QCOMPARE(shortButton.text(), QStringLiteral("G1"));
}

void tst_ScreenSwitch::removeItemLeavesNoneChecked_data()
{
    QTest::addColumn<int>("checked");
    QTest::addColumn<int>("removed");
    QTest::newRow("remove the checked one") << 1 << 1;
    // Removing 2 while 1 is checked also unchecks 1, although its button stays in the strip.
    QTest::newRow("remove another one") << 1 << 2;
    QTest::newRow("nothing checked") << -1 << 0;
}

void tst_ScreenSwitch::removeItemLeavesNoneChecked()
{
    QFETCH(int, checked);
    QFETCH(int, removed);
    ScreenSwitchWidget strip;
    for (int id = 0; id < 3; ++id)
        strip.addItem(QStringLiteral("G%1").arg(id), id, true);
    if (checked >= 0)
        strip.setCurrentIndex(checked);
    strip.removeItem(removed);
    QCOMPARE(strip.listWidget()->count(), 2);
    QVERIFY(!buttonWithId(strip, removed));
    for (int row = 0; row < strip.listWidget()->count(); ++row)
        QVERIFY(!strip.buttonAt(row)->isChecked());
}

void tst_ScreenSwitch::closePictureEmitsDeleteIndex()
{
    ScreenSwitchWidget strip;
    strip.resize(800, 60);
    strip.addItem(QStringLiteral("A"), 0, true);
    strip.addItem(QStringLiteral("B"), 1, false);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    // isVisible() is true only once the parents are shown too, hence the wait above. The third
    // argument of addItem() decides whether the close picture appears.
    QVERIFY(buttonWithId(strip, 0)->closeButton()->isVisible());
    QVERIFY(!buttonWithId(strip, 1)->closeButton()->isVisible());
    QSignalSpy deleted(&strip, &ScreenSwitchWidget::deleteIndex);
    QSignalSpy changed(&strip, &ScreenSwitchWidget::currentIndexChanged);
    QTest::mouseClick(buttonWithId(strip, 0)->closeButton(), Qt::LeftButton);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), 0);
    // A click on the close picture must not also count as selecting its button.
    QCOMPARE(changed.count(), 0);
}

void tst_ScreenSwitch::clearResets()
{
    ScreenSwitchWidget strip;
    strip.addItem(QStringLiteral("A"), 0, false);
    strip.setCurrentIndex(0);
    QPointer<ScreenSwitchButton> button = buttonWithId(strip, 0);
    strip.clear();
    QCOMPARE(strip.listWidget()->count(), 0);
    // The guarded pointer turns null when the button is destroyed. No event loop is run here after
    // clear(), so the button must be gone by the time that call returns.
    QVERIFY(!button);
    // The current id is -1 again: a click on a new button of id 0 emits.
    strip.addItem(QStringLiteral("A"), 0, false);
    strip.show();
    QSignalSpy changed(&strip, &ScreenSwitchWidget::currentIndexChanged);
    QTest::mouseClick(buttonWithId(strip, 0), Qt::LeftButton, Qt::NoModifier, QPoint(20, 16));
    QCOMPARE(changed.count(), 1);
}

void tst_ScreenSwitch::renameByIdAndCurrentItem()
{
    ScreenSwitchWidget strip;
    strip.addItem(QStringLiteral("A"), 0, false);
    strip.addItem(QStringLiteral("B"), 1, false);
    strip.setItemText(1, QStringLiteral("Lobby"));
    QCOMPARE(buttonWithId(strip, 1)->text(), QStringLiteral("Lobby"));
    // The tooltip has to follow a rename, since it carries the full name when the text is elided.
    QCOMPARE(buttonWithId(strip, 1)->toolTip(), QStringLiteral("Lobby"));
    QCOMPARE(buttonWithId(strip, 0)->text(), QStringLiteral("A"));
}

void tst_ScreenSwitch::pageButtonsScroll()
{
    ScreenSwitchWidget strip;
    strip.resize(500, 60);
    for (int id = 0; id < 12; ++id)
        strip.addItem(QStringLiteral("G%1").arg(id), id, false);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QScrollBar *bar = strip.listWidget()->horizontalScrollBar();
    bar->setValue(0);
    // Twelve buttons of 180 pixels need 2160 against a strip width of 500, so there must be
    // something to scroll.
    QVERIFY(bar->maximum() > 0);
    const int step = bar->pageStep();
    // The page buttons are found by object name; renaming them makes this lookup return null.
    auto *down = strip.findChild<QToolButton *>(QStringLiteral("toolButtonPageDown"));
    auto *up = strip.findChild<QToolButton *>(QStringLiteral("toolButtonPageUp"));
    QCOMPARE(down->toolTip(), QStringLiteral("下一页"));
    QCOMPARE(up->toolTip(), QStringLiteral("上一页"));
    QTest::mouseClick(down, Qt::LeftButton);
    // A scroll bar clamps its value, so a page step larger than the remaining range stops at the
    // maximum. Going back one step then reaches 0 in either case.
    QCOMPARE(bar->value(), qMin(step, bar->maximum()));
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(bar->value(), 0);
}

QTEST_MAIN(tst_ScreenSwitch)
#include "tst_ScreenSwitch.moc"
