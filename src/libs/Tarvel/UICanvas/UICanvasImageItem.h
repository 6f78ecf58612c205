/*
 * Declares a canvas item that displays the picture named by its path attribute and reloads it when
 * that attribute changes.
 */
#pragma once

#include "UICanvasItemBase.h"

#include <QPixmap>
#include <QString>

class NDStringAttribute;

class TARVEL_EXPORT UICanvasImageItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    explicit UICanvasImageItem(QGraphicsItem *parent = nullptr);
    ~UICanvasImageItem() override;

    void loadImage(const QString &path);
    bool browseImage(QString &path);
    QPixmap getPixmap() const;

public slots:
    void onAttributeValueChanged(const QVariant &value);

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    NDStringAttribute *m_imagePathAttribute = nullptr;
    /* Null after a failed load; customPaint then draws no picture. */
    QPixmap m_pixmap;
};
