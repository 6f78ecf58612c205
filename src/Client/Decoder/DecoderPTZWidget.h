#pragma once

#include <QWidget>

namespace Ui {
class DecoderPTZWidget;
}

// The camera pad page: hands the pad's direction values to the decoder
// control page, which steers the camera of its selected channel.
class DecoderPTZWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DecoderPTZWidget(QWidget* parent = nullptr);
    ~DecoderPTZWidget() override;

private slots:
    void on_ptzWidget_Go_Diection(int value);

private:
    Ui::DecoderPTZWidget* ui;
};
