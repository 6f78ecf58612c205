#pragma once

#include <QWidget>

#include <memory>

class QAbstractButton;
class QButtonGroup;

namespace Ui {
class AudioControl;
}

// The audio tab of a video-wall processor: the one audio output, switched on
// and off, and the source it plays (an input or the separate audio input).
// Every choice goes to the device at once; the device's state is read at
// every show.
class AudioControl : public QWidget
{
    Q_OBJECT

public:
    explicit AudioControl(QWidget *parent = nullptr);
    ~AudioControl() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void buttonClicked(QAbstractButton *button);
    void on_checkBoxAudioOut_clicked();
    void refreshPort();

private:
    // The radios and the switch as the device has them.
    void refresh();
    // setAudioOut; a refusal is shown and the page re-reads the device, so it
    // never shows a choice the device did not take.
    bool sendAudioOut(int source, bool on);

    std::unique_ptr<Ui::AudioControl> m_ui;
    QButtonGroup *m_group = nullptr;
    // The checked source before the click: a click on it again switches off.
    int m_lastId = -1;
};
