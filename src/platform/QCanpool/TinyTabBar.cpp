/*
 * Lays out, paints and hit-tests a row or column of tabs without child widgets. tabSize feeds
 * tabRect, and both paintEvent and tabAt use tabRect, so the drawn and the clickable areas are the
 * same. The mouse handlers keep a hovered and a pressed index, which paintEvent turns into overlay
 * colours. A left press selects at once through setCurrentIndex, and listeners hear of it through
 * currentChanged.
 */
#include "TinyTabBar.h"

#include <QMouseEvent>
#include <QPainter>

namespace QCanpool {

namespace {

constexpr int IconSize = 24;
constexpr int HorizontalTabHeight = 40;
constexpr int VerticalTabWidth = 96;
constexpr int VerticalTabHeight = 64;
constexpr int SlideWidth = 3;

} // namespace

TinyTabBar::TinyTabBar(QWidget *parent)
    : QWidget(parent)
    , m_hoverColor(255, 255, 255, 50)
    , m_pressColor(0, 0, 0, 100)
    , m_textColor(Qt::white)
    , m_selectedTextColor(Qt::white)
    , m_backgroundColor(0, 100, 200, 100)
    , m_normalColor(0, 100, 200, 100)
    , m_slideColor(250, 0, 0)
{
    // Without tracking, moves arrive only while a button is held, and the hover colour would not
    // follow the pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

TinyTabBar::~TinyTabBar() = default;

// Adding does not select, not even the first tab: m_current stays as it is until setCurrentIndex.
// updateGeometry makes a surrounding layout read the new size hint.
int TinyTabBar::addTab(const QIcon &icon, const QString &text)
{
    m_tabs.append({icon, text});
    updateGeometry();
    update();
    return m_tabs.size() - 1;
}

int TinyTabBar::count() const
{
    return m_tabs.size();
}

int TinyTabBar::currentIndex() const
{
    return m_current;
}

void TinyTabBar::setCurrentIndex(int index)
{
    // An unchanged index emits nothing, so a listener may set the same index back without a loop.
    // -1 is refused too, so a selection cannot be cleared.
    if (index < 0 || index >= m_tabs.size() || index == m_current)
        return;
    m_current = index;
    update();
    emit currentChanged(index);
}

QString TinyTabBar::tabText(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index).text : QString();
}

// The index must be valid, as the horizontal branch reads the tab unchecked; tabRect tests the
// range first and sizeHint loops within it.
QSize TinyTabBar::tabSize(int index) const
{
    if (m_vertical)
        return QSize(verticalWidth(), VerticalTabHeight);
    const Tab &tab = m_tabs.at(index);
    // 32 is the 16-pixel inset that paintEvent leaves on both sides; an icon adds its 24 pixels
    // and a gap of 6. A 70-pixel title with an icon gives 132; a 20-pixel title alone gives 52,
    // raised to 80.
    int width = fontMetrics().horizontalAdvance(tab.text) + 32;
    if (!tab.icon.isNull())
        width += IconSize + 6;
    return QSize(qMax(width, 80), HorizontalTabHeight);
}

int TinyTabBar::verticalWidth() const
{
    // Wide enough for the longest title, so titles are not cut.
    int width = VerticalTabWidth;
    for (const Tab &tab : m_tabs)
        width = qMax(width, fontMetrics().horizontalAdvance(tab.text) + 16);
    return width;
}

QRect TinyTabBar::tabRect(int index) const
{
    if (index < 0 || index >= m_tabs.size())
        return QRect();
    // Tabs start where the earlier ones end, so vertical tab 2 starts at y 128. Across the bar a
    // tab fills the widget's actual size, not its hint.
    int offset = 0;
    for (int i = 0; i < index; ++i) {
        const QSize s = tabSize(i);
        offset += m_vertical ? s.height() : s.width();
    }
    const QSize s = tabSize(index);
    if (m_vertical)
        return QRect(0, offset, width(), s.height());
    return QRect(offset, 0, s.width(), height());
}

int TinyTabBar::tabAt(const QPoint &pos) const
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (tabRect(i).contains(pos))
            return i;
    }
    return -1;
}

void TinyTabBar::setVertical(bool vertical)
{
    m_vertical = vertical;
    // The bar stretches along its tabs and is fixed across them, so the policies swap with the
    // direction.
    setSizePolicy(vertical ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                  vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    updateGeometry();
    update();
}

bool TinyTabBar::isVertical() const
{
    return m_vertical;
}

QSize TinyTabBar::sizeHint() const
{
    if (m_vertical)
        return QSize(verticalWidth(), VerticalTabHeight * qMax(1, m_tabs.size()));
    int width = 0;
    for (int i = 0; i < m_tabs.size(); ++i)
        width += tabSize(i).width();
    return QSize(qMax(width, 80), HorizontalTabHeight);
}

QSize TinyTabBar::minimumSizeHint() const
{
    // Asks for the length of one tab only, so adding tabs does not raise the window's minimum
    // length.
    return m_vertical ? QSize(verticalWidth(), VerticalTabHeight) : QSize(80, HorizontalTabHeight);
}

void TinyTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
    for (int i = 0; i < m_tabs.size(); ++i) {
        const Tab &tab = m_tabs.at(i);
        const QRect r = tabRect(i);
        const bool selected = i == m_current;
        // The order matters, as the default colours are translucent and blend: background, tab
        // colour, then at most one overlay, where pressed wins over selected or hovered.
        painter.fillRect(r, m_normalColor);
        if (i == m_pressed)
            painter.fillRect(r, m_pressColor);
        else if (selected || i == m_hovered)
            painter.fillRect(r, m_hoverColor);
        if (selected) {
            // bottom() is the last row inside the tab, hence the + 1: in a tab 40 high the line
            // covers rows 37 to 39.
            const QRect slide = m_vertical ? QRect(r.left(), r.top(), SlideWidth, r.height())
                                           : QRect(r.left(), r.bottom() - SlideWidth + 1, r.width(), SlideWidth);
            painter.fillRect(slide, m_slideColor);
        }

        painter.setPen(selected ? m_selectedTextColor : m_textColor);
        if (m_vertical) {
            QRect textRect = r;
            if (!tab.icon.isNull()) {
                // The icon covers rows 8 to 31 of the tab, and the title is centred in what
                // remains from row 33 down.
                const QRect iconRect(r.center().x() - IconSize / 2, r.top() + 8, IconSize, IconSize);
                tab.icon.paint(&painter, iconRect);
                textRect.setTop(iconRect.bottom() + 2);
            }
            painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                             fontMetrics().elidedText(tab.text, Qt::ElideRight, r.width() - 4));
        } else {
            QRect textRect = r.adjusted(16, 0, -16, 0);
            if (!tab.icon.isNull()) {
                const QRect iconRect(textRect.left(), r.center().y() - IconSize / 2, IconSize, IconSize);
                tab.icon.paint(&painter, iconRect);
                // right() is the icon's last column, so + 7 leaves the 6-pixel gap counted in
                // tabSize.
                textRect.setLeft(iconRect.right() + 7);
            }
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, tab.text);
        }
    }
}

void TinyTabBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press beyond the last tab gives -1, which leaves the selection alone.
    m_pressed = tabAt(event->pos());
    if (m_pressed >= 0)
        setCurrentIndex(m_pressed);
    update();
}

void TinyTabBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = -1;
    update();
    QWidget::mouseReleaseEvent(event);
}

void TinyTabBar::mouseMoveEvent(QMouseEvent *event)
{
    const int hovered = tabAt(event->pos());
    // Moves arrive constantly with tracking on, so a repaint is asked for only when the tab under
    // the pointer changes.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TinyTabBar::leaveEvent(QEvent *event)
{
    m_hovered = -1;
    update();
    QWidget::leaveEvent(event);
}

} // namespace QCanpool
