#pragma once

#include <QObject>

// Requests as the server hands them over: session order, rights, arguments.
class RequestHandlerTest : public QObject
{
    Q_OBJECT

private slots:
    void beforeLogin_data();
    void beforeLogin();
    void loginNeedsHello();
    void rightsAreChecked_data();
    void rightsAreChecked();
    void badArguments_data();
    void badArguments();
    void windowReplyCarriesGroupList();
    void userListHidesPasswords();
};
