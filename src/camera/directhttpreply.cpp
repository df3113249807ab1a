/*
 * Sends one GET over a pooled or new socket and turns the answer into QNetworkReply signals and
 * data. start() picks the socket, then readSocket() drives a state machine on m_stage: status
 * line, headers, and a body framed by length, by chunks or by the close, until complete() or
 * fail() ends it. A followed redirect and the single retry go back to start() on the same object.
 * Slots may abort or delete the reply during an emit, hence the QPointer checks after emits.
 * Reading stops when the reader lags or the turn's share is used up, and a queued resume continues
 * it.
 */
#include "camera/directhttpreply.h"

#include "camera/httpconnectionpool.h"

#include <QTcpSocket>

#include <cstring>
#include <limits>
#include <utility>

namespace {

// The codes Qt's HTTP replies give an error status.
QNetworkReply::NetworkError errorForStatus(int status)
{
    // A redirect that is not followed, such as a 302 under the manual policy, therefore ends
    // without an error.
    if (status < 400)
        return QNetworkReply::NoError;
    switch (status) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        // By class for the rest: 429 gives UnknownContentError, 502 gives UnknownServerError.
        return status < 500 ? QNetworkReply::UnknownContentError : QNetworkReply::UnknownServerError;
    }
}

bool isRedirect(int status)
{
    // 304 is left out: it points nowhere and is handled as a reply without a body.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QByteArray withoutLineEnd(QByteArray line)
{
    // The line feed goes first because the carriage return stands before it: "abc\r\n" and "abc\n"
    // both give "abc", and a bare line end gives the empty line that closes a header block.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

DirectHttpReply::DirectHttpReply(HttpConnectionPool* pool, const QNetworkRequest& request, QNetworkAccessManager* parent)
    : QNetworkReply(parent)
    , m_pool(pool)
    , m_manager(parent)
{
    setRequest(request);
    setUrl(request.url());
    setOperation(QNetworkAccessManager::GetOperation);
    // Unbuffered, so the body waits in m_data and heldBytes() is a true measure against the read
    // buffer size.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // The request leaves at once on a kept-alive connection. A socket can
    // fail inside connectToHost (no route to the camera, a refusal at once)
    // while the caller has not yet connected to this reply: connectionEnded
    // then reports from the event loop, so the end is never unheard.
    start();
}

DirectHttpReply::~DirectHttpReply()
{
    // An unfinished reply still has bytes due on its connection, so that is dropped, not pooled.
    // After complete() or fail() the socket is already gone and this does nothing.
    releaseSocket(false);
}

void DirectHttpReply::abort()
{
    if (isFinished())
        return;
    // The base class's close is named on purpose: this class's own would call abort() again, as
    // the reply is not finished yet.
    QNetworkReply::close();
    m_data.clear();
    m_dataStart = 0;
    fail(OperationCanceledError, tr("Operation canceled"));
}

void DirectHttpReply::close()
{
    if (isFinished())
        QNetworkReply::close();
    else
        abort();
}

qint64 DirectHttpReply::bytesAvailable() const
{
    // The base count adds what QIODevice itself holds, such as bytes put back by ungetChar.
    return heldBytes() + QNetworkReply::bytesAvailable();
}

bool DirectHttpReply::isSequential() const
{
    return true;
}

qint64 DirectHttpReply::readData(char* data, qint64 maxSize)
{
    const int n = int(qMin(maxSize, heldBytes()));
    // -1 tells the reader the body is over; 0 says more may still come.
    if (n == 0)
        return isFinished() ? -1 : 0;
    // Readers take the body in small pieces; it is not moved for each.
    std::memcpy(data, m_data.constData() + m_dataStart, size_t(n));
    // Of 100 held bytes, a read of 10 moves the start to 10 and leaves 90 held; the array is freed
    // once the start reaches its end.
    m_dataStart += n;
    if (m_dataStart == m_data.size()) {
        m_data.clear();
        m_dataStart = 0;
    }
    // There is room again. The resume is queued because this read may come from a readyRead slot,
    // with readBody() still on the stack.
    if (m_paused)
        queueResume();
    return n;
}

void DirectHttpReply::start()
{
    // Each exchange starts from fresh state. m_redirects and m_retried are not reset here, since
    // they bound how often start() can run again.
    m_stage = Stage::Status;
    m_answered = false;
    m_paused = false;
    m_headerBytes = 0;
    m_host = url().host();
    m_port = quint16(url().port(80));
    // After a retry the pool is not asked again: another idle connection could have been closed in
    // the same way.
    QTcpSocket* socket = m_retried ? nullptr : m_pool->takeIdleConnection(m_host, m_port);
    m_reusedSocket = socket != nullptr;
    if (!socket)
        socket = m_pool->newConnection();
    m_socket = socket;
    connect(socket, &QTcpSocket::readyRead, this, &DirectHttpReply::readSocket);
    connect(socket, &QTcpSocket::disconnected, this, &DirectHttpReply::connectionEnded);
    connect(socket, &QAbstractSocket::errorOccurred, this, &DirectHttpReply::connectionEnded);
    // A reused socket is already connected and will emit no connected signal, so the request is
    // sent from here.
    if (m_reusedSocket) {
        sendRequest();
        return;
    }
    connect(socket, &QTcpSocket::connected, this, &DirectHttpReply::sendRequest);
    m_connecting = true;
    socket->connectToHost(m_host, m_port);
    m_connecting = false;
}

void DirectHttpReply::sendRequest()
{
    if (!m_socket)
        return;
    const QNetworkRequest asked = request();
    QByteArray target = url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    QByteArray head = "GET " + target + " HTTP/1.1\r\n";
    // The defaults here and below are added only where the request sets no header of that name, so
    // none is sent twice. User info is dropped but an explicit port stays, as in "host:8080".
    if (!asked.hasRawHeader("Host"))
        head += "Host: " + url().adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1() + "\r\n";
    const QList<QByteArray> names = asked.rawHeaderList();
    for (const QByteArray& name : names)
        head += name + ": " + asked.rawHeader(name) + "\r\n";
    if (!asked.hasRawHeader("Connection"))
        head += "Connection: Keep-Alive\r\n";
    if (!asked.hasRawHeader("User-Agent"))
        head += "User-Agent: Mozilla/5.0\r\n";
    head += "\r\n";
    m_socket->write(head);
    m_socket->flush();
}

void DirectHttpReply::readSocket()
{
    QPointer<DirectHttpReply> self(this);
    m_turnBytes = 0;
    while (self && m_socket && !isFinished()) {
        // Once a single byte has come the camera has reacted to the request, and connectionEnded()
        // no longer sends it again.
        if (m_socket->bytesAvailable() > 0)
            m_answered = true;
        // The rest waits for a queued call, so other events get their turn in between.
        if (m_turnBytes >= MaxBytesPerTurn && m_socket->bytesAvailable() > 0) {
            queueResume();
            return;
        }
        QByteArray line;
        // A helper that returns false either needs more bytes or has ended the reply; both leave
        // the loop, and a later readyRead goes on from the same stage.
        switch (m_stage) {
        case Stage::OversizedHeader:
            skipOversizedHeader();
            return;
        case Stage::Status:
            if (!readLine(&line) || !takeStatusLine(line))
                return;
            break;
        case Stage::Headers:
        case Stage::Trailers:
            if (!readLine(&line) || !takeHeaderLine(line))
                return;
            break;
        case Stage::ChunkSize:
            if (!readLine(&line) || !takeChunkSize(line))
                return;
            break;
        case Stage::ChunkEnd:
            if (!readLine(&line))
                return;
            // Only a bare line end may follow a chunk's data; anything else means the announced
            // size did not match.
            if (!line.isEmpty()) {
                fail(ProtocolFailure, tr("The camera's reply breaks its chunked encoding."));
                return;
            }
            // Size lines are measured one by one. Added up, those of a long body would run into
            // the header limit.
            m_headerBytes = 0;
            m_stage = Stage::ChunkSize;
            break;
        case Stage::Body:
        case Stage::ChunkData:
            if (!readBody(&m_remaining))
                return;
            if (m_remaining == 0 && m_stage == Stage::Body)
                complete();
            else if (m_remaining == 0)
                m_stage = Stage::ChunkEnd;
            break;
        case Stage::BodyUntilClose:
            // There is no count to reach here; connectionEnded() completes this kind of body.
            if (!readBody(nullptr))
                return;
            break;
        case Stage::Done:
            return;
        }
    }
}

bool DirectHttpReply::readLine(QByteArray* line)
{
    const bool complete = m_socket->canReadLine();
    // An unfinished line is waited for only within the limit: with 65,000 bytes counted and 600
    // waiting, the sum passes 65,536 and the block is refused, though no line end has come.
    if (!complete && m_headerBytes + m_socket->bytesAvailable() <= MaxHeaderBytes)
        return false;
    if (complete) {
        *line = m_socket->readLine(MaxHeaderBytes + 1);
        m_headerBytes += line->size();
        m_turnBytes += line->size();
        // readLine stops at its maximum, so an overlong line comes back without its line feed and
        // falls through to the refusal.
        if (m_headerBytes <= MaxHeaderBytes && line->endsWith('\n')) {
            *line = withoutLineEnd(*line);
            return true;
        }
    }
    // A line already taken off the socket has to be handed over for scanning; an incomplete one is
    // still in the socket.
    headerTooLong(complete ? *line : QByteArray());
    return false;
}

// A header block past the limit is refused; whether it is only too large or
// never ends at all is told by reading on, unkept, for its end.
void DirectHttpReply::headerTooLong(const QByteArray& taken)
{
    const bool block = m_stage == Stage::Status || m_stage == Stage::Headers || m_stage == Stage::Trailers;
    // A chunk's size line or end is not part of a block closed by an empty line, so there is no
    // end to look for.
    if (!block) {
        fail(ProtocolFailure, tr("The camera's reply has a header that never ends."));
        return;
    }
    m_stage = Stage::OversizedHeader;
    m_skippedLineLength = 0;
    m_skippedBytes = 0;
    // The taken bytes came before those still in the socket and must be scanned first, or the
    // search for the empty line would start in the wrong place.
    scanOversizedHeader(taken);
    skipOversizedHeader();
}

void DirectHttpReply::skipOversizedHeader()
{
    while (m_stage == Stage::OversizedHeader && m_socket && m_socket->bytesAvailable() > 0)
        scanOversizedHeader(m_socket->read(64 * 1024));
}

void DirectHttpReply::scanOversizedHeader(const QByteArray& bytes)
{
    for (const char c : bytes) {
        // fail() moves the stage to Done, which stops the scan at the next byte.
        if (m_stage != Stage::OversizedHeader)
            return;
        ++m_skippedBytes;
        // Carriage returns are not counted, so in "a\r\n\r\n" the first line feed resets the
        // length from 1 to 0 and the second finds it 0: the block has an end and is merely too
        // large.
        if (c == '\n' && m_skippedLineLength == 0) {
            fail(ProtocolFailure, tr("The camera's reply has a header too large to read (over %1 KB).")
                                      .arg(MaxHeaderBytes / 1024));
            return;
        }
        if (c == '\n')
            m_skippedLineLength = 0;
        else if (c != '\r')
            ++m_skippedLineLength;
        // The allowance is 16 times 64 KB, so the search gives up after 1 MB.
        if (m_skippedBytes > MaxSkippedHeaderBytes)
            fail(ProtocolFailure, tr("The camera's reply has a header that never ends."));
    }
}

bool DirectHttpReply::takeStatusLine(const QByteArray& line)
{
    // "HTTP/1.1 200 OK"
    bool isNumber = false;
    // The code stands at positions 9 to 11 and the reason starts at 13. "HTTP/1.1 200" without a
    // reason is accepted; "HTTP/1.1 2000" is refused because position 12 is no space.
    const int status = line.mid(9, 3).toInt(&isNumber);
    if (!line.startsWith("HTTP/1.") || line.size() < 12 || (line.size() > 12 && line.at(12) != ' ') || !isNumber
        || status < 100) {
        fail(ProtocolFailure, tr("The camera's reply is not HTTP."));
        return false;
    }
    m_status = status;
    m_reason = line.mid(13).trimmed();
    // HTTP/1.1 keeps connections open by default and 1.0 does not; a Connection header can still
    // change this.
    m_keepAlive = line.startsWith("HTTP/1.1");
    m_chunked = false;
    m_closeDelimited = false;
    m_pendingHeader.clear();
    m_contentLength = -1;
    m_stage = Stage::Headers;
    // A null value removes a header. Those of an earlier redirect must go, since applyHeaderLine()
    // joins repeated names: a second Location "/b" would become "/a, /b".
    if (m_status >= 200) {
        const QList<QByteArray> earlier = rawHeaderList();
        for (const QByteArray& name : earlier)
            setRawHeader(name, QByteArray());
    }
    return true;
}

// A line that starts with a space or a tab continues the one before (an
// obsolete folding that Qt still reads): joined to it with one space.
bool DirectHttpReply::takeHeaderLine(const QByteArray& line)
{
    const bool continues = !line.isEmpty() && (line.at(0) == ' ' || line.at(0) == '\t');
    if (continues && !m_pendingHeader.isEmpty()) {
        // "X: a" followed by "  b" becomes "X: a b".
        m_pendingHeader += ' ' + line.trimmed();
        return true;
    }
    // The line before is now known to be whole. The empty line that ends the block also passes
    // here, so the last header is applied before the block is closed.
    if (!m_pendingHeader.isEmpty() && !applyHeaderLine(std::exchange(m_pendingHeader, QByteArray())))
        return false;
    if (!line.isEmpty()) {
        m_pendingHeader = line;
        return true;
    }
    // The count starts anew for what follows: another status line after an interim reply, or the
    // first chunk size.
    m_headerBytes = 0;
    if (m_stage == Stage::Trailers)
        complete();
    else
        headersComplete();
    // Nothing of the reply is touched after the two calls above, as their signals may have deleted
    // it.
    return true;
}

bool DirectHttpReply::applyHeaderLine(const QByteArray& line)
{
    const int colon = line.indexOf(':');
    if (colon <= 0) {
        fail(ProtocolFailure, tr("The camera's reply has a broken header line."));
        return false;
    }
    // Trailers and the headers of an interim reply say nothing of this one.
    if (m_stage == Stage::Trailers || m_status < 200)
        return true;
    const QByteArray name = line.left(colon).trimmed();
    const QByteArray value = line.mid(colon + 1).trimmed();
    const QByteArray lower = name.toLower();
    if (lower == "content-length") {
        bool isNumber = false;
        const qint64 length = value.toLongLong(&isNumber);
        // Two lengths that differ leave the reply's end unknown.
        if (!isNumber || length < 0 || (m_contentLength >= 0 && m_contentLength != length)) {
            fail(ProtocolFailure, tr("The camera's reply has an invalid length."));
            return false;
        }
        m_contentLength = length;
    } else if (lower == "connection") {
        // The value can be a list, so it is searched for the option; close wins where both are
        // named.
        const QByteArray option = value.toLower();
        if (option.contains("close"))
            m_keepAlive = false;
        else if (option.contains("keep-alive"))
            m_keepAlive = true;
    }
    // Repeated headers become one list: "gzip" and "chunked" on two Transfer-Encoding lines are
    // read later as "gzip, chunked".
    const QByteArray earlier = rawHeader(name);
    setRawHeader(name, earlier.isEmpty() ? value : earlier + ", " + value);
    return true;
}

void DirectHttpReply::headersComplete()
{
    // An interim reply such as 100 is followed by the real status line on the same connection.
    if (m_status < 200) {
        m_stage = Stage::Status;
        return;
    }
    readTransferCoding();
    // The attributes must be set before metaDataChanged. A followed redirect returns before that
    // signal, so readers hear it for the final reply alone.
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QString::fromLatin1(m_reason));
    if (followRedirect())
        return;
    QPointer<DirectHttpReply> self(this);
    emit metaDataChanged();
    if (!self || isFinished())
        return;
    // These two have no body even when a length is given; waiting for one would leave the reply
    // hanging.
    if (m_status == 204 || m_status == 304) {
        complete();
    } else if (m_closeDelimited) {
        m_stage = Stage::BodyUntilClose;
        m_keepAlive = false;
    } else if (m_chunked) {
        m_stage = Stage::ChunkSize;
        // Chunks override a length beside them, but a reply that gives both
        // may be framed either way: what follows it on the connection is no
        // sure start of another.
        if (m_contentLength >= 0)
            m_keepAlive = false;
    } else if (m_contentLength >= 0) {
        m_stage = Stage::Body;
        m_remaining = m_contentLength;
        // readBody() returns false when there is nothing to take, so readSocket() would never
        // complete an empty body.
        if (m_remaining == 0)
            complete();
    } else {
        // With neither length nor chunks only the close marks the end, and such a connection
        // cannot be used again.
        m_stage = Stage::BodyUntilClose;
        m_keepAlive = false;
    }
}

// The codings are tokens in the order applied: the body is chunked when
// chunked comes last, and with any other last coding it ends with the
// connection, whatever length is given beside it.
QList<QByteArray> DirectHttpReply::transferCodings(const QByteArray& header)
{
    QList<QByteArray> codings;
    for (const QByteArray& token : header.split(',')) {
        const QByteArray coding = token.trimmed().toLower();
        // Empty list items are skipped: "gzip, , Chunked" gives gzip and chunked.
        if (!coding.isEmpty())
            codings << coding;
    }
    return codings;
}

void DirectHttpReply::readTransferCoding()
{
    const QList<QByteArray> codings = transferCodings(rawHeader("Transfer-Encoding"));
    // "gzip, chunked" is read in chunks; "chunked, gzip" is read until the close.
    m_chunked = !codings.isEmpty() && codings.last() == "chunked";
    m_closeDelimited = !codings.isEmpty() && !m_chunked;
}

bool DirectHttpReply::followRedirect()
{
    const QByteArray location = rawHeader("Location");
    if (!isRedirect(m_status) || location.isEmpty())
        return false;
    const QVariant asked = request().attribute(QNetworkRequest::RedirectPolicyAttribute);
    // The request's own policy comes first, then the manager's; if the manager is gone, redirects
    // are left to the reader.
    const int policy = asked.isValid() ? asked.toInt()
                       : m_manager        ? int(m_manager->redirectPolicy())
                                          : int(QNetworkRequest::ManualRedirectPolicy);
    // A relative location is resolved against the current address: "b.jpg" from /x/a.jpg leads to
    // /x/b.jpg.
    const QUrl target = url().resolved(QUrl::fromEncoded(location));
    const bool sameOrigin = target.scheme() == url().scheme() && target.host() == url().host()
        && target.port(80) == url().port(80);
    if (policy != QNetworkRequest::NoLessSafeRedirectPolicy
        && !(policy == QNetworkRequest::SameOriginRedirectPolicy && sameOrigin))
        return false;
    // With a maximum of 2, two redirects are followed and the third fails. True is returned after
    // a failure too, so that headersComplete() does not go on with an ended reply.
    if (m_redirects >= request().maximumRedirectsAllowed()) {
        fail(TooManyRedirectsError, tr("Too many redirects"));
        return true;
    }
    // Qt would follow on to HTTPS; a camera's files never move there.
    if (target.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) {
        fail(ProtocolUnknownError, tr("The camera redirected %1 to %2, which is not followed.")
                                       .arg(url().toString(), target.toString()));
        return true;
    }
    ++m_redirects;
    // The redirect's own body may still be arriving, so this connection is not offered for reuse.
    releaseSocket(false);
    setUrl(target);
    QPointer<DirectHttpReply> self(this);
    emit redirected(target);
    if (self && !isFinished())
        start();
    return true;
}

bool DirectHttpReply::readBody(qint64* remaining)
{
    // A read buffer size of 0 means no limit to Qt; the int maximum then stands in because
    // m_dataStart is an int.
    const qint64 limit = readBufferSize() > 0 ? readBufferSize() : std::numeric_limits<int>::max();
    qint64 n = qMin(m_socket->bytesAvailable(), limit - heldBytes());
    n = qMin(n, MaxBytesPerTurn - m_turnBytes);
    if (remaining)
        n = qMin(n, *remaining);
    // With a limit of 1000, 1000 bytes held and more in the socket, nothing is read and the reply
    // pauses until readData() makes room.
    m_paused = m_socket->bytesAvailable() > 0 && heldBytes() >= limit;
    if (m_paused)
        holdSocket(true);
    // The room can even be negative, when the reader has lowered the buffer size below what is
    // held.
    if (n <= 0)
        return false;
    const QByteArray bytes = m_socket->read(n);
    if (m_data.isEmpty()) {
        m_data = bytes;
    } else {
        // The part already read is dropped only now, when new bytes are appended, and the start
        // has to return to 0 with it.
        m_data.remove(0, m_dataStart);
        m_dataStart = 0;
        m_data += bytes;
    }
    m_received += bytes.size();
    m_turnBytes += bytes.size();
    if (remaining)
        *remaining -= bytes.size();
    QPointer<DirectHttpReply> self(this);
    emit readyRead();
    if (!self || isFinished())
        return false;
    // The total is -1 where the length is unknown or does not frame the body.
    emit downloadProgress(m_received, m_chunked || m_closeDelimited ? -1 : m_contentLength);
    return self && !isFinished();
}

bool DirectHttpReply::takeChunkSize(const QByteArray& line)
{
    bool isNumber = false;
    const int extension = line.indexOf(';');
    // Sizes are hexadecimal and may carry an extension: "1A;n=1" is a chunk of 26 bytes. Size 0 is
    // the last chunk, followed by trailers and an empty line.
    const qint64 size = line.left(extension < 0 ? line.size() : extension).trimmed().toLongLong(&isNumber, 16);
    if (!isNumber || size < 0) {
        fail(ProtocolFailure, tr("The camera's reply breaks its chunked encoding."));
        return false;
    }
    m_remaining = size;
    m_headerBytes = 0;
    m_stage = size == 0 ? Stage::Trailers : Stage::ChunkData;
    return true;
}

void DirectHttpReply::connectionEnded()
{
    // One close can arrive both as an error and as a disconnect; whichever comes after the end is
    // ignored.
    if (isFinished() || !m_socket)
        return;
    if (m_connecting) {
        QMetaObject::invokeMethod(this, &DirectHttpReply::connectionEnded, Qt::QueuedConnection);
        return;
    }
    // What arrived before the close is still the camera's answer.
    readSocket();
    // Bytes still to read go first; the resume ends the reply after them.
    if (isFinished() || !m_socket || ((m_paused || m_resumeQueued) && m_socket->bytesAvailable() > 0))
        return;
    if (m_stage == Stage::OversizedHeader) {
        fail(ProtocolFailure, tr("The camera's reply has a header that never ends."));
        return;
    }
    const QAbstractSocket::SocketError error = m_socket->error();
    // UnknownSocketError is what a socket reports when no error has been set, so it counts as a
    // plain close.
    const bool closed = error == QAbstractSocket::RemoteHostClosedError || error == QAbstractSocket::UnknownSocketError;
    if (closed && m_stage == Stage::BodyUntilClose) {
        complete();
        return;
    }
    // The camera closed a kept-alive connection while it lay idle.
    if (m_reusedSocket && !m_answered && !m_retried) {
        // Set before start(), which then takes a new connection, and a second silent close is
        // reported as an error.
        m_retried = true;
        releaseSocket(false);
        start();
        return;
    }
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        fail(ConnectionRefusedError, tr("Connection refused"));
        break;
    case QAbstractSocket::HostNotFoundError:
        fail(HostNotFoundError, tr("Host %1 not found").arg(m_host));
        break;
    case QAbstractSocket::SocketTimeoutError:
        fail(TimeoutError, tr("Socket operation timed out"));
        break;
    default:
        if (closed)
            fail(RemoteHostClosedError, tr("Connection closed"));
        else
            fail(UnknownNetworkError, m_socket->errorString());
    }
}

void DirectHttpReply::complete()
{
    m_stage = Stage::Done;
    // Bytes beyond the reply's end belong to no request, so such a connection is not pooled. This
    // precedes the signals, whose slots may already ask the pool for a connection.
    releaseSocket(m_keepAlive && m_socket && m_socket->bytesAvailable() == 0);
    // Finished before any signal goes out, so an abort() from a slot does nothing.
    setFinished(true);
    const NetworkError error = errorForStatus(m_status);
    if (error != NoError) {
        // An error status still has its body delivered; errorOccurred comes before
        // readChannelFinished and finished.
        setError(error, tr("Error transferring %1 - server replied: %2")
                            .arg(url().toString(), QString::fromLatin1(m_reason)));
        QPointer<DirectHttpReply> self(this);
        emit errorOccurred(error);
        if (!self)
            return;
    }
    QPointer<DirectHttpReply> self(this);
    emit readChannelFinished();
    if (self)
        emit finished();
}

void DirectHttpReply::fail(NetworkError code, const QString& text)
{
    // The first failure stands; later ones emit nothing.
    if (isFinished())
        return;
    m_stage = Stage::Done;
    releaseSocket(false);
    setError(code, text);
    setFinished(true);
    QPointer<DirectHttpReply> self(this);
    emit errorOccurred(code);
    if (self)
        emit finished();
}

void DirectHttpReply::releaseSocket(bool reusable)
{
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    if (!socket)
        return;
    socket->setReadBufferSize(0);
    // Disconnected before abort(), whose own disconnect signal would otherwise come back into
    // connectionEnded().
    socket->disconnect(this);
    if (reusable && m_pool) {
        m_pool->keepConnection(m_host, m_port, socket);
        return;
    }
    socket->abort();
    // Deleted later because this often runs inside a signal of that very socket.
    socket->deleteLater();
}

// While the reader does not keep up, the socket holds no more than the read
// buffer size either, so the camera waits. Only then: reading a socket with
// a limit of its own is many times slower.
void DirectHttpReply::holdSocket(bool hold)
{
    // At least 1, since 0 would lift the limit instead of setting it.
    if (m_socket)
        m_socket->setReadBufferSize(hold ? qMax<qint64>(1, readBufferSize()) : 0);
}

void DirectHttpReply::queueResume()
{
    // Many small reads during a pause lead to one resume.
    if (m_resumeQueued)
        return;
    m_resumeQueued = true;
    QMetaObject::invokeMethod(this, &DirectHttpReply::resumeReading, Qt::QueuedConnection);
}

void DirectHttpReply::resumeReading()
{
    // Cleared before reading, so that readSocket() can queue the next turn.
    m_resumeQueued = false;
    if (!m_socket || isFinished())
        return;
    holdSocket(false);
    readSocket();
    // A socket that closed while bytes were waiting has already given its signals, so the end is
    // taken up from here.
    if (m_socket && !isFinished() && m_socket->state() == QAbstractSocket::UnconnectedState)
        connectionEnded();
}
