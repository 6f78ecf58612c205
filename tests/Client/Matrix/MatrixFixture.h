/*
 * Gives the matrix page tests one object that sets up the session, finds canvas items and plays
 * user input. open() starts the emulated device, shows the main window and waits until the canvas
 * holds one window for each output; the page and canvas helpers rely on the pointers it sets.
 * Tests then act through the page or through the device and compare deviceRoutes() with
 * canvasRoutes(), the same map taken from the two ends. close() ends the session and drops the
 * pointers.
 */
#pragma once

// The client's main window logged in to an emulated matrix switcher on a
// free loopback port, with its Switch tab current, and real presses and
// item-view drops on the page's canvas.

#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"
#include "EmulatedSession.h"

#include "ControlChannel.h"
#include "InputPanel/InputCardTreeWidget.h"
#include "MainWindow/MainWindow.h"
#include "Matrix/MatrixInputWidget.h"
#include "Matrix/MatrixLeftWidget.h"
#include "Matrix/MatrixWindow.h"
#include "Preview/PreviewManage.h"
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
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QtTest>

#include <functional>
#include <memory>

class MatrixFixture : public EmulatedSession
{
public:
    // A matrix configuration whose outputs are exactly these port numbers.
    static QJsonObject outputsConfig(const QList<int> &ports, int inputs = 8)
    {
        QJsonArray outputs;
        for (int p : ports)
            outputs.append(QJsonObject{{QStringLiteral("port"), p}});
        QJsonArray in;
        // Input 3 alone has no signal, so with the default of eight inputs, ports 0 to 2 and 4 to
        // 7 have one.
        for (int i = 0; i < inputs; ++i)
            in.append(QJsonObject{{QStringLiteral("signal"), i != 3}});
        // One screen on the first output (none without outputs), as the
        // device's group 0 needs an output that exists.
        const QJsonObject group{{QStringLiteral("rows"), 1},
                                {QStringLiteral("columns"), 1},
                                {QStringLiteral("outputs"), QJsonArray{ports.isEmpty() ? -1 : ports.first()}}};
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("matrix")},
                           {QStringLiteral("inputs"), in},
                           {QStringLiteral("outputs"), outputs},
                           {QStringLiteral("screenGroups"), QJsonArray{group}}};
    }
    static QList<int> range(int count)
    {
        QList<int> ports;
        for (int i = 0; i < count; ++i)
            ports.append(i);
        return ports;
    }

    // The record of port in a port set; portIndex -1 when it has none.
    static NET_SDK::_CARD_PORT_INFO portOf(const std::set<NET_SDK::_CARD_PORT_INFO> &ports, int port)
    {
        for (const NET_SDK::_CARD_PORT_INFO &p : ports) {
            if (p.portIndex == port)
                return p;
        }
        NET_SDK::_CARD_PORT_INFO none;
        none.portIndex = -1;
        return none;
    }

    // Stops at the first step that fails; callers then print error(). The page pointer is set
    // before the wait, because windowItems() reads it.
    bool open(const QJsonObject &config = QJsonObject(), bool preview = false)
    {
        if (!start(DeviceModel::Kind::Matrix, config, preview))
            return false;
        window = MainWindow::getInstance();
        if (!showMainWindow(window))
            return false;
        page = window->matrixWindow();
        if (!page)
            return fail(QStringLiteral("no matrix page"));
        // The model says how many windows to expect. With no outputs the count matches at once and
        // only the view is waited for.
        const int outputs = int(m_device->model().outputPorts().size());
        if (!QTest::qWaitFor([&] { return page->canvasView() && windowItems().size() == outputs; }, 10000))
            return fail(QStringLiteral("grid not shown"));
        view = page->canvasView();
        return true;
    }

    void close()
    {
        // The session goes first; with page null afterwards, windowItems() and screenItems()
        // return empty lists instead of following an old pointer.
        EmulatedSession::close();
        window = nullptr;
        page = nullptr;
        view = nullptr;
    }

    // The routed input of every output as the emulator holds it.
    QMap<int, int> deviceRoutes() const
    {
        QMap<int, int> routes;
        for (const NET_SDK::_CARD_PORT_INFO &p : m_device->model().outputPorts())
            routes.insert(p.portIndex, p.routedInput);
        return routes;
    }
    // The source of every output's window on the canvas.
    QMap<int, int> canvasRoutes() const
    {
        // A window's id is its output port, so this map has the same keys as deviceRoutes() and
        // the two can be compared whole. A source of -1 is an output without input.
        QMap<int, int> routes;
        for (UICanvasWindowItem *item : windowItems())
            routes.insert(item->getWindowInfo().id, item->getWindowInfo().source);
        return routes;
    }

    QList<UICanvasWindowItem *> windowItems() const { return itemsOfType<UICanvasWindowItem>(); }
    QList<UICanvasScreenItem *> screenItems() const { return itemsOfType<UICanvasScreenItem>(); }
    // Null when the output has no window; the mouse helpers below do not check for it.
    UICanvasWindowItem *windowItem(int output) const
    {
        for (UICanvasWindowItem *item : windowItems()) {
            if (item->getWindowInfo().id == output)
                return item;
        }
        return nullptr;
    }

    QString toastText() const { return window->toast()->window()->textLabel()->text(); }
    void clearToast() { window->toast()->window()->textLabel()->clear(); }

    // --- mouse and drops on the canvas ---
    QPoint viewPoint(const QPointF &scenePos) const { return view->mapFromScene(scenePos); }
    // The centre in scene coordinates: an unscaled 1920 x 1080 window at (1920, 0) gives (2880,
    // 540). viewPoint() then turns it into viewport pixels at the present zoom.
    static QPointF centre(UICanvasWindowItem *item)
    {
        return item->mapToScene(item->size().width() / 2.0, item->size().height() / 2.0);
    }
    void pressWindow(UICanvasWindowItem *item)
    {
        const QPoint p = viewPoint(centre(item));
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
    // A press on the window's close mark (top-right corner).
    void pressCloseMark(UICanvasWindowItem *item)
    {
        // repaint() draws at once, so closeButtonRect() is read after the window has been painted
        // in its present state.
        view->viewport()->repaint();
        const QRectF mark = item->closeButtonRect();
        const QPoint p = viewPoint(item->mapToScene(mark.center()));
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
    MatrixInputWidget *inputList() const { return page->leftWidget()->inputSignalWidget(); }
    // Matches the port stored in the item, not its row; null when the port is not listed.
    QTreeWidgetItem *inputTreeItem(int port) const
    {
        QTreeWidgetItem *root = inputList()->rootItem();
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->child(i)->data(0, SourceIndexRole).toInt() == port)
                return root->child(i);
        }
        return nullptr;
    }
    // Walks up to the top-level item and builds the index on the way back: the third input under
    // the root becomes index(2, 0, index(0, 0)).
    static QModelIndex modelIndex(QTreeWidget *tree, QTreeWidgetItem *item)
    {
        if (!item->parent())
            return tree->model()->index(tree->indexOfTopLevelItem(item), 0);
        return tree->model()->index(item->parent()->indexOfChild(item), 0, modelIndex(tree, item->parent()));
    }
    std::unique_ptr<QMimeData> inputPayload(int port) const
    {
        QTreeWidgetItem *item = inputTreeItem(port);
        if (!item)
            return nullptr;
        QTreeWidget *tree = inputList()->treeWidget();
        // The model's own mimeData() makes the same payload as a real drag. The caller owns it and
        // keeps it alive for the drop.
        return std::unique_ptr<QMimeData>(tree->model()->mimeData({modelIndex(tree, item)}));
    }
    void dropAt(const QPointF &scenePos, const QMimeData *data)
    {
        ClientTestDialogs::dropOnto(view->viewport(), viewPoint(scenePos), data, Qt::NoButton);
    }

    // Borrowed, not owned: set by open() and dropped by close().
    MainWindow *window = nullptr;
    MatrixWindow *page = nullptr;
    UICanvasView *view = nullptr;

private:
    template<typename T>
    QList<T *> itemsOfType() const
    {
        QList<T *> result;
        if (!page || !page->canvasView())
            return result;
        for (QGraphicsItem *item : page->canvasView()->scene()->items()) {
            // type() is compared before the static_cast, so T needs a Type value that no other
            // item class on the scene shares.
            if (item->type() == T::Type)
                result.append(static_cast<T *>(item));
        }
        return result;
    }
};
