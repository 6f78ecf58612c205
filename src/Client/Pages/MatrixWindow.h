#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class UICanvasView;

// Placeholder for the matrix switching page: an empty page that takes the
// canvas view, until the page itself is built.
class MatrixWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixWindow(QWidget *parent = nullptr);
    ~MatrixWindow() override;

    // The page made last, null before any exists (and after it is gone).
    static MatrixWindow *instance();

    void setCanvasView(UICanvasView *view);
    UICanvasView *canvasView() const;
    void refreshPreview();

private:
    static MatrixWindow *s_instance;
    QVBoxLayout *m_layout = nullptr;
    QPointer<UICanvasView> m_view;
};
