#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class UICanvasView;

// Placeholder for the wall configuration page: an empty page that takes the canvas view while
// it holds it, until the page itself is built.
class SetScreenWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SetScreenWindow(QWidget *parent = nullptr);

    // Takes the view into the page (null gives it up; the view stays where it is
    // until the next page takes it).
    void setCanvasView(UICanvasView *view);
    UICanvasView *canvasView() const;
    void refreshScreenGroups();

private:
    QVBoxLayout *m_layout = nullptr;
    QPointer<UICanvasView> m_view;
};
