#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class OutputAudioPortWidget;
}

// A column header of the audio grid: one audio destination with its name and
// its Mute box. The box goes to the device at once: the audio output through
// setAudioOut, an output port through an audio switch.
class OutputAudioPortWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OutputAudioPortWidget(QWidget *parent = nullptr);
    ~OutputAudioPortWidget() override;

    void setPort(int port);
    int port() const { return m_port; }
    // The cell stands for the device's audio output, not for an output port.
    void setAudioOutput(bool audioOutput) { m_audioOutput = audioOutput; }
    bool isAudioOutput() const { return m_audioOutput; }
    void setText(const QString &text);
    QString text() const;
    bool isMute() const;
    void setMute(bool mute);

signals:
    void AudioOutChange();
    void AudioMatrixChange();
    // The device refused the box's change.
    void muteRefused();
    // While the device answers a click of the box: the page takes no other
    // click, so no second request starts inside the first.
    void busy(bool waiting);

private slots:
    void on_checkBoxMute_clicked();

private:
    std::unique_ptr<Ui::OutputAudioPortWidget> m_ui;
    int m_port = -1;
    bool m_audioOutput = false;
};
