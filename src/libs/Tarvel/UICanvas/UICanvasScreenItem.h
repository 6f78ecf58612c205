#pragma once

#include "UICanvasItemBase.h"
#include "UICanvasShapeAttributes.h"

#include "NetSdkRecords.h"

#include <QPixmap>
#include <QString>

// One physical screen of a large screen: outline, cell grid, number, port
// label (or, in matrix mode, one output per cell), background picture and the
// resource warning. Takes input, output and ipc drops.
class TARVEL_EXPORT UICanvasScreenItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    enum { Type = QGraphicsItem::UserType + 3 };

    explicit UICanvasScreenItem(QGraphicsItem *parent = nullptr);
    ~UICanvasScreenItem() override;

    int type() const override;

    void setScreenMapInfo(const NET_SDK::_SCREEN_MAP_INFO &info);
    // The stored record with x, y, width and height from the item.
    const NET_SDK::_SCREEN_MAP_INFO getScreenMapInfo();
    void setScreenGroupInfo(NET_SDK::_SCREEN_GROUP_INFO info);
    NET_SDK::_SCREEN_GROUP_INFO getScreenGroupInfo() const;

    void setRowCount(int rows);
    int rowCount() const;
    void setColumnCount(int columns);
    int columnCount() const;

    void setCustomPaintFlag(bool flag);
    bool customPaintFlag() const;
    void setMatrixFlag();
    bool isMatrix() const;

    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const;

    void setResourceLimited(bool limited);
    bool isResourceLimited() const;

    void setText(const QString &text);
    QString text() const;

    // Item size only: the width and height attributes are not written.
    void setSize(int width, int height);

public slots:
    void onValueChanged();
    void onRoundValueChanged(const QVariant &value);

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    bool mousePressOperator(const QPointF &scenePos, const QPointF &pos) override;
    void mouseMoveMoveOperator(const QPointF &scenePos, const QPointF &pos) override;

    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void drawAxisMarks(QPainter *painter, qreal f);

    NET_SDK::_SCREEN_MAP_INFO m_screenMapInfo;
    NET_SDK::_SCREEN_GROUP_INFO m_screenGroupInfo;
    bool m_resourceLimited = false;
    QPixmap m_pixmap;
    QString m_text;
    int m_rowCount = 1;
    int m_columnCount = 1;
    bool m_matrix = false;
    bool m_customPaint = true;
    UICanvasShapeAttributes m_shape;
};
