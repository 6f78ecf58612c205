#pragma once

// Plays the outside launcher of the tile tool: writes Info.dat, keeps a
// settings store of its own (so the tool reads neither the developer's
// settings nor another test's), runs the built tool as a process without a
// display, and cuts reference tiles with ImageMagick.

#include "ScreenRect.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <optional>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

class UpdaterLauncher
{
public:
    struct Run
    {
        bool finished = false;
        int exitCode = -1;
        QByteArray output; // standard output and error together
    };

    UpdaterLauncher() { QDir().mkpath(configFolder()); }

    bool isValid() const { return m_root.isValid(); }
    QString path(const QString &name) const { return m_root.filePath(name); }
    QString configFolder() const { return m_root.filePath(QStringLiteral("config")); }

    static QString program() { return QStringLiteral(KR_UPDATER_PROGRAM); }

    // The site's token, where the tool looks for it.
    void storeToken(const QString &token) const
    {
        QSettings settings(configFolder() + QStringLiteral("/KR-NOLLA/KR-ZOV.conf"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Updater/LaunchToken"), token);
        settings.sync();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder());
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_MESSAGE_PATTERN"})
            environment.remove(QString::fromLatin1(name));
        return environment;
    }

    // The tool's peak resident memory in KiB, as the system counted it for
    // this one process; -1 when it could not be run or did not end by itself.
    // Its output goes to outputPath.
    long runMeasuringMemory(const QStringList &arguments, const QString &outputPath, int *exitCode) const
    {
        QList<QByteArray> argumentBytes{QFile::encodeName(program())};
        for (const QString &argument : arguments)
            argumentBytes << argument.toLocal8Bit();
        QList<QByteArray> environmentBytes;
        for (const QString &entry : environment().toStringList())
            environmentBytes << entry.toLocal8Bit();
        std::vector<char *> argv;
        for (QByteArray &argument : argumentBytes)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<char *> envp;
        for (QByteArray &entry : environmentBytes)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const QByteArray output = QFile::encodeName(outputPath);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        int status = 0;
        struct rusage usage = {};
        if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status))
            return -1;
        *exitCode = WEXITSTATUS(status);
        return usage.ru_maxrss;
    }

    Run run(const QStringList &arguments) const
    {
        const QProcessEnvironment environment = this->environment();
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program(), arguments);
        Run result;
        // A bound against a hung tool, not a speed goal.
        result.finished = process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit;
        if (!result.finished)
            process.kill();
        result.exitCode = process.exitCode();
        result.output = process.readAll();
        return result;
    }

    // Info.dat with one array for group: element i is left without keys
    // where elements[i] is empty.
    static void writeInfo(const QString &folder, int group, const QVector<std::optional<ScreenRect>> &elements)
    {
        QDir().mkpath(folder);
        QSettings settings(folder + QStringLiteral("/Info.dat"), QSettings::IniFormat);
        settings.beginWriteArray(QStringLiteral("ScreenGroup%1").arg(group), elements.size());
        for (int i = 0; i < elements.size(); ++i) {
            if (!elements.at(i))
                continue;
            settings.setArrayIndex(i);
            settings.setValue(QStringLiteral("x"), elements.at(i)->x);
            settings.setValue(QStringLiteral("y"), elements.at(i)->y);
            settings.setValue(QStringLiteral("w"), elements.at(i)->w);
            settings.setValue(QStringLiteral("h"), elements.at(i)->h);
        }
        settings.endArray();
        settings.sync();
    }

    static QString imageMagick(const QString &tool) { return QStandardPaths::findExecutable(tool); }

    // The number of pixels of tile farther than 25 % from an exact cut of
    // picture at rect, black outside the picture, as ImageMagick counts
    // them; -1 when ImageMagick could not tell.
    static qint64 pixelsApart(const QString &picture, const QString &tile, const ScreenRect &rect, const QString &scratch)
    {
        const QString reference = scratch + QStringLiteral("/reference.ppm");
        QProcess convert;
        convert.start(imageMagick(QStringLiteral("convert")),
                      {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(rect.w).arg(rect.h), QStringLiteral("xc:black"), picture,
                       QStringLiteral("-geometry"), QString::asprintf("%+d%+d", -rect.x, -rect.y), QStringLiteral("-composite"),
                       reference});
        if (!convert.waitForFinished(300000) || convert.exitCode() != 0)
            return -1;
        QProcess compare;
        compare.start(imageMagick(QStringLiteral("compare")),
                      {QStringLiteral("-metric"), QStringLiteral("AE"), QStringLiteral("-fuzz"), QStringLiteral("25%"), tile, reference,
                       QStringLiteral("null:")});
        // Exit code 0: alike, 1: different, 2: could not compare.
        if (!compare.waitForFinished(300000) || compare.exitCode() > 1)
            return -1;
        bool ok = false;
        const double count = QString::fromLatin1(compare.readAllStandardError()).trimmed().section(QLatin1Char(' '), 0, 0).toDouble(&ok);
        QFile::remove(reference);
        return ok ? qint64(count) : -1;
    }

private:
    QTemporaryDir m_root;
};
