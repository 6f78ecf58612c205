#pragma once

// The client's main window logged in to an emulated video-wall processor on
// a free loopback port, with its wall editing page on group 0, and real
// mouse gestures and item-view drops on the page's canvas.

#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"
#include "EmulatedSession.h"

#include "ControlChannel.h"
#include "EditWindow/EditWindow.h"
#include "InputPanel/EditWindowLeftWidget.h"
#include "InputPanel/InputSignalWidget.h"
#include "InputPanel/InputCardTreeWidget.h"
#include "MainWindow/MainWindow.h"
#include "Preview/PreviewManage.h"
#include "ScreenSwitch/ScreenSwitchButton.h"
#include "ScreenSwitch/ScreenSwitchWidget.h"
#include "Toast/Toast.h"
#include "Toast/ToastDlg.h"

#include "DeviceConfigManage.h"
#include "SourceItemRole.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

class EditWindowFixture : public EmulatedSession
{
public:
    using WINDOW_INFO = NET_SDK::_WINDOW_INFO;

    // Scene snapshots and other files the page writes into its working
    // folder land in the tests' own folder.
    EditWindowFixture() { QDir::setCurrent(ClientTestEnv::path(QStringLiteral("work"))); }

    // Starts the emulator (config applied to its built-in state, then
    // prepare run on it), logs the client in and shows the main window with
    // the page on group 0.
    bool open(const QJsonObject &config = QJsonObject(), bool preview = false,
              const std::function<void(DeviceModel &)> &prepare = nullptr)
    {
        if (!start(DeviceModel::Kind::Wall, config, preview, prepare))
            return false;
        window = MainWindow::getInstance();
        if (!showMainWindow(window))
            return false;
        page = window->editWindow();
        if (!page)
            return fail(QStringLiteral("no wall editing page"));
        if (!waitForGroup(0))
            return fail(QStringLiteral("group 0 not shown"));
        view = page->canvasView();
        return true;
    }

    void close()
    {
        EmulatedSession::close();
        window = nullptr;
        page = nullptr;
        view = nullptr;
    }

    UICanvasItemManager *manager() const { return UICanvasItemManager::getCurrentCanvasManager(); }

    // The page shows the group with all its screens.
    bool waitForGroup(int group)
    {
        const int screens = int(model().screenGroup(group).screens.size());
        return QTest::qWaitFor(
            [&] { return page->currentGroupIndex() == group && page->canvasView() && screenItems().size() == screens; },
            10000);
    }

    // --- canvas items ---
    QList<UICanvasWindowItem *> windowItems() const { return itemsOfType<UICanvasWindowItem>(); }
    QList<UICanvasScreenItem *> screenItems() const { return itemsOfType<UICanvasScreenItem>(); }
    QList<UICanvasWindowItem *> windowItems(int id) const
    {
        QList<UICanvasWindowItem *> result;
        for (UICanvasWindowItem *item : windowItems()) {
            if (item->getWindowInfo().id == id)
                result.append(item);
        }
        return result;
    }
    UICanvasWindowItem *windowItem(int id) const
    {
        const QList<UICanvasWindowItem *> items = windowItems(id);
        return items.size() == 1 ? items.first() : nullptr;
    }
    static QRect itemRect(UICanvasWindowItem *item)
    {
        return QRect(item->pos().toPoint(), item->size());
    }
    static QRect recordRect(const WINDOW_INFO &w) { return QRect(w.x, w.y, w.width, w.height); }

    // True when every window of the shown group stands on the canvas as the
    // device holds it (and nothing else does).
    bool canvasMatchesDevice(QString *why = nullptr)
    {
        const int group = page->currentGroupIndex();
        const std::set<WINDOW_INFO> held = model().windows(group);
        const QList<UICanvasWindowItem *> items = windowItems();
        auto explain = [why](const QString &text) {
            if (why)
                *why = text;
            return false;
        };
        if (int(held.size()) != items.size())
            return explain(QStringLiteral("%1 items, %2 windows").arg(items.size()).arg(held.size()));
        for (const WINDOW_INFO &w : held) {
            UICanvasWindowItem *item = windowItem(w.id);
            if (!item)
                return explain(QStringLiteral("no single item for window %1").arg(w.id));
            if (itemRect(item) != recordRect(w))
                return explain(QStringLiteral("window %1 at %2,%3 %4x%5, the device has %6,%7 %8x%9")
                                   .arg(w.id)
                                   .arg(item->x())
                                   .arg(item->y())
                                   .arg(item->size().width())
                                   .arg(item->size().height())
                                   .arg(w.x)
                                   .arg(w.y)
                                   .arg(w.width)
                                   .arg(w.height));
            if (int(item->zValue()) != w.layer + 1)
                return explain(QStringLiteral("window %1 z %2, layer %3").arg(w.id).arg(item->zValue()).arg(w.layer));
        }
        return true;
    }

    // Opens a window on the device side and waits until the page shows it.
    bool deviceOpen(int id, int source, const QRect &rect, int group = 0)
    {
        const QString answer = command(QStringLiteral("open %1 %2 %3 %4 %5 %6 %7")
                                           .arg(group)
                                           .arg(id)
                                           .arg(source)
                                           .arg(rect.x())
                                           .arg(rect.y())
                                           .arg(rect.width())
                                           .arg(rect.height()));
        if (answer != QLatin1String("ok"))
            return fail(answer);
        if (group != page->currentGroupIndex())
            return true;
        return QTest::qWaitFor([&] { return windowItem(id) != nullptr; }, 10000) || fail(QStringLiteral("no item"));
    }

    // --- the toast ---
    QString toastText() const { return window->toast()->window()->textLabel()->text(); }
    void clearToast() { window->toast()->window()->textLabel()->clear(); }

    // --- mouse on the canvas ---
    QPoint viewPoint(const QPointF &scenePos) const { return view->mapFromScene(scenePos); }
    QPointF scenePoint(UICanvasItemBase *item, const QPointF &local) const { return item->mapToScene(local); }
    void press(const QPointF &scenePos)
    {
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, viewPoint(scenePos));
    }
    void move(const QPointF &scenePos)
    {
        const QPoint p = viewPoint(scenePos);
        QMouseEvent event(QEvent::MouseMove, p, view->viewport()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    void release(const QPointF &scenePos)
    {
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, viewPoint(scenePos));
    }
    void drag(const QPointF &from, const QPointF &to, int steps = 4)
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * i / steps);
        release(to);
    }
    void click(const QPointF &scenePos)
    {
        press(scenePos);
        release(scenePos);
    }
    void doubleClick(const QPointF &scenePos)
    {
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, viewPoint(scenePos));
    }
    // Selects a window as the operator does, with a click on its body.
    void select(UICanvasWindowItem *item)
    {
        click(item->mapToScene(item->size().width() / 2.0, item->size().height() / 2.0));
        // The button rectangles are laid out while the selected item paints.
        view->viewport()->repaint();
    }

    // --- drops from the input panel ---
    InputCardTreeWidget *inputTree() const { return page->leftWidget()->inputSignalWidget()->treeWidget(); }
    QTreeWidgetItem *inputTreeItem(int port) const
    {
        QTreeWidgetItem *root = page->leftWidget()->inputSignalWidget()->rootItem();
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->child(i)->data(0, SourceIndexRole).toInt() == port)
                return root->child(i);
        }
        return nullptr;
    }
    // The payload the input tree's own model makes for the input's item.
    std::unique_ptr<QMimeData> inputPayload(int port) const
    {
        QTreeWidgetItem *item = inputTreeItem(port);
        if (!item)
            return nullptr;
        InputCardTreeWidget *tree = inputTree();
        return std::unique_ptr<QMimeData>(tree->model()->mimeData({modelIndex(tree, item)}));
    }
    // The model index of a tree item, as the view's drag takes it.
    static QModelIndex modelIndex(QTreeWidget *tree, QTreeWidgetItem *item)
    {
        if (!item->parent())
            return tree->model()->index(tree->indexOfTopLevelItem(item), 0);
        return tree->model()->index(item->parent()->indexOfChild(item), 0, modelIndex(tree, item->parent()));
    }
    void dropAt(const QPointF &scenePos, const QMimeData *data)
    {
        ClientTestDialogs::dropOnto(view->viewport(), viewPoint(scenePos), data, Qt::NoButton);
    }
    void dropInput(const QPointF &scenePos, int port)
    {
        const std::unique_ptr<QMimeData> data = inputPayload(port);
        QVERIFY2(data, "no input item");
        dropAt(scenePos, data.get());
    }

    MainWindow *window = nullptr;
    EditWindow *page = nullptr;
    UICanvasView *view = nullptr;

private:
    template<typename T>
    QList<T *> itemsOfType() const
    {
        QList<T *> result;
        if (!page || !page->canvasView())
            return result;
        const QList<QGraphicsItem *> items = page->canvasView()->getCurrentScene()->items();
        for (QGraphicsItem *item : items) {
            if (item->type() == T::Type)
                result.append(static_cast<T *>(item));
        }
        return result;
    }
};
