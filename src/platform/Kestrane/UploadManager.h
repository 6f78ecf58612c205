#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"

#include <QObject>

// Device-side file transfers; its operations travel over the
// link of DeviceConfigManage.
class KESTRANE_EXPORT UploadManager : public QObject
{
    Q_OBJECT

public:
    static UploadManager *getInstance();

private:
    UploadManager() = default;
};
