#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"

#include <QObject>

class DeviceConfigManage;

// Device-side file transfers; its operations travel over the
// link of DeviceConfigManage.
class KESTRANE_EXPORT UploadManager : public QObject
{
    Q_OBJECT

public:
    static UploadManager *getInstance();

    // Bytes in one request, well below the link's frame limit.
    static constexpr int ChunkSize = 1024 * 1024;

    // Stores data on the device under name, in chunks; true when the device
    // took every chunk. A refused chunk ends the transfer.
    bool uploadData(const QString &name, const QByteArray &data);

    void setDevice(DeviceConfigManage *device) { m_device = device; }

private:
    UploadManager() = default;

    DeviceConfigManage *m_device = nullptr;
};
