#include "Preview/GetPreviewPicThread.h"

#include "Preview/PreviewDecoder.h"
#include "Preview/PreviewLogging.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

#include <memory>

GetPreviewPicThread::GetPreviewPicThread()
    : QThread(nullptr)
{
}

GetPreviewPicThread::~GetPreviewPicThread()
{
    m_stop = true;
    wake();
    quit();
    wait();
}

void GetPreviewPicThread::setHostAddress(const QString &address, int port)
{
    m_request.setUrl(QUrl(QStringLiteral("http://%1:%2/PreviewPic.jpg").arg(address).arg(port)));
    qCDebug(lcPreview) << "preview url" << m_request.url();
}

QUrl GetPreviewPicThread::url() const
{
    return m_request.url();
}

void GetPreviewPicThread::pauseThread()
{
    if (!isRunning() || m_paused)
        return;
    // The flag first, then the count: a cycle that read the count before it
    // changed is outdated, one that reads it after sees the flag.
    m_paused = true;
    ++m_pauses;
    wake(); // cuts the rest between cycles short
    qCDebug(lcPreview) << "pauseThread";
}

void GetPreviewPicThread::resumeThread()
{
    if (!isRunning() || !m_paused)
        return;
    m_paused = false;
    wake();
    qCDebug(lcPreview) << "resumeThread";
}

void GetPreviewPicThread::stop()
{
    m_stop = true;
    wake();
    quit(); // also ends the wait for a request in progress
    wait();
}

QImage GetPreviewPicThread::decodePicture(const QByteArray &body, int reduction)
{
    PreviewDecoder decoder;
    return decodePicture(decoder, body, reduction);
}

QImage GetPreviewPicThread::decodePicture(PreviewDecoder &decoder, const QByteArray &body, int reduction)
{
    if (body.isEmpty() || body.size() > MaxBodyBytes)
        return QImage();
    return decoder.decode(body, reduction, MaxPictureSide);
}

void GetPreviewPicThread::setReduction(int reduction)
{
    const int before = m_reduction.exchange(reduction);
    // A worker resting because nothing was shown starts at once.
    if (before == 0 && reduction > 0)
        wake();
}

bool GetPreviewPicThread::isOutdated(quint64 pauses) const
{
    return m_stop || m_paused || m_pauses != pauses;
}

void GetPreviewPicThread::wake()
{
    // Taking the lock once orders the flag change before the worker's next
    // look at it: the worker either sees the flag or is already waiting.
    { QMutexLocker locker(&m_waitLock); }
    m_wake.wakeAll();
}

void GetPreviewPicThread::waitWhilePaused()
{
    QMutexLocker locker(&m_waitLock);
    m_quiet = true;
    while (m_paused && !m_stop)
        m_wake.wait(&m_waitLock);
    m_quiet = false;
}

void GetPreviewPicThread::rest(bool idle)
{
    QMutexLocker locker(&m_waitLock);
    const QDeadlineTimer deadline(CycleDelayMs);
    while (!m_stop && !m_paused && !deadline.hasExpired() && !(idle && m_reduction.load() > 0))
        m_wake.wait(&m_waitLock, deadline);
}

void GetPreviewPicThread::deliver(const QImage &picture, int reduction, quint64 pauses)
{
    if (!isOutdated(pauses))
        emit sendPicture(picture, reduction);
}

QByteArray GetPreviewPicThread::fetch(QNetworkAccessManager &manager, const QNetworkRequest &request)
{
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QNetworkReply *raw = reply.get();
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [raw](qint64 received, qint64 total) {
        if (received > MaxBodyBytes || total > MaxBodyBytes)
            raw->abort();
    });
    limit.start(RequestTimeoutMs);
    if (!reply->isFinished())
        loop.exec(); // also left by quit() from stop()
    limit.stop();
    if (!reply->isFinished()) {
        reply->abort();
        return QByteArray();
    }
    if (reply->error() != QNetworkReply::NoError)
        return QByteArray();
    return reply->read(MaxBodyBytes + 1);
}

void GetPreviewPicThread::run()
{
    auto manager = std::make_unique<QNetworkAccessManager>();
    // The device is reached directly, never through a proxy of the environment.
    manager->setProxy(QNetworkProxy::NoProxy);
    const QNetworkRequest request = m_request;
    PreviewDecoder decoder;

    while (!m_stop) {
        // The count before the flag (see pauseThread).
        const quint64 pauses = m_pauses;
        if (m_paused) {
            waitWhilePaused();
            continue;
        }
        // Nothing shown: no request and no decode until a renderer is.
        const int reduction = m_reduction.load();
        if (reduction <= 0) {
            rest(true);
            ++m_idleRests;
            continue;
        }
        ++m_cycles;
        const QByteArray body = fetch(*manager, request);
        const QImage picture = isOutdated(pauses) ? QImage() : decodePicture(decoder, body, reduction);
        if (!picture.isNull() && !isOutdated(pauses)) {
            QMetaObject::invokeMethod(
                this, [this, picture, reduction, pauses] { deliver(picture, reduction, pauses); },
                Qt::QueuedConnection);
            ++m_pictures;
        }
        rest(false);
    }
}
