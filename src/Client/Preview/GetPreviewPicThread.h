#pragma once

#include <QImage>
#include <QMutex>
#include <QNetworkRequest>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

class PreviewDecoder;
class QNetworkAccessManager;

// Worker that fetches the device's composite preview picture over HTTP, one
// request at a time with a pause between cycles, and hands every decoded
// picture to the GUI thread. A worker runs once: after stop() it is never
// started again.
//
// Pause, resume and stop never wait for the worker: they set a flag and wake
// it. sendPicture is emitted on the thread that owns the worker object (the
// GUI thread), where the pause flag is checked once more, so that no picture
// at all arrives after pauseThread() has returned, not even one the worker
// had decoded and queued just before.
class GetPreviewPicThread : public QThread
{
    Q_OBJECT

public:
    // Pause between the end of one cycle and the start of the next.
    static constexpr int CycleDelayMs = 50;
    // Longest a request may take: a paused worker is quiet at the latest
    // this long after the pause, and a hanging device costs no more per cycle.
    static constexpr int RequestTimeoutMs = 1000;
    // Largest body accepted, and the largest picture decoded.
    static constexpr qint64 MaxBodyBytes = 4 * 1024 * 1024;
    static constexpr int MaxPictureSide = 4096;

    GetPreviewPicThread();
    ~GetPreviewPicThread() override;

    void setHostAddress(const QString &address, int port);
    QUrl url() const;
    void pauseThread();
    void resumeThread();
    void stop();
    bool isPaused() const { return m_paused.load(); }
    // True while a paused worker waits for resume or stop, with no request
    // in flight.
    bool isQuiet() const { return m_quiet.load(); }
    // Requests sent and pictures decoded and queued for delivery so far, for
    // tests and figures.
    int cycles() const { return m_cycles.load(); }
    int pictures() const { return m_pictures.load(); }
    // Turns the worker has rested without a request, no renderer being shown.
    int idleRests() const { return m_idleRests.load(); }

    // How much smaller than the device's picture the next ones are decoded
    // (1, 2, 4 or 8), or 0 while no renderer is shown: then the worker asks
    // the device for nothing. Set by the GUI thread at any time.
    void setReduction(int reduction);
    int reduction() const { return m_reduction.load(); }

    // Decodes a reply body as a JPEG within the size limits, reduced by
    // `reduction` in the decoder itself; a null image for anything else.
    static QImage decodePicture(const QByteArray &body, int reduction = 1);
    static QImage decodePicture(PreviewDecoder &decoder, const QByteArray &body, int reduction);

signals:
    // img is the device's picture reduced by `reduction`.
    void sendPicture(QImage img, int reduction);

protected:
    void run() override;

private:
    QByteArray fetch(QNetworkAccessManager &manager, const QNetworkRequest &request);
    void deliver(const QImage &picture, int reduction, quint64 pauses);
    void waitWhilePaused();
    // The pause between cycles; an idle rest ends as soon as a renderer is shown.
    void rest(bool idle);
    // A picture of a cycle that began before the latest pause (or any
    // picture after stop) is never delivered.
    bool isOutdated(quint64 pauses) const;
    void wake();

    QNetworkRequest m_request;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_quiet{false};
    // Counts pauses, so that a picture from before a pause is known as such
    // even when a resume has followed.
    std::atomic<quint64> m_pauses{0};
    std::atomic<int> m_cycles{0};
    std::atomic<int> m_pictures{0};
    std::atomic<int> m_idleRests{0};
    // Full size until the GUI thread knows better.
    std::atomic<int> m_reduction{1};
    // Only for the worker's waits; never held by anyone while waiting.
    QMutex m_waitLock;
    QWaitCondition m_wake;
};
