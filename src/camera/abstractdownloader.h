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

    // Why a transfer failed, where the reason is one the user can act on.
    enum class Failure {
        None,         // no failure, or one whose message says it all
        TimedOut,     // no answer in time (the connection attempt included)
        Refused,      // the camera refused the connection
        Unreachable,  // the network reported the camera out of reach
        TooLarge,     // the reply passed its size limit
        UnsafeRequest // the target or a header would break the request's framing
    };

    // How long a request may take. A small reply has all of its time-out;
    // a large one (a self-description, a media list) may take longer over a
    // slow link as long as bytes keep coming, so its time-out runs from the
    // last bytes received.
    enum class TimeoutRule {
        WholeRequest,
        SinceLastBytes
    };

    explicit AbstractDownloader(QObject* parent);

    virtual void download(const QString& url, bool resume, QIODevice* device, const QByteArray& postData,
                          QNetworkAccessManager::Operation operation) = 0;
    virtual bool isBusy() const = 0;

    // True when a request target or header would change the request's framing
    // (CR, LF or NUL), which must never reach the camera.
    static bool containsLineBreakOrNul(const QString& text);
    static bool containsLineBreakOrNul(const QByteArray& bytes);
    // The text with the values of the query items that carry a secret (pw,
    // password, pin, and t, the password that every HERO2/HERO3 command
    // carries) written as ***; for every URL or path that is logged or shown.
    static QString withoutSecrets(const QString& text);
    // A failure in words, for a camera operation's message.
    static QString failureText(Failure failure);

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
