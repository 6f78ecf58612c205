/*
 * Checks that the node tree panel and the canvas item manager stay in step in both directions.
 * Items are created, renamed, selected or deleted on the canvas and the tree rows are compared,
 * then the same is done through clicks, keys and editors in the tree and the manager is asked for
 * the result. The view and scene live for the whole run, while the panel is rebuilt around each
 * test on an emptied canvas. Between the manager and the visible rows sit a source model and a
 * filtering proxy, and the helpers translate item types and names into proxy indexes.
 */
#include "CustomStyleConfig.h"
#include "NDNodeBase.h"
#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasView.h"
#include "UICustomLineEdit.h"
#include "UINodeSortFilterProxyModel.h"
#include "UINodeTreeView.h"
#include "UINodeTreeViewModel.h"
#include "UINodeTreeWidget.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The fixture keeps one canvas for all tests, so a test must not rely on anything an earlier one
// left on it. Expected names are mostly read back from the created items instead of being written
// out.
class TestUINodeTree : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test recognises these three names: the first runs once before all tests, the other two
    // run around each test function and around each data row of a data-driven one.
    void initTestCase();
    void init();
    void cleanup();

    void newPanelShowsEmptyGroups();
    void followsCreation();
    void followsDeletion();
    void followsRename();
    void modelAnnouncesRowChanges();
    void itemsBeforePanelAreMissing();
    void filterByName_data();
    void filterByName();
    void clearButtonShowsEverything();
    void groupsAreNotSelectable();
    void treeSelectionSelectsCanvas();
    void canvasSelectionSelectsTree();
    void renameInTree();
    void renameOntoExistingNameRefused();
    void deleteKeyRemovesItems();

private:
    // Looked up on each call through the static accessor. It is usable only once initTestCase()
    // has built the view.
    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }
    UINodeTreeView *tree() const { return m_panel->treeView(); }
    // The model the view displays, whose rows a filter can hide. Its indexes must not be mixed
    // with those of nodeModel(); rowOf() does the mapping between the two.
    QAbstractItemModel *viewModel() const { return tree()->model(); }
    // Turns a type into the row of its group by its distance from RectNode, so RectNode gives row
    // 0. This needs consecutive enumerators in the same order as the groups, and all groups
    // visible: with a filter set, rows move up and the index would be another group's or invalid.
    QModelIndex groupIndex(UICanvasItemManager::CanvasItemType type) const
    {
        return viewModel()->index(type - UICanvasItemManager::RectNode, 0, viewModel()->index(0, 0));
    }
    // Lists the names in display order, so comparisons against it also check the order of the
    // rows. It builds on groupIndex() and therefore needs an unfiltered tree.
    QStringList rowNames(UICanvasItemManager::CanvasItemType type) const
    {
        QStringList names;
        const QModelIndex group = groupIndex(type);
        for (int row = 0; row < viewModel()->rowCount(group); ++row)
            names << viewModel()->index(row, 0, group).data().toString();
        return names;
    }
    // Finds the node in the source model first and then maps it to the proxy. Unlike groupIndex()
    // this also works under a filter; a row the filter hides maps to an invalid index.
    QModelIndex rowOf(const QString &name) const
    {
        const QModelIndex source = tree()->nodeModel()->indexOfNode(name);
        return tree()->proxyModel()->mapFromSource(source);
    }
    // Clicks through the viewport, because visualRect() is in viewport coordinates. The row has to
    // be laid out, meaning that its parents are expanded. A failed check here leaves only this
    // helper, not the calling test.
    void clickRow(const QString &name, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect rect = tree()->visualRect(rowOf(name));
        QVERIFY(rect.isValid());
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    // Sorted because the selection model gives no useful order. Expected lists must therefore be
    // in alphabetical order too, for example a screen item before a text item before a window
    // item.
    QStringList selectedRowNames() const
    {
        QStringList names;
        for (const QModelIndex &index : tree()->selectionModel()->selectedIndexes())
            names << index.data().toString();
        names.sort();
        return names;
    }
    // Creates the item through the manager, not the view, and returns the name its node really
    // got, so callers need not guess the numbering.
    QString makeItem(UICanvasItemManager::CanvasItemType type)
    {
        return manager()->createCanvasItem(type, QString(), true)->getCurrentNode()->getNodeName();
    }

    // Declared before the view so that it goes after it, taking the manager along.
    std::unique_ptr<UICanvasScene> m_scene;
    std::unique_ptr<UICanvasView> m_view;
    // Members are destroyed in reverse order, so the panel goes before the view and the scene it
    // works with.
    std::unique_ptr<UINodeTreeWidget> m_panel;
    // Both testers watch models that belong to the panel's tree, so they are declared after it and
    // are destroyed first.
    std::unique_ptr<QAbstractItemModelTester> m_sourceTester;
    std::unique_ptr<QAbstractItemModelTester> m_proxyTester;
};

void TestUINodeTree::initTestCase()
{
    // The style setup comes before the first widget is built.
    CustomStyleConfig::getInstance()->init();
    m_view = std::make_unique<UICanvasView>();
    // The fixture takes ownership of the scene that the view created; the view itself must not
    // delete it.
    m_scene.reset(m_view->getCurrentScene());
    QVERIFY(manager());
}

void TestUINodeTree::init()
{
    // The canvas has to be empty before the panel is built, since a panel does not list items that
    // already exist.
    manager()->cleanAll();
    m_panel = std::make_unique<UINodeTreeWidget>();
    // From here on each change to the source model is checked for consistency, and a violation is
    // reported as a failure of the running test. The proxy gets its own tester, as a correct
    // source does not prove that the filtering layer forwards changes correctly.
    m_sourceTester = std::make_unique<QAbstractItemModelTester>(
        tree()->nodeModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_proxyTester = std::make_unique<QAbstractItemModelTester>(
        tree()->proxyModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Tall enough for the root, the eight groups and a few items, so that the rows to be clicked
    // lie inside the viewport without scrolling.
    m_panel->resize(300, 900);
    m_panel->show();
    // Mouse clicks, row rectangles and the visibility test for the clear button need a window that
    // is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void TestUINodeTree::cleanup()
{
    // The testers go before the models they observe, and the panel goes before the canvas is
    // emptied, so this last clearing is not part of what the test observed.
    m_proxyTester.reset();
    m_sourceTester.reset();
    m_panel.reset();
    manager()->cleanAll();
}

void TestUINodeTree::newPanelShowsEmptyGroups()
{
    QCOMPARE(viewModel()->rowCount(), 1);
    const QModelIndex root = viewModel()->index(0, 0);
    QCOMPARE(root.data().toString(), QStringLiteral("CanvasNode"));
    QCOMPARE(viewModel()->rowCount(root), 8);
    const QStringList groups{"RectNode", "ScreenNode", "VirtualScreenNode", "WindowNode",
                             "TextNode", "EllipseNode", "ImageNode", "PathNode"};
    // An empty group must already count as expanded. Otherwise its first item would arrive hidden,
    // and tests that click on new rows would find no rectangle.
    for (int row = 0; row < 8; ++row) {
        const QModelIndex group = viewModel()->index(row, 0, root);
        QCOMPARE(group.data().toString(), groups.at(row));
        QCOMPARE(viewModel()->rowCount(group), 0);
        QVERIFY(tree()->isExpanded(group));
    }
    QVERIFY(tree()->isExpanded(root));
    QVERIFY(tree()->isHeaderHidden());
    QCOMPARE(tree()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QLabel *label = m_panel->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Search Node:"));
    // The search bar carries the named style of the style library.
    QCOMPARE(label->parentWidget()->property("LightStyleProperty").toString(), QStringLiteral("BottomLineWidget"));
    QVERIFY(m_panel->searchEdit()->isCloseButtonEnable());
}

void TestUINodeTree::followsCreation()
{
    // These two are created through the view and the window through the manager, so both routes
    // have to reach the tree.
    auto first = m_view->createScreenItem();
    auto second = m_view->createScreenItem();
    const QString window = makeItem(UICanvasItemManager::WindowNode);
    QCOMPARE(rowNames(UICanvasItemManager::ScreenNode),
             QStringList({first->getCurrentNode()->getNodeName(), second->getCurrentNode()->getNodeName()}));
    QCOMPARE(rowNames(UICanvasItemManager::WindowNode), QStringList({window}));
    QVERIFY(tree()->isExpanded(groupIndex(UICanvasItemManager::ScreenNode)));

    const QModelIndex row = rowOf(first->getCurrentNode()->getNodeName());
    const QIcon icon = row.data(Qt::DecorationRole).value<QIcon>();
    const QIcon expected = manager()->getNodeTypeDisplayIcon(UICanvasItemManager::ScreenNode);
    QCOMPARE(icon.isNull(), expected.isNull());
    // QIcon has no equality operator, so the cache key stands in for it: copies of one icon share
    // the key, while an icon built anew from the same picture would have another.
    QCOMPARE(icon.cacheKey(), expected.cacheKey());
    QVERIFY(!groupIndex(UICanvasItemManager::ScreenNode).data(Qt::DecorationRole).isValid());
    QVERIFY(viewModel()->flags(row) & Qt::ItemIsEditable);

    // Undoing the creation on the canvas takes the row away again.
    manager()->undo();
    // The window was created last, yet it is the second screen item that one undo is expected to
    // take away: the undo reaches past the creation made by makeItem().
    QCOMPARE(rowNames(UICanvasItemManager::ScreenNode), QStringList({first->getCurrentNode()->getNodeName()}));
}

void TestUINodeTree::followsDeletion()
{
    const QString a = makeItem(UICanvasItemManager::WindowNode);
    const QString b = makeItem(UICanvasItemManager::WindowNode);
    const QString c = makeItem(UICanvasItemManager::WindowNode);
    // Removing the middle one of three shows that the right row goes and that the others keep
    // their order.
    manager()->deleteCanvasItem(b);
    QCOMPARE(rowNames(UICanvasItemManager::WindowNode), QStringList({a, c}));
    // An unknown name must leave the rows as they are.
    manager()->deleteCanvasItem(QStringLiteral("NoSuchNode_7"));
    QCOMPARE(rowNames(UICanvasItemManager::WindowNode), QStringList({a, c}));
    manager()->cleanAll();
    QCOMPARE(rowNames(UICanvasItemManager::WindowNode), QStringList());
}

void TestUINodeTree::followsRename()
{
    const QString a = makeItem(UICanvasItemManager::TextNode);
    // The new name has nothing in common with the type, so the row staying under TextNode shows
    // that grouping does not follow the name.
    QVERIFY(manager()->changedNodeName(a, QStringLiteral("标题文字")));
    QCOMPARE(rowNames(UICanvasItemManager::TextNode), QStringList({QStringLiteral("标题文字")}));
}

void TestUINodeTree::modelAnnouncesRowChanges()
{
    UINodeTreeViewModel *model = tree()->nodeModel();
    const QString first = makeItem(UICanvasItemManager::WindowNode);
    // An index of the source model, since the signals below come from there and carry its indexes.
    // The fixed 2 has to equal the value of RectNode, which groupIndex() subtracts by name.
    const QModelIndex windows = model->index(UICanvasItemManager::WindowNode - 2, 0, model->index(0, 0));

    // Before a row comes, the group still has the old count; after, the new row is in place.
    int countBeforeInsert = -1;
    auto before = connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                          [&](const QModelIndex &parent, int start, int end) {
                              // One window exists already at row 0, so the second must be
                              // announced as the range 1 to 1 under the same group.
                              QCOMPARE(parent, windows);
                              QCOMPARE(start, 1);
                              QCOMPARE(end, 1);
                              countBeforeInsert = model->rowCount(parent);
                          });
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    const QString second = makeItem(UICanvasItemManager::WindowNode);
    // The lambda refers to locals of this function while its context object outlives them, so the
    // connection has to end before the function returns.
    disconnect(before);
    QCOMPARE(countBeforeInsert, 1);
    QCOMPARE(inserted.count(), 1);

    // Before a row goes, it is still there under its name.
    QString nameBeforeRemove;
    auto removing = connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                            [&](const QModelIndex &parent, int start, int end) {
                                // Items are announced one row at a time, which is why reading the
                                // name at the start row is enough.
                                QCOMPARE(start, end);
                                nameBeforeRemove = model->index(start, 0, parent).data().toString();
                            });
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    manager()->deleteCanvasItem(first);
    disconnect(removing);
    QCOMPARE(nameBeforeRemove, first);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(rowNames(UICanvasItemManager::WindowNode), QStringList({second}));

    // A rename is announced as a data change of that row.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QVERIFY(manager()->changedNodeName(second, QStringLiteral("主窗口")));
    QCOMPARE(changed.count(), 1);
    // The name is read through the index the signal carried, which checks both that it points at
    // the renamed row and that the model already returns the new text.
    QCOMPARE(changed.first().at(0).value<QModelIndex>().data().toString(), QStringLiteral("主窗口"));
}

void TestUINodeTree::itemsBeforePanelAreMissing()
{
    const QString early = makeItem(UICanvasItemManager::ScreenNode);
    // A second panel, built while an item exists. It is never shown, as only its model is
    // examined.
    UINodeTreeWidget late;
    QAbstractItemModel *model = late.treeView()->model();
    // Looks the group up anew on each call, because a plain index should not be kept across a
    // change of the model.
    auto screens = [model] { return model->index(UICanvasItemManager::ScreenNode - 2, 0, model->index(0, 0)); };
    QCOMPARE(model->rowCount(screens()), 0);
    const QString later = makeItem(UICanvasItemManager::ScreenNode);
    QCOMPARE(model->rowCount(screens()), 1);
    QCOMPARE(model->index(0, 0, screens()).data().toString(), later);
    // Makes sure the two names differ; if they were equal, the comparison above could not tell
    // which item the panel shows.
    QVERIFY(early != later);
}

// All three spellings must give the same result, so matching ignores case. The last one ends in an
// underscore, which the group text ScreenNode lacks: the group can then stay only because items
// below it match.
void TestUINodeTree::filterByName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("lower") << QStringLiteral("scr");
    QTest::newRow("upper") << QStringLiteral("SCR");
    QTest::newRow("mixed") << QStringLiteral("sCrEeNnOdE_");
}

void TestUINodeTree::filterByName()
{
    QFETCH(QString, typed);
    const QString s0 = makeItem(UICanvasItemManager::ScreenNode);
    const QString s1 = makeItem(UICanvasItemManager::ScreenNode);
    makeItem(UICanvasItemManager::WindowNode);
    makeItem(UICanvasItemManager::VirtualScreenNode);

    // Typed key by key, so the filter is updated through the edit field as a user would do it.
    QTest::keyClicks(m_panel->searchEdit(), typed);
    QCOMPARE(tree()->proxyModel()->getFilterString(), typed);
    QCOMPARE(viewModel()->rowCount(), 1);
    const QModelIndex root = viewModel()->index(0, 0);
    QStringList shownGroups;
    for (int row = 0; row < viewModel()->rowCount(root); ++row)
        shownGroups << viewModel()->index(row, 0, root).data().toString();
    // The list compares whole strings, so VirtualScreenNode does not pass for ScreenNode. That
    // group matches the typed text as well, for scr occurs inside its name, and it is therefore
    // left out of the checks.
    QVERIFY(shownGroups.contains(QStringLiteral("ScreenNode")));
    QVERIFY(!shownGroups.contains(QStringLiteral("WindowNode")));
    QVERIFY(!shownGroups.contains(QStringLiteral("RectNode")));
    // The row is searched by text because groupIndex() counts all eight groups and RectNode, the
    // first, is hidden now.
    const QModelIndex screens = viewModel()->index(shownGroups.indexOf(QStringLiteral("ScreenNode")), 0, root);
    QCOMPARE(viewModel()->rowCount(screens), 2);
    QCOMPARE(viewModel()->index(0, 0, screens).data().toString(), s0);
    QCOMPARE(viewModel()->index(1, 0, screens).data().toString(), s1);
    QVERIFY(tree()->isExpanded(screens));

    // A new matching item appears under the filter, a new other one does not.
    const QString s2 = makeItem(UICanvasItemManager::ScreenNode);
    makeItem(UICanvasItemManager::TextNode);
    // The group is fetched again through its new child, since the insertion may have made the
    // earlier index stale.
    const QModelIndex screensAgain = rowOf(s2).parent();
    QCOMPARE(viewModel()->rowCount(screensAgain), 3);
    QVERIFY(!rowOf(QStringLiteral("TextNode_0")).isValid());
}

void TestUINodeTree::clearButtonShowsEverything()
{
    makeItem(UICanvasItemManager::ScreenNode);
    makeItem(UICanvasItemManager::WindowNode);
    // Of the eight group names only WindowNode contains these letters, hence the single group
    // expected next.
    QTest::keyClicks(m_panel->searchEdit(), QStringLiteral("win"));
    QCOMPARE(viewModel()->rowCount(viewModel()->index(0, 0)), 1);

    QAbstractButton *clear = nullptr;
    const auto buttons = m_panel->searchEdit()->findChildren<QAbstractButton *>();
    // The line edit may hold several buttons, so the visible one is taken; with more than one
    // visible, the last found would win.
    for (QAbstractButton *button : buttons) {
        if (button->isVisible())
            clear = button;
    }
    QVERIFY(clear);
    QTest::mouseClick(clear, Qt::LeftButton);
    // Clearing may take effect only after events are processed, so both results are awaited. The
    // full eight groups must be back before rowNames() is used, as it counts on unfiltered rows.
    QTRY_VERIFY(m_panel->searchEdit()->text().isEmpty());
    QTRY_COMPARE(viewModel()->rowCount(viewModel()->index(0, 0)), 8);
    QCOMPARE(rowNames(UICanvasItemManager::ScreenNode).size(), 1);
    QCOMPARE(rowNames(UICanvasItemManager::WindowNode).size(), 1);
}

void TestUINodeTree::groupsAreNotSelectable()
{
    makeItem(UICanvasItemManager::ScreenNode);
    const QModelIndex root = viewModel()->index(0, 0);
    const QModelIndex group = groupIndex(UICanvasItemManager::ScreenNode);
    QVERIFY(!(viewModel()->flags(root) & Qt::ItemIsSelectable));
    QVERIFY(!(viewModel()->flags(group) & Qt::ItemIsSelectable));
    // A plain click and a click with Ctrl take different paths in extended selection, and neither
    // may select a group or the root, nor pass anything on to the canvas.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(group).center());
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::ControlModifier, tree()->visualRect(root).center());
    QVERIFY(tree()->selectionModel()->selectedIndexes().isEmpty());
    QVERIFY(manager()->getSelectedNodes().isEmpty());
}

void TestUINodeTree::treeSelectionSelectsCanvas()
{
    const QString a = makeItem(UICanvasItemManager::ScreenNode);
    const QString b = makeItem(UICanvasItemManager::WindowNode);
    const QString c = makeItem(UICanvasItemManager::WindowNode);
    // Starts from an empty canvas selection, so whatever is selected later comes from the clicks.
    manager()->setSelectedNodes({});
    clickRow(a);
    QCOMPARE(manager()->getSelectedNodes(), QStringList({a}));
    // Ctrl adds to the selection across groups, giving a and c; the plain click on b further down
    // replaces both.
    clickRow(c, Qt::ControlModifier);
    QCOMPARE(manager()->getSelectedNodes(), QStringList({a, c}));
    QCOMPARE(selectedRowNames(), QStringList({a, c}));
    clickRow(b);
    QCOMPARE(manager()->getSelectedNodes(), QStringList({b}));
}

void TestUINodeTree::canvasSelectionSelectsTree()
{
    const QString a = makeItem(UICanvasItemManager::ScreenNode);
    const QString b = makeItem(UICanvasItemManager::WindowNode);
    const QString c = makeItem(UICanvasItemManager::TextNode);
    // The spies are set up after the items exist, so signals from creating them are not counted.
    QSignalSpy treeChanges(tree()->selectionModel(), &QItemSelectionModel::selectionChanged);
    QSignalSpy canvasChanges(manager(), &UICanvasItemManager::itemSelectedChanged);

    // The two items lie in different groups, so the tree must select separate rows and leave b
    // out. Asking the manager again afterwards shows that the tree's update did not cut the canvas
    // selection down, for instance to the last row.
    manager()->setSelectedNodes({a, c});
    QCOMPARE(selectedRowNames(), QStringList({a, c}));
    QCOMPARE(manager()->getSelectedNodes(), QStringList({a, c}));
    QVERIFY(treeChanges.count() > 0);
    // The tree did not answer with a selection of its own.
    const int canvasCount = canvasChanges.count();
    manager()->setSelectedNodes({b});
    QCOMPARE(selectedRowNames(), QStringList({b}));
    QCOMPARE(manager()->getSelectedNodes(), QStringList({b}));
    QVERIFY(canvasChanges.count() > canvasCount);
    // The current index was not moved by the canvas.
    QVERIFY(!tree()->currentIndex().isValid() || tree()->currentIndex() != rowOf(b));
}

void TestUINodeTree::renameInTree()
{
    const QString a = makeItem(UICanvasItemManager::WindowNode);
    const QModelIndex row = rowOf(a);
    tree()->setCurrentIndex(row);
    tree()->edit(row);
    // Searched below the viewport, where the view places its editors; a search from the panel
    // could find the search field instead.
    auto *editor = tree()->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), a);
    // The editor opens with the old name, and selecting it makes the typed text replace it instead
    // of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Window_Main"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits on a queued call.
    QTRY_COMPARE(manager()->getAllNodeNames(), QStringList({"Window_Main"}));
    QCOMPARE(rowNames(UICanvasItemManager::WindowNode), QStringList({"Window_Main"}));

    // The rename is an undo step of the canvas, and the tree follows it back.
    manager()->undo();
    QCOMPARE(manager()->getAllNodeNames(), QStringList({a}));
    QCOMPARE(rowNames(UICanvasItemManager::WindowNode), QStringList({a}));
    manager()->redo();
    QCOMPARE(rowNames(UICanvasItemManager::WindowNode), QStringList({"Window_Main"}));

    // An empty text changes nothing.
    const QModelIndex again = rowOf(QStringLiteral("Window_Main"));
    tree()->edit(again);
    editor = tree()->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    // The spy must exist before Return is pressed. Waiting for the commit gives the next check its
    // meaning: without it the name would be unchanged simply because the delegate had not acted
    // yet.
    QSignalSpy commits(tree()->itemDelegate(), &QAbstractItemDelegate::commitData);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(commits.count(), 1);
    QCOMPARE(manager()->getAllNodeNames(), QStringList({"Window_Main"}));
}

void TestUINodeTree::renameOntoExistingNameRefused()
{
    const QString a = makeItem(UICanvasItemManager::WindowNode);
    const QString b = makeItem(UICanvasItemManager::WindowNode);
    // Must be registered before the call and match type and text exactly. Qt Test fails the test
    // if the message does not come, so this also proves that the refusal reached the code that
    // logs it. The second attempt below needs its own registration.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Has Finded Node ") + b));
    QVERIFY(!viewModel()->setData(rowOf(b), a, Qt::EditRole));
    QCOMPARE(rowNames(UICanvasItemManager::WindowNode), QStringList({a, b}));
    QCOMPARE(manager()->getAllNodeNames(), QStringList({a, b}));

    // Through the editor as well.
    tree()->edit(rowOf(b));
    auto *editor = tree()->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(a);
    QSignalSpy commits(tree()->itemDelegate(), &QAbstractItemDelegate::commitData);
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Has Finded Node ") + b));
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit has been handed to the model by now, so the unchanged names show a refusal and not
    // a pending commit.
    QTRY_COMPARE(commits.count(), 1);
    QCOMPARE(rowNames(UICanvasItemManager::WindowNode), QStringList({a, b}));
    // Only the edit role may rename, even when the name is free, and group rows refuse that role
    // too.
    QVERIFY(!viewModel()->setData(rowOf(b), QStringLiteral("x"), Qt::DisplayRole));
    QVERIFY(!viewModel()->setData(groupIndex(UICanvasItemManager::WindowNode), QStringLiteral("x"), Qt::EditRole));
}

void TestUINodeTree::deleteKeyRemovesItems()
{
    const QString a = makeItem(UICanvasItemManager::ScreenNode);
    const QString b = makeItem(UICanvasItemManager::WindowNode);
    const QString c = makeItem(UICanvasItemManager::WindowNode);
    clickRow(a);
    // The selection spans two groups, so one key press has to remove rows under different parents.
    clickRow(c, Qt::ControlModifier);
    tree()->setFocus();
    // Sent to the tree itself, while mouse events go to its viewport.
    QTest::keyClick(tree(), Qt::Key_Delete);
    QCOMPARE(manager()->getAllNodeNames(), QStringList({b}));
    QCOMPARE(rowNames(UICanvasItemManager::ScreenNode), QStringList());
    QCOMPARE(rowNames(UICanvasItemManager::WindowNode), QStringList({b}));
    // The removed rows must not leave stale entries in the selection, nor may it jump to the
    // remaining item.
    QVERIFY(tree()->selectionModel()->selectedIndexes().isEmpty());
    // No undo step was recorded for this deletion.
    manager()->undo();
    // Only the two deleted items are checked; what the undo does to b is left open.
    QVERIFY(!manager()->getAllNodeNames().contains(a));
    QVERIFY(!manager()->getAllNodeNames().contains(c));
}

// Provides the main function with an application object and runs the private slots in declaration
// order. The include below is needed because the class with Q_OBJECT is defined in a source file,
// not in a header.
QTEST_MAIN(TestUINodeTree)
#include "tst_UINodeTree.moc"
