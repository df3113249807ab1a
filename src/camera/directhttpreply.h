#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QNetworkReply>
#include <QPointer>

class HttpConnectionPool;
class QTcpSocket;

// One HTTP/1.1 GET over a kept-alive socket of the calling thread, read
// through the socket's own buffer. It behaves towards its reader as Qt's
// HTTP replies do: the same signals, attributes, headers, error codes and
// texts, redirects followed as the request's policy allows (to plain HTTP
// only), the body handed on as it arrives and held to the read buffer size.
// A request on a reused connection that the camera closed unanswered is sent
// once more on a new one.
class DirectHttpReply : public QNetworkReply
{
    Q_OBJECT
public:
    // Header blocks past this are no camera's.
    static constexpr int MaxHeaderBytes = 64 * 1024;
    // The transfer codings a Transfer-Encoding value names, lower case, in
    // the order applied.
    static QList<QByteArray> transferCodings(const QByteArray &header);
    // How far past the limit a header block is read for its end, to tell a
    // block too large from one that never ends.
    static constexpr int MaxSkippedHeaderBytes = 16 * MaxHeaderBytes;
    // Bytes read off the socket per turn of the event loop: a reply of
    // megabytes that arrived whole is handed on in slices, with the window's
    // events between them.
    static constexpr qint64 MaxBytesPerTurn = 256 * 1024;

    // The reply's parent is the network access manager whose redirect policy
    // holds where the request sets none.
    DirectHttpReply(HttpConnectionPool* pool, const QNetworkRequest& request, QNetworkAccessManager* parent);
    ~DirectHttpReply() override;

    void abort() override;
    void close() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    enum class Stage { Status, Headers, Body, BodyUntilClose, ChunkSize, ChunkData, ChunkEnd, Trailers, OversizedHeader, Done };

    void start();
    void connectSocket();
    void sendRequest();
    void readSocket();
    bool readLine(QByteArray* line);
    bool takeStatusLine(const QByteArray& line);
    void headerTooLong(const QByteArray& taken);
    void skipOversizedHeader();
    void scanOversizedHeader(const QByteArray& bytes);
    bool takeHeaderLine(const QByteArray& line);
    bool applyHeaderLine(const QByteArray& line);
    void readTransferCoding();
    void headersComplete();
    bool followRedirect();
    bool readBody(qint64* remaining);
    bool takeChunkSize(const QByteArray& line);
    void connectionEnded();
    void complete();
    void fail(NetworkError code, const QString& text);
    void releaseSocket(bool reusable);
    void holdSocket(bool hold);
    void resumeReading();
    void queueResume();
    qint64 heldBytes() const { return m_data.size() - m_dataStart; }

    QPointer<HttpConnectionPool> m_pool;
    QPointer<QNetworkAccessManager> m_manager;
    QPointer<QTcpSocket> m_socket;
    QString m_host;
    quint16 m_port = 80;
    bool m_reusedSocket = false;
    bool m_retried = false;
    // Inside connectToHost, whose failures are reported later.
    bool m_connecting = false;
    bool m_answered = false;
    int m_redirects = 0;
    Stage m_stage = Stage::Status;
    int m_status = 0;
    QByteArray m_reason;
    bool m_keepAlive = false;
    bool m_chunked = false;
    // A transfer coding other than chunked last: the body ends with the close.
    bool m_closeDelimited = false;
    // The last header line, kept until the next shows it is not folded on.
    QByteArray m_pendingHeader;
    // Of an oversized header block: its bytes read past the limit, and the
    // length of the line being read, to find the empty line that ends it.
    int m_skippedBytes = 0;
    int m_skippedLineLength = 0;
    qint64 m_contentLength = -1;
    qint64 m_remaining = 0;
    qint64 m_received = 0;
    int m_headerBytes = 0;
    // Body bytes not yet read, from m_dataStart on.
    QByteArray m_data;
    int m_dataStart = 0;
    // The reader has not taken what it was given, and the socket holds more.
    bool m_paused = false;
    bool m_resumeQueued = false;
    // Read in this turn of the event loop.
    qint64 m_turnBytes = 0;
};
