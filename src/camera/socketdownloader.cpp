/*
 * Runs one HTTP request at a time on a single reused socket and reports its end through
 * downloadFinished. startDownload resets the per-request state, arms the timers and connects;
 * tcp_connected then writes the request and tcp_readyRead gathers the reply. An end forced from
 * here goes through endRequest, a close by the camera through tcp_disconnected, and both lead to
 * finish. m_busy and m_requestNumber keep late signals from touching a request they don't belong
 * to. readHead is the one parser behind both isReplyComplete and replyProblem.
 */
#include "camera/socketdownloader.h"

#include <QDebug>
#include <QTcpSocket>

SocketDownloader::SocketDownloader(QObject* parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
{
    // Queued connections can carry these two types only once they are registered under these
    // names.
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    qRegisterMetaType<AbstractDownloader::DownloadResult>("AbstractDownloader::DownloadResult");
    connect(m_socket, &QTcpSocket::connected, this, &SocketDownloader::tcp_connected);
    connect(m_socket, &QTcpSocket::disconnected, this, &SocketDownloader::tcp_disconnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &SocketDownloader::tcp_readyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &SocketDownloader::tcp_error);
    connect(&m_timer, &QTimer::timeout, this, &SocketDownloader::timerTimeout);
    // m_timer keeps repeating until endRequest or finish stops it, while m_deadline fires once.
    // Both lead to timerTimeout, so either can end the request.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &SocketDownloader::timerTimeout);
}

// A call made while a request runs is dropped with a warning and gets no downloadFinished of its
// own, so callers check isBusy first.
void SocketDownloader::startDownload(int timeoutMs, const QString& path, const QString& host, quint16 port,
                                     const QVariantMap& headers, AbstractDownloader::TimeoutRule rule)
{
    if (m_busy) {
        qWarning().noquote() << "SocketDownloader: a request is still running, refusing"
                             << AbstractDownloader::withoutSecrets(path);
        return;
    }
    m_busy = true;
    // Deferred and re-entrant code compares this number to tell whether the request it was meant
    // for is still the running one.
    ++m_requestNumber;
    m_data.clear();
    m_path = path;
    m_headers = headers;
    m_endResult = AbstractDownloader::DownloadResult_Ok;
    m_failure = AbstractDownloader::Failure::None;
    m_refused = false;
    // buildRequest pastes these strings in unescaped, so a line break in one of them would start a
    // header line of its own.
    if (!isRequestSafe(path, headers)) {
        qWarning() << "SocketDownloader: refusing a request whose target or headers hold CR, LF or NUL";
        m_failure = AbstractDownloader::Failure::UnsafeRequest;
        // Queued so that downloadFinished comes after startDownload has returned; m_busy stays set
        // until then.
        QMetaObject::invokeMethod(this, [this] { finish(AbstractDownloader::DownloadResult_Error); },
                                  Qt::QueuedConnection);
        return;
    }
    m_timeoutMs = AbstractDownloader::boundedTimeout(timeoutMs);
    m_timeoutRule = rule;
    m_timer.start(m_timeoutMs);
    // Under SinceLastBytes, tcp_readyRead keeps pushing m_timer back, so a second timer has to cap
    // the total. Under WholeRequest m_timer is never restarted and is the cap itself.
    if (rule == AbstractDownloader::TimeoutRule::SinceLastBytes)
        m_deadline.start(AbstractDownloader::boundedTimeout(LargeReplyDeadline));
    m_connecting = true;
    m_socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    m_connecting = false;
}

bool SocketDownloader::isBusy() const
{
    return m_busy;
}

AbstractDownloader::Failure SocketDownloader::failure() const
{
    return m_failure;
}

qint64 SocketDownloader::maxReplySize() const
{
    return m_maxReplySize;
}

void SocketDownloader::setMaxReplySize(qint64 bytes)
{
    m_maxReplySize = bytes;
}

// Path "/a" with the header Host = "x" becomes "GET /a HTTP/1.0", "Host: x" and an empty line,
// each ended by CR LF. Headers go out in the map's key order and none is added here, so the caller
// supplies every header the camera needs.
QByteArray SocketDownloader::buildRequest(const QString& path, const QVariantMap& headers)
{
    QString request = QStringLiteral("GET ") + path + QStringLiteral(" HTTP/1.0\r\n");
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        request += it.key() + QStringLiteral(": ") + it.value().toString() + QStringLiteral("\r\n");
    request += QStringLiteral("\r\n");
    return request.toUtf8();
}

// Also works on a partial reply, where the fields not yet known stay at -1. For "HTTP/1.0 200 OK",
// "Content-Length: 5", an empty line (all with CR LF) and "hello", headerEnd is 34, bodyStart 38,
// status 200 and contentLength 5.
SocketDownloader::ReplyHead SocketDownloader::readHead(const QByteArray& reply)
{
    ReplyHead head;
    // The header block ends at the first empty line, whether the camera ends
    // its lines with CR LF or with LF alone.
    const int crlf = reply.indexOf("\r\n\r\n");
    const int lf = reply.indexOf("\n\n");
    // The earlier of the two empty lines wins, because the other kind may well occur inside the
    // body.
    if (crlf >= 0 && (lf < 0 || crlf < lf)) {
        head.headerEnd = crlf;
        head.bodyStart = crlf + 4;
    } else if (lf >= 0) {
        head.headerEnd = lf;
        head.bodyStart = lf + 2;
    }
    const int lineEnd = reply.indexOf('\n');
    head.statusLine = reply.left(lineEnd < 0 ? reply.size() : lineEnd).trimmed();
    const QList<QByteArray> parts = head.statusLine.split(' ');
    bool isNumber = false;
    const int status = parts.size() >= 2 ? parts.at(1).toInt(&isNumber) : 0;
    // The status line opens the reply: bytes before it make it no reply.
    head.status = reply.startsWith("HTTP/") && isNumber ? status : -1;
    // Stops while the header block is incomplete, so a half-received length is never read, and
    // also when no header line follows the status line: "HTTP/1.0 200 OK" with two CR LF has
    // lineEnd 16 past headerEnd 15.
    if (head.headerEnd < 0 || lineEnd < 0 || lineEnd >= head.headerEnd)
        return head;
    const QList<QByteArray> headerLines = reply.mid(lineEnd + 1, head.headerEnd - lineEnd - 1).split('\n');
    for (const QByteArray& line : headerLines) {
        const int colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length")
            continue;
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Digits only: toLongLong alone would also take a sign, as in "-5".
        bool valid = !value.isEmpty();
        for (char c : value)
            valid = valid && c >= '0' && c <= '9';
        // toLongLong refuses what does not fit, so an overflow is no length.
        const qint64 length = valid ? value.toLongLong(&valid) : -1;
        // A repeated header is fine while the values agree: 5 and 5 give 5, but 5 and 7 make the
        // length invalid. lengthValid tells that case from a missing header, which also leaves
        // contentLength at -1.
        if (!valid || (head.contentLength >= 0 && head.contentLength != length)) {
            head.lengthValid = false;
            head.contentLength = -1;
            return head;
        }
        head.contentLength = length;
    }
    return head;
}

QString SocketDownloader::replyProblem(const QByteArray& reply)
{
    const ReplyHead head = readHead(reply);
    if (head.status < 0)
        return tr("The camera sent no valid reply.");
    // For "HTTP/1.0 404 Not Found" the message shows what follows the first space, "404 Not
    // Found".
    if (head.status < 200 || head.status > 299)
        return tr("The camera answered with HTTP status %1.")
            .arg(QString::fromLatin1(head.statusLine.mid(head.statusLine.indexOf(' ') + 1)).trimmed());
    if (head.headerEnd < 0)
        return tr("The camera's reply was cut off.");
    if (!head.lengthValid)
        return tr("The camera's reply has an invalid Content-Length.");
    // bodyStart is valid here because headerEnd was checked above. Bytes beyond the announced
    // length are tolerated, and without a length any body passes.
    const qint64 received = reply.size() - head.bodyStart;
    if (head.contentLength >= 0 && received < head.contentLength)
        return tr("The camera's reply was cut off (%1 of %2 bytes).").arg(received).arg(head.contentLength);
    return QString();
}

// Does nothing when idle. Otherwise downloadFinished is emitted with DownloadResult_Canceled
// before this returns, and failure() stays None.
void SocketDownloader::cancelDownload()
{
    if (!m_busy)
        return;
    endRequest(AbstractDownloader::DownloadResult_Canceled);
}

void SocketDownloader::tcp_error(QAbstractSocket::SocketError error)
{
    // A close by the camera is followed by the disconnection; a refused or
    // unresolved connection ends at the time-out.
    if (error == QAbstractSocket::ConnectionRefusedError)
        m_refused = true;
    if (error != QAbstractSocket::NetworkError || !m_busy)
        return;
    // No route fails inside connectToHost; the caller hears of it once
    // startDownload has returned, as of every other end.
    if (m_connecting) {
        // The number is captured so that the queued call is dropped if the request has ended or
        // another has begun meanwhile. By then m_connecting is false again, so the second pass
        // goes on to endRequest.
        const quint64 request = m_requestNumber;
        QMetaObject::invokeMethod(
            this,
            [this, error, request] {
                if (m_busy && m_requestNumber == request)
                    tcp_error(error);
            },
            Qt::QueuedConnection);
        return;
    }
    endRequest(AbstractDownloader::DownloadResult_Error, AbstractDownloader::Failure::Unreachable);
}

void SocketDownloader::tcp_connected()
{
    m_socket->write(buildRequest(m_path, m_headers));
}

// m_endResult is still Ok when the camera closed by itself, even if the reply was cut short;
// replyProblem detects that. After an abort it holds the result endRequest stored.
void SocketDownloader::tcp_disconnected()
{
    if (!m_busy)
        return;
    m_socket->close();
    finish(m_endResult);
}

void SocketDownloader::tcp_readyRead()
{
    // Late bytes of an ended request are drained so that they don't end up in the next reply.
    if (!m_busy) {
        m_socket->readAll();
        return;
    }
    const QByteArray bytes = m_socket->readAll();
    // True once per request, since startDownload empties m_data.
    const bool first = m_data.isEmpty() && !bytes.isEmpty();
    m_data += bytes;
    if (first)
        emit replyStarted();
    if (!bytes.isEmpty() && m_timeoutRule == AbstractDownloader::TimeoutRule::SinceLastBytes)
        m_timer.start(m_timeoutMs);
    // Checked before completeness, so an oversized reply fails even when it is whole. Exactly
    // m_maxReplySize bytes still pass.
    if (m_data.size() > m_maxReplySize) {
        qWarning().noquote() << "SocketDownloader: reply of" << AbstractDownloader::withoutSecrets(m_path) << "exceeds"
                             << m_maxReplySize << "bytes";
        endRequest(AbstractDownloader::DownloadResult_Error, AbstractDownloader::Failure::TooLarge);
        return;
    }
    // A camera that keeps the connection open after a complete reply would
    // otherwise hold every request until its time-out.
    if (isReplyComplete(m_data))
        endRequest(AbstractDownloader::DownloadResult_Ok);
}

// With bodyStart 38 and a Content-Length of 5, 42 bytes are incomplete and 43 complete. A length
// of 0 completes with the headers; an invalid one never completes, leaving the end to the close or
// the time-out.
bool SocketDownloader::isReplyComplete(const QByteArray& reply)
{
    const ReplyHead head = readHead(reply);
    return head.headerEnd >= 0 && head.lengthValid && head.contentLength >= 0
           && reply.size() - head.bodyStart >= head.contentLength;
}

void SocketDownloader::timerTimeout()
{
    // A refused connection waits until here to be reported, and m_refused then picks the more
    // exact reason.
    endRequest(AbstractDownloader::DownloadResult_Error,
               m_refused ? AbstractDownloader::Failure::Refused : AbstractDownloader::Failure::TimedOut);
}

void SocketDownloader::endRequest(AbstractDownloader::DownloadResult result, AbstractDownloader::Failure failure)
{
    m_timer.stop();
    m_deadline.stop();
    // Set before any signal goes out, so a receiver of downloadFinished can already read
    // failure().
    m_failure = failure;
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        if (m_data.size() <= m_maxReplySize)
            m_data += m_socket->readAll();
        // Has to be stored before abort(), because tcp_disconnected runs inside that call and
        // passes it on.
        m_endResult = result;
        const quint64 request = m_requestNumber;
        m_socket->abort();
        // abort() reports the disconnection synchronously, and the receiver
        // may already have started the next request; end this one only where
        // the disconnection did not.
        if (m_busy && m_requestNumber == request)
            finish(result);
        return;
    }
    m_socket->abort();
    m_data.clear();
    finish(result);
}

// The state is reset before the signal, so a receiver may call startDownload straight from its
// slot. Nothing may follow the emit, as the members may then belong to the next request.
void SocketDownloader::finish(AbstractDownloader::DownloadResult result)
{
    m_timer.stop();
    m_deadline.stop();
    m_busy = false;
    m_endResult = AbstractDownloader::DownloadResult_Ok;
    emit downloadFinished(m_data, result);
}

// Tests the same strings buildRequest writes, the values after toString() included; the two have
// to change together.
bool SocketDownloader::isRequestSafe(const QString& path, const QVariantMap& headers)
{
    if (AbstractDownloader::containsLineBreakOrNul(path))
        return false;
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it) {
        if (AbstractDownloader::containsLineBreakOrNul(it.key())
            || AbstractDownloader::containsLineBreakOrNul(it.value().toString()))
            return false;
    }
    return true;
}
