#pragma once

#include <QWidget>

// Placeholder for the client options page: an empty page that holds its tab until the page
// itself is built.
class OtherSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OtherSettingsWidget(QWidget *parent = nullptr);
};
