#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of the test catalog "krtest", written as the program writes its own.
class SampleTexts
{
    Q_DECLARE_TR_FUNCTIONS(SampleTexts)

public:
    static QString networkSettings();
    static QString saveFailed();
    static QString emptyUserName();
    static QString windowCount(int count);
    static QString connectionFailed();
};
