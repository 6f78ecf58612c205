#pragma once

#include <QWidget>

// Placeholder for the user management page: an empty page that holds its tab until the page
// itself is built.
class UserManageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UserManageWidget(QWidget *parent = nullptr);
};
