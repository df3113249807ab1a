#pragma once

#include "camera/abstractdownloader.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

class QTcpSocket;

// One raw HTTP/1.0 GET over its own TCP connection. The reply is complete when
// the camera closes the connection, or once its Content-Length is reached; the
// bytes are handed over unparsed.
class SocketDownloader : public QObject
{
    Q_OBJECT
public:
    // Replies larger than this end the request with an error, so a camera that
    // streams without end cannot exhaust memory.
    static constexpr qint64 DefaultMaxReplySize = 8 * 1024 * 1024;

    // A request whose time-out runs from its last bytes still ends after
    // this long, so a camera that trickles cannot hold it for ever.
    static constexpr int LargeReplyDeadline = 120000;

    explicit SocketDownloader(QObject* parent);

    void startDownload(int timeoutMs, const QString& path, const QString& host, quint16 port,
                       const QVariantMap& headers,
                       AbstractDownloader::TimeoutRule rule = AbstractDownloader::TimeoutRule::WholeRequest);
    bool isBusy() const;
    // Why the last request ended with DownloadResult_Error.
    AbstractDownloader::Failure failure() const;

    qint64 maxReplySize() const;
    void setMaxReplySize(qint64 bytes);

    // The request bytes written for a path and its headers.
    static QByteArray buildRequest(const QString& path, const QVariantMap& headers);
    // Why a complete reply cannot be used by a camera operation (a status line
    // that is missing or not 2xx, a Content-Length that is no number, a body
    // shorter than its Content-Length); empty when the reply is good.
    static QString replyProblem(const QByteArray& reply);
    // Whether the bytes received so far hold the whole reply its
    // Content-Length announces; a reply without one ends only by the close.
    static bool isReplyComplete(const QByteArray& reply);

public slots:
    void cancelDownload();

signals:
    void downloadFinished(const QByteArray& data, AbstractDownloader::DownloadResult downloadResult);
    // The first bytes of the running request's reply came.
    void replyStarted();

private slots:
    void tcp_error(QAbstractSocket::SocketError error);
    void tcp_connected();
    void tcp_disconnected();
    void tcp_readyRead();

private:
    struct ReplyHead {
        QByteArray statusLine;
        int status = -1;
        // Where the empty line after the headers starts, and the body after it;
        // -1 while the headers are incomplete.
        int headerEnd = -1;
        int bodyStart = -1;
        // -1 without a Content-Length header.
        qint64 contentLength = -1;
        bool lengthValid = true;
    };
    static ReplyHead readHead(const QByteArray& reply);

    void timerTimeout();
    // Ends the running request: a connected socket is aborted and its
    // disconnection delivers the result, otherwise the result goes out here.
    void endRequest(AbstractDownloader::DownloadResult result,
                    AbstractDownloader::Failure failure = AbstractDownloader::Failure::None);
    void finish(AbstractDownloader::DownloadResult result);
    static bool isRequestSafe(const QString& path, const QVariantMap& headers);

    QByteArray m_data;
    QTcpSocket* m_socket;
    QString m_path;
    QVariantMap m_headers;
    QTimer m_timer;
    QTimer m_deadline;
    int m_timeoutMs = 0;
    AbstractDownloader::TimeoutRule m_timeoutRule = AbstractDownloader::TimeoutRule::WholeRequest;
    bool m_busy = false;
    // Inside connectToHost, whose failures are reported later.
    bool m_connecting = false;
    AbstractDownloader::Failure m_failure = AbstractDownloader::Failure::None;
    // A refusal ends the request only at its time-out, which then says why.
    bool m_refused = false;
    quint64 m_requestNumber = 0;
    qint64 m_maxReplySize = DefaultMaxReplySize;
    // The result the next disconnection reports; Ok only when the camera
    // closed the connection by itself.
    AbstractDownloader::DownloadResult m_endResult = AbstractDownloader::DownloadResult_Ok;
};
