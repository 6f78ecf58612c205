#pragma once

#include "NetSdkRecords.h"

#include <QHostAddress>
#include <QObject>
#include <QSharedPointer>

#include <functional>

class QUdpSocket;

// The device search over UDP: one datagram to the search target, every
// device answering with its network settings, and the network change sent
// to the device with a given MAC address. found() is emitted at once from
// the socket's read handler; the receiver queues what it hands on.
class DeviceSearch : public QObject
{
    Q_OBJECT

public:
    // The target comes from the settings keys Kestrane/SearchAddress and
    // Kestrane/SearchPort, else the library's defaults.
    explicit DeviceSearch(QObject *parent = nullptr);

    // Binds the search socket; false when it cannot be bound.
    bool open();
    void search();
    // True when the device answers ok:true within timeoutMs.
    bool setNetCfg(const NET_SDK::_NET_CFG &netCfg, int timeoutMs);

    void setTarget(const QHostAddress &address, quint16 port);
    QHostAddress address() const;
    quint16 port() const;

signals:
    void found(QSharedPointer<NET_SDK::NET_CFG> netCfg);

private:
    void onDatagrams();

    QUdpSocket *m_socket = nullptr;
    QHostAddress m_address;
    quint16 m_port = 0;
    qint64 m_nextId = 1;
    std::function<void(qint64, bool)> m_netCfgAck;
};
