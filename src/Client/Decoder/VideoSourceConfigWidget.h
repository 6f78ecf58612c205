#pragma once

#include "VideoSourceProto.pb.h"

#include <QWidget>

namespace Ui {
class VideoSourceConfigWidget;
}

// The form of the video source editor: one decoder video source with its
// maker, address, account, ports, transfer mode and stream addresses.
class VideoSourceConfigWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VideoSourceConfigWidget(QWidget* parent = nullptr);
    ~VideoSourceConfigWidget() override;

    void fillDeviceTypes();
    void setVideoSource(const com::qz::protobuf::VideoSource& source);
    com::qz::protobuf::VideoSource videoSource() const { return m_source; }

signals:
    void accepted();
    void rejected();

public slots:
    void updateStreamUris();

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonSearch_clicked();
    void on_comboBoxDeviceType_currentIndexChanged(int index);
    void on_comboBoxSearchResult_currentIndexChanged(int index);
    void on_lineEditIP_editingFinished();
    void on_lineEditUserName_editingFinished();
    void on_lineEditPassword_editingFinished();
    void on_spinBoxMediaPort_editingFinished();

private:
    Ui::VideoSourceConfigWidget* ui;
    com::qz::protobuf::VideoSource m_source;
    // What the form shows of the given source; a field the operator left
    // alone keeps a value the form cannot show (a type of 13 or more, a
    // port of 0, a transfer mode of 2 or more). A new source has shown
    // nothing yet (-1): its ports are stored as the form starts them.
    bool m_keepType = false;
    int m_shownType = 0;
    int m_shownMediaPort = -1;
    int m_shownOnvifPort = -1;
    int m_shownTransferMode = -1;
};
