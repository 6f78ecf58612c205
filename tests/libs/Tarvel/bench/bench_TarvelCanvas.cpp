// Figures for the canvas: a full repaint of an 8 x 8 wall with 256 windows at
// zoom 0.25, and one mouse-move step of a drag of 64 selected windows.
#include "UICanvasItemBase.h"
#include "UICanvasItemManager.h"
#include "UICanvasScene.h"
#include "UICanvasScreenItem.h"
#include "UICanvasView.h"
#include "UICanvasWindowItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
// The event reports the left button as held while naming no button of its own, the form a move has
// in the middle of a drag. sendEvent returns only after the handlers have run, so the caller's
// timer covers the whole step.
void sendMove(QWidget *viewport, const QPoint &p)
{
    QMouseEvent event(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// Takes a copy, so sorting leaves the caller's values in run order. An even count gives the upper
// of the two middle values: 20 runs yield the 11th smallest. An empty list gives 0.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}
} // namespace

int main(int argc, char **argv)
{
    // Must run before QApplication is built, which is when the platform plugin is chosen. A
    // platform already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Declared first so that it goes after the view, taking the manager along.
    std::unique_ptr<UICanvasScene> scene;
    UICanvasView view;
    scene.reset(view.getCurrentScene());
    view.resize(1280, 720);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        std::printf("window not exposed\n");
    UICanvasItemManager *manager = UICanvasItemManager::getCurrentCanvasManager();

    const int sw = 1920, sh = 1080;
    // The wall is 15360 x 8640 scene units, or 3840 x 2160 pixels at zoom 0.25, so the 1280 x 720
    // view shows about a ninth of it at once.
    view.setSceneSize(8 * sw, 8 * sh);
    view.setZoom(0.25, 0.25);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            auto item = manager->createCanvasItem(UICanvasItemManager::ScreenNode);
            auto *screen = static_cast<UICanvasScreenItem *>(item.data());
            screen->setItemOperator(UICanvasItemBase::OperatorNone);
            screen->setPos(c * sw, r * sh);
            screen->setSize(sw, sh);
            NET_SDK::_SCREEN_MAP_INFO info;
            // Numbers run row by row from 0 to 63: row 2, column 3 gives 19.
            info.index = r * 8 + c;
            info.outputPort = r * 8 + c;
            screen->setScreenMapInfo(info);
            screen->setRowCount(2);
            screen->setColumnCount(2);
        }
    }
    QList<UICanvasWindowItem *> windows;
    for (int i = 0; i < 256; ++i) {
        auto item = manager->createCanvasItem(UICanvasItemManager::WindowNode);
        auto *window = static_cast<UICanvasWindowItem *>(item.data());
        window->setItemOperator(UICanvasItemBase::OperatorNone);
        // Sixteen windows to a row at a pitch of half a screen, so each screen carries four.
        // Window 20 goes to (3840, 540); the size of 896 x 500 leaves gaps of 64 and 40.
        window->setPos((i % 16) * 960, (i / 16) * 540);
        window->setSize(896, 500);
        NET_SDK::_WINDOW_INFO info;
        info.id = i;
        info.groupIndex = 0;
        info.source = i % 16;
        window->setWindowInfo(info);
        window->setZValue(i + 1);
        // Idle is set only once the geometry is final, because changes to an idle window are
        // turned into move and resize requests.
        window->setItemOperator(UICanvasItemBase::OperatorIdle);
        windows.append(window);
    }
    // Drops whatever selection creating the items left, so that exactly the first 64 windows are
    // selected.
    view.cleanAllSelected();
    for (int i = 0; i < 64; ++i)
        windows.at(i)->setSelected(true);
    view.centerOn(4 * sw, 4 * sh);
    // Works off the updates queued by the set-up, so they are not charged to the first timed
    // repaint.
    QApplication::processEvents();

    QVector<double> repaint;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        // repaint() paints before it returns, whereas update() would only queue the work and leave
        // the timer with nothing to measure.
        view.viewport()->repaint();
        repaint.append(timer.nsecsElapsed() / 1e6);
    }

    // Every item painted: the whole wall at zoom 0.25 into a picture.
    QVector<double> whole;
    // A quarter of the wall's size in each direction, so items are drawn at the same scale as in
    // the view.
    QImage picture(3840, 2160, QImage::Format_RGB32);
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&picture);
        painter.setFont(view.font());
        view.scene()->render(&painter, QRectF(picture.rect()), view.sceneRect());
        painter.end();
        whole.append(timer.nsecsElapsed() / 1e6);
    }

    // The drag goes through the view: press on a selected window, then moves.
    QWidget *viewport = view.viewport();
    const QPoint start = view.mapFromScene(windows.at(20)->sceneBoundingRect().center());
    const QPointF before = windows.at(0)->pos();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QVector<double> step;
    QVector<double> stepWithRepaint;
    for (int i = 1; i <= 40; ++i) {
        QElapsedTimer timer;
        timer.start();
        // One viewport pixel further on each axis per step, which is 4 scene units; 40 steps carry
        // the cursor 160 units.
        sendMove(viewport, start + QPoint(i, i));
        step.append(timer.nsecsElapsed() / 1e6);
        viewport->repaint();
        // The same timer runs on, so this figure holds the step and its repaint together, while
        // the one above holds the step alone.
        stepWithRepaint.append(timer.nsecsElapsed() / 1e6);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(40, 40));

    // One window alone: snapping against every screen and window, and the
    // resource marking of every screen, on each step.
    view.cleanAllSelected();
    // Window 136 starts at (7680, 4320), the middle of the wall, where the view was centred.
    UICanvasWindowItem *single = windows.at(136);
    single->setSelected(true);
    const QPoint singleStart = view.mapFromScene(single->sceneBoundingRect().center());
    QTest::mousePress(viewport, Qt::LeftButton, {}, singleStart);
    QVector<double> singleStep;
    for (int i = 1; i <= 40; ++i) {
        QElapsedTimer timer;
        timer.start();
        sendMove(viewport, singleStart + QPoint(3 * i, 2 * i));
        singleStep.append(timer.nsecsElapsed() / 1e6);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, singleStart + QPoint(120, 80));

    // Printed with the timings to show how far the drag really carried the group.
    const QPointF moved = windows.at(0)->pos() - before;
    std::printf("group moved by (%.0f, %.0f) scene units\n", moved.x(), moved.y());
    std::printf("canvas: 64 screens, 256 windows, zoom 0.25\n");
    std::printf("full repaint: median %.2f ms, max %.2f ms (20 runs)\n", median(repaint),
                *std::max_element(repaint.begin(), repaint.end()));
    std::printf("whole wall rendered (3840 x 2160 picture): median %.2f ms (5 runs)\n", median(whole));
    std::printf("drag step of 64 selected windows: median %.3f ms, max %.3f ms (40 steps)\n", median(step),
                *std::max_element(step.begin(), step.end()));
    std::printf("drag step of one window (snapping, resource marks): median %.3f ms, max %.3f ms\n",
                median(singleStep), *std::max_element(singleStep.begin(), singleStep.end()));
    std::printf("drag step plus repaint: median %.2f ms, max %.2f ms\n", median(stepWithRepaint),
                *std::max_element(stepWithRepaint.begin(), stepWithRepaint.end()));
    // Empties the canvas while view, scene and manager still exist. The raw pointers in windows
    // must not be used after this.
    manager->cleanAll();
    return 0;
}
