#pragma once

#include <QListWidgetItem>

// A port item of the error-port lists: ordered by the port number it carries
// in role 256, so that sorting a list orders it by port.
class MyListWidgetItem : public QListWidgetItem
{
public:
    static constexpr int PortRole = Qt::UserRole;

    explicit MyListWidgetItem(QListWidget *view = nullptr);
    // Takes over text, icon, data and flags of another item (an item a drop
    // created).
    explicit MyListWidgetItem(const QListWidgetItem &other);

    bool operator<(const QListWidgetItem &other) const override;
};
