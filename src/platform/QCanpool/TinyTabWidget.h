#pragma once

#include "QCanpoolGlobal.h"

#include <QIcon>
#include <QWidget>

class QStackedWidget;
class QBoxLayout;

namespace QCanpool {

class TinyTabBar;

// A self-painted tab bar above (position 0) or left of (position 2) a stack of pages.
class QCANPOOL_EXPORT TinyTabWidget : public QWidget
{
    Q_OBJECT
public:
    enum TabPosition { North = 0, South = 1, West = 2, East = 3 };
    Q_ENUM(TabPosition)

    explicit TinyTabWidget(QWidget *parent = nullptr);
    ~TinyTabWidget() override;

    int addTab(QWidget *page, const QIcon &icon, const QString &label);
    int addTab(QWidget *page, const QString &label);

    int count() const;
    int currentIndex() const;
    QWidget *currentWidget() const;
    QWidget *widget(int index) const;
    int indexOf(QWidget *page) const;
    QString tabText(int index) const;

    void setTabPosition(TabPosition position);
    TabPosition tabPosition() const;

    void setHoverColor(const QColor &color);
    void setPressColor(const QColor &color);
    void setTextColor(const QColor &color);
    void setSelectedTextColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    void setNormalColor(const QColor &color);
    void setSlideColor(const QColor &color);

    // Geometry of a tab in the widget's coordinates (for clicks in tests and tips).
    QRect tabRect(int index) const;

public slots:
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget *page);

signals:
    void currentChanged(int index);

private:
    TinyTabBar *m_bar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QBoxLayout *m_layout = nullptr;
    TabPosition m_position = North;
};

} // namespace QCanpool
