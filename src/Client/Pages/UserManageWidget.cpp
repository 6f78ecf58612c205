/*
 * Passes the parent on and sets the object name, nothing more.
 */
#include "Pages/UserManageWidget.h"

UserManageWidget::UserManageWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UserManageWidget"));
}
