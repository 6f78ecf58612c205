#pragma once

#include <QWidget>

// Placeholder for the device network page: an empty page that holds its tab until the page
// itself is built.
class NetWorkWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NetWorkWidget(QWidget *parent = nullptr);
};
