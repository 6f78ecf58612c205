#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace QCanpool {

// Lets a frameless top-level window be resized by dragging its edges: the
// window keeps a thin margin free of children, and a press there hands the
// resize to the window system.
class FramelessResizer : public QObject
{
    Q_OBJECT
public:
    static constexpr int Margin = 4;

    explicit FramelessResizer(QWidget *window);
    ~FramelessResizer() override;

    void setEnabled(bool enabled);
    bool isEnabled() const;

    Qt::Edges edgesAt(const QPoint &pos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateCursor(const QPoint &pos);
    void dragTo(const QPoint &globalPos);

    QWidget *m_window = nullptr;
    // Fallback when the window system cannot resize the window itself.
    Qt::Edges m_dragEdges;
    QPoint m_pressGlobal;
    QRect m_startGeometry;
    bool m_enabled = true;
    bool m_cursorSet = false;
};

} // namespace QCanpool
