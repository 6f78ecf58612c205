#pragma once

#include <QWidget>

// Placeholder for the reboot and factory reset page: an empty page that holds its tab until the page
// itself is built.
class ResetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ResetWidget(QWidget *parent = nullptr);
};
