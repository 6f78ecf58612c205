/*
 * Declares the bar that holds titles, icons and the current index but knows nothing of pages; its
 * user follows currentChanged to switch them.
 */
#pragma once

#include <QColor>
#include <QIcon>
#include <QVector>
#include <QWidget>

namespace QCanpool {

// The painted tab row of TinyTabWidget: horizontal (tabs side by side) or
// vertical (tabs stacked, icon above text).
class TinyTabBar : public QWidget
{
    Q_OBJECT
public:
    explicit TinyTabBar(QWidget *parent = nullptr);
    ~TinyTabBar() override;

    int addTab(const QIcon &icon, const QString &text);
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QString tabText(int index) const;
    // Gives a null rectangle for an index out of range.
    QRect tabRect(int index) const;
    int tabAt(const QPoint &pos) const;

    void setVertical(bool vertical);
    bool isVertical() const;

    // paintEvent reads these colours directly; after writing one, call update() to show it.
    QColor m_hoverColor;
    QColor m_pressColor;
    QColor m_textColor;
    QColor m_selectedTextColor;
    QColor m_backgroundColor;
    QColor m_normalColor;
    QColor m_slideColor;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Tab
    {
        QIcon icon;
        QString text;
    };

    QSize tabSize(int index) const;
    // The common width of vertical tabs: the longest title plus 16 pixels, but at least 96.
    int verticalWidth() const;

    QVector<Tab> m_tabs;
    // -1 until a first selection is made.
    int m_current = -1;
    int m_hovered = -1;
    // Tab taken by the last left press, -1 again after a release.
    int m_pressed = -1;
    bool m_vertical = false;
};

} // namespace QCanpool
