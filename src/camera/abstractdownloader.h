#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

class QIODevice;

// The interface that the drivers, the media code and the download queue share
// for one transfer at a time.
class AbstractDownloader : public QObject
{
    Q_OBJECT
public:
    enum DownloadResult {
        DownloadResult_Ok = 0,
        DownloadResult_Error = 1,
        DownloadResult_Canceled = 2
    };
    Q_ENUM(DownloadResult)

    explicit AbstractDownloader(QObject* parent);

    virtual void download(const QString& url, bool resume, QIODevice* device, const QByteArray& postData,
                          QNetworkAccessManager::Operation operation) = 0;
    virtual bool isBusy() const = 0;

    // True when a request target or header would change the request's framing
    // (CR, LF or NUL), which must never reach the camera.
    static bool containsLineBreakOrNul(const QString& text);
    static bool containsLineBreakOrNul(const QByteArray& bytes);

    // Every wait of a transfer (for the first bytes, between bytes, for the
    // whole reply) ends after at most this long; 0, the default, leaves each
    // as set. Tests that play a camera that never answers set it, so each
    // silence costs them a fraction of a second, not the product's time-outs.
    static void setTimeoutCeiling(int ms);
    static int timeoutCeiling();
    // A wait of ms, held to the ceiling.
    static int boundedTimeout(int ms);

public slots:
    virtual void cancelDownload() = 0;

signals:
    void downloadFinished(QIODevice* device, AbstractDownloader::DownloadResult downloadResult,
                          const QString& errorMessage = QString());
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
};

Q_DECLARE_METATYPE(AbstractDownloader::DownloadResult)
