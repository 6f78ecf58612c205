#pragma once

#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>

namespace Ui {
class MatrixWindow;
}

class MatrixLeftWidget;
class QDockWidget;
class UICanvasView;
class UICanvasWindowItem;

// The matrix switching page: every output port is one cell of a grid on the
// shared canvas (a screen item with a window item on top whose record holds
// the routed input), the inputs in the left panel, the live pictures under
// the routed cells. The window items' records are the page's routing state.
class MatrixWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MatrixWindow(QWidget *parent = nullptr);
    ~MatrixWindow() override;

    // The page, null before it is made.
    static MatrixWindow *instance();

    void setCanvasView(UICanvasView *view);
    UICanvasView *canvasView() const;
    MatrixLeftWidget *leftWidget() const { return m_leftWidget; }
    Ui::MatrixWindow *form() const { return ui; }

    // Renderers handed out to window items since the page was made; shows
    // that a route change renews only the windows it touched.
    int renewedRenderers() const { return m_renewed; }

    // Columns of the grid for that many output ports.
    static int columnsFor(int outputs);
    // Snapshot file of scene for group, relative to the working folder.
    static QString snapshotPath(int group, int scene);
    // The name the device keeps a preset's snapshot under.
    static QString snapshotName(int scene);

public slots:
    void droppedWindow(UICanvasWindowItem *item, int index, int clip);
    void mousePressWindow(UICanvasWindowItem *item);
    void preCloseWindow(UICanvasWindowItem *item);
    void callScene(int index);
    void refreshMatrixStatus();
    void refreshPreview();
    void clearWindow();
    void on_pushButtonRefresh_clicked();
    void on_pushButtonClear_clicked();
    void on_pushButtonOneToAll_clicked();
    void on_pushButtonOneByOne_clicked();
    void on_pushButtonSave_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initConnect();
    void rebuildCanvas();
    void applyPollingLock();
    // Routes one output and, when the device took it, the item follows.
    void routeWindow(UICanvasWindowItem *item, int input);
    QList<UICanvasWindowItem *> windowItems() const;
    void renewRenderer(UICanvasWindowItem *item);
    void removeRenderer(UICanvasWindowItem *item);
    // Every output port number, in the cache's order.
    QList<int> allOutputs() const;
    // Puts the canvas into the preset's snapshot and uploads it; after a
    // save the preset list reloads, after a call only its pictures.
    void takeSnapshot(int scene, bool afterSave);

    Ui::MatrixWindow *ui = nullptr;
    MatrixLeftWidget *m_leftWidget = nullptr;
    QDockWidget *m_dock = nullptr;
    QPointer<UICanvasView> m_view;
    int m_groupIndex = -1;
    int m_renewed = 0;
    QList<QMetaObject::Connection> m_canvasConnections;
    // Between a show and the next hide (a minimised window is hidden so, yet
    // still reports itself visible): the grid's windows stand only then.
    bool m_shown = false;

    static MatrixWindow *s_instance;
};
