#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class QMenu;
class QVBoxLayout;

// A frame holding one child widget that the user moves and resizes inside its parent
// with the mouse (middle zone moves, 6-pixel grips along edges and corners resize) or
// with Ctrl+arrow (move) and Shift+arrow (resize).
class TContainer : public QWidget
{
    Q_OBJECT

public:
    enum Mode { None = 0, Move = 1, ResizeTopLeft = 2, ResizeTop = 3, ResizeTopRight = 4, ResizeRight = 5,
                ResizeBottomRight = 6, ResizeBottom = 7, ResizeBottomLeft = 8, ResizeLeft = 9 };

    static constexpr int Margin = 6;

    TContainer(QWidget *parent, const QPoint &position, QWidget *child = nullptr);
    ~TContainer() override;

    void setContextMenu(QMenu *menu);
    QMenu *contextMenu() const;
    int mode() const;
    QWidget *childWidget() const;

signals:
    void inFocus(bool mode);
    void outFocus(bool mode);
    void newGeometry(QRect rect);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseMode(const QPoint &pointInParent);
    void setMode(int mode, Qt::CursorShape shape);
    void dragTo(const QPoint &globalPos, const QPoint &localPos);
    void repaintParent();

    QWidget *m_child = nullptr;
    QMenu *m_menu = nullptr;
    int m_mode = None;
    QPoint m_pressOffset;
    QVBoxLayout *m_layout = nullptr;
    bool m_inFocus = true;
    bool m_menuShowing = false;
};
