/*
 * Edits how much is cut from each side of an input picture, through four spin boxes and a
 * draggable frame that show the same values. load fills the boxes from the device; a change in a
 * box passes its limit check and then updateFrame, while a dragged frame comes back into the boxes
 * through TContainer_newGeometry. scaleX and scaleY convert between input and container pixels and
 * depend on the size that load stores. Save sends the box values, not the frame.
 */
#include "InputClip/InputClipWidget.h"

#include "Common/AfterShow.h"
#include "ui_InputClipWidget.h"

#include "Common/DialogForm.h"
#include "Common/Notice.h"
#include "Container/TContainer.h"
#include "MessageBox/MessageBoxDialog.h"

#include "DeviceConfigManage.h"
#include "NetSdkRules.h"

#include <QMenu>
#include <QPointer>

namespace {

// Start ranges of the fields; showing an input replaces the maximums by its size.
constexpr int HorizontalStartMax = 1856;
constexpr int VerticalStartMax = 1080;


} // namespace

InputClipWidget::InputClipWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::InputClipWidget)
{
    // setupUi also connects the on_ slots by name, so renaming a widget or its slot breaks the
    // link without a compile error.
    ui->setupUi(this);
    for (QSpinBox *field : {ui->spinBoxLeft, ui->spinBoxRight}) {
        field->setRange(0, HorizontalStartMax);
        field->setSingleStep(NET_SDK::HorizontalGrid);
    }
    for (QSpinBox *field : {ui->spinBoxTop, ui->spinBoxBottom}) {
        field->setRange(0, VerticalStartMax);
        field->setSingleStep(1);
    }
    m_frame = new TContainer(ui->widgetContainer, QPoint(100, 100), ui->widgetActive);
    // An empty menu: a right click on the frame shows nothing.
    m_frame->setContextMenu(new QMenu(this));
    connect(m_frame, &TContainer::newGeometry, this, &InputClipWidget::TContainer_newGeometry);
}

InputClipWidget::~InputClipWidget()
{
    delete ui;
}

// Guards the divisions by the input size here and by the scales in TContainer_newGeometry; without
// a size both scales are 0.
bool InputClipWidget::hasScale() const
{
    return m_inputSize.width() > 0 && m_inputSize.height() > 0;
}

double InputClipWidget::scaleX() const
{
    return hasScale() ? double(ui->widgetContainer->width()) / m_inputSize.width() : 0.0;
}

double InputClipWidget::scaleY() const
{
    return hasScale() ? double(ui->widgetContainer->height()) / m_inputSize.height() : 0.0;
}

// Limit for left and right together; on a narrow input its width is the lower bound of the two.
int InputClipWidget::horizontalCap() const
{
    return qMin(MaxHorizontalCut, m_inputSize.width());
}

void InputClipWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every show loads again, so unsaved edits from an earlier show are replaced.
    AfterShow::queue(this, [this] { load(); });
}

void InputClipWidget::load()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    device->getInputCardClip(m_input);
    const NET_SDK::_CARD_PORT_INFO port = device->getInputCardPortInfo(m_input);
    // A negative size counts as none, which hides the frame and sets the boxes to 0.
    m_inputSize = QSize(qMax(0, port.inputWidth), qMax(0, port.inputHeight));
    ui->spinBoxLeft->setMaximum(m_inputSize.width());
    ui->spinBoxRight->setMaximum(m_inputSize.width());
    ui->spinBoxTop->setMaximum(m_inputSize.height());
    ui->spinBoxBottom->setMaximum(m_inputSize.height());
    const std::pair<QSpinBox *, int> values[] = {{ui->spinBoxLeft, port.clipLeft},
                                                 {ui->spinBoxTop, port.clipTop},
                                                 {ui->spinBoxRight, port.clipRight},
                                                 {ui->spinBoxBottom, port.clipBottom}};
    for (const auto &value : values) {
        // Unblocked, each box would be checked against values of the others not loaded yet, and
        // could be changed by that.
        const QSignalBlocker blocker(value.first);
        value.first->setValue(hasScale() ? value.second : 0);
    }
    updateFrame();}

void InputClipWidget::updateFrame()
{
    m_frame->setVisible(hasScale());
    if (hasScale()) {
        const double sx = scaleX();
        const double sy = scaleY();
        const int left = ui->spinBoxLeft->value();
        const int top = ui->spinBoxTop->value();
        const int right = ui->spinBoxRight->value();
        const int bottom = ui->spinBoxBottom->value();
        // A newGeometry sent while the frame is placed would write rounded pixels back into the
        // boxes.
        const QSignalBlocker blocker(m_frame);
        // With a container 960 wide and an input 1920 wide the scale is 0.5: left 192 and right
        // 128 put the frame at 96, 800 wide.
        m_frame->move(int(left * sx), int(top * sy));
        m_frame->resize(int((m_inputSize.width() - right - left) * sx),
                        int((m_inputSize.height() - bottom - top) * sy));
    }
    ui->widgetContainer->update();
}

void InputClipWidget::on_spinBoxLeft_valueChanged(int value)
{
    // The box being changed gives way: with a cap of 1000 and right at 300, a left of 800 becomes
    // 700. setValue enters this slot again, but setting 700 once more emits nothing, so it ends
    // there.
    if (value + ui->spinBoxRight->value() >= horizontalCap())
        ui->spinBoxLeft->setValue(horizontalCap() - ui->spinBoxRight->value());
    updateFrame();
}

void InputClipWidget::on_spinBoxRight_valueChanged(int value)
{
    if (value + ui->spinBoxLeft->value() >= horizontalCap())
        ui->spinBoxRight->setValue(horizontalCap() - ui->spinBoxLeft->value());
    updateFrame();
}

void InputClipWidget::on_spinBoxTop_valueChanged(int value)
{
    // The vertical limit is the full input height; there is no smaller cap as for left and right.
    if (value + ui->spinBoxBottom->value() >= m_inputSize.height())
        ui->spinBoxTop->setValue(m_inputSize.height() - ui->spinBoxBottom->value());
    updateFrame();
}

void InputClipWidget::on_spinBoxBottom_valueChanged(int value)
{
    if (value + ui->spinBoxTop->value() >= m_inputSize.height())
        ui->spinBoxBottom->setValue(m_inputSize.height() - ui->spinBoxTop->value());
    updateFrame();
}

void InputClipWidget::TContainer_newGeometry(QRect rect)
{
    if (!hasScale())
        return;
    const double sx = scaleX();
    const double sy = scaleY();
    const int left = int(rect.x() / sx);
    const int top = int(rect.y() / sy);
    const int width = int(rect.width() / sx);
    const int height = int(rect.height() / sy);
    // Each setValue that changes a box runs its slot, which may move the frame; the numbers used
    // here were taken from rect before that.
    ui->spinBoxLeft->setValue(left);
    ui->spinBoxTop->setValue(top);
    ui->spinBoxRight->setValue(m_inputSize.width() - left - width);
    ui->spinBoxBottom->setValue(m_inputSize.height() - top - height);
    // Needed even when no box changed and no slot ran: the frame returns to the place the box
    // values give it.
    updateFrame();
}

void InputClipWidget::on_pushButtonSave_clicked()
{
    // No second Save (nor Cancel) while the device answers; the dialog may
    // be gone when the answer comes.
    QPointer<InputClipWidget> self(this);
    setEnabled(false);
    const bool saved = DeviceConfigManage::getInstance()->setInputCardClip(
        m_input, ui->spinBoxLeft->value(), ui->spinBoxTop->value(), ui->spinBoxRight->value(),
        ui->spinBoxBottom->value());
    if (!self)
        return;
    // Comes before the result is looked at, so that after a failure the form can be edited and
    // saved again.
    setEnabled(true);
    if (!saved) {
        MessageBoxDialog::critical(this, tr("保存失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    Notice::success(tr("保存") + tr("输入信号") + QString::number(m_input + 1) + tr("裁剪参数") + tr("成功！"), __FILE__,
                 __LINE__, Q_FUNC_INFO);
    DialogForm::acceptHolder(this);
}

void InputClipWidget::on_pushButtonCancel_clicked()
{
    DialogForm::rejectHolder(this);
}
