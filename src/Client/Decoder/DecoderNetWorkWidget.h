#pragma once

#include "NetworkConfigProto.pb.h"

#include <QWidget>

namespace Ui {
class DecoderNetWorkWidget;
}

// The network settings of the decoder the panel is logged in to. A change
// tells the device the decoder's new address first and writes the old one
// back when the decoder then refuses, so device and decoder never disagree.
class DecoderNetWorkWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DecoderNetWorkWidget(QWidget* parent = nullptr);
    ~DecoderNetWorkWidget() override;

    // Reads the decoder's settings into the stored ones and the form.
    void loadSettings();
    const com::qz::protobuf::NetworkConfig& storedSettings() const { return m_stored; }

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonReset_clicked();

private:
    Ui::DecoderNetWorkWidget* ui;
    com::qz::protobuf::NetworkConfig m_stored;
};
