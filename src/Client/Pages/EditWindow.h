#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class UICanvasView;

// Placeholder for the wall editing page: an empty page that takes the canvas view while
// it holds it, until the page itself is built.
class EditWindow : public QWidget
{
    Q_OBJECT

public:
    explicit EditWindow(QWidget *parent = nullptr);

    // Takes the view into the page (null gives it up; the view stays where it is
    // until the next page takes it).
    void setCanvasView(UICanvasView *view);
    UICanvasView *canvasView() const;
    void refreshScreenGroups();
    // Drops the window items; tellDevice false leaves the device alone.
    void clearWindow(bool tellDevice);

private:
    QVBoxLayout *m_layout = nullptr;
    QPointer<UICanvasView> m_view;
};
