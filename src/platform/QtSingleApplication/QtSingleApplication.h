#pragma once

#include "QtSingleApplicationGlobal.h"

#include <QApplication>
#include <QPointer>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// An application of which one instance per user and identifier runs. The
// first instance holds a lock file in the user's runtime folder and listens on
// a local socket there; later starts find the lock taken (isRunning) and may
// hand the first one a text message.
class QTSINGLEAPPLICATION_EXPORT QtSingleApplication : public QApplication
{
    Q_OBJECT
public:
    QtSingleApplication(const QString &appId, int &argc, char **argv);
    ~QtSingleApplication() override;

    // True when another process of this user holds the identifier.
    bool isRunning() const;
    QString id() const;

    // Sends message to the running instance and waits at most timeout ms for
    // its receipt. False when no other instance runs or it did not answer.
    bool sendMessage(const QString &message, int timeout = 5000);

    void setActivationWindow(QWidget *window, bool activateOnMessage = true);
    QWidget *activationWindow() const;

    // Gives up the identifier (closes the server, unlocks the lock file), so
    // that a process started next, e.g. for a restart, becomes the instance.
    void releaseInstance();

    // Folder holding the lock file and the socket.
    static QString runtimeFolder();

public slots:
    // Shows, raises and activates the activation window.
    void activateWindow();

signals:
    void messageReceived(const QString &message);

private:
    void startServer();
    void readMessage(QLocalSocket *socket);

    QString m_id;
    QString m_lockPath;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    QPointer<QWidget> m_window;
    bool m_activateOnMessage = true;
    bool m_running = false;
};
