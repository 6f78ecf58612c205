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
    void refusedEditShowsAttributeAgain();
    void typingIsOneEdit();
};

void tst_Pellion::nullNode()
{
    // Makes the pointer type known to the meta-object system, so that signal spies and queued
    // connections can carry it as an argument.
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
    // The value lies above the upper bound on purpose. The attribute keeps 3840, and the spin box
    // must show it instead of cutting it to 1920.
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

    // The caller owns the returned widget. It is declared after the node, so it is destroyed first
    // and never outlives the attributes it shows.
    std::unique_ptr<QWidget> editor(UINodeAttrControl::createNodeWidget(&node));
    QVERIFY(editor);
    editor->show();
    // Each editor widget carries the name of its attribute as object name, which is how the tests
    // find it.
    auto *spin = editor->findChild<QSpinBox *>(QStringLiteral("width"));
    QVERIFY(spin);
    QCOMPARE(spin->value(), 3840);
    QVERIFY(!editor->findChild<QCheckBox *>(QStringLiteral("flag"))->isEnabled());

    QSignalSpy announced(NDNodeManager::getInstance(), &NDNodeManager::signalAttrValueChanged);
    // An edit in the widget is stored in the attribute and announced once, with true as the third
    // argument.
    spin->setValue(1000);
    QCOMPARE(width->getValue().toInt(), 1000);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().at(2).toBool(), true);

    // The other direction: a change made in code moves the spin box, but is not announced as an
    // edit, so the count stays at 1.
    width->setValue(128);
    QCOMPARE(spin->value(), 128);
    QCOMPARE(announced.count(), 1);

    // The widget named "text" is a container, and the line edit sits inside it.
    auto *line = editor->findChild<QWidget *>(QStringLiteral("text"))->findChild<QLineEdit *>();
    QVERIFY(line);
    line->setFocus();
    line->setText(QString::fromUtf8("字幕"));
    // setText alone does not count as typing, so the Return key is what enters the text.
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(text->getValue().toString(), QString::fromUtf8("字幕"));
}

namespace {
// A node that refuses small values the way the canvas items do: the old
// value is written back with the attribute's signals blocked.
struct RefusingWidth
{
    NDNodeBase node;
    NDIntAttribute *width = new NDIntAttribute;
    RefusingWidth()
    {
        NDAttributeGroup *group = node.addAttributeGroup(QStringLiteral("BaseAttr"));
        width->setName(QStringLiteral("width"));
        // The range lets small values through, so a 9 is refused by the slot below and not by the
        // range.
        width->setValueRange(0, 80800);
        width->setValue(200);
        node.addAttribute(group, width);
        // Connected before an editor exists, so it runs ahead of the editor's own slots. It
        // captures this, so the struct must stay where it was built.
        QObject::connect(width, &NDAttributeBase::valueChanged, width, [this](const QVariant &value) {
            if (value.toInt() < 10) {
                // Without the blocker the write would emit valueChanged again. With it, listeners
                // are not told of the 200 and have to read the attribute to see it.
                QSignalBlocker blocker(width);
                width->setValue(200);
            }
        });
    }
};
} // namespace

void tst_Pellion::refusedEditShowsAttributeAgain()
{
    RefusingWidth fixture;
    std::unique_ptr<QWidget> editor(UINodeAttrControl::createNodeWidget(&fixture.node));
    auto *spin = editor->findChild<QSpinBox *>(QStringLiteral("width"));
    QVERIFY(spin);
    // The 9 reaches the attribute, which goes back to 200 silently. The spin box must not be left
    // showing 9.
    spin->setValue(9);
    QCOMPARE(fixture.width->getValue().toInt(), 200);
    QCOMPARE(spin->value(), 200);
}

void tst_Pellion::typingIsOneEdit()
{
    RefusingWidth fixture;
    std::unique_ptr<QWidget> editor(UINodeAttrControl::createNodeWidget(&fixture.node));
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    auto *spin = editor->findChild<QSpinBox *>(QStringLiteral("width"));
    QVERIFY(spin);
    spin->setFocus();
    // Selects the old 200 so that the typed digits replace it.
    spin->selectAll();
    QSignalSpy announced(NDNodeManager::getInstance(), &NDNodeManager::signalAttrValueChanged);
    // "1" alone would be refused; the whole number counts once it is entered.
    QTest::keyClicks(spin, QStringLiteral("1000"));
    QCOMPARE(announced.count(), 0);
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(fixture.width->getValue().toInt(), 1000);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(spin->value(), 1000);
}

// Widgets need a full QApplication, which the guiless variant does not create.
QTEST_MAIN(tst_Pellion)
#include "tst_Pellion.moc"
