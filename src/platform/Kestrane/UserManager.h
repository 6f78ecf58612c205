#pragma once

#include "KestraneGlobal.h"
#include "NetSdkRecords.h"

#include <QObject>

// Device-side user accounts; its operations travel over the
// link of DeviceConfigManage.
class KESTRANE_EXPORT UserManager : public QObject
{
    Q_OBJECT

public:
    static UserManager *getInstance();

private:
    UserManager() = default;
};
