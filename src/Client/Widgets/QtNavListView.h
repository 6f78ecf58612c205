/*
 * A list view that owns its model and delegate and holds the look of the rows. Callers load data
 * and choose the look through the slots; the delegate reads the look back through the getters.
 */
#pragma once

#include <QColor>
#include <QListView>
#include <QStringList>

// Forward declarations are enough here, as the class holds only pointers to these types.
class QtNavListModel;
class QtNavListDelegate;

// Navigation list: parent rows with collapsible child rows; a click on a parent row
// collapses or expands it.
class QtNavListView : public QListView
{
    Q_OBJECT

public:
    enum IconStyle { IconStyleCross = 0, IconStyleTriangle = 1 };
    Q_ENUM(IconStyle)

    explicit QtNavListView(QWidget *parent = nullptr);

    QtNavListModel *navModel() const;
    bool infoVisible() const;
    bool lineVisible() const;
    bool iconBgcVisible() const;
    IconStyle iconStyle() const;
    QColor lineColor() const;
    // The state is 0 for normal, 1 for selected and 2 for hover; other numbers are clamped to that
    // range.
    QColor backColor(int state) const;
    QColor textColor(int state) const;

public slots:
    void readData(QString xmlFileName);
    void setData(QStringList listItem);
    void setInfoVisible(bool visible);
    void setLineVisible(bool visible);
    void setIconBgcVisible(bool visible);
    void setIconStyle(IconStyle style);
    void setLineColor(QColor color);
    void setBackColor(QColor normalColor, QColor selectedColor, QColor hoverColor);
    void setTextColor(QColor normalColor, QColor selectedColor, QColor hoverColor);

private:
    void attachModel();

    QtNavListModel *m_model = nullptr;
    QtNavListDelegate *m_delegate = nullptr;
    bool m_infoVisible = true;
    bool m_lineVisible = true;
    bool m_iconBgcVisible = true;
    IconStyle m_iconStyle = IconStyleCross;
    QColor m_lineColor = QColor(214, 216, 224);
    // Indexed by row state: normal, selected, hover. m_textColors uses the same order.
    QColor m_backColors[3] = {QColor(239, 241, 250), QColor(133, 153, 216), QColor(209, 216, 240)};
    QColor m_textColors[3] = {QColor(58, 58, 58), QColor(255, 255, 255), QColor(59, 59, 59)};
};
