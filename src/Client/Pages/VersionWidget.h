#pragma once

#include <QWidget>

// Placeholder for the version page: an empty page that holds its tab until the page
// itself is built.
class VersionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VersionWidget(QWidget *parent = nullptr);
};
