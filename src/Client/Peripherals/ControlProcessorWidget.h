#pragma once

#include "Peripherals/PTZWidget2.h"

#include <QByteArray>
#include <QWidget>

namespace Ui {
class ControlProcessorWidget;
}

class QAbstractButton;

// Conference-room control panel: every control becomes a short text command
// for the control processor on the device's external-control port (115200
// baud); the processor's replies move the temperature, the dimmer and the
// alarm indicator. The object names of the form's buttons carry the numbers
// of the commands.
class ControlProcessorWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Baud = 115200;

    explicit ControlProcessorWidget(QWidget *parent = nullptr);
    ~ControlProcessorWidget() override;

    // The number after the last "_" of a button's object name, 0 when none.
    static int buttonIndex(const QObject *button);
    void VolumeControl(int channel, int value);

public slots:
    void recvExctrlData(QByteArray data);

private slots:
    void on_buttonGroupTitle_buttonClicked(QAbstractButton *button);
    void on_buttonGroupPowerControl_buttonClicked(QAbstractButton *button);
    void on_buttonGroupMute_buttonClicked(QAbstractButton *button);
    void on_buttonGroupSwitch1_buttonClicked(QAbstractButton *button);
    void on_buttonGroupSwitch2_buttonClicked(QAbstractButton *button);
    void on_buttonGroupCamera_buttonClicked(QAbstractButton *button);
    void on_buttonGroupSmartHome_buttonClicked(QAbstractButton *button);
    void widgetPTZ_mousePressed(PTZWidget2::Position position);
    void widgetPTZ_mouseReleased(PTZWidget2::Position position);
    void on_verticalSlider_1_valueChanged(int value);
    void on_verticalSlider_2_valueChanged(int value);
    void on_verticalSlider_3_valueChanged(int value);
    void on_verticalSlider_4_valueChanged(int value);
    void on_horizontalSlider_1_1_valueChanged(int value);
    void on_toolButton_1_1_clicked();
    void on_toolButton_1_2_clicked();
    void on_pushButton_1_1_clicked();
    void on_pushButton_1_2_clicked();

private:
    // Sends one command; false (after the error toast) when the device did
    // not take it.
    bool send(const QString &command);
    // Moves the temperature label by step within the processor's range,
    // then sends the step word.
    void stepTemperature(int step, const QString &word);
    void showAlarmNormal();

    Ui::ControlProcessorWidget *ui;
};
