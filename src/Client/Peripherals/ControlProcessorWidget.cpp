/*
 * Turns clicks, slider moves and pad presses into comma-separated commands and shows the replies.
 * The form's handlers build the text, mostly from the number in a button's object name, and pass
 * it to send(), which hands it to DeviceConfigManage and reports a failure. Replies come back
 * separately through the exctrlData signal into recvExctrlData, where ExctrlReply sorts them
 * before the labels and the indicator change. The temperature has no variable of its own: its
 * label is the state that stepTemperature reads and writes.
 */
#include "ControlProcessorWidget.h"
#include "ui_ControlProcessorWidget.h"

#include "Common/Notice.h"
#include "Peripherals/ExctrlReply.h"

#include "DeviceConfigManage.h"
#include "RallBlockSignal.h"

#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcControlPanel, "kr.client.peripherals.panel")

namespace {

// Written after the number and searched for when stepTemperature reads the label back, so both
// places must use this one constant.
const QString DegreeSign = QStringLiteral("℃");

QString directionWord(PTZWidget2::Position position)
{
    static const QHash<int, QString> words = {
        {PTZWidget2::Up, QStringLiteral("up")},       {PTZWidget2::Left, QStringLiteral("left")},
        {PTZWidget2::Down, QStringLiteral("down")},   {PTZWidget2::Right, QStringLiteral("right")},
        {PTZWidget2::Center, QStringLiteral("center")},
    };
    // A position outside the table goes out as the word none rather than as an empty field.
    return words.value(position, QStringLiteral("none"));
}

} // namespace

ControlProcessorWidget::ControlProcessorWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ControlProcessorWidget)
{
    // Connects the on_<object>_<signal> slots by name. Renaming a control in the form therefore
    // breaks its handler, and for numbered buttons it also changes the command.
    ui->setupUi(this);
    const QString folder = QStringLiteral(":/control/resource/control/");
    // Set on the container, so the rules reach the buttons inside it. arg() replaces every %1 at
    // once, which is why the folder is passed only one time.
    ui->widgetNavigation->setStyleSheet(
        QStringLiteral("QPushButton { border-image: url(%1Button.png); color: white; }"
                       "QPushButton:hover, QPushButton:checked { border-image: url(%1Button_Checked.png); }")
            .arg(folder));
    ui->widgetKeys->setStyleSheet(
        QStringLiteral("QToolButton { border-image: url(%1DigitButton.png); color: white; }"
                       "QToolButton:hover, QToolButton:pressed { border-image: url(%1DigitButton_Checked.png); }")
            .arg(folder));
    ui->page_3->setStyleSheet(
        QStringLiteral("QSlider::groove:vertical { border-image: url(%1Slider.png); width: 16px; }"
                       "QSlider::add-page:vertical { border-image: url(%1Slider_bar_down.png); }"
                       "QSlider::sub-page:vertical { border-image: url(%1Slider_bar_up.png); }"
                       "QSlider::handle:vertical { border-image: url(%1Slider_thumb.png); height: 20px; margin: 0 -8px; }")
            .arg(folder));
    // These slots do not follow the on_ naming scheme, so setupUi does not connect them.
    connect(ui->widgetPTZ, &PTZWidget2::mousePressed, this, &ControlProcessorWidget::widgetPTZ_mousePressed);
    connect(ui->widgetPTZ, &PTZWidget2::mouseReleased, this, &ControlProcessorWidget::widgetPTZ_mouseReleased);
    // With this widget as the receiver, Qt drops the connection when the panel is destroyed,
    // though the manager may live on.
    connect(DeviceConfigManage::getInstance(), &DeviceConfigManage::exctrlData, this,
            &ControlProcessorWidget::recvExctrlData);
    ui->widgetAlarm->setText(tr("Normal"));
    // click() acts like a press by the user, so the slots connected to this button run too. It has
    // to come after setupUi, which makes those connections.
    ui->pushButton_1->click();
}

ControlProcessorWidget::~ControlProcessorWidget()
{
    delete ui;
}

int ControlProcessorWidget::buttonIndex(const QObject *button)
{
    // toolButton_1_2 gives 2. Without an underscore lastIndexOf returns -1 and the whole name is
    // tried as a number; a null button or text that is no number gives 0.
    const QString name = button ? button->objectName() : QString();
    return name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toInt(nullptr, 10);
}

bool ControlProcessorWidget::send(const QString &command)
{
    // The command goes out as UTF-8 with no terminator added. The result tells only whether
    // sendDataEx accepted it; an answer from the processor arrives later in recvExctrlData.
    if (DeviceConfigManage::getInstance()->sendDataEx(command.toUtf8(), Baud))
        return true;
    Notice::error(tr("Control failed!"), __FILE__, __LINE__, Q_FUNC_INFO);
    return false;
}

void ControlProcessorWidget::on_buttonGroupTitle_buttonClicked(QAbstractButton *button)
{
    // Names count from 1 and pages from 0: a button ending in _2 opens page 1.
    ui->stackedWidget->setCurrentIndex(buttonIndex(button) - 1);
}

void ControlProcessorWidget::on_buttonGroupPowerControl_buttonClicked(QAbstractButton *button)
{
    // Here the suffix is the command word itself, not a number: a name ending in _On sends "on".
    const QString name = button->objectName();
    send(name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toLower());
}

void ControlProcessorWidget::on_buttonGroupMute_buttonClicked(QAbstractButton *button)
{
    // A checkable button has already toggled when buttonClicked arrives, so the last field is the
    // new state: checking button 3 sends "audio,mute,3,1".
    send(QStringLiteral("audio,mute,%1,%2").arg(buttonIndex(button)).arg(button->isChecked() ? 1 : 0));
}

void ControlProcessorWidget::on_buttonGroupSwitch1_buttonClicked(QAbstractButton *button)
{
    // The last field tells the two switch groups apart: button 4 sends "switch,4,1" here and
    // "switch,4,2" from the second group.
    send(QStringLiteral("switch,%1,%2").arg(buttonIndex(button)).arg(1));
}

void ControlProcessorWidget::on_buttonGroupSwitch2_buttonClicked(QAbstractButton *button)
{
    send(QStringLiteral("switch,%1,%2").arg(buttonIndex(button)).arg(2));
}

void ControlProcessorWidget::on_buttonGroupCamera_buttonClicked(QAbstractButton *button)
{
    send(QStringLiteral("ctrl,%1").arg(buttonIndex(button)));
}

void ControlProcessorWidget::on_buttonGroupSmartHome_buttonClicked(QAbstractButton *button)
{
    // The click has toggled the button by now, so 1 means it was just switched on.
    send(QStringLiteral("ctrl_ev,%1,%2").arg(buttonIndex(button)).arg(button->isChecked() ? 1 : 0));
}

void ControlProcessorWidget::widgetPTZ_mousePressed(PTZWidget2::Position position)
{
    // Movement is bracketed by two commands: pressing up sends "ptz,start,up" and letting go sends
    // the matching stop.
    send(QStringLiteral("ptz,start,%1").arg(directionWord(position)));
}

void ControlProcessorWidget::widgetPTZ_mouseReleased(PTZWidget2::Position position)
{
    send(QStringLiteral("ptz,stop,%1").arg(directionWord(position)));
}

void ControlProcessorWidget::VolumeControl(int channel, int value)
{
    // The processor numbers its volume channels from 2; the mute boxes send
    // their own number. Both as the processor expects them.
    send(QStringLiteral("audio,volume,%1,%2").arg(channel + 1).arg(value));
}

void ControlProcessorWidget::on_verticalSlider_1_valueChanged(int value)
{
    // Slider 1 at 40 sends "audio,volume,2,40", as VolumeControl adds one to the channel.
    VolumeControl(1, value);
}

void ControlProcessorWidget::on_verticalSlider_2_valueChanged(int value)
{
    VolumeControl(2, value);
}

void ControlProcessorWidget::on_verticalSlider_3_valueChanged(int value)
{
    VolumeControl(3, value);
}

void ControlProcessorWidget::on_verticalSlider_4_valueChanged(int value)
{
    VolumeControl(4, value);
}

void ControlProcessorWidget::on_horizontalSlider_1_1_valueChanged(int value)
{
    // The label follows the slider at once, without waiting for the device to confirm.
    ui->labelBrightness->setText(QStringLiteral("%1%").arg(value));
    send(QStringLiteral("brightness,%1").arg(value));
}

void ControlProcessorWidget::stepTemperature(int step, const QString &word)
{
    const QString text = ui->labelBrightnessThermometer->text();
    // "25℃" is cut before the sign and read as 25. If the sign is not there, left(-1) keeps the
    // whole text, and text that is no number counts as 0.
    const int t = text.left(text.indexOf(DegreeSign)).toInt();
    const int next = t + step;
    if (next >= ExctrlReply::MinTemperature && next <= ExctrlReply::MaxTemperature)
        ui->labelBrightnessThermometer->setText(QString::number(next) + DegreeSign);
    // Sent at the end of the range too, where the label stays as it is. The label is only a local
    // forecast; the next thermometer reply overwrites it.
    send(QStringLiteral("thermometer,%1").arg(word));
}

void ControlProcessorWidget::on_toolButton_1_1_clicked()
{
    stepTemperature(-1, QStringLiteral("down"));
}

void ControlProcessorWidget::on_toolButton_1_2_clicked()
{
    stepTemperature(1, QStringLiteral("up"));
}

void ControlProcessorWidget::showAlarmNormal()
{
    ui->widgetAlarm->setText(tr("Normal"));
    ui->widgetAlarm->setButtonColor(DeviceButton::ButtonColor_Green);
}

void ControlProcessorWidget::on_pushButton_1_1_clicked()
{
    // The indicator turns green only once the command was accepted; after a failure it goes on
    // showing the alarm.
    if (send(QStringLiteral("alarm,%1").arg(0)))
        showAlarmNormal();
}

void ControlProcessorWidget::on_pushButton_1_2_clicked()
{
    ui->widgetAlarm->setText(tr("Linkage"));
    ui->widgetAlarm->setButtonColor(DeviceButton::ButtonColor_Blue);
}

void ControlProcessorWidget::recvExctrlData(QByteArray data)
{
    // Each delivery is parsed as one whole reply; nothing is carried over to the next call.
    const ExctrlReply reply = ExctrlReply::parse(data);
    qCDebug(lcControlPanel).noquote() << "control processor:" << QString::fromUtf8(data);
    switch (reply.kind) {
    case ExctrlReply::Temperature:
        // parse() has already checked the range, so the value is shown without another test.
        ui->labelBrightnessThermometer->setText(QString::number(reply.value) + DegreeSign);
        break;
    case ExctrlReply::Brightness: {
        // The device's own dimmer position: no command goes back for it.
        RallBlockSignal blocker(ui->horizontalSlider_1_1);
        ui->horizontalSlider_1_1->setValue(reply.value);
        // The blocked slot would have written the label; the slider may have
        // clamped the value, so the label follows the slider.
        ui->labelBrightness->setText(QStringLiteral("%1%").arg(ui->horizontalSlider_1_1->value()));
        break;
    }
    case ExctrlReply::Alarm:
        // setText also fills the tooltip, so an alarm text too long for the picture can still be
        // read there. Red starts the blinking.
        ui->widgetAlarm->setText(reply.text);
        ui->widgetAlarm->setButtonColor(DeviceButton::ButtonColor_Red);
        break;
    case ExctrlReply::AlarmCleared:
        showAlarmNormal();
        break;
    case ExctrlReply::Message:
        Notice::success(reply.text, __FILE__, __LINE__, Q_FUNC_INFO);
        break;
    // A thermometer reply out of range ends here: it is logged, and the label keeps its last
    // value.
    case ExctrlReply::Ignored:
        break;
    }
}
