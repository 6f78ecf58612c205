/*
 * Orders list items by the integer in PortRole, so port 9 precedes port 10, which comparing texts
 * would reverse.
 */
#include "SetScreen/MyListWidgetItem.h"

MyListWidgetItem::MyListWidgetItem(QListWidget *view)
    : QListWidgetItem(view, QListWidgetItem::UserType)
{
}

MyListWidgetItem::MyListWidgetItem(const QListWidgetItem &other)
    : QListWidgetItem(other)
{
}

bool MyListWidgetItem::operator<(const QListWidgetItem &other) const
{
    return data(PortRole).toInt() < other.data(PortRole).toInt();
}
