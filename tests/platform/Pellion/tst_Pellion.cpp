// The attribute editor: editors follow the attributes, edits are announced
// as undoable and stored, values outside the range hints are shown as they are.
#include "UINodeAttrControl.h"

#include "NDAttributeGroup.h"
#include "NDBoolAttribute.h"
#include "NDIntAttribute.h"
#include "NDNodeBase.h"
#include "NDNodeManager.h"
#include "NDStringAttribute.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

class tst_Pellion : public QObject
{
    Q_OBJECT

private slots:
    void nullNode();
    void editsFollowBothWays();
};

void tst_Pellion::nullNode()
{
    qRegisterMetaType<NDAttributeBase *>();
    QVERIFY(UINodeAttrControl::createNodeWidget(nullptr) == nullptr);
}

void tst_Pellion::editsFollowBothWays()
{
    NDNodeBase node;
    node.setNodeName(QStringLiteral("ScreenNode_0"));
    NDAttributeGroup *group = node.addAttributeGroup(QStringLiteral("BaseAttr"), QStringLiteral("Base Attribute"));
    auto *width = new NDIntAttribute;
    width->setName(QStringLiteral("width"));
    width->setValueRange(64, 1920);
    width->setValue(3840);
    auto *flag = new NDBoolAttribute;
    flag->setName(QStringLiteral("flag"));
    flag->setEnable(false);
    auto *text = new NDStringAttribute;
    text->setName(QStringLiteral("text"));
    node.addAttribute(group, width);
    node.addAttribute(group, flag);
    node.addAttribute(group, text);

    std::unique_ptr<QWidget> editor(UINodeAttrControl::createNodeWidget(&node));
    QVERIFY(editor);
    editor->show();
    auto *spin = editor->findChild<QSpinBox *>(QStringLiteral("width"));
    QVERIFY(spin);
    QCOMPARE(spin->value(), 3840);
    QVERIFY(!editor->findChild<QCheckBox *>(QStringLiteral("flag"))->isEnabled());

    QSignalSpy announced(NDNodeManager::getInstance(), &NDNodeManager::signalAttrValueChanged);
    spin->setValue(1000);
    QCOMPARE(width->getValue().toInt(), 1000);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().at(2).toBool(), true);

    width->setValue(128);
    QCOMPARE(spin->value(), 128);
    QCOMPARE(announced.count(), 1);

    auto *line = editor->findChild<QWidget *>(QStringLiteral("text"))->findChild<QLineEdit *>();
    QVERIFY(line);
    line->setFocus();
    line->setText(QString::fromUtf8("字幕"));
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(text->getValue().toString(), QString::fromUtf8("字幕"));
}

QTEST_MAIN(tst_Pellion)
#include "tst_Pellion.moc"
