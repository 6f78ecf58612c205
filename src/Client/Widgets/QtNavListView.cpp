/*
 * Joins the navigation model and delegate into a ready list view. Loading calls go on to the
 * model, a press on a row reaches the model's collapse slot through a signal, and the delegate
 * calls back into this class for colours and switches while it paints. The setters for the look
 * only store, so a new look appears when rows are next painted.
 */
#include "Widgets/QtNavListView.h"

#include "Widgets/QtNavListDelegate.h"
#include "Widgets/QtNavListModel.h"

QtNavListView::QtNavListView(QWidget *parent)
    : QListView(parent)
{
    // Delivers mouse moves without a held button, so that the hover state can follow the pointer.
    setMouseTracking(true);
    // Model and delegate are children of the view and are deleted with it. They must exist before
    // attachModel passes them on.
    m_model = new QtNavListModel(this);
    m_delegate = new QtNavListDelegate(this);
    attachModel();
    // The signal comes with the press itself, so a parent toggles before the button is released.
    connect(this, &QListView::pressed, m_model, &QtNavListModel::collapse);
}

QtNavListModel *QtNavListView::navModel() const
{
    return m_model;
}

bool QtNavListView::infoVisible() const
{
    return m_infoVisible;
}

bool QtNavListView::lineVisible() const
{
    return m_lineVisible;
}

bool QtNavListView::iconBgcVisible() const
{
    return m_iconBgcVisible;
}

QtNavListView::IconStyle QtNavListView::iconStyle() const
{
    return m_iconStyle;
}

QColor QtNavListView::lineColor() const
{
    return m_lineColor;
}

QColor QtNavListView::backColor(int state) const
{
    // The state is clamped to the array, so 5 would give the hover colour.
    return m_backColors[qBound(0, state, 2)];
}

QColor QtNavListView::textColor(int state) const
{
    return m_textColors[qBound(0, state, 2)];
}

void QtNavListView::attachModel()
{
    setModel(m_model);
    setItemDelegate(m_delegate);
}

void QtNavListView::readData(QString xmlFileName)
{
    m_model->readData(xmlFileName);
    attachModel();
}

void QtNavListView::setData(QStringList listItem)
{
    m_model->setItems(listItem);
    attachModel();
}

void QtNavListView::setInfoVisible(bool visible)
{
    m_infoVisible = visible;
}

void QtNavListView::setLineVisible(bool visible)
{
    m_lineVisible = visible;
}

void QtNavListView::setIconBgcVisible(bool visible)
{
    m_iconBgcVisible = visible;
}

void QtNavListView::setIconStyle(IconStyle style)
{
    m_iconStyle = style;
}

void QtNavListView::setLineColor(QColor color)
{
    m_lineColor = color;
}

// The array order must match the state numbers the delegate passes to backColor.
void QtNavListView::setBackColor(QColor normalColor, QColor selectedColor, QColor hoverColor)
{
    m_backColors[0] = normalColor;
    m_backColors[1] = selectedColor;
    m_backColors[2] = hoverColor;
}

void QtNavListView::setTextColor(QColor normalColor, QColor selectedColor, QColor hoverColor)
{
    m_textColors[0] = normalColor;
    m_textColors[1] = selectedColor;
    m_textColors[2] = hoverColor;
}
