/*
 * Joins a painted tab bar to a stack of pages and keeps both at matching indexes. The bar leads:
 * clicks and setCurrentIndex calls go to it, and its currentChanged signal then moves the stack
 * and is passed on to this widget's listeners. The layout direction puts the bar on one of four
 * sides.
 */
#include "TinyTabWidget.h"

#include "TinyTabBar.h"

#include <QBoxLayout>
#include <QStackedWidget>

namespace QCanpool {

TinyTabWidget::TinyTabWidget(QWidget *parent)
    : QWidget(parent)
{
    m_bar = new TinyTabBar(this);
    m_stack = new QStackedWidget(this);
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_bar);
    m_layout->addWidget(m_stack, 1);

    // The stack switches before the signal goes out, so a slot that calls currentWidget() gets the
    // new page.
    connect(m_bar, &TinyTabBar::currentChanged, this, [this](int index) {
        m_stack->setCurrentIndex(index);
        emit currentChanged(index);
    });
}

TinyTabWidget::~TinyTabWidget() = default;

int TinyTabWidget::addTab(QWidget *page, const QIcon &icon, const QString &label)
{
    // A null page is refused before the stack or the bar changes, since an entry in only one of
    // them would shift the indexes apart.
    if (!page)
        return -1;
    // The page must be in the stack before the bar selects its tab, because that selection
    // immediately asks the stack for the same index.
    m_stack->addWidget(page);
    const int index = m_bar->addTab(icon, label);
    // The first page becomes current, as with QTabWidget.
    if (m_bar->currentIndex() < 0)
        m_bar->setCurrentIndex(index);
    return index;
}

int TinyTabWidget::addTab(QWidget *page, const QString &label)
{
    return addTab(page, QIcon(), label);
}

int TinyTabWidget::count() const
{
    return m_bar->count();
}

int TinyTabWidget::currentIndex() const
{
    return m_bar->currentIndex();
}

QWidget *TinyTabWidget::currentWidget() const
{
    return m_stack->currentWidget();
}

QWidget *TinyTabWidget::widget(int index) const
{
    return m_stack->widget(index);
}

int TinyTabWidget::indexOf(QWidget *page) const
{
    return m_stack->indexOf(page);
}

QString TinyTabWidget::tabText(int index) const
{
    return m_bar->tabText(index);
}

void TinyTabWidget::setTabPosition(TabPosition position)
{
    m_position = position;
    // Indexed by the TabPosition values. The bar was added to the layout first, so LeftToRight at
    // West (2) puts it on the left and RightToLeft at East (3) on the right.
    static const QBoxLayout::Direction directions[] = {QBoxLayout::TopToBottom, QBoxLayout::BottomToTop,
                                                       QBoxLayout::LeftToRight, QBoxLayout::RightToLeft};
    // Keeps a value cast from an integer outside 0 to 3 within the table.
    const int i = qBound(0, int(position), 3);
    m_layout->setDirection(directions[i]);
    m_bar->setVertical(position == West || position == East);
}

TinyTabWidget::TabPosition TinyTabWidget::tabPosition() const
{
    return m_position;
}

// Like the other colour setters, this writes the bar's field directly, so update() is needed to
// schedule the repaint.
void TinyTabWidget::setHoverColor(const QColor &color)
{
    m_bar->m_hoverColor = color;
    m_bar->update();
}

void TinyTabWidget::setPressColor(const QColor &color)
{
    m_bar->m_pressColor = color;
    m_bar->update();
}

void TinyTabWidget::setTextColor(const QColor &color)
{
    m_bar->m_textColor = color;
    m_bar->update();
}

void TinyTabWidget::setSelectedTextColor(const QColor &color)
{
    m_bar->m_selectedTextColor = color;
    m_bar->update();
}

void TinyTabWidget::setBackgroundColor(const QColor &color)
{
    m_bar->m_backgroundColor = color;
    m_bar->update();
}

void TinyTabWidget::setNormalColor(const QColor &color)
{
    m_bar->m_normalColor = color;
    m_bar->update();
}

void TinyTabWidget::setSlideColor(const QColor &color)
{
    m_bar->m_slideColor = color;
    m_bar->update();
}

QRect TinyTabWidget::tabRect(int index) const
{
    const QRect r = m_bar->tabRect(index);
    // The bar's position turns its coordinates into this widget's: at South, below a stack 200
    // high, a tab at y 0 is reported at y 200. A null rectangle passes through unchanged.
    return r.isNull() ? r : r.translated(m_bar->pos());
}

void TinyTabWidget::setCurrentIndex(int index)
{
    m_bar->setCurrentIndex(index);
}

void TinyTabWidget::setCurrentWidget(QWidget *page)
{
    // A page not in the stack gives -1, which the bar ignores, so the current page stays.
    m_bar->setCurrentIndex(m_stack->indexOf(page));
}

} // namespace QCanpool
