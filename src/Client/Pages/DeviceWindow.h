#pragma once

#include <QWidget>

// Placeholder for the device page (chassis, cards and ports): an empty page that holds its tab until the page
// itself is built.
class DeviceWindow : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceWindow(QWidget *parent = nullptr);
};
