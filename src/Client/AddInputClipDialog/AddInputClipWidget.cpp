/*
 * Keeps four spin boxes and a drawn frame in step. The boxes hold the clip in source pixels and
 * are its only store: clip() reads them, setClip() writes them together, and the change handlers
 * limit one box at a time against its partner. Each path ends in updateOverlay(), which scales the
 * values to the renderer widget and does nothing until source size, renderer and overlay are all
 * known, so these may be set in any order.
 */
#include "AddInputClipDialog/AddInputClipWidget.h"

#include "AddInputClipDialog/CustomVideoFilter.h"
#include "Common/DialogForm.h"

#include <QtAV/VideoRenderer.h>

#include "ui_AddInputClipWidget.h"

#include <QEvent>

AddInputClipWidget::AddInputClipWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::AddInputClipWidget)
{
    ui->setupUi(this);
    for (QSpinBox *box : {ui->spinBoxX, ui->spinBoxY, ui->spinBoxWidth, ui->spinBoxHeight})
        box->setRange(0, MaxInputPixels);
}

AddInputClipWidget::~AddInputClipWidget()
{
    if (m_rendererWidget)
        m_rendererWidget->removeEventFilter(this);
    delete ui;
}

QWidget *AddInputClipWidget::previewArea() const
{
    return ui->widgetPreview;
}

void AddInputClipWidget::setSourceSize(const QSize &size)
{
    m_sourceSize = size;
    // Writing the current values back cuts them to the new bounds and redraws the frame.
    setClip(clip());
}

void AddInputClipWidget::setPreviewRenderer(QtAV::VideoRenderer *renderer)
{
    // The filter moves with the renderer; left on the old widget, it would still be called for
    // that widget's events.
    if (m_rendererWidget)
        m_rendererWidget->removeEventFilter(this);
    m_rendererWidget = renderer ? renderer->widget() : nullptr;
    // The scale follows the preview's size as the layout settles.
    if (m_rendererWidget)
        m_rendererWidget->installEventFilter(this);
    updateOverlay();
}

void AddInputClipWidget::setClipOverlay(CustomVideoFilter *overlay)
{
    m_overlay = overlay;
    updateOverlay();
}

void AddInputClipWidget::setClip(const QRect &clip)
{
    QRect cut = clip;
    // In a 1920x1080 source the clip (1800, 0, 400, 300) is cut to (1800, 0, 120, 300). A clip
    // wholly outside the source becomes four zeros.
    if (hasSource())
        cut = clip.intersected(QRect(QPoint(0, 0), m_sourceSize));
    {
        // Without the blockers the handlers would check a new value against an old partner: with
        // an old width of 1920 in a 1920 wide source, a new X of 100 would be pulled back to 0
        // before the new width arrived.
        const QSignalBlocker x(ui->spinBoxX), y(ui->spinBoxY), w(ui->spinBoxWidth), h(ui->spinBoxHeight);
        ui->spinBoxX->setValue(cut.x());
        ui->spinBoxY->setValue(cut.y());
        ui->spinBoxWidth->setValue(cut.width());
        ui->spinBoxHeight->setValue(cut.height());
    }
    updateOverlay();
}

QRect AddInputClipWidget::clip() const
{
    return QRect(ui->spinBoxX->value(), ui->spinBoxY->value(), ui->spinBoxWidth->value(), ui->spinBoxHeight->value());
}

bool AddInputClipWidget::hasSource() const
{
    return m_sourceSize.width() > 0 && m_sourceSize.height() > 0;
}

// Each bound pulls back the value that changed; setting it raises the
// change again, which then finds the rectangle inside.
void AddInputClipWidget::on_spinBoxX_valueChanged(int arg1)
{
    // In a 1920 wide source with a width of 400, an X of 1600 ends at 2000 and is set back to
    // 1520. The nested change draws the overlay, hence the return.
    if (hasSource() && arg1 + ui->spinBoxWidth->value() > m_sourceSize.width()) {
        ui->spinBoxX->setValue(m_sourceSize.width() - ui->spinBoxWidth->value());
        return;
    }
    updateOverlay();
}

void AddInputClipWidget::on_spinBoxWidth_valueChanged(int arg1)
{
    if (hasSource() && ui->spinBoxX->value() + arg1 > m_sourceSize.width()) {
        ui->spinBoxWidth->setValue(m_sourceSize.width() - ui->spinBoxX->value());
        return;
    }
    updateOverlay();
}

void AddInputClipWidget::on_spinBoxY_valueChanged(int arg1)
{
    if (hasSource() && arg1 + ui->spinBoxHeight->value() > m_sourceSize.height()) {
        ui->spinBoxY->setValue(m_sourceSize.height() - ui->spinBoxHeight->value());
        return;
    }
    updateOverlay();
}

void AddInputClipWidget::on_spinBoxHeight_valueChanged(int arg1)
{
    if (hasSource() && ui->spinBoxY->value() + arg1 > m_sourceSize.height()) {
        ui->spinBoxHeight->setValue(m_sourceSize.height() - ui->spinBoxY->value());
        return;
    }
    updateOverlay();
}

void AddInputClipWidget::updateOverlay()
{
    if (!m_rendererWidget || !m_overlay || !hasSource())
        return;
    const double pw = m_rendererWidget->width();
    const double ph = m_rendererWidget->height();
    const double w = m_sourceSize.width();
    const double h = m_sourceSize.height();
    // For a 1920x1080 source in a 480x270 widget, the clip (960, 540, 480, 270) is drawn at (240,
    // 135) with a size of 120 by 67.5.
    m_overlay->setClipRect(QRectF(pw * ui->spinBoxX->value() / w, ph * ui->spinBoxY->value() / h,
                                  pw * ui->spinBoxWidth->value() / w, ph * ui->spinBoxHeight->value() / h));
}

bool AddInputClipWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rendererWidget && event->type() == QEvent::Resize)
        updateOverlay();
    return QWidget::eventFilter(watched, event);
}

void AddInputClipWidget::on_pushButtonOk_clicked()
{
    DialogForm::acceptHolder(this);
}

void AddInputClipWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}
