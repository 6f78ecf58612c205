/*
 * Keeps the window in a QPointer, so after its destruction the hook reports null again.
 */
#include "Common/MainWindowHook.h"

QPointer<QWidget> MainWindowHook::s_mainWindow;

void MainWindowHook::setMainWindow(QWidget *window)
{
    s_mainWindow = window;
}

QWidget *MainWindowHook::mainWindow()
{
    return s_mainWindow.data();
}

bool MainWindowHook::isMainWindowCreated()
{
    return !s_mainWindow.isNull();
}
