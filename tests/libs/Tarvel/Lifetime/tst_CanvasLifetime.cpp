// Who frees what on the canvas, and which manager an undo step acts on. The
// program runs under the leak checker: a view, scene, manager, item or command
// that nothing frees fails it at exit.
#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasView.h"
#include "UndoCmdCore.h"

#include "NDNodeBase.h"

#include <QPointer>
#include <QtTest>

#include <algorithm>
#include <functional>

using Manager = UICanvasItemManager;

namespace {

// The node names of the canvas items in a view's scene, sorted.
QStringList sceneNames(UICanvasView *view)
{
    QStringList names;
    const QList<QGraphicsItem *> items = view->getCurrentScene()->items();
    for (QGraphicsItem *item : items) {
        if (auto *canvasItem = dynamic_cast<UICanvasItemBase *>(item))
            names << canvasItem->getCurrentNode()->getNodeName();
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Frees a view the way its owner does: the view, then its scene.
void freeView(UICanvasView *view)
{
    UICanvasScene *scene = view->getCurrentScene();
    delete view;
    delete scene;
}

using Edit = std::function<void(Manager *)>;

} // namespace

Q_DECLARE_METATYPE(Edit)

class tst_CanvasLifetime : public QObject
{
    Q_OBJECT

private slots:
    void undoActsOnItsOwnManager_data();
    void undoActsOnItsOwnManager();
    void viewLeavesManagerToItsScene();
    void sceneDeletedBeforeView();
    void currentManagerSurvivesRemovalOfOthers();
};

void tst_CanvasLifetime::undoActsOnItsOwnManager_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("create") << Edit([](Manager *m) { m->createCanvasItemByCmd(Manager::RectNode); })
                            << QStringList{"RectNode_0", "RectNode_1"};
    QTest::newRow("delete") << Edit([](Manager *m) { m->deleteCanvasItemByCmd({"RectNode_0"}); }) << QStringList{};
    QTest::newRow("paste") << Edit([](Manager *m) {
        m->setSelectedNodes({"RectNode_0"});
        m->copySelectNodes();
        m->pasteCmd();
    }) << QStringList{"RectNode_0", "RectNode_1"};
    QTest::newRow("rename") << Edit([](Manager *m) { m->changedNodeNameCmd("RectNode_0", "Left"); })
                            << QStringList{"Left"};
}

// Two canvases whose items carry the same names: a step that ran on the wrong
// manager would change the second canvas or leave the first as it was.
void tst_CanvasLifetime::undoActsOnItsOwnManager()
{
    QFETCH(Edit, edit);
    QFETCH(QStringList, after);

    auto *first = new UICanvasView;
    Manager *firstManager = Manager::getCurrentCanvasManager();
    auto *second = new UICanvasView;
    Manager *secondManager = Manager::getCurrentCanvasManager();
    QVERIFY(firstManager && secondManager && firstManager != secondManager);
    QCOMPARE(first->getCanvasManager(), firstManager);
    QCOMPARE(firstManager->getCurrentCanvasView(), first);
    QCOMPARE(secondManager->getCurrentCanvasView(), second);

    firstManager->createCanvasItem(Manager::RectNode);
    secondManager->createCanvasItem(Manager::RectNode);
    secondManager->createCanvasItem(Manager::RectNode);
    const QStringList before{"RectNode_0"};
    const QStringList secondNames{"RectNode_0", "RectNode_1"};

    Manager::setCurrentCanvasManager(firstManager);
    edit(firstManager);
    QCOMPARE(firstManager->getAllNodeNames(), after);
    QCOMPARE(sceneNames(first), after);

    Manager::setCurrentCanvasManager(secondManager);
    firstManager->undo();
    QCOMPARE(firstManager->getAllNodeNames(), before);
    QCOMPARE(sceneNames(first), before);
    QCOMPARE(secondManager->getAllNodeNames(), secondNames);
    QCOMPARE(sceneNames(second), secondNames);

    firstManager->redo();
    QCOMPARE(firstManager->getAllNodeNames(), after);
    QCOMPARE(sceneNames(first), after);
    QCOMPARE(secondManager->getAllNodeNames(), secondNames);
    QCOMPARE(sceneNames(second), secondNames);

    freeView(second);
    freeView(first);
    QVERIFY(!Manager::getCurrentCanvasManager());
}

// Deleting the view leaves the manager to the scene; deleting the scene frees
// the manager and every item, also one that only an undo step still holds.
void tst_CanvasLifetime::viewLeavesManagerToItsScene()
{
    auto *view = new UICanvasView;
    QPointer<Manager> manager = view->getCanvasManager();
    QPointer<UICanvasScene> scene = view->getCurrentScene();
    QVERIFY(manager);
    QCOMPARE(manager->parent(), scene.data());

    QPointer<UICanvasItemBase> kept = manager->createCanvasItemByCmd(Manager::WindowNode).data();
    QPointer<UICanvasItemBase> deleted = manager->createCanvasItemByCmd(Manager::RectNode).data();
    manager->deleteCanvasItemByCmd({"RectNode_0"});
    QVERIFY(kept && deleted);
    QVERIFY(!deleted->scene());

    delete view;
    QVERIFY(manager);
    QVERIFY(scene);
    QVERIFY(!manager->getCurrentCanvasView());
    QVERIFY(manager->getAllNodeNames().isEmpty());

    delete scene.data();
    QVERIFY(!manager);
    QTRY_VERIFY(!kept);
    QVERIFY(!deleted);
    QVERIFY(!Manager::getCurrentCanvasManager());
}

// The other order is the owner's mistake, but it frees everything too.
void tst_CanvasLifetime::sceneDeletedBeforeView()
{
    auto *view = new UICanvasView;
    QPointer<Manager> manager = view->getCanvasManager();
    QPointer<UICanvasItemBase> item = manager->createCanvasItemByCmd(Manager::WindowNode).data();
    manager->setSelectedNodes({"WindowNode_0"});
    QSignalSpy selection(manager.data(), &Manager::itemSelectedChanged);

    delete view->getCurrentScene();
    QVERIFY(!manager);
    QVERIFY(!item);
    QVERIFY(!view->getCanvasManager());
    QCOMPARE(selection.count(), 0);
    delete view;
}

void tst_CanvasLifetime::currentManagerSurvivesRemovalOfOthers()
{
    auto *first = new UICanvasView;
    auto *second = new UICanvasView;
    auto *third = new UICanvasView;
    Manager *secondManager = second->getCanvasManager();
    Manager::setCurrentCanvasManager(secondManager);
    freeView(first);
    QCOMPARE(Manager::getCurrentCanvasManager(), secondManager);
    freeView(third);
    QCOMPARE(Manager::getCurrentCanvasManager(), secondManager);
    freeView(second);
    QVERIFY(!Manager::getCurrentCanvasManager());

    // A view made afterwards serves a manager of its own again.
    auto *next = new UICanvasView;
    QCOMPARE(Manager::getCurrentCanvasManager(), next->getCanvasManager());
    QCOMPARE(next->getCanvasManager()->getCurrentCanvasView(), next);
    freeView(next);
}

QTEST_MAIN(tst_CanvasLifetime)
#include "tst_CanvasLifetime.moc"
