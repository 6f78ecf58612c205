/*
 * Edits a working copy of the caption, held in m_osdInfo and m_workFont, and sends it to the
 * device on request. A show queues load, which fills the copy and then the controls. The colour,
 * font and transparency handlers change the copy and redraw the preview without a device call.
 * Upload renders and sends the bitmap before it stores the record through storeSettings, Ok stores
 * the record alone, and Close switches the caption off. The editing page is told through tellPage
 * only once the device has agreed.
 */
#include "ScreenOSD/ScreenOSDWidget.h"

#include "Common/AfterShow.h"
#include "ui_ScreenOSDWidget.h"

#include "ColorFont/CustomColorDialog.h"
#include "ColorFont/CustomFontDialog.h"
#include "Common/DialogForm.h"
#include "Common/Notice.h"
#include "EditWindow/EditWindow.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ScreenOSD/SubtitleBitmap.h"

#include "DeviceConfigManage.h"
#include "Helper.h"
#include "ResolutionManager.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>

namespace {


// Does nothing when there is no editing page.
void tellPage(const NET_SDK::_SCREEN_OSD_INFO &osd)
{
    if (EditWindow *page = EditWindow::instance())
        page->updateScreenOSD(osd);
}

} // namespace

ScreenOSDWidget::ScreenOSDWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ScreenOSDWidget)
{
    ui->setupUi(this);
    // A font to start with until load replaces it with the device's.
    m_workFont = m_osdInfo.font;
    ui->horizontalSliderAlpha->installEventFilter(this);
    ui->comboBoxSpeed->installEventFilter(this);
}

ScreenOSDWidget::~ScreenOSDWidget()
{
    delete ui;
}

void ScreenOSDWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] { load(); });
}

void ScreenOSDWidget::load()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // Has to come before getScreenOSDInfo, so that the record copied below is the one just read.
    device->getScreenOSD(true);
    m_osdInfo = device->getScreenOSDInfo();
    m_workFont = m_osdInfo.font;
    ui->comboBoxSpeed->setCurrentIndex(m_osdInfo.scrollSpeed);
    // The slider's slot writes into m_osdInfo, so the record must be filled before the controls
    // are. The slot then only writes the same transparency back.
    ui->horizontalSliderAlpha->setValue(m_osdInfo.backgroundColor.alpha());
    ui->textEdit->setPlainText(m_osdInfo.text);
    updatePreview();}

void ScreenOSDWidget::updatePreview()
{
    // The background is written with its alpha first: red at alpha 128 becomes "#80ff0000". The
    // text colour is written without alpha.
    ui->textEdit->setStyleSheet(QStringLiteral("background-color: %1;color: %2;")
                                    .arg(m_osdInfo.backgroundColor.name(QColor::HexArgb),
                                         m_osdInfo.textColor.name(QColor::HexRgb)));
    QPalette palette = ui->textEdit->palette();
    palette.setBrush(QPalette::All, QPalette::Window, m_osdInfo.backgroundColor);
    ui->textEdit->setPalette(palette);
    // A font sized in pixels has no point size: its pixels are the size told.
    const int size = m_workFont.pointSize() > 0 ? m_workFont.pointSize() : m_workFont.pixelSize();
    ui->labelCurrentFont->setText(tr("字体：%1 | 大小：%2").arg(m_workFont.family()).arg(size));
    // The form's own size, in the unit the form's font is given in (the
    // style sheet gives it in pixels).
    QFont shown = m_workFont;
    if (font().pointSize() > 0)
        shown.setPointSize(font().pointSize());
    else
        shown.setPixelSize(font().pixelSize());
    ui->labelCurrentFont->setFont(shown);
    ui->textEdit->setFont(shown);
}

void ScreenOSDWidget::on_textEdit_textChanged()
{
    // The limit is measured on the text as one line, the form Upload uses. Text within the limit
    // is left in the box as typed, line breaks included.
    const QString line = SubtitleBitmap::oneLine(ui->textEdit->toPlainText());
    if (!SubtitleBitmap::isOverLimit(line))
        return;
    // The shortened text comes back here once, then it is under the limit.
    ui->textEdit->setPlainText(SubtitleBitmap::cutToLimit(line));
    // setPlainText puts the cursor at the start, which would make further typing land before the
    // text.
    ui->textEdit->moveCursor(QTextCursor::End);
}

void ScreenOSDWidget::on_comboBoxSpeed_currentIndexChanged(int)
{
    // The speed is read when the settings are stored.
}

void ScreenOSDWidget::on_pushButtonFont_clicked()
{
    CustomFontDialog dialog(this);
    dialog.setCurrentFont(m_workFont);
    // Pushes a font that is too large back into the dialog while it is open. Comparing the sizes
    // first ends the exchange once the font is within the limit.
    connect(&dialog, &CustomFontDialog::currentFontChanged, &dialog, [&dialog](const QFont &font) {
        const QFont limited = SubtitleBitmap::limitedFont(font);
        if (limited.pointSize() != font.pointSize())
            dialog.setCurrentFont(limited);
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Limited once more, as the result need not have passed through the handler above. Only
    // m_workFont changes: the record takes the font over at the next upload.
    m_workFont = SubtitleBitmap::limitedFont(dialog.selectedFont());
    updatePreview();
}

void ScreenOSDWidget::on_pushButtonForegroundColor_clicked()
{
    CustomColorDialog dialog(this);
    dialog.setCurrentColor(m_osdInfo.textColor);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_osdInfo.textColor = dialog.selectedColor();
    updatePreview();
}

void ScreenOSDWidget::on_pushButtonBackgroundColor_clicked()
{
    CustomColorDialog dialog(this);
    dialog.setCurrentColor(m_osdInfo.backgroundColor);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QColor color = dialog.selectedColor();
    // The slider alone decides the transparency, so the alpha of the chosen colour is replaced.
    color.setAlpha(ui->horizontalSliderAlpha->value());
    m_osdInfo.backgroundColor = color;
    updatePreview();
}

void ScreenOSDWidget::on_horizontalSliderAlpha_valueChanged(int value)
{
    m_osdInfo.backgroundColor.setAlpha(value);
    updatePreview();
}

// Turns a position into steps by the pixels each step takes. With a range of 0 to 255 and a width
// of 510 a step is 2 pixels: x = 101 gives 50.5, rounded to 51, and x = -8 gives -4, clamped to 0.
int ScreenOSDWidget::sliderValueAt(int x) const
{
    const QSlider *slider = ui->horizontalSliderAlpha;
    const int span = slider->maximum() - slider->minimum();
    // Keeps the divisions below from dividing by zero.
    if (span <= 0 || slider->width() <= 0)
        return slider->minimum();
    const double pixelsPerStep = double(slider->width()) / span;
    return qBound(slider->minimum(), qRound(x / pixelsPerStep), slider->maximum());
}

// Replaces the slider's own mouse handling: the handle jumps to the pointer and follows it, and
// the new value is announced on release.
bool ScreenOSDWidget::filterSlider(QEvent *event)
{
    QSlider *slider = ui->horizontalSliderAlpha;
    // While a request runs the form is disabled: the slider is still painted, and its other events
    // are swallowed.
    if (!isEnabled())
        return event->type() != QEvent::Paint;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        // With the signals blocked the handle moves, but m_osdInfo and the preview stay as they
        // are until the release.
        const QSignalBlocker blocker(slider);
        slider->setValue(sliderValueAt(static_cast<QMouseEvent *>(event)->pos().x()));
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The transparency is applied once, when the drag ends.
        emit slider->valueChanged(slider->value());
        return true;
    // Swallowed, so that keys, wheel and double clicks cannot change the value past the handling
    // above.
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool ScreenOSDWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->horizontalSliderAlpha)
        return filterSlider(event);
    // Otherwise scrolling over the box would change the speed unnoticed.
    if (qobject_cast<QComboBox *>(watched) && event->type() == QEvent::Wheel)
        return true;
    return QWidget::eventFilter(watched, event);
}

bool ScreenOSDWidget::storeSettings(MaskGuard *mask)
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // What is stored is shown: the device and the page's item agree on visible.
    const bool wasVisible = m_osdInfo.visible;
    m_osdInfo.visible = true;
    const bool stored = device->setScreenOSDInfo(m_osdInfo);
    // The boxes belong to the form, which the mask keeps disabled.
    if (mask)
        mask->close();
    if (!stored) {
        // The device did not take the record, so the form must not go on treating the caption as
        // shown.
        m_osdInfo.visible = wasVisible;
        MessageBoxDialog::critical(this, tr("设置字幕参数失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    tellPage(m_osdInfo);
    Notice::success(tr("设置字幕参数成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    return true;
}

// Checks the text and its measured size first, then sends the bitmap, and only then updates and
// stores the record. A failure before that point leaves m_osdInfo as it was.
void ScreenOSDWidget::on_pushButtonUpload_clicked()
{
    const QString text = SubtitleBitmap::oneLine(ui->textEdit->toPlainText());
    if (text.isEmpty()) {
        ui->textEdit->setFocus();
        MessageBoxDialog::critical(this, tr("请填写字幕内容！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    const QSize wall = device->getScreenSize();
    const NET_SDK::_SCREEN_GROUP_INFO group = device->getScreenGroupInfo();
    const NET_SDK::_RESOLUTION_INFO resolution = ResolutionManager::getInstance()->item(group.resolutionIndex);
    const int maxW = SubtitleBitmap::maxWidth(wall);
    const int maxH = SubtitleBitmap::maxHeight(wall);
    // Measured with m_workFont, the font the bitmap is rendered with, so the limits are tested on
    // what will be sent.
    const QRect rect = SubtitleBitmap::textRect(text, m_workFont);
    if (rect.width() > maxW) {
        MessageBoxDialog::critical(this, tr("字幕宽度超出了限制！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (rect.height() > maxH) {
        MessageBoxDialog::critical(this, tr("字幕高度超出了限制！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }

    // Raised only after the checks, whose boxes need an enabled form.
    MaskGuard mask(this, window());
    QImage image = SubtitleBitmap::render(text, m_workFont, maxW, rect.height());
    const QByteArray bytes = Helper::bitsToBytes2(SubtitleBitmap::threshold(image));
    if (!device->uploadScreenOSD(bytes, rect.width(), rect.height())) {
        mask.close();
        MessageBoxDialog::critical(this, tr("上传字幕失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // From here on the record describes the uploaded bitmap: text, font and height are those it
    // was rendered with.
    m_osdInfo.text = text;
    m_osdInfo.font = m_workFont;
    m_osdInfo.bitmapWidth = maxW;
    m_osdInfo.bitmapHeight = rect.height();
    m_osdInfo.x = 0;
    m_osdInfo.y = 0;
    m_osdInfo.wallWidth = wall.width();
    m_osdInfo.screenHeight = resolution.vActive;
    m_osdInfo.scrollSpeed = ui->comboBoxSpeed->currentIndex();
    // The mask is handed over because storeSettings shows its own messages and has to close it
    // first. It also reports its own failure, so only success is left to tell.
    if (storeSettings(&mask))
        MessageBoxDialog::success(this, tr("上传字幕成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ScreenOSDWidget::on_pushButtonOk_clicked()
{
    // Colours and transparency are in the record already; the speed has to be fetched. Text and
    // font edited since the last load or upload are not included.
    m_osdInfo.scrollSpeed = ui->comboBoxSpeed->currentIndex();
    // No second request while the device answers.
    QPointer<ScreenOSDWidget> self(this);
    setEnabled(false);
    storeSettings();
    if (self)
        setEnabled(true);
}

void ScreenOSDWidget::on_pushButtonClose_clicked()
{
    // The form may be destroyed during the device call, so it is tested before it is enabled
    // again.
    QPointer<ScreenOSDWidget> self(this);
    setEnabled(false);
    const bool closed = DeviceConfigManage::getInstance()->setScreenOSDVisible(false, true);
    if (!self)
        return;
    setEnabled(true);
    if (!closed) {
        MessageBoxDialog::critical(this, tr("关闭字幕失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Changed only after the device has agreed; a refusal returns above, with the form still open
    // and the record untouched.
    m_osdInfo.visible = false;
    tellPage(m_osdInfo);
    Notice::success(tr("字幕已关闭！"), __FILE__, __LINE__, Q_FUNC_INFO);
    DialogForm::acceptHolder(this);
}
