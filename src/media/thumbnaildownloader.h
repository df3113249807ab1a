#pragma once

#include "camera/abstractdownloader.h"
#include "media/abstractthumbnaildownloader.h"

class HttpDownloader;
class QIODevice;
class QNetworkAccessManager;

// Thumbnails over one HTTP transfer object, one request at a time.
class ThumbnailDownloader : public AbstractThumbnailDownloader
{
    Q_OBJECT
public:
    // A thumbnail that stops arriving ends after this long without data, and
    // the next one starts.
    static constexpr int InactivityTimeoutMs = 5000;

    ThumbnailDownloader(QObject *parent, QNetworkAccessManager *networkAccessManager);

    HttpDownloader *transfer() const { return downloader; }

public Q_SLOTS:
    void fetch(const QString &url, uint key) override;
    void cancelFetching() override;

private:
    void requestFinished(QIODevice *device, AbstractDownloader::DownloadResult result, const QString &message);
    void startFirst();

    HttpDownloader *downloader;
};
