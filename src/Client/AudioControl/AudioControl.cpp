/*
 * Shows and sets the source of the single audio output through one exclusive button group and an
 * on/off switch. The group's ids are the device's source numbers, so a radio converts to a source
 * and back without a table. A click goes through buttonClicked() to sendAudioOut(), and refresh()
 * brings the device's state back after a show, a sync or a refusal. m_lastId must follow every
 * change of the checked radio, since it tells a second click from a new choice.
 */
#include "AudioControl/AudioControl.h"

#include "Common/AfterShow.h"

#include "ui_AudioControl.h"

#include "AudioControl/AudioSource.h"
#include "MessageBox/MessageBoxDialog.h"

#include "DeviceConfigManage.h"
#include "Helper.h"

#include <QButtonGroup>

AudioControl::AudioControl(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::AudioControl>())
{
    m_ui->setupUi(this);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // An exclusive group cannot be left without a checked button by a click, so this hidden radio
    // stands for no source. Added without an id, it gets a negative one from Qt, which cannot
    // collide with a source number.
    m_group->addButton(m_ui->radioButtonAudioNone);
    QRadioButton *const inputs[] = {m_ui->radioButtonAudio1, m_ui->radioButtonAudio2, m_ui->radioButtonAudio3,
                                    m_ui->radioButtonAudio4, m_ui->radioButtonAudio5, m_ui->radioButtonAudio6,
                                    m_ui->radioButtonAudio7, m_ui->radioButtonAudio8};
    for (int id = 0; id < 8; ++id)
        m_group->addButton(inputs[id], id);
    m_group->addButton(m_ui->radioButtonAudio9, AudioSource::AudioInput);
    m_ui->radioButtonAudioNone->setChecked(true);
    m_ui->radioButtonAudioNone->hide();

    // buttonClicked comes from clicks but not from setChecked(), so refresh() can move the
    // selection without sending anything to the device.
    connect(m_group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &AudioControl::buttonClicked);
    connect(DeviceConfigManage::getInstance(), &DeviceConfigManage::inputcardChanged, this,
            &AudioControl::refreshPort);
    // Another client's choice: the radios show it, and a click on it is
    // then told apart from a second click on the page's own choice.
    connect(DeviceConfigManage::getInstance(), &DeviceConfigManage::syncAudioOut, this, [this] {
        // A hidden page can skip this, because showEvent() reads the state again.
        if (isVisible())
            refresh();
    });
}

AudioControl::~AudioControl() = default;

void AudioControl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AfterShow::queue(this, [this] {
        DeviceConfigManage::getInstance()->getOutputCardPortList(true);
        refresh();
        refreshPort();
    });
}

void AudioControl::refresh()
{
    const int source = DeviceConfigManage::getInstance()->getAudioOut();
    // With AudioSource::None, or a number that has no radio, the lookup gives null and the hidden
    // radio is checked.
    QAbstractButton *radio = m_group->button(source);
    (radio ? radio : m_ui->radioButtonAudioNone)->setChecked(true);
    m_ui->checkBoxAudioOut->setChecked(source >= 0);
    m_lastId = m_group->checkedId();
}

void AudioControl::buttonClicked(QAbstractButton *button)
{
    const int id = m_group->id(button);
    // Clicking source 3 while m_lastId is 3 checks the hidden radio, so the button reads unchecked
    // below and source 3 is sent as off. Clicking 5 instead leaves 5 checked and sends it as on.
    if (m_lastId != -1 && id == m_lastId) {
        m_ui->radioButtonAudioNone->setChecked(true);
        m_ui->checkBoxAudioOut->setChecked(false);
    }
    m_lastId = m_group->checkedId();
    const bool on = button->isChecked();
    if (sendAudioOut(id, on))
        m_ui->checkBoxAudioOut->setChecked(on);
}

void AudioControl::on_checkBoxAudioOut_clicked()
{
    if (m_ui->checkBoxAudioOut->isChecked()) {
        // Switching on selects the separate audio input. setChecked() raises no click, so the
        // handler is called directly.
        m_ui->radioButtonAudio9->setChecked(true);
        buttonClicked(m_ui->radioButtonAudio9);
        return;
    }
    if (sendAudioOut(AudioSource::None, false)) {
        m_ui->radioButtonAudioNone->setChecked(true);
        // Left at the old source, m_lastId would make the next click on that source count as a
        // second one and switch it off.
        m_lastId = m_group->id(m_ui->radioButtonAudioNone);
    }
}

bool AudioControl::sendAudioOut(int source, bool on)
{
    // The call waits in an event loop: no click may start a second one meanwhile.
    setEnabled(false);
    const bool sent = DeviceConfigManage::getInstance()->setAudioOut(source, on);
    setEnabled(true);
    if (!sent) {
        MessageBoxDialog::critical(nullptr, tr("操作失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        refresh();
    }
    return sent;
}

void AudioControl::refreshPort()
{
    if (!isVisible())
        return;
    for (NET_SDK::_CARD_PORT_INFO port : DeviceConfigManage::getInstance()->getInputCardPortList(false)) {
        // Only the inputs 0 to 7 have radios of their own: the id after them is
        // the separate audio input, which an input 9 must not take over, and
        // the hidden radio has a negative id.
        const bool input = port.portIndex >= 0 && port.portIndex < AudioSource::AudioInput;
        QAbstractButton *radio = input ? m_group->button(port.portIndex) : nullptr;
        if (!radio)
            continue;
        const QString name = port.displayName();
        radio->setEnabled(port.signalPresent);
        radio->setToolTip(name);
        radio->setText(Helper::getElidedText(name, font(), radio->sizeHint().width()));
    }
}
