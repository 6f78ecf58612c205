/*
 * Checks two small helpers: a scope guard that blocks the signals of a QObject, and the distance
 * function of the Utils singleton. The guard tests open an inner scope, let the guard end with it,
 * and then look at signalsBlocked() or count objectNameChanged signals with a spy. Together they
 * fix the rule that a guard restores the state it found instead of simply unblocking, and that it
 * copes with an object that is null or already deleted.
 */
#include <RallBlockSignal.h>
#include <Utils.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

class tst_Orvane : public QObject
{
    Q_OBJECT

private slots:
    void blocksForItsLifetime();
    void keepsEarlierBlock();
    void nestedBlockers();
    void objectDeletedMeanwhile();
    void nullObject();
    void distance_data();
    void distance();
};

void tst_Orvane::blocksForItsLifetime()
{
    QTimer timer;
    QSignalSpy spy(&timer, &QObject::objectNameChanged);
    {
        RallBlockSignal blocker(&timer);
        QVERIFY(timer.signalsBlocked());
        timer.setObjectName(QStringLiteral("a"));
    }
    // A signal raised while blocked is dropped, not delivered later.
    QCOMPARE(spy.count(), 0);
    QVERIFY(!timer.signalsBlocked());
    // Needs a name other than "a": setObjectName emits the signal just when the name changes, and
    // the name did change while signals were blocked.
    timer.setObjectName(QStringLiteral("b"));
    QCOMPARE(spy.count(), 1);
}

void tst_Orvane::keepsEarlierBlock()
{
    QObject object;
    // Blocked before the guard exists, so the guard's end must leave it blocked. A guard that
    // always unblocked would fail here.
    object.blockSignals(true);
    {
        RallBlockSignal blocker(&object);
    }
    QVERIFY(object.signalsBlocked());
}

void tst_Orvane::nestedBlockers()
{
    QObject object;
    {
        RallBlockSignal outer(&object);
        {
            // The inner guard finds the object already blocked and leaves it so when it ends. The
            // outer one found it unblocked, so its end lifts the block.
            RallBlockSignal inner(&object);
        }
        QVERIFY(object.signalsBlocked());
    }
    QVERIFY(!object.signalsBlocked());
}

void tst_Orvane::objectDeletedMeanwhile()
{
    // Declared outside the inner scope so that it outlives the guard and can be examined after the
    // guard has ended.
    std::unique_ptr<QObject> later;
    {
        auto object = std::make_unique<QObject>();
        // Blocked before: the blocker's end would block again whatever it
        // still pointed to.
        object->blockSignals(true);
        RallBlockSignal blocker(object.get());
        QVERIFY(object->signalsBlocked());
        // Deletes the object while the guard still refers to it.
        object.reset();
        // Made right after the delete, it may well take the freed memory.
        later = std::make_unique<QObject>();
        QVERIFY(!later->signalsBlocked());
    }
    // The blocker's end touched neither the deleted object (ASan would tell)
    // nor the one made since.
    QVERIFY(!later->signalsBlocked());
    QSignalSpy spy(later.get(), &QObject::objectNameChanged);
    later->setObjectName(QStringLiteral("a"));
    QCOMPARE(spy.count(), 1);
}

void tst_Orvane::nullObject()
{
    QObject bystander;
    // Counts both name changes, the one made while the guard exists and the one after it.
    QSignalSpy spy(&bystander, &QObject::objectNameChanged);
    {
        RallBlockSignal blocker(nullptr);
        // A blocker of nothing blocks nothing.
        QVERIFY(!bystander.signalsBlocked());
        bystander.setObjectName(QStringLiteral("a"));
    }
    QVERIFY(!bystander.signalsBlocked());
    bystander.setObjectName(QStringLiteral("b"));
    QCOMPARE(spy.count(), 2);
}

void tst_Orvane::distance_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<qreal>("expected");
    QTest::newRow("same point") << QPointF(3, 4) << QPointF(3, 4) << 0.0;
    QTest::newRow("3-4-5") << QPointF(0, 0) << QPointF(3, 4) << 5.0;
    // The differences are 3 and 4, so the distance is 5 again, now with a start point below zero.
    QTest::newRow("negative") << QPointF(-1, -1) << QPointF(2, 3) << 5.0;
    QTest::newRow("fractions") << QPointF(0.5, 0) << QPointF(0, 0) << 0.5;
    QTest::newRow("symmetric") << QPointF(3, 4) << QPointF(0, 0) << 5.0;
}

void tst_Orvane::distance()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(qreal, expected);
    QVERIFY(Utils::getInstance() == Utils::getInstance());
    // A fixed tolerance also works for the expected 0, where the relative comparison of QCOMPARE
    // would accept no rounding error.
    QVERIFY(qAbs(Utils::getInstance()->getDistance(a, b) - expected) < 1e-9);
    // Integer points convert.
    QCOMPARE(Utils::getInstance()->getDistance(QPoint(0, 0), QPoint(6, 8)), 10.0);
}

QTEST_GUILESS_MAIN(tst_Orvane)
#include "tst_Orvane.moc"
