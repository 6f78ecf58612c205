#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class InputAudioPortWidget;
}

// A row header of the audio grid: one audio source with its name.
class InputAudioPortWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InputAudioPortWidget(QWidget *parent = nullptr);
    ~InputAudioPortWidget() override;

    void setPort(int port);
    int port() const { return m_port; }
    void setText(const QString &text);
    QString text() const;

private:
    std::unique_ptr<Ui::InputAudioPortWidget> m_ui;
    int m_port = -1;
};
