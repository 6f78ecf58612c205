#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class DecoderEmulator;
class QSocketNotifier;

// Line commands that steer the emulated decoder (see help()). execute() is
// the whole interpreter; attachStandardInput() feeds it the program's
// standard input line by line and prints the answers.
class DecoderControlChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxLine = 4096;

    explicit DecoderControlChannel(DecoderEmulator* emulator, QObject* parent = nullptr);

    // Runs one command; the answer is "ok", "error: ..." or a report.
    QString execute(const QString& line);
    static QString help();

    void attachStandardInput();

signals:
    void quitRequested();

private:
    struct Command;
    static const QList<Command>& commands();

    QString quit(const QStringList& args);
    QString status(const QStringList& args);
    QString journal(const QStringList& args);
    QString clearJournal(const QStringList& args);
    QString fail(const QStringList& args);
    QString stall(const QStringList& args);
    QString heartbeat(const QStringList& args);
    QString delay(const QStringList& args);
    QString splitHeader(const QStringList& args);
    QString trickle(const QStringList& args);
    QString next(const QStringList& args);
    QString unsolicited(const QStringList& args);
    QString drop(const QStringList& args);
    QString showHelp(const QStringList& args);

    void onStandardInput();

    DecoderEmulator* m_emulator;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_buffer;
    bool m_discarding = false;
};
