#include "media/thumbnaildownloader.h"

#include "camera/httpdownloader.h"

#include <QBuffer>
#include <QIODevice>

ThumbnailDownloader::ThumbnailDownloader(QObject *parent, QNetworkAccessManager *networkAccessManager)
    : AbstractThumbnailDownloader(parent)
    , downloader(new HttpDownloader(this, networkAccessManager))
{
    // Without this a thumbnail that stops half-way would hold up every
    // thumbnail after it for the transport's much longer default.
    downloader->setInactivityTimeout(InactivityTimeoutMs);
    connect(downloader, &HttpDownloader::downloadFinished, this, &ThumbnailDownloader::requestFinished);
}

void ThumbnailDownloader::fetch(const QString &url, uint key)
{
    queue.append(qMakePair(key, url));
    if (!downloader->isBusy())
        startFirst();
}

void ThumbnailDownloader::cancelFetching()
{
    queue.clear();
    downloader->cancelDownload();
}

void ThumbnailDownloader::startFirst()
{
    downloader->download(queue.first().second, false, nullptr, QByteArray(), QNetworkAccessManager::GetOperation);
}

void ThumbnailDownloader::requestFinished(QIODevice *device, AbstractDownloader::DownloadResult, const QString &)
{
    if (!queue.isEmpty()) {
        const uint key = queue.takeFirst().first;
        QByteArray bytes;
        // A picture may be megabytes: the buffer's bytes are shared, not
        // copied, on the interface thread.
        if (auto *buffer = qobject_cast<QBuffer *>(device)) {
            bytes = buffer->data();
        } else if (device) {
            device->reset();
            bytes = device->readAll();
        }
        emit thumbnailFinished(key, bytes);
    }
    if (device) {
        device->close();
        device->deleteLater();
    }
    // A receiver may have cancelled or queued more from within the signal.
    if (!queue.isEmpty() && !downloader->isBusy())
        startFirst();
}
