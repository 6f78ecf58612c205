#include "DeviceModelTest.h"
#include "EmulatorProgramTest.h"
#include "EmulatorServerTest.h"
#include "PreviewPictureTest.h"
#include "RequestHandlerTest.h"

#include <QCoreApplication>
#include <QtTest>

// One executable for the emulator; each fixture class runs in turn.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        DeviceModelTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        RequestHandlerTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        PreviewPictureTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        EmulatorServerTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        EmulatorProgramTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}
