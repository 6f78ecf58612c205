/*
 * Shows a picture file as a canvas item. A path reaches loadImage from the constructor or from the
 * path attribute's change signal; a picture that decodes hands its size and proportions to the
 * base class, and customPaint stretches it over the item's rectangle. The attribute must exist
 * before the first loadImage, which writes the path back into it.
 */
#include "UICanvasImageItem.h"

#include "NDAttributeGroup.h"
#include "NDNodeBase.h"
#include "NDStringAttribute.h"

#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QPainter>

UICanvasImageItem::UICanvasImageItem(QGraphicsItem *parent)
    : UICanvasItemBase(parent)
{
    NDAttributeGroup *group = m_pCurrentNode->addAttributeGroup(QStringLiteral("ImageAttr"), tr("Image Attribute"));
    m_imagePathAttribute = new NDStringAttribute;
    m_imagePathAttribute->setName(QStringLiteral("imagePath"));
    m_imagePathAttribute->setDisplayName(tr("Image Path: "));
    m_imagePathAttribute->setShowButton(true);
    m_imagePathAttribute->setButtonString(tr("Browse"));
    m_imagePathAttribute->setButtonFunction([this](QString &path) { return browseImage(path); });
    m_pCurrentNode->addAttribute(group, m_imagePathAttribute);
    connect(m_imagePathAttribute, &NDAttributeBase::valueChanged, this, &UICanvasImageItem::onAttributeValueChanged);
    loadImage(QStringLiteral("./t3.jpg"));
}

UICanvasImageItem::~UICanvasImageItem() = default;

void UICanvasImageItem::loadImage(const QString &path)
{
    QImageReader reader(path);
    m_pixmap = QPixmap::fromImage(reader.read());
    // An unreadable file has already replaced the old picture with a null pixmap; this function
    // then leaves size, ratio and path attribute as they were.
    if (!m_pixmap.isNull()) {
        setSize(m_pixmap.size());
        setItemResizeable(true);
        // The ratio is width over height: a 400 x 200 picture gives 2.0.
        setItemResizeRatio(true, double(m_pixmap.width()) / double(m_pixmap.height()));
        // Disconnected during the write-back, since a change signal from setValue would load the
        // same file again.
        disconnect(m_imagePathAttribute, &NDAttributeBase::valueChanged, this,
                   &UICanvasImageItem::onAttributeValueChanged);
        m_imagePathAttribute->setValue(path, false);
        connect(m_imagePathAttribute, &NDAttributeBase::valueChanged, this,
                &UICanvasImageItem::onAttributeValueChanged);
    }
    update();
}

// Writes path only when a file was chosen; a cancelled dialog returns false.
bool UICanvasImageItem::browseImage(QString &path)
{
    const QString chosen = QFileDialog::getOpenFileName(nullptr, tr("Open Image File"), QStringLiteral("./"),
                                                        tr("Image Files (*.bmp *.png *.jpg)"));
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

QPixmap UICanvasImageItem::getPixmap() const
{
    return m_pixmap;
}

void UICanvasImageItem::onAttributeValueChanged(const QVariant &value)
{
    loadImage(value.toString());
}

void UICanvasImageItem::customPaint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    const QRectF rect = getCustomRect();
    if (!m_pixmap.isNull())
        painter->drawPixmap(QRect(int(rect.x()), int(rect.y()), int(rect.width()), int(rect.height())), m_pixmap);
    painter->restore();
}
