#pragma once

#include <QWidget>

class QTreeWidgetItem;

namespace Ui {
class DecoderLeftWidget;
}

// The decoder panel: the device's IP card input ports; a double click logs
// in to the decoder behind a port (or out again) and lists that decoder's
// source groups and sources under it, the drag source of the channel page.
class DecoderLeftWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DecoderLeftWidget(QWidget* parent = nullptr);
    ~DecoderLeftWidget() override;

    static DecoderLeftWidget* instance();
    int currentPort() const { return m_currentPort; }

    // Rebuilds the sources under the connected port.
    void refreshVideoSource();
    // Lists the device's IP card input ports again; the connected port's sources stay.
    void reloadPorts();
    // The next lost connection is the pages' own doing (a network change) and is not reported.
    void expectDisconnect(bool expected = true) { m_disconnectExpected = expected; }

signals:
    // The decoder of currentPort is logged in and its sources are listed.
    void decoderReady();

private slots:
    void on_decoderTreeWidget_itemDoubleClicked(QTreeWidgetItem* item, int column);

private:
    void onDecoderDisconnected();
    QTreeWidgetItem* portItem(int port) const;
    // Logs out without reporting a lost connection.
    void logout();

    Ui::DecoderLeftWidget* ui;
    int m_currentPort = -1;
    bool m_disconnectExpected = false;
    static DecoderLeftWidget* s_instance;
};
