/*
 * Declares a text item that keeps its text and font beside the attributes through which they are
 * edited. Setters and attribute slots meet in the same private fitting step, so the item size
 * follows the text until a record sets its own size.
 */
#pragma once

#include "UICanvasItemBase.h"

#include "NetSdkRecords.h"

#include <QFont>
#include <QString>

class NDBoolAttribute;
class NDColorAttribute;
class NDIntAttribute;
class NDStringAttribute;

// The wall's subtitle: one line of outlined text on an optional background.
class TARVEL_EXPORT UICanvasTextItem : public UICanvasItemBase
{
    Q_OBJECT

public:
    // qgraphicsitem_cast compares this value with type(), so it has to differ from that of other
    // item classes.
    enum { Type = QGraphicsItem::UserType + 6 };

    explicit UICanvasTextItem(QGraphicsItem *parent = nullptr);
    ~UICanvasTextItem() override;

    int type() const override;

    void setCurrentText(const QString &text);
    QString getCurrentText() const;
    // The item font becomes the font at 0.8 of its point size.
    void setCurrentFont(const QFont &font);
    QFont getCurrentFont() const;

    void setScreenOSDInfo(const NET_SDK::_SCREEN_OSD_INFO &info);
    NET_SDK::_SCREEN_OSD_INFO getScreenOSDInfo() const;

public slots:
    void onValueChanged();
    void onTextValueChanged(const QVariant &text);
    void onFontSizeValueChanged(const QVariant &fontSize);

protected:
    void customPaint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // To be called after m_currentText or m_font has changed.
    void fitSizeToText();

    QString m_currentText;
    QFont m_font;
    // Changed by setScreenOSDInfo() only, so it can lag behind the attributes.
    NET_SDK::_SCREEN_OSD_INFO m_osdInfo;
    NDStringAttribute *m_textAttribute = nullptr;
    NDIntAttribute *m_fontSizeAttribute = nullptr;
    NDIntAttribute *m_penSizeAttribute = nullptr;
    NDColorAttribute *m_textColorAttribute = nullptr;
    NDBoolAttribute *m_fillEnableAttribute = nullptr;
    NDColorAttribute *m_fillColorAttribute = nullptr;
};
