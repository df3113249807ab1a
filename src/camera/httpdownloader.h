#pragma once

#include "camera/abstractdownloader.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QTimer>

class QIODevice;


// One HTTP or HTTPS transfer at a time over a shared network access manager,
// the body written to a device as it arrives.
class HttpDownloader : public AbstractDownloader
{
    Q_OBJECT
    Q_PROPERTY(bool ignoreSSLErrors READ ignoreSSLErrors WRITE set_ignoreSSLErrors NOTIFY ignoreSSLErrorsChanged)
    Q_PROPERTY(int timeout READ timeout WRITE set_timeout NOTIFY timeoutChanged)
public:
    // A transfer that receives nothing for this long after its first body
    // bytes has stalled and ends with an error.
    static constexpr int DefaultInactivityTimeout = 30000;
    // Bodies collected in memory (no device given) end with an error past this.
    static constexpr qint64 DefaultMaxMemoryReplySize = 16 * 1024 * 1024;
    // Bodies collected in memory end with an error when the whole transfer
    // takes longer than this.
    static constexpr int DefaultMemoryReplyDeadline = 60000;
    // A transfer that receives less than this many bytes in a window of
    // DefaultRateWindow milliseconds after its first bytes ends with an error,
    // so a trickle cannot hold a download open for ever.
    static constexpr qint64 DefaultMinimumBytesPerWindow = 32 * 1024;
    static constexpr int DefaultRateWindow = 30000;
    static constexpr qint64 ReadBufferSize = 1024 * 1024;
    // Room for the bytes of one read that a downloader keeps between reads.
    static constexpr int KeptReadBufferSize = 256 * 1024;

    explicit HttpDownloader(QObject* parent, QNetworkAccessManager* manager = nullptr);
    ~HttpDownloader() override;

    void download(const QString& url, bool resume = false, QIODevice* device = nullptr,
                  const QByteArray& postData = QByteArray(),
                  QNetworkAccessManager::Operation operation = QNetworkAccessManager::GetOperation) override;
    void downloadRequest(const QNetworkRequest& request, QIODevice* device = nullptr,
                         const QByteArray& postData = QByteArray(),
                         QNetworkAccessManager::Operation operation = QNetworkAccessManager::GetOperation);
    bool isBusy() const override;
    // The last transfer ended because its device took less than it was
    // given: a full disk, or a file at the size it may have.
    bool deviceRefusedBytes() const { return m_abortReason == AbortReason::WriteFailed; }
    // Why the last transfer failed, where the reason is one of the shared ones.
    AbstractDownloader::Failure failure() const;
    // The last reply's Content-Length; -1 where it gave none or named a
    // transfer coding, which frames the body on its own.
    qint64 replyContentLength() const { return m_replyContentLength; }
    // The last reply's HTTP status; 0 before a reply was read.
    int replyStatus() const { return m_replyStatus; }

    bool ignoreSSLErrors() const;
    int timeout() const;

    int inactivityTimeout() const;
    void setInactivityTimeout(int ms);
    qint64 maxMemoryReplySize() const;
    void setMaxMemoryReplySize(qint64 bytes);
    int memoryReplyDeadline() const;
    void setMemoryReplyDeadline(int ms);
    // The least number of bytes per window; 0 turns the check off.
    qint64 minimumBytesPerWindow() const;
    int rateWindow() const;
    void setMinimumRate(qint64 bytesPerWindow, int windowMs);

    // The SHA-256 digest of the certificate the camera must present; a
    // different one ends the transfer. Empty: any certificate that passes the
    // checks is taken.
    QByteArray expectedCertificateDigest() const;
    void setExpectedCertificateDigest(const QByteArray& digest);
    // The SHA-256 digest of the certificate the last HTTPS transfer presented.
    QByteArray peerCertificateDigest() const;

    // Whether a certificate error is one that a camera's own self-signed
    // certificate produces; only those are ignored.
    static bool isSelfSignedCertificateError(const QSslError& error);

    static QNetworkAccessManager* sharedNetworkAccessManager(QObject* parent);

public slots:
    bool set_ignoreSSLErrors(bool ignoreSSLErrors);
    bool set_timeout(int timeout);
    void cancelDownload() override;

signals:
    void ignoreSSLErrorsChanged(bool ignoreSSLErrors);
    void timeoutChanged(int timeout);

private slots:
    void timeoutTimerTimeout();
    void networkReplyFinishedHead();
    void networkReplyFinished();
    void readyRead();

private:
    enum class AbortReason {
        None,
        FirstBytesTimeout,
        Stalled,
        Canceled,
        WriteFailed,
        TooLarge,
        WrongRange,
        UnaskedRange,
        DeadlineExceeded,
        TooSlow,
        CertificateChanged,
        NotFollowed,
        InvalidLength
    };

    QNetworkReply* get(const QNetworkRequest& request);
    bool openDevice(bool resume);
    void refuseUnsafeRequest();
    void attachReply(QNetworkReply* reply);
    void endIfAlreadyFinished(QNetworkReply* reply);
    void endHeldReply();
    QNetworkRequest transferRequest() const;
    void abortTransfer(AbortReason reason);
    void handleSslErrors(const QList<QSslError>& errors);
    void checkPeerCertificate();
    bool acceptResumedReply();
    qint64 takeReadBytes();
    bool writeToDevice(const char* bytes, qint64 size);
    void truncateDevice();
    bool replyIsUnaskedPart() const;
    void checkReplyHead();
    void reserveBuffer(qint64 length);
    void rememberNotFollowed(QNetworkReply* reply);
    QString notFollowedMessage() const;
    void checkRate();
    void finishTransfer(AbstractDownloader::DownloadResult result, const QString& message);
    QString abortMessage(const QString& replyError) const;
    AbstractDownloader::Failure failureOf(QNetworkReply::NetworkError error, const QString& errorText) const;

    bool m_ignoreSSLErrors = false;
    int m_timeout = 2000;
    QPointer<QNetworkAccessManager> m_manager;
    QPointer<QNetworkReply> m_reply;
    // The held reply is the resume's HEAD probe.
    bool m_probing = false;
    // The reply whose end is being handled; an abort from within that
    // handling has nothing left to end.
    QPointer<QNetworkReply> m_finishingReply;
    QPointer<QIODevice> m_device;
    QByteArray m_buffer;
    // The bytes of the last read, passed on to the device.
    QByteArray m_readBytes;
    QTimer m_timeoutTimer;
    QString m_url;

    int m_inactivityTimeout = DefaultInactivityTimeout;
    qint64 m_maxMemoryReplySize = DefaultMaxMemoryReplySize;
    int m_memoryReplyDeadline = DefaultMemoryReplyDeadline;
    qint64 m_minimumBytesPerWindow = DefaultMinimumBytesPerWindow;
    int m_rateWindow = DefaultRateWindow;
    qint64 m_replyContentLength = -1;
    int m_replyStatus = 0;
    QTimer m_deadlineTimer;
    QTimer m_rateTimer;
    qint64 m_windowBytes = 0;
    // The caller's own request asked for a range.
    bool m_requestHasRange = false;
    // The old content goes only once a full transfer has started to arrive.
    bool m_truncatePending = false;
    bool m_ownsBuffer = false;
    bool m_firstBytesSeen = false;
    // The offset a ranged request asked for; -1 without a range.
    qint64 m_rangeStart = -1;
    bool m_rangeChecked = false;
    AbortReason m_abortReason = AbortReason::None;
    AbstractDownloader::Failure m_failure = AbstractDownloader::Failure::None;
    QByteArray m_expectedDigest;
    QByteArray m_peerDigest;
    // The 3xx reply that ended the last transfer: its status line and target.
    int m_notFollowedStatus = 0;
    QString m_notFollowedReason;
    QString m_notFollowedLocation;
};
