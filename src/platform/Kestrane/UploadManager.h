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
    // The bytes of the device's file name; empty when the device holds no
    // such file. ok (when given) is false when the transfer failed, so that
    // a caller can tell a missing file from a device that did not answer.
    QByteArray downloadData(const QString &name, bool *ok = nullptr);

    // The most an EDID file may hold: eight 128-byte blocks.
    static constexpr int MaxEdidSize = 1024;
    // Sends the EDID file at path to the device as the EDID of input port
    // index; false for a file that cannot be read or holds more than
    // MaxEdidSize bytes, and when the device refuses it.
    bool uploadEdid(int index, const QString &path);
    // The same as custom EDID slot.
    bool uploadEdidCustom(int slot, const QString &path);

    void setDevice(DeviceConfigManage *device) { m_device = device; }

private:
    UploadManager() = default;
    DeviceConfigManage *device() const;
    // op with {key: index, "edid": the file's bytes}.
    bool sendEdidFile(const QString &op, const char *key, int index, const QString &path);

    DeviceConfigManage *m_device = nullptr;
};
