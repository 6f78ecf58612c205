#pragma once

#include <QImage>
#include <QMutex>
#include <QNetworkRequest>
#include <QThread>

#include <atomic>

// Worker that fetches the device's composite preview picture over HTTP, one
// request at a time with a pause between cycles, and hands every decoded
// picture to the GUI thread. A worker runs once: after stop() it is never
// started again.
class GetPreviewPicThread : public QThread
{
    Q_OBJECT

public:
    // Pause between the end of one cycle and the start of the next.
    static constexpr int CycleDelayMs = 50;
    // Longest a request may take, so that a pause (which waits for the cycle
    // in progress) never blocks the GUI thread longer than this.
    static constexpr int RequestTimeoutMs = 1000;
    // Largest body accepted, and the largest picture decoded.
    static constexpr qint64 MaxBodyBytes = 4 * 1024 * 1024;
    static constexpr int MaxPictureSide = 4096;
    // How long a paused worker waits for the pause lock before it looks at
    // the stop flag again (it sleeps on the lock, it does not spin).
    static constexpr int PausePollMs = 20;

    GetPreviewPicThread();
    ~GetPreviewPicThread() override;

    void setHostAddress(const QString &address, int port);
    QUrl url() const;
    void pauseThread();
    void resumeThread();
    void stop();
    bool isPaused() const { return m_paused; }
    // Cycles run so far (requests sent), for tests and figures.
    int cycles() const { return m_cycles.load(); }

    // Decodes a reply body as a JPEG within the size limits; a null image
    // for anything else.
    static QImage decodePicture(const QByteArray &body);

signals:
    void sendPicture(QImage img);

protected:
    void run() override;

private:
    QNetworkRequest m_request;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_cycles{0};
    bool m_paused = false; // GUI thread only
    QMutex m_pauseLock;
};
