#include "Preview/GetPreviewPicThread.h"

#include <QBuffer>
#include <QDebug>
#include <QEventLoop>
#include <QImageReader>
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
    quit();
    wait();
    // A worker stopped while paused still has its lock held by the GUI thread.
    if (m_paused) {
        m_pauseLock.unlock();
        m_paused = false;
    }
}

void GetPreviewPicThread::setHostAddress(const QString &address, int port)
{
    m_request.setUrl(QUrl(QStringLiteral("http://%1:%2/PreviewPic.jpg").arg(address).arg(port)));
    qDebug() << "preview url" << m_request.url();
}

QUrl GetPreviewPicThread::url() const
{
    return m_request.url();
}

void GetPreviewPicThread::pauseThread()
{
    if (!isRunning() || m_paused)
        return;
    m_pauseLock.lock();
    m_paused = true;
    qDebug() << "pauseThread";
}

void GetPreviewPicThread::resumeThread()
{
    if (!isRunning() || !m_paused)
        return;
    m_pauseLock.unlock();
    m_paused = false;
    qDebug() << "resumeThread";
}

void GetPreviewPicThread::stop()
{
    m_stop = true;
    quit();
    wait();
}

QImage GetPreviewPicThread::decodePicture(const QByteArray &body)
{
    if (body.isEmpty() || body.size() > MaxBodyBytes)
        return QImage();
    QBuffer buffer;
    buffer.setData(body);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead())
        return QImage();
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxPictureSide || size.height() > MaxPictureSide)
        return QImage();
    return reader.read();
}

void GetPreviewPicThread::run()
{
    auto manager = std::make_unique<QNetworkAccessManager>();
    // The device is reached directly, never through a proxy of the environment.
    manager->setProxy(QNetworkProxy::NoProxy);
    const QNetworkRequest request = m_request;

    while (!m_stop) {
        if (!m_pauseLock.tryLock(PausePollMs))
            continue;
        ++m_cycles;
        QNetworkReply *reply = manager->get(request);
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
            if (received > MaxBodyBytes || total > MaxBodyBytes)
                reply->abort();
        });
        limit.start(RequestTimeoutMs);
        if (!reply->isFinished())
            loop.exec(); // also left by quit() from stop()
        limit.stop();
        if (reply->isFinished() && reply->error() == QNetworkReply::NoError) {
            const QImage picture = decodePicture(reply->read(MaxBodyBytes + 1));
            if (!picture.isNull())
                emit sendPicture(picture);
        } else if (!reply->isFinished()) {
            reply->abort();
        }
        delete reply;
        if (!m_stop)
            QThread::msleep(CycleDelayMs);
        m_pauseLock.unlock();
    }
}
