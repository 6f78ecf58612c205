#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class DeviceEmulator;
class QSocketNotifier;

// Line commands that play what happens on the device side (see help()).
// execute() is the whole interpreter; attachStandardInput() feeds it the
// program's standard input line by line and prints the answers.
class ControlChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxLine = 4096;

    explicit ControlChannel(DeviceEmulator* emulator, QObject* parent = nullptr);

    // Runs one command; returns the answer ("ok", "error: ...", or a report).
    QString execute(const QString& line);
    static QString help();

    void attachStandardInput();

signals:
    void quitRequested();

private:
    void onStandardInput();

    DeviceEmulator* m_emulator;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_buffer;
    bool m_discarding = false;
};
