#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"

#include <QObject>

// Device-side virtual screens; its operations travel over the
// link of DeviceConfigManage.
class KESTRANE_EXPORT VirtualScreenManager : public QObject
{
    Q_OBJECT

public:
    static VirtualScreenManager *getInstance();

private:
    VirtualScreenManager() = default;
};
