#pragma once

#include "QCanpoolGlobal.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

class QLabel;
class QToolButton;
class QHBoxLayout;

namespace QCanpool {

// Title bar of the kit's frameless windows: icon, title and the minimise,
// maximise and close buttons. It follows the window's title, icon and flags;
// dragging it moves the window, a double click toggles maximisation.
class QCANPOOL_EXPORT FancyBar : public QWidget
{
    Q_OBJECT
public:
    // Values 0..3 as stored in the "style" setting.
    enum TitleBarStyle {
        WindowStyle = 0,  // icon and title left, buttons right
        ClassicStyle = 1, // title centred
        MergedStyle = 2,  // slim bar drawn over the window background
        DialogStyle = 3   // close button only
    };
    Q_ENUM(TitleBarStyle)

    explicit FancyBar(QWidget *parent = nullptr);
    ~FancyBar() override;

    void setTitleBarStyle(int style);
    int titleBarStyle() const;

    void setHoverColor(const QColor &color);
    void setPressColor(const QColor &color);
    void setTextColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    QColor hoverColor() const;
    QColor pressColor() const;
    QColor textColor() const;
    QColor backgroundColor() const;

    void setTitle(const QString &title);
    QString title() const;
    void setIcon(const QIcon &icon);

    // Whether dragging the bar moves the window and double clicks maximise.
    void setWidgetMovable(bool movable);
    bool isWidgetMovable() const;
    void setWidgetMaximizable(bool maximizable);
    bool isWidgetMaximizable() const;

    // Follows the window flags: buttons for the missing hints are hidden.
    void updateButtons(Qt::WindowFlags flags);

    QToolButton *closeButton() const;
    QToolButton *minimizeButton() const;
    QToolButton *maximizeButton() const;

signals:
    void maximizationChanged(bool maximized);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggleMaximized();
    void updateLook();
    void updateMaximizeButton();

    QWidget *m_window = nullptr;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QToolButton *m_minButton = nullptr;
    QToolButton *m_maxButton = nullptr;
    QToolButton *m_closeButton = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QIcon m_icon;
    QColor m_hoverColor;
    QColor m_pressColor;
    QColor m_textColor;
    QColor m_backgroundColor;
    Qt::WindowFlags m_flags;
    int m_style = WindowStyle;
    bool m_movable = true;
    bool m_maximizable = true;
    // Fallback when the window system cannot move the window itself.
    bool m_dragging = false;
    QPoint m_dragOffset;
};

} // namespace QCanpool
