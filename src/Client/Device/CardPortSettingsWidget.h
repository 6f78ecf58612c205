#pragma once

#include "NetSdkRecords.h"

#include <QSize>
#include <QWidget>

namespace Ui {
class CardPortSettingsWidget;
}

// The body of the input and output port pages: the port's display name and
// its rename on the device. The twins only say how a port is read and renamed.
class CardPortSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    ~CardPortSettingsWidget() override;

    void setPort(int port);
    NET_SDK::_CARD_PORT_INFO portInfo() const { return m_port; }

protected:
    CardPortSettingsWidget(const QSize &formSize, QWidget *parent);

    virtual NET_SDK::_CARD_PORT_INFO readPort(int port) const = 0;
    virtual bool renamePort(int port, const QString &name) = 0;

private slots:
    void on_lineEditName_textChanged(const QString &text);
    void on_pushButtonRename_clicked();

private:
    Ui::CardPortSettingsWidget *ui;
    NET_SDK::_CARD_PORT_INFO m_port;
};
