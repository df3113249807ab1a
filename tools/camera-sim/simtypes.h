#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

using SimHeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as it arrived, kept byte for byte for tests to assert on.
// UDP datagrams (Wake-on-LAN, keep-alives) are recorded the same way with
// an empty method.
struct SimRequestRecord
{
    quint64 id = 0;
    QString server;           // "http", "media", "https", "wol", "stream"
    QString peer;             // "address:port" of the sender
    QByteArray method;
    QByteArray target;        // path and query as sent
    QByteArray path;          // target before "?"
    QByteArray query;         // target after "?", undecoded
    QByteArray version;
    SimHeaderList headers;    // in the order sent
    QByteArray raw;           // every byte of the request line, headers and blank line
    qint64 receivedMs = 0;    // since the simulator started
    qint64 finishedMs = -1;   // reply written (or connection gone); -1 while running
    int status = 0;           // HTTP status sent, 0 when none was sent
    qint64 bytesSent = 0;

    QByteArray header(const QByteArray &name) const;
    // The raw value of one query item ("p" of "?p=100GOPRO/A.JPG"), undecoded.
    QByteArray queryValue(const QByteArray &name) const;
    bool hasQueryItem(const QByteArray &name) const;
    QJsonObject toJson() const;
};

// A misbehaviour the next matching requests get instead of a normal reply.
struct SimFault
{
    enum Kind {
        None,        // normal reply, after delayMs
        KeepOpen,    // normal reply, then the connection is never closed
        CloseEarly,  // the connection closes after `bytes` bytes of the reply (0: no reply at all)
        HttpError,   // reply with `status` and `body`
        Garbage,     // 200 with `body` (or non-JSON text) in place of the real reply
        Stall,       // headers and `bytes` body bytes, then nothing more, connection kept open
        Reset,       // the connection is reset at once, nothing is sent
        Silent,      // nothing is ever sent, the connection is kept open
        NotHttp,     // `body` (or non-HTTP bytes) in place of the whole reply, then the connection closes
        Redirect,    // `status` with an empty body and "Location: `body`" followed by the request's target
        BadLength,   // the normal reply with `body` as its Content-Length, then the connection closes
        NoContent,   // `status` with no body: no Content-Length for a 204 or 205, "Content-Length: 0" otherwise
        Unframed,    // the normal reply without a Content-Length, its first `bytes` body bytes (-1: all), then a clean close
        Endless,     // a 200 whose body never ends, with `body` as its Content-Length (empty: none)
    };
    Kind kind = None;
    int delayMs = 0;          // before anything is sent, for every kind
    int status = 500;
    QByteArray body;
    qint64 bytes = 0;
    int times = -1;           // how many requests it hits; -1 for all
    // When above 0, the reply goes out at no more than this many bytes a
    // second, as over a weak Wifi link at the edge of its range.
    qint64 bytesPerSecond = 0;
    bool actAtOnce = false;   // the request takes effect when it comes; only its answer waits delayMs

    static SimFault delay(int ms) { SimFault f; f.delayMs = ms; return f; }
    // A camera that does at once what it was asked and answers late.
    static SimFault lateAnswer(int ms) { SimFault f; f.delayMs = ms; f.actAtOnce = true; return f; }
    static SimFault keepOpen() { SimFault f; f.kind = KeepOpen; return f; }
    static SimFault closeEarly(qint64 afterBytes = 0) { SimFault f; f.kind = CloseEarly; f.bytes = afterBytes; return f; }
    static SimFault httpError(int status, const QByteArray &body = QByteArray())
    { SimFault f; f.kind = HttpError; f.status = status; f.body = body; return f; }
    static SimFault garbage(const QByteArray &body = QByteArray()) { SimFault f; f.kind = Garbage; f.body = body; return f; }
    static SimFault stall(qint64 afterBodyBytes) { SimFault f; f.kind = Stall; f.bytes = afterBodyBytes; return f; }
    static SimFault reset() { SimFault f; f.kind = Reset; return f; }
    static SimFault silent() { SimFault f; f.kind = Silent; return f; }
    static SimFault notHttp(const QByteArray &bytes = QByteArray()) { SimFault f; f.kind = NotHttp; f.body = bytes; return f; }
    static SimFault redirect(int status, const QByteArray &toBase)
    { SimFault f; f.kind = Redirect; f.status = status; f.body = toBase; return f; }
    static SimFault badLength(const QByteArray &length) { SimFault f; f.kind = BadLength; f.body = length; return f; }
    static SimFault noContent(int status) { SimFault f; f.kind = NoContent; f.status = status; return f; }
    static SimFault unframed(qint64 bodyBytes = -1) { SimFault f; f.kind = Unframed; f.bytes = bodyBytes; return f; }
    static SimFault endless(const QByteArray &length = QByteArray())
    { SimFault f; f.kind = Endless; f.body = length; return f; }
    static SimFault slowLink(qint64 bytesPerSecond) { SimFault f; f.bytesPerSecond = bytesPerSecond; return f; }
};

// What a handler answers; the connection writes it.
struct SimReply
{
    int status = 200;
    QByteArray contentType = "application/json";
    SimHeaderList headers;
    QByteArray body;
    QString file;             // when set, the body is this file's bytes [offset, offset + length)
    qint64 offset = 0;
    qint64 length = -1;
    bool headOnly = false;    // headers with the full Content-Length, no body
    // When set, the body is made on the fly, [offset, offset + length): files
    // far larger than memory (a chaptered video past 4 GB) are served so.
    std::function<QByteArray(qint64 offset, qint64 length)> generate;

    static SimReply json(const QByteArray &body, int status = 200);
    static SimReply notFound();
    qint64 bodyLength() const;
};

QByteArray simReasonPhrase(int status);

// The requests of a log to PATH (its path or its whole target), on SERVER or on any when empty.
QList<SimRequestRecord> simRequestsTo(const QList<SimRequestRecord> &log, const QByteArray &path, const QString &server);
// The targets of a log's requests, on SERVER or on any when empty.
QList<QByteArray> simRequestTargets(const QList<SimRequestRecord> &log, const QString &server);
