#pragma once

#include <QObject>

// Requests as the server hands them over: session order, the operation
// table's rights, arguments, and the protocol document that describes them.
class RequestHandlerTest : public QObject
{
    Q_OBJECT

private slots:
    void beforeLogin_data();
    void beforeLogin();
    void loginNeedsHello();
    void rightsAreChecked_data();
    void rightsAreChecked();
    void rightsFollowTheAccountNow();
    void failedProofsAreCounted();
    void protocolDocumentsEveryOperation();
    void badArguments_data();
    void badArguments();
    void windowReplyCarriesGroupList();
    void userListHidesPasswords();
};
