#pragma once

// Isolation of the client's tests: settings, per-user folders, the secret
// store and the single-instance folder all point into one temporary folder,
// so that no test touches the real user's state. Call isolate() in main()
// before the application object exists (KR_CLIENT_TEST_MAIN does).

#include "Startup/ClientStartup.h"

#include "NestedLoopCheck.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#if __has_include(<QTest>)
#include <QTest>
#endif


class ClientTestEnv
{
public:
    static QTemporaryDir &root()
    {
        static QTemporaryDir dir;
        return dir;
    }

    static QString path(const QString &sub)
    {
        const QString p = root().filePath(sub);
        QDir().mkpath(p);
        return p;
    }

    static void isolate()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", path(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CACHE_HOME", path(QStringLiteral("cache")).toUtf8());
        const QString runtime = path(QStringLiteral("runtime"));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        // No secret store answers: nothing of the user's keyring is touched.
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=") + path(QStringLiteral("no-bus")).toUtf8() + "/none");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path(QStringLiteral("settings")));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path(QStringLiteral("settings")));
        QCoreApplication::setOrganizationName(QStringLiteral("KR-NOLLA"));
        QCoreApplication::setApplicationName(QStringLiteral("KR-ZOV"));
    }

    static void clearSettings()
    {
        QSettings settings;
        settings.clear();
        settings.sync();
    }

    static void configureTcp(const QString &ip, int port)
    {
        QSettings settings;
        settings.beginGroup(QStringLiteral("Communicate"));
        settings.setValue(QStringLiteral("CommunicateType"), 0);
        settings.setValue(QStringLiteral("IP"), ip);
        settings.setValue(QStringLiteral("Port"), port);
        settings.endGroup();
        settings.sync();
    }
};

// What the operator reads for a source text of the catalogs, in the test
// program's language.
inline QString shown(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

inline QStringList shown(const char *context, const QStringList &sources)
{
    QStringList texts;
    for (const QString &source : sources)
        texts << QCoreApplication::translate(context, source.toUtf8().constData());
    return texts;
}

// Shows a page as an operator opens it and lets the device reads it queues
// after the show run.
inline void showAndRead(QWidget *page)
{
    page->show();
    QCoreApplication::processEvents();
}

// The language of a test program: KR_TEST_LANGUAGE (0 English, 1 simplified,
// 2 traditional Chinese) when set, else the fixture's choice.
inline int clientTestLanguage(int fallback)
{
    bool ok = false;
    const int code = qEnvironmentVariableIntValue("KR_TEST_LANGUAGE", &ok);
    return ok ? code : fallback;
}

// A nested event loop inside a show, hide, resize or paint handler fails the
// running test function.
#if __has_include(<QTest>)
inline void failOnNestedLoop(const QString &message)
{
    // As a failed QVERIFY, so that QEXPECT_FAIL can expect it.
    QTest::qVerify(false, "no nested event loop in an event handler", qPrintable(message), __FILE__, __LINE__);
}
#endif

// A test program with the client's own look (style sheet, colours,
// catalogs) in the language code given.
#define KR_CLIENT_TEST_MAIN_LANGUAGE(TestObject, language)                                                             \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        ClientTestEnv::isolate();                                                                                      \
        QApplication app(argc, argv);                                                                                  \
        app.setQuitOnLastWindowClosed(false);                                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        ClientStartup::setUpApplication(clientTestLanguage(language));                                                 \
        NestedLoopCheck::setListener(&failOnNestedLoop);                                                               \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

#define KR_CLIENT_TEST_MAIN(TestObject) KR_CLIENT_TEST_MAIN_LANGUAGE(TestObject, 1)
