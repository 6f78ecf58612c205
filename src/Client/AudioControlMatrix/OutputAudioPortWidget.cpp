/*
 * Turns a click on the Mute box into one device call between busy(true) and busy(false), then
 * reports the outcome by a single signal: muteRefused, AudioOutChange or AudioMatrixChange.
 */
#include "AudioControlMatrix/OutputAudioPortWidget.h"

#include "ui_OutputAudioPortWidget.h"

#include "AudioControl/AudioSource.h"
#include "MessageBox/MessageBoxDialog.h"

#include "DeviceConfigManage.h"

OutputAudioPortWidget::OutputAudioPortWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::OutputAudioPortWidget>())
{
    m_ui->setupUi(this);
}

OutputAudioPortWidget::~OutputAudioPortWidget() = default;

void OutputAudioPortWidget::setPort(int port)
{
    m_port = port;
}

void OutputAudioPortWidget::setText(const QString &text)
{
    m_ui->label1->setText(text);
}

QString OutputAudioPortWidget::text() const
{
    return m_ui->label1->text();
}

bool OutputAudioPortWidget::isMute() const
{
    return m_ui->checkBoxMute->isChecked();
}

// setChecked does not emit clicked, so showing the device's state here sends nothing back to it.
void OutputAudioPortWidget::setMute(bool mute)
{
    m_ui->checkBoxMute->setChecked(mute);
}

// Connected by setupUi through its name, so renaming the slot or the box would break the link.
void OutputAudioPortWidget::on_checkBoxMute_clicked()
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    const bool mute = m_ui->checkBoxMute->isChecked();
    emit busy(true);
    // Unmuting an output plays the audio input on it.
    const bool sent = m_audioOutput ? device->setAudioOut(AudioSource::None, !mute)
                                    : device->switchVideo(mute ? AudioSource::None : AudioSource::AudioInput, m_port, NET_SDK::MATRIX_SWITCH_AUDIO);
    // Sent before the message box opens, so the page is not held busy while that waits.
    emit busy(false);
    if (!sent) {
        MessageBoxDialog::critical(nullptr, tr("操作失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        // The page re-reads what the device has.
        emit muteRefused();
        return;
    }
    if (m_audioOutput)
        emit AudioOutChange();
    else
        emit AudioMatrixChange();
}
