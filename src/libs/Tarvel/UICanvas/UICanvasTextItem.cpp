/*
 * Draws one line of text as filled and stroked glyph outlines over an optional background. The
 * attributes hold the editable values, and m_currentText and m_font hold what is measured and
 * painted. Text and font size changes run through their slots into setCurrentText() and
 * setCurrentFont(), which fit the item to the text; the other four attributes only repaint.
 * setScreenOSDInfo() feeds a whole record through the same attributes and then replaces the fitted
 * size with the size in the record.
 */
#include "UICanvasTextItem.h"

#include "UICanvasAttributeFactory.h"

#include "NDBoolAttribute.h"
#include "NDColorAttribute.h"
#include "NDIntAttribute.h"
#include "NDStringAttribute.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
// The origin is the left end of the baseline, not the top left corner of the text.
QPainterPath textPath(const QFont &font, const QString &text, const QPointF &origin)
{
    QPainterPath path;
    path.addText(origin, font, text);
    return path;
}
} // namespace

UICanvasTextItem::UICanvasTextItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
    , m_currentText(QStringLiteral("Canvas"))
    , m_font(QApplication::font())
{
    m_font.setPointSize(25);
    setItemResizeable(false);

    m_textAttribute =
        UICanvasAttributeFactory::make<NDStringAttribute>(this, QStringLiteral("text"), tr("Text: "), m_currentText);
    m_textAttribute->setShowButton(false);
    m_fontSizeAttribute = UICanvasAttributeFactory::make<NDIntAttribute>(
            this, QStringLiteral("fontSize"), tr("Font Size: "), m_font.pointSize());
    m_fontSizeAttribute->setValueRange(1, 255);
    m_penSizeAttribute =
        UICanvasAttributeFactory::make<NDIntAttribute>(this, QStringLiteral("penSize"), tr("Pen Size: "), 1);
    m_penSizeAttribute->setValueRange(1, 10);
    m_textColorAttribute = UICanvasAttributeFactory::make<NDColorAttribute>(
            this, QStringLiteral("textColor"), tr("Text Color: "), QColor(255, 255, 255, 255));
    m_fillEnableAttribute = UICanvasAttributeFactory::make<NDBoolAttribute>(
            this, QStringLiteral("bFillColorOutline"), tr("Is Fill Color: "), true);
    m_fillColorAttribute = UICanvasAttributeFactory::make<NDColorAttribute>(
            this, QStringLiteral("fillColor"), tr("Fill Color: "), QColor(0, 0, 255, 255));

    // These four leave the size of the item alone, so a repaint is enough. Text and font size need
    // slots that measure again.
    for (NDAttributeBase *attribute : std::initializer_list<NDAttributeBase *>{
             m_penSizeAttribute, m_textColorAttribute, m_fillEnableAttribute, m_fillColorAttribute})
        connect(attribute, &NDAttributeBase::valueChanged, this, &UICanvasTextItem::onValueChanged);
    connect(m_textAttribute, &NDAttributeBase::valueChanged, this, &UICanvasTextItem::onTextValueChanged);
    connect(m_fontSizeAttribute, &NDAttributeBase::valueChanged, this, &UICanvasTextItem::onFontSizeValueChanged);

    setCurrentText(QStringLiteral("Canvas"));
}

UICanvasTextItem::~UICanvasTextItem() = default;

int UICanvasTextItem::type() const
{
    return Type;
}

// Measures m_currentText with m_font, so both must be up to date before the call. Fractions are
// cut off: 120.7 x 30.4 becomes 120 x 30.
void UICanvasTextItem::fitSizeToText()
{
    const QRectF bounds = QFontMetricsF(m_font).boundingRect(m_currentText);
    UICanvasItemBase::setSize(int(bounds.width()), int(bounds.height()));
    prepareGeometryChange();
    update();
}

void UICanvasTextItem::setCurrentText(const QString &text)
{
    m_currentText = text;
    {
        // Without the blocker a changed value would come back through onTextValueChanged() into
        // this method.
        const QSignalBlocker blocker(m_textAttribute);
        m_textAttribute->setValue(text, false);
    }
    fitSizeToText();
}

QString UICanvasTextItem::getCurrentText() const
{
    return m_currentText;
}

void UICanvasTextItem::setCurrentFont(const QFont &font)
{
    m_font = font;
    // The fraction is dropped: 25 gives 20, and 12 gives 9 (from 9.6). Passing the result of
    // getCurrentFont() back in shrinks the text again, from 20 to 16.
    m_font.setPointSize(int(font.pointSizeF() * 0.8));
    fitSizeToText();
}

QFont UICanvasTextItem::getCurrentFont() const
{
    return m_font;
}

// The order matters. The font is in place before the size attribute, because
// onFontSizeValueChanged() copies family and style from m_font. The bitmap size comes last,
// because the font and text steps fit the item to the text and would overwrite it.
void UICanvasTextItem::setScreenOSDInfo(const NET_SDK::_SCREEN_OSD_INFO &info)
{
    m_osdInfo = info;
    m_font = info.font;
    m_xAttribute->setValue(info.x, false);
    m_yAttribute->setValue(info.y, false);
    // Written even when the value is unchanged, so the font is always
    // rebuilt from the record: applying a record twice gives the same size.
    if (m_fontSizeAttribute->getValue().toInt() == info.font.pointSize())
        onFontSizeValueChanged(info.font.pointSize());
    else
        m_fontSizeAttribute->setValue(info.font.pointSize(), false);
    m_textAttribute->setValue(info.text, false);
    m_textColorAttribute->setValue(info.textColor, false);
    // The background is on for an alpha of 1 or more and off for a fully transparent colour.
    m_fillEnableAttribute->setValue(info.backgroundColor.alpha() > 0, false);
    m_fillColorAttribute->setValue(info.backgroundColor, false);
    UICanvasItemBase::setSize(info.bitmapWidth, info.bitmapHeight);
    prepareGeometryChange();
    update();
}

// Gives back the record as last set. Later changes to text, font, colours or position are not
// merged into it.
NET_SDK::_SCREEN_OSD_INFO UICanvasTextItem::getScreenOSDInfo() const
{
    return m_osdInfo;
}

void UICanvasTextItem::onValueChanged()
{
    update();
}

void UICanvasTextItem::onTextValueChanged(const QVariant &text)
{
    setCurrentText(text.toString());
    update();
}

void UICanvasTextItem::onFontSizeValueChanged(const QVariant &fontSize)
{
    QFont font = m_font;
    // Sizes below 1 are raised to 1, as Qt rejects point sizes of zero or less. The size is taken
    // from the attribute and not from m_font, so repeated calls with 25 give 20 each time.
    font.setPointSize(std::max(1, fontSize.toInt()));
    setCurrentFont(font);
    update();
}

void UICanvasTextItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF rect(0, 0, m_size.width(), m_size.height());
    painter->setPen(Qt::NoPen);
    if (m_fillEnableAttribute->getValue().toBool())
        painter->setBrush(QBrush(m_fillColorAttribute->getValue().value<QColor>(), Qt::SolidPattern));
    else
        painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);

    const QFontMetricsF metrics(m_font);
    const QRectF bounds = metrics.boundingRect(m_currentText);
    // Centres the text horizontally and puts the baseline one descent above the bottom edge. With
    // an item of 200 x 40, text 150 wide and a descent of 8, the origin is (25, 32).
    const QPointF origin(int((rect.width() - bounds.width()) / 2), rect.height() - metrics.descent());
    const QPainterPath mainPath = textPath(m_font, m_currentText, origin);
    QPainterPath strikeOut;
    QPainterPath underline;
    if (m_font.strikeOut()) {
        QFont plain = m_font;
        plain.setStrikeOut(false);
        const QPainterPath other = textPath(plain, m_currentText, origin);
        // The union minus the intersection keeps only what differs between the text with and
        // without the line, which isolates the strike-out. An underline is in both paths and so
        // drops out.
        strikeOut = mainPath.united(other).subtracted(mainPath.intersected(other));
    }
    if (m_font.underline()) {
        QFont plain = m_font;
        plain.setUnderline(false);
        const QPainterPath other = textPath(plain, m_currentText, origin);
        underline = mainPath.united(other).subtracted(mainPath.intersected(other));
    }
    const QColor color = m_textColorAttribute->getValue().value<QColor>();
    QPen pen(color);
    // The pen has the colour of the fill and is centred on the glyph outline, so a larger size
    // makes the letters bolder: 4 adds 2 on the outer side.
    pen.setWidth(m_penSizeAttribute->getValue().toInt());
    painter->setPen(pen);
    painter->setBrush(QBrush(color, Qt::SolidPattern));
    painter->drawPath(mainPath);
    // Both line paths are empty when the font lacks that style, and drawing them then has no
    // effect.
    painter->drawPath(strikeOut);
    painter->drawPath(underline);
}
