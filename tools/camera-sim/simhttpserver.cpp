/*
 * Accepts connections, plain or TLS, and runs each through a cycle of read, answer and record,
 * with faults the handler can order for a request. Input collects in a buffer until processNext()
 * can cut one whole request from it; acceptRequest() then chooses the fault, respond() turns it
 * into a reply or a disturbance, and startReply() sets up the head and the body source. From there
 * pump() is driven by bytesWritten and the pace timer until replyDone() takes the next request or
 * closes. One request is in work at a time, guarded by m_busy, and finishRecord() reports it to
 * the handler once.
 */
#include "simhttpserver.h"

#include <QFile>
#include <QSslSocket>
#include <QTimer>

#include <sys/socket.h>

#include <limits>
#include <utility>

namespace {
constexpr int maxHeaderBytes = 64 * 1024;
constexpr qint64 chunkBytes = 64 * 1024;
constexpr int paceSliceMs = 20;

// Finds the end of the header block; bare "\n\n" is accepted as well.
int headerEnd(const QByteArray &buffer, int *terminatorLength)
{
    const int crlf = buffer.indexOf("\r\n\r\n");
    const int lf = buffer.indexOf("\n\n");
    // The earlier terminator wins, so a "\n\n" inside a body cannot hide a "\r\n\r\n" before it.
    // With neither found the result is -1 and the length has no meaning.
    if (crlf >= 0 && (lf < 0 || crlf < lf)) {
        *terminatorLength = 4;
        return crlf;
    }
    *terminatorLength = 2;
    return lf;
}

bool parseRequest(const QByteArray &head, SimRequestRecord *request)
{
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    const QList<QByteArray> parts = lines.value(0).split(' ');
    // On failure the record stays partly filled: a bad request line leaves method and target
    // empty, while a bad header line keeps the headers read before it. The request is still logged
    // in that state.
    if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty())
        return false;
    request->method = parts[0];
    request->target = parts[1];
    request->version = parts[2];
    // A target of "/a?b=1" gives the path "/a" and the query "b=1"; both stay percent-encoded.
    const int q = request->target.indexOf('?');
    request->path = q < 0 ? request->target : request->target.left(q);
    request->query = q < 0 ? QByteArray() : request->target.mid(q + 1);
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const int colon = lines[i].indexOf(':');
        if (colon <= 0)
            return false;
        request->headers.append({lines[i].left(colon), lines[i].mid(colon + 1).trimmed()});
    }
    return true;
}

// HTTP/1.1 keeps the connection unless told to close, and other versions close it unless told to
// keep it. The whole header value is compared, so a list of options matches neither word.
bool wantsKeepAlive(const SimRequestRecord &request)
{
    const QByteArray connection = request.header("Connection").toLower();
    if (request.version == "HTTP/1.1")
        return connection != "close";
    return connection == "keep-alive";
}
} // namespace

SimHttpServer::SimHttpServer(const QString &name, SimHttpHandler *handler, QObject *parent)
    : QTcpServer(parent), m_name(name), m_handler(handler)
{
}

// Applies to connections accepted from now on: incomingConnection() chooses TLS when the
// certificate is not null.
void SimHttpServer::setTls(const QSslCertificate &certificate, const QSslKey &key)
{
    m_certificate = certificate;
    m_key = key;
}

// The connections report their last request to the server's handler as they
// go, so they go while this is still a whole server, not from QObject's
// clean-up of the children.
SimHttpServer::~SimHttpServer()
{
    // The handler must still exist here, since each connection with an open record reports to it
    // from its destructor.
    qDeleteAll(findChildren<SimHttpConnection *>(QString(), Qt::FindDirectChildrenOnly));
}

bool SimHttpServer::listenOn(const QHostAddress &address, quint16 port)
{
    m_address = address;
    if (!listen(address, port))
        return false;
    // The port really bound is kept, so after a request for port 0 setRefusing(false) comes back
    // on the same one.
    m_port = serverPort();
    return true;
}

bool SimHttpServer::setRefusing(bool refusing)
{
    if (refusing == m_refusing)
        return true;
    m_refusing = refusing;
    if (refusing) {
        // Closes the listening socket alone; connections already accepted carry on until
        // dropConnections() or their own end.
        close();
        return true;
    }
    return listen(m_address, m_port);
}

void SimHttpServer::dropConnections()
{
    qDeleteAll(findChildren<SimHttpConnection *>(QString(), Qt::FindDirectChildrenOnly));
}

void SimHttpServer::incomingConnection(qintptr socketDescriptor)
{
    QTcpSocket *socket;
    if (m_certificate.isNull()) {
        socket = new QTcpSocket;
        socket->setSocketDescriptor(socketDescriptor);
    } else {
        auto *ssl = new QSslSocket;
        ssl->setSocketDescriptor(socketDescriptor);
        ssl->setLocalCertificate(m_certificate);
        ssl->setPrivateKey(m_key);
        ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
        QObject::connect(ssl, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), ssl,
                         [ssl](const QList<QSslError> &) { ssl->ignoreSslErrors(); });
        ssl->startServerEncryption();
        socket = ssl;
    }
    // A reply's last small segment must not wait for the acknowledgement of
    // the one before, which a client delays by up to 40 ms on a kept-alive
    // connection; a camera's server sends at once.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Owned by the server as its child, which is how dropConnections() finds it, and it deletes
    // itself once the socket closes.
    new SimHttpConnection(this, socket);
}

SimHttpConnection::SimHttpConnection(SimHttpServer *server, QTcpSocket *socket)
    : QObject(server), m_server(server), m_socket(socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &SimHttpConnection::onReadyRead);
    // Each time the socket has passed bytes on, pump() refills it or notices that the reply has
    // drained.
    connect(socket, &QTcpSocket::bytesWritten, this, &SimHttpConnection::pump);
    m_paceTimer.setSingleShot(true);
    connect(&m_paceTimer, &QTimer::timeout, this, &SimHttpConnection::pump);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        m_closed = true;
        finishRecord();
        deleteLater();
    });
    // An error that leaves the socket connected is ignored. The others may come along with
    // disconnected; the open-record flag keeps the report single, and a repeated deleteLater()
    // does no harm.
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError || !m_socket
            || m_socket->state() == QAbstractSocket::UnconnectedState) {
            m_closed = true;
            finishRecord();
            deleteLater();
        }
    });
    // Data that arrived before readyRead was connected would raise no signal of its own. The zero
    // timer handles it after construction is complete.
    if (socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &SimHttpConnection::onReadyRead);
}

SimHttpConnection::~SimHttpConnection()
{
    // Covers a connection deleted in the middle of a reply, as dropConnections() does; after a
    // normal end the record is already closed and this does nothing.
    finishRecord();
    delete m_file;
}

void SimHttpConnection::onReadyRead()
{
    if (!m_socket)
        return;
    // Input is collected even while a reply is under way, so a request sent ahead waits here until
    // replyDone() calls processNext().
    m_buffer += m_socket->readAll();
    processNext();
}

void SimHttpConnection::processNext()
{
    if (m_busy || m_closed)
        return;
    int terminator = 0;
    const int end = headerEnd(m_buffer, &terminator);
    if (end < 0) {
        // A client that sends more than 64 KiB without ending its headers is cut off, with no
        // record because no request was accepted.
        if (m_buffer.size() > maxHeaderBytes)
            resetConnection();
        return;
    }
    SimRequestRecord request;
    request.server = m_server->name();
    request.peer = QStringLiteral("%1:%2").arg(m_socket->peerAddress().toString()).arg(m_socket->peerPort());
    request.raw = m_buffer.left(end + terminator);
    const bool parsed = parseRequest(m_buffer.left(end), &request);
    const qint64 bodyLength = request.header("Content-Length").toLongLong();
    // The body has not all arrived. Nothing was removed from the buffer, so the next readyRead
    // parses the same request again from its start.
    if (m_buffer.size() < end + terminator + bodyLength)
        return;
    // The body is dropped here: the handler sees the head in request.raw but not the body.
    m_buffer.remove(0, end + terminator + int(bodyLength));
    m_busy = true;

    SimFault fault = m_server->handler()->acceptRequest(request);
    // Read after acceptRequest(), which takes the request by reference and can set its id.
    m_requestId = request.id;
    m_recordOpen = true;
    if (!parsed) {
        // A malformed request gets 400 whatever fault was chosen. The buffer is emptied and the
        // connection closes afterwards, because the start of a following request can't be relied
        // on.
        fault = SimFault::httpError(400, "Bad Request\n");
        m_buffer.clear();
    }
    m_closeWhenDone = m_server->alwaysClose() || !wantsKeepAlive(request) || !parsed;
    // With actAtOnce the handler acts now and just the reply is late. Otherwise the handler too
    // runs after the delay, from respond().
    if (fault.delayMs > 0 && fault.actAtOnce && fault.kind == SimFault::None) {
        const SimReply reply = m_server->handler()->handleRequest(request);
        QTimer::singleShot(fault.delayMs, this, [this, request, reply, fault] {
            if (!m_closed)
                startReply(request, reply, fault);
        });
        return;
    }
    if (fault.delayMs > 0) {
        QTimer::singleShot(fault.delayMs, this, [this, request, fault] { respond(request, fault); });
        return;
    }
    respond(request, fault);
}

void SimHttpConnection::respond(const SimRequestRecord &request, const SimFault &fault)
{
    if (m_closed)
        return;
    switch (fault.kind) {
    case SimFault::Reset:
        resetConnection();
        return;
    // m_busy stays set, so later requests on this connection collect in the buffer unanswered.
    case SimFault::Silent:
        // The request stays open in the log until the client gives up.
        return;
    case SimFault::NotHttp:
        // These bytes are written directly and not counted, so the record ends with status 0 and 0
        // bytes. disconnectFromHost() still lets the pending data go out first.
        m_status = 0;
        m_sent = 0;
        m_socket->write(fault.body.isEmpty() ? QByteArray("\x01\xffSSH-2.0 not a web server\r\n") : fault.body);
        finishRecord();
        m_socket->disconnectFromHost();
        return;
    case SimFault::HttpError: {
        SimReply reply = SimReply::json(fault.body, fault.status);
        reply.contentType = fault.body.startsWith('{') ? "application/json" : "text/plain";
        startReply(request, reply, fault);
        return;
    }
    case SimFault::Redirect: {
        SimReply reply = SimReply::json(QByteArray(), fault.status);
        reply.contentType = "text/plain";
        // The fault's body is the front part of the new location; the path and query of the
        // request are carried over behind it.
        reply.headers.append({"Location", fault.body + request.target});
        startReply(request, reply, fault);
        return;
    }
    case SimFault::BadLength:
        // Without a length the client can read, only the close ends the body.
        m_closeWhenDone = true;
        startReply(request, m_server->handler()->handleRequest(request), fault);
        return;
    case SimFault::NoContent:
        startReply(request, SimReply::json(QByteArray(), fault.status), fault);
        return;
    case SimFault::Unframed:
    case SimFault::Endless:
        // Without a length only the close ends the body.
        m_closeWhenDone = true;
        startReply(request, m_server->handler()->handleRequest(request), fault);
        return;
    case SimFault::Garbage: {
        SimReply reply = SimReply::json(fault.body.isEmpty() ? QByteArray("<html>\x01\xff garbage, not JSON") : fault.body);
        reply.contentType = "text/html";
        startReply(request, reply, fault);
        return;
    }
    // CloseEarly, Stall and KeepOpen arrive here as well: they send the handler's real reply, and
    // startReply() turns them into limits and flags.
    default:
        startReply(request, m_server->handler()->handleRequest(request), fault);
    }
}

void SimHttpConnection::startReply(const SimRequestRecord &request, const SimReply &reply, const SimFault &fault)
{
    m_status = reply.status;
    m_sent = 0;
    m_bodySent = 0;
    // The two limits count differently: m_closeAfter includes the head, m_stallAfter covers body
    // bytes alone. -1 switches a limit off.
    m_closeAfter = fault.kind == SimFault::CloseEarly ? fault.bytes : -1;
    m_stallAfter = fault.kind == SimFault::Stall ? fault.bytes : -1;
    m_keepOpen = fault.kind == SimFault::KeepOpen || fault.kind == SimFault::Stall;
    m_bytesPerSecond = fault.bytesPerSecond;
    m_pacedSent = 0;
    m_paceClock.start();

    const bool http10 = m_server->alwaysClose() || request.version != "HTTP/1.1";
    QByteArray head = (http10 ? "HTTP/1.0 " : "HTTP/1.1 ") + QByteArray::number(reply.status) + ' '
        + simReasonPhrase(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    // Endless leaves the length out when the fault has no body, and otherwise sends that body as
    // the claimed length. 204 and 205 go without a length under NoContent.
    const bool noLength = fault.kind == SimFault::Unframed || (fault.kind == SimFault::Endless && fault.body.isEmpty())
        || (fault.kind == SimFault::NoContent && (reply.status == 204 || reply.status == 205));
    const bool faultLength = fault.kind == SimFault::BadLength || fault.kind == SimFault::Endless;
    if (!noLength)
        head += "Content-Length: " + (faultLength ? fault.body : QByteArray::number(reply.bodyLength())) + "\r\n";
    for (const auto &h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    if (!m_server->alwaysClose())
        head += m_closeWhenDone ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "\r\n";

    // The object is reused for each request on a kept connection, so the source of the previous
    // reply must go before a new one is chosen. pump() prefers a file over a generator and a
    // generator over m_body.
    delete m_file;
    m_file = nullptr;
    m_generate = nullptr;
    m_body.clear();
    m_bodyPos = 0;
    m_bodyEnd = 0;
    // Each byte depends on its position alone, so the data is the same however it is cut: position
    // 40 gives 280, which wraps to 24. The end lies out of reach, so the close is what stops it.
    if (fault.kind == SimFault::Endless && request.method != "HEAD") {
        m_generate = [](qint64 offset, qint64 length) {
            QByteArray bytes(int(length), 'e');
            for (int i = 0; i < bytes.size(); ++i)
                bytes[i] = char((offset + i) * 7);
            return bytes;
        };
        m_bodyPos = 0;
        m_bodyEnd = std::numeric_limits<qint64>::max();
    } else if (!reply.headOnly && request.method != "HEAD") {
        if (reply.generate) {
            m_generate = reply.generate;
            m_bodyPos = reply.offset;
            m_bodyEnd = reply.offset + reply.bodyLength();
        } else if (reply.file.isEmpty()) {
            // A body in memory is already the wanted slice, so it is sent from 0 and reply.offset
            // is not applied.
            m_body = reply.body;
            m_bodyEnd = m_body.size();
        } else {
            m_file = new QFile(reply.file);
            if (m_file->open(QIODevice::ReadOnly) && m_file->seek(reply.offset)) {
                m_bodyPos = reply.offset;
                m_bodyEnd = reply.offset + reply.bodyLength();
            }
        }
    }
    // The cut is relative to the start: with a body from 200 to 2000 and a limit of 500, sending
    // ends at 700. A negative limit leaves the body whole.
    if (fault.kind == SimFault::Unframed && fault.bytes >= 0)
        m_bodyEnd = qMin(m_bodyEnd, m_bodyPos + fault.bytes);
    m_writing = true;
    m_head = head;
    pump();
}

// Writes as much of `bytes` as the close-early limit allows; false once it is reached.
bool SimHttpConnection::writeLimited(const QByteArray &bytes)
{
    if (!m_socket || m_closed)
        return false;
    QByteArray out = bytes;
    // With a limit of 100 and 90 bytes sent, a block of 30 is cut to 10 and the connection closes.
    // A reply that ends exactly on the limit counts as cut too, so replyDone() is not reached.
    const bool limited = m_closeAfter >= 0 && m_sent + out.size() >= m_closeAfter;
    if (limited)
        out.truncate(int(m_closeAfter - m_sent));
    if (!out.isEmpty())
        m_socket->write(out);
    m_sent += out.size();
    if (limited) {
        m_writing = false;
        finishRecord();
        m_socket->disconnectFromHost();
        return false;
    }
    return true;
}

void SimHttpConnection::pump()
{
    if (!m_writing || !m_socket || m_closed)
        return;
    // Refills while less than 64 KiB is queued, so a large file passes through in pieces instead
    // of piling up in the socket.
    while (m_socket->bytesToWrite() < chunkBytes && m_bodyPos < m_bodyEnd) {
        qint64 n = qMin(chunkBytes, m_bodyEnd - m_bodyPos);
        if (m_stallAfter >= 0)
            n = qMin(n, m_stallAfter - m_bodySent);
        if (m_bytesPerSecond > 0)
            n = qMin(n, pacedAllowance());
        if (n <= 0)
            break;
        const QByteArray chunk = m_file ? m_file->read(n)
                                 : m_generate ? m_generate(m_bodyPos, n)
                                              : m_body.mid(int(m_bodyPos), int(n));
        if (chunk.isEmpty())
            break;
        m_bodyPos += chunk.size();
        m_bodySent += chunk.size();
        m_pacedSent += chunk.size();
        // The head goes out in one write with the first body bytes, so a
        // small reply is one segment.
        if (!writeLimited(std::exchange(m_head, QByteArray()) + chunk))
            return;
    }
    // The head is still here when no body byte could go with it: a HEAD request, an empty body, a
    // stall limit of 0 or a pace that allows nothing yet.
    if (!m_head.isEmpty() && !writeLimited(std::exchange(m_head, QByteArray())))
        return;
    // m_busy is left set, so requests that follow a stalled reply are not answered.
    if (m_bodyPos < m_bodyEnd && m_stallAfter >= 0 && m_bodySent >= m_stallAfter) {
        // Stalled: nothing more is sent, the connection stays open.
        m_writing = false;
        finishRecord();
        return;
    }
    // A paced reply sends its next slice when its time has come.
    if (m_bodyPos < m_bodyEnd && m_bytesPerSecond > 0 && !m_paceTimer.isActive())
        m_paceTimer.start(paceSliceMs);
    // Having queued the last byte is not enough: the socket must have passed it on. Until then
    // bytesWritten brings control back here.
    if (m_bodyPos >= m_bodyEnd && m_socket->bytesToWrite() == 0)
        replyDone();
    else if (m_bodyPos >= m_bodyEnd && m_stallAfter >= 0 && m_bodySent >= m_stallAfter) {
        // The stall limit was reached at the very end of the body. Clearing m_writing keeps a
        // later pump() from going on to replyDone().
        m_writing = false;
        finishRecord();
    }
}

// The body bytes a paced reply may send now: its rate since it started, with
// one slice of burst, as a link's buffer allows.
qint64 SimHttpConnection::pacedAllowance()
{
    // At 100000 bytes per second 2000 may go at once, and 20 ms later 4000 are due in total, less
    // the 2000 sent. Counting from the start of the reply keeps late timers and rounding from
    // slowing the rate.
    const qint64 due = m_bytesPerSecond * (m_paceClock.elapsed() + paceSliceMs) / 1000;
    return qMax<qint64>(0, due - m_pacedSent);
}

void SimHttpConnection::replyDone()
{
    m_writing = false;
    // The record must close before processNext(), which overwrites m_requestId.
    finishRecord();
    m_busy = false;
    // The connection stays open even if the request asked for a close. m_busy is already clear, so
    // new input is still served.
    if (m_keepOpen)
        return;
    if (m_closeWhenDone) {
        m_socket->disconnectFromHost();
        return;
    }
    processNext();
}

void SimHttpConnection::resetConnection()
{
    if (!m_socket)
        return;
    // A zero linger time turns the close into a reset, as a crashing server would.
    struct linger lin = {1, 0};
    ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &lin, sizeof lin);
    // The state is settled before abort(), which can emit disconnected: the record is closed by
    // then and m_closed stops any further sending. The linger option needs the descriptor, so it
    // is set while the socket is still open.
    m_writing = false;
    finishRecord();
    m_closed = true;
    m_socket->abort();
    deleteLater();
}

void SimHttpConnection::finishRecord()
{
    if (!m_recordOpen)
        return;
    m_recordOpen = false;
    // m_sent counts what was handed to the socket, head included. With nothing sent the status is
    // reported as 0.
    m_server->handler()->requestFinished(m_requestId, m_sent > 0 ? m_status : 0, m_sent);
}
