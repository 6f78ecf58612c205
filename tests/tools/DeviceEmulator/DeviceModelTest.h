/*
 * Qt Test finds these private slots through the meta-object system and calls them one after
 * another. Where a slot has a twin whose name ends in _data, the twin runs first and fills a
 * table, and the test then runs once for each row.
 */
#pragma once

#include <QObject>

// The device's rules, without sockets: accounts, rights, windows, layers,
// names and the configuration it starts from.
class DeviceModelTest : public QObject
{
    Q_OBJECT

private slots:
    // The suffix alone ties a table to its test, so the two names must change together.
    void login_data();
    void login();
    void loginWithProof_data();
    void loginWithProof();
    void authorize_data();
    void authorize();
    void authorizeFollowsRoleChange();
    void openWindow_data();
    void openWindow();
    void openWindowRefusesDuplicateId();
    void windowCountLimit();
    void resourceLimitPerOutput();
    void layersFollowWeights();
    void topAndBottomRenumber();
    void modeTwoOverUhdOutput();
    void modeFollowsOutputCard_data();
    void modeFollowsOutputCard();
    void resourceUnitsFollowInputCard_data();
    void resourceUnitsFollowInputCard();
    void resourcesCountOnEveryScreenAWindowMeets();
    void operationsOnMissingWindow_data();
    void operationsOnMissingWindow();
    void changesNotify();
    void renameCutsToThirtyTwoBytes();
    void cutName_data();
    void cutName();
    void longNamesAreCut_data();
    void longNamesAreCut();
    void standbyAndWake();
    void kindChange();
    void netCfgBroadcastNeedsMac();
    void accountRules();
    void scenesAndPolling();
    void config_data();
    void config();
    void badConfigKeepsState();
    void badConfigLeavesStateUntouched_data();
    void badConfigLeavesStateUntouched();
};
