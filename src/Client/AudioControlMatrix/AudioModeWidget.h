#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class AudioModeWidget;
}

// The corner cell of the audio grid: "Output" above and "Input" below a
// diagonal line, naming the column and row headers.
class AudioModeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AudioModeWidget(QWidget *parent = nullptr);
    ~AudioModeWidget() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<Ui::AudioModeWidget> m_ui;
};
