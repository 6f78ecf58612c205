#pragma once

#include <QPointer>
#include <QWidget>

// The shell's shared helpers reach the main window only through this hook, so that
// they (and their tests) do not depend on the main window class. The main window
// registers itself once it is created.
class MainWindowHook
{
public:
    static void setMainWindow(QWidget *window);
    static QWidget *mainWindow();
    static bool isMainWindowCreated();

private:
    static QPointer<QWidget> s_mainWindow;
};
