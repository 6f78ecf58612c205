#pragma once

#include <QObject>

// The decoder's rules without any I/O: login, refusals, the writes and the
// configuration file.
class DecoderModelTest : public QObject
{
    Q_OBJECT

private slots:
    void login_data();
    void login();
    void requestsBeforeLoginAreRefused_data();
    void requestsBeforeLoginAreRefused();
    void decoderWrites();
    void refusedDecoderWritesChangeNothing_data();
    void refusedDecoderWritesChangeNothing();
    void networkWrite_data();
    void networkWrite();
    void viewModeAndCamera();
    void failTheNthRequest();
    void factoryResetRestoresTheConfiguredState();
    void config();
    void badConfig_data();
    void badConfig();
};
