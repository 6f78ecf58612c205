#pragma once

#include <QString>
#include <QStringList>

class QtSingleApplication;
class QWidget;

// The pieces of the program's start-up that can be checked on their own;
// main() runs them in order.
class ClientStartup
{
public:
    static QString organizationName() { return QStringLiteral("KR-NOLLA"); }
    static QString applicationName() { return QStringLiteral("KR-ZOV"); }
    static QString instanceId() { return QStringLiteral("KR-ZOV"); }
    static QString raiseMessage() { return QStringLiteral("raise_window_noop"); }
    static constexpr int RaiseTimeoutMs = 1000;

    // Language code for the stored value of Advance/Language: -1 follows the
    // locale name ("zh_CN" 1, "zh_HK" 2, anything else 0).
    static int languageCode(int stored, const QString &localeName);
    // Catalog suffix of a code: 1 "zh_CN", 2 "zh_HK", anything else "en_US".
    static QString languageSuffix(int code);
    static QStringList catalogPrefixes();

    // The style sheet text of a resource: the bytes up to the first NUL, as
    // Latin-1. ok false when the resource does not open.
    static QString readStyleSheet(const QString &path, bool *ok = nullptr);

    // Makes the per-user data folder the working folder, so that the
    // program's relative folders never land where it was started from.
    // Returns the folder (empty when it cannot be made; the working folder
    // then stays as it was).
    static QString enterDataFolder();
    // "crashes" in the program's folder when that is writable, otherwise in
    // the per-user data folder.
    static QString crashDumpFolder(const QString &programFolder);

    // The application's look and languages as main makes them after its
    // single-instance step and the settings: theme colours, the style
    // library's palette and colours, the catalogs of languageCode (-1: the
    // stored Advance/Language setting, else a code as languageCode() gives)
    // and the style sheet ":/qss/classic". Tests and developer programs call
    // it so that they see what an operator sees. Returns the code used.
    static int setUpApplication(int languageCode = -1);

    // The end of main: for the restart code, gives up the single instance
    // (so the new process is not taken for a second start), starts program
    // detached without arguments and returns 0; any other code is returned.
    static int finish(int loopCode, QtSingleApplication *app, const QString &program);

    // Writes the debug line naming the window raised for a second start.
    static void logRaise(const QString &message, QWidget *window);

    ClientStartup() = delete;
};
