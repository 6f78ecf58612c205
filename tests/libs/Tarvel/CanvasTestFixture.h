/*
 * Builds one canvas view with its manager and turns scene coordinates into mouse events on the
 * viewport, so a test class that inherits it can place items and drag them as a user would.
 * startView() has to succeed first, because the factories and gestures use m_view and m_manager
 * without a check, and stopView() ends their use. Items go through create(), after which window()
 * or screen() adds the device record. A failed emulator start leaves m_ports false and the rest
 * usable.
 */
#pragma once

// The view, item manager and optional device emulator shared by the canvas
// test programs, with item factories and real mouse gestures on the viewport.
#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"
#include "UndoCmdCore.h"

#ifdef TARVEL_HAVE_EMULATOR
#include "KestraneFixture.h"
#endif

#include <QApplication>
#include <QMouseEvent>
#include <QSharedPointer>
#include <QUndoStack>
#include <QtTest>

#include <memory>

class CanvasTestFixture
{
public:
    using ItemPtr = QSharedPointer<UICanvasItemBase>;

    // What the item factories do beyond the common set-up.
    enum ItemFlag {
        NoItemFlags = 0x0,
        DeselectNewItems = 0x1,   // create() clears the selection the manager gives a new item
        ResizeScreensAgain = 0x2, // screen() applies the base size once more after create()
    };
    Q_DECLARE_FLAGS(ItemFlags, ItemFlag)

protected:
    explicit CanvasTestFixture(ItemFlags flags) : m_itemFlags(flags) {}

    static NET_SDK::_WINDOW_INFO windowRecord(int id, int source, int clip = -1)
    {
        NET_SDK::_WINDOW_INFO info;
        info.id = id;
        info.groupIndex = 0;
        info.source = source;
        info.clip = clip;
        return info;
    }

    // Starts the emulator when built (m_ports tells whether it came up) and
    // shows the view. On a failed check it returns early; the caller tests
    // QTest::currentTestFailed().
    void startView()
    {
#ifdef TARVEL_HAVE_EMULATOR
        m_fixture = std::make_unique<KestraneFixture>();
        if (m_fixture->start() && m_fixture->connectSingleton())
            m_ports = true;
        else
            qWarning("emulator not available: %s", qPrintable(m_fixture->error()));
#endif
        m_view = new UICanvasView;
        m_view->resize(1100, 700);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        // A new view makes its own manager the current one, so this yields the manager of the view
        // made above.
        m_manager = UICanvasItemManager::getCurrentCanvasManager();
        QVERIFY(m_manager);
    }

    // The view first, then its scene, which frees the manager.
    void stopView()
    {
        m_manager->cleanAll();
        // Fetched while the view still exists, since the scene is reached through it and deleting
        // the view does not free the scene.
        UICanvasScene *scene = m_view->getCurrentScene();
        delete m_view;
        // Runs pending events and deferred deletions while the scene is still alive.
        QTest::qWait(0);
        delete scene;
    }

    // Uses the zoom and scroll of the moment and rounds to whole pixels; at zoom 0.5 one pixel is
    // two scene units.
    QPoint viewPoint(const QPointF &scenePos) const { return m_view->mapFromScene(scenePos); }
    void press(const QPointF &scenePos, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mousePress(m_view->viewport(), Qt::LeftButton, mods, viewPoint(scenePos));
    }
    void move(const QPointF &scenePos)
    {
        const QPoint p = viewPoint(scenePos);
        // No button changes during a move, so the left one appears only in the held set, which
        // makes this a drag.
        QMouseEvent event(QEvent::MouseMove, p, m_view->viewport()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &event);
    }
    void release(const QPointF &scenePos) { QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, viewPoint(scenePos)); }
    // Moves in equal parts, the last one onto the target: x 1300 to 926 in 4 steps passes 1206.5,
    // 1113 and 1019.5.
    void drag(const QPointF &from, const QPointF &to, int steps = 4)
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * i / steps);
        release(to);
    }

    ItemPtr create(UICanvasItemManager::CanvasItemType type, const QPointF &pos, const QSize &size)
    {
        ItemPtr item = m_manager->createCanvasItem(type, QString(), true);
        item->setItemOperator(UICanvasItemBase::OperatorNone);
        item->setPos(pos);
        // The qualified call runs the base setSize() even where the item's class has its own.
        item->UICanvasItemBase::setSize(size);
        if (m_itemFlags.testFlag(DeselectNewItems))
            item->setSelected(false);
        return item;
    }
    UICanvasWindowItem *window(const QPointF &pos, const QSize &size, int id, int source)
    {
        ItemPtr item = create(UICanvasItemManager::WindowNode, pos, size);
        // The cast is unchecked and relies on WindowNode yielding this type. The raw pointer lasts
        // as long as the manager keeps the item.
        auto *w = static_cast<UICanvasWindowItem *>(item.data());
        w->setWindowInfo(windowRecord(id, source));
        w->setZValue(id + 1);
        w->setItemOperator(UICanvasItemBase::OperatorIdle);
        return w;
    }
    UICanvasScreenItem *screen(const QPointF &pos, const QSize &size, int outputPort, int index = 0)
    {
        ItemPtr item = create(UICanvasItemManager::ScreenNode, pos, size);
        auto *s = static_cast<UICanvasScreenItem *>(item.data());
        if (m_itemFlags.testFlag(ResizeScreensAgain))
            s->UICanvasItemBase::setSize(size);
        NET_SDK::_SCREEN_MAP_INFO info;
        info.index = index;
        info.outputPort = outputPort;
        s->setScreenMapInfo(info);
        s->setItemOperator(UICanvasItemBase::OperatorIdle);
        return s;
    }
    // The index counts the steps now done, so tests compare it before and after an action.
    int stackIndex() const { return m_manager->getCurrentUndoCmdCore()->undoStack()->index(); }

    UICanvasView *m_view = nullptr;
    UICanvasItemManager *m_manager = nullptr;
    bool m_ports = false;
#ifdef TARVEL_HAVE_EMULATOR
    std::unique_ptr<KestraneFixture> m_fixture;
#endif

private:
    ItemFlags m_itemFlags;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CanvasTestFixture::ItemFlags)
