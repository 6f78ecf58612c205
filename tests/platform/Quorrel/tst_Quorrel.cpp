// Nodes, groups and attributes: stored values, change notifications, the
// announcement of edits that want an undo step.
#include "NDAttributeGroup.h"
#include "NDBoolAttribute.h"
#include "NDColorAttribute.h"
#include "NDIntAttribute.h"
#include "NDNodeBase.h"
#include "NDNodeManager.h"
#include "NDRealAttribute.h"
#include "NDStringAttribute.h"

#include <QColor>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

// The class has no fields and no init or cleanup slots, so each case builds the nodes and
// attributes it needs itself. What a case does to the NDNodeManager singleton would outlast it,
// which is why the slot that connects there also disconnects.
class tst_Quorrel : public QObject
{
    Q_OBJECT

private slots:
    void valueBeyondRangeIsStored();
    void valueChangedOnlyOnChange_data();
    void valueChangedOnlyOnChange();
    void editAnnouncedBeforeStore();
    void fullName();
    void groupsAndOwnership();
    void stringButton();
};

void tst_Quorrel::valueBeyondRangeIsStored()
{
    NDIntAttribute width;
    // The range is kept beside the value and does not clamp it: 15360 lies far above 1920 and
    // still comes back whole, and the maximum is not stretched to fit it.
    width.setValueRange(64, 1920);
    width.setValue(15360);
    QCOMPARE(width.getValue().toInt(), 15360);
    QCOMPARE(width.getMaxValue(), 1920);
    NDRealAttribute zoom;
    zoom.setValueRange(0.01, 3.0);
    // The same at the lower end: 0.001 is below the minimum of 0.01 and is not raised to it.
    zoom.setValue(0.001);
    QCOMPARE(zoom.getValue().toDouble(), 0.001);
}

// The changes column counts valueChanged over both setValue calls. The first call always counts
// once, so 1 means the second was taken as no change and 2 means it was reported.
void tst_Quorrel::valueChangedOnlyOnChange_data()
{
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<int>("changes");
    QTest::newRow("same int") << QVariant(5) << QVariant(5) << 1;
    QTest::newRow("int and equal double") << QVariant(5) << QVariant(5.0) << 1;
    QTest::newRow("other int") << QVariant(5) << QVariant(6) << 2;
    // Counts as a change although toInt() would read 5 from both values.
    QTest::newRow("text is not a number") << QVariant(5) << QVariant(QStringLiteral("5")) << 2;
    // Two colours built separately but equal in content; the attribute under test is still an
    // NDIntAttribute, so the row also shows that the comparison does not go through int.
    QTest::newRow("same colour") << QVariant(QColor(1, 2, 3)) << QVariant(QColor(1, 2, 3)) << 1;
}

void tst_Quorrel::valueChangedOnlyOnChange()
{
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(int, changes);
    NDIntAttribute attribute;
    // Emptied before the spy is attached, so that the first value of a row differs from what is
    // stored and the emptying itself is not counted.
    attribute.setValue(QVariant()); // no value yet
    QSignalSpy spy(&attribute, &NDAttributeBase::valueChanged);
    attribute.setValue(first);
    attribute.setValue(second);
    QCOMPARE(spy.count(), changes);
}

void tst_Quorrel::editAnnouncedBeforeStore()
{
    NDIntAttribute attribute;
    attribute.setValue(10);
    QVariant seenValue;
    QVariant valueAtAnnouncement;
    int announcements = 0;
    // The lambda holds references to locals while its receiver, the test object, outlives this
    // function; without the disconnect below, a later announcement would write to dead variables.
    auto connection = connect(NDNodeManager::getInstance(), &NDNodeManager::signalAttrValueChanged, this,
                              [&](NDAttributeBase *changed, const QVariant &value, bool cmd) {
                                  QCOMPARE(changed, &attribute);
                                  QVERIFY(cmd);
                                  ++announcements;
                                  seenValue = value;
                                  // Read inside the slot, the attribute still holds 10 while the
                                  // argument already carries 20, so a listener can take both the
                                  // old and the new value for an undo step.
                                  valueAtAnnouncement = changed->getValue();
                              });
    QSignalSpy changes(&attribute, &NDAttributeBase::valueChanged);
    attribute.setValue(20, true);
    attribute.setValue(20, true); // no change, nothing to record
    // With false the value is stored and valueChanged is emitted, but nothing is announced: hence
    // two changes (20 and 30) against one announcement.
    attribute.setValue(30, false);
    disconnect(connection);
    QCOMPARE(announcements, 1);
    QCOMPARE(seenValue.toInt(), 20);
    QCOMPARE(valueAtAnnouncement.toInt(), 10);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.first().at(1).toBool(), true);
}

// The full name follows the node's current name, so renaming the node shows at once. The group
// name BaseAttr is no part of it, and an attribute without a node answers with its bare name.
void tst_Quorrel::fullName()
{
    NDNodeBase node;
    node.setNodeName(QStringLiteral("WindowNode_3"));
    auto *x = new NDIntAttribute;
    x->setName(QStringLiteral("xPt"));
    QCOMPARE(x->getFullName(), QStringLiteral("xPt"));
    QVERIFY(node.addAttribute(node.addAttributeGroup(QStringLiteral("BaseAttr")), x));
    QCOMPARE(x->getFullName(), QStringLiteral("WindowNode_3.xPt"));
    node.setNodeName(QStringLiteral("Main"));
    QCOMPARE(x->getFullName(), QStringLiteral("Main.xPt"));
}

void tst_Quorrel::groupsAndOwnership()
{
    // Declared outside the inner block so that they outlive the node and can tell whether its
    // attributes were deleted with it.
    QPointer<NDIntAttribute> z;
    QPointer<NDIntAttribute> x;
    {
        NDNodeBase node;
        node.setNodeType(5);
        NDAttributeGroup *base = node.addAttributeGroup(QStringLiteral("BaseAttr"), QStringLiteral("Base"));
        // Asking for a group name already in use hands back the existing group, so callers need
        // not check first.
        QCOMPARE(node.addAttributeGroup(QStringLiteral("BaseAttr")), base);
        x = new NDIntAttribute;
        x->setName(QStringLiteral("xPt"));
        z = new NDIntAttribute;
        z->setName(QStringLiteral("zPt"));
        QVERIFY(node.addAttribute(QStringLiteral("BaseAttr"), x));
        // Added without a group: the node finds it by name, but the group's list below holds xPt
        // alone.
        QVERIFY(node.addAttribute(z.data()));
        // An unknown group name is refused rather than created on the way, which the group count
        // of 1 further down confirms.
        QVERIFY(!node.addAttribute(QStringLiteral("NoGroup"), new NDBoolAttribute(&node)));
        QList<NDAttributeBase *> grouped;
        base->getAttributes(grouped);
        QCOMPARE(grouped, QList<NDAttributeBase *>{x.data()});
        QCOMPARE(node.getAttribute(QStringLiteral("zPt")), z.data());
        QVERIFY(!node.getAttribute(QStringLiteral("none")));
        QList<NDAttributeGroup *> groups;
        node.getAllAttributeGroups(groups);
        QCOMPARE(groups.size(), 1);
        QCOMPARE(node.getNodeType(), 5);
    }
    QVERIFY(x.isNull());
    QVERIFY(z.isNull());
}

void tst_Quorrel::stringButton()
{
    NDStringAttribute path;
    path.setShowButton(true);
    path.setButtonString(QStringLiteral("Browse"));
    path.setButtonFunction([](QString &text) {
        text = QStringLiteral("./a.png");
        return true;
    });
    QString text;
    QVERIFY(path.getButtonFunction()(text));
    QCOMPARE(text, QStringLiteral("./a.png"));
    QVERIFY(path.isShowButton());
    // The button function only fills the string it is given; the attribute's own value stays empty
    // until someone stores the text.
    QCOMPARE(path.getValue().toString(), QString());
}

QTEST_GUILESS_MAIN(tst_Quorrel)
#include "tst_Quorrel.moc"
