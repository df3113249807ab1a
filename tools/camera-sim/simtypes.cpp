/*
 * Provides the lookups on a recorded request, the ready-made replies and the filters over a
 * request log. Header and query lookups work on the raw bytes of the request and return the first
 * match. SimReply::bodyLength() gives the size of a reply from whichever source it has, without
 * reading the content. The log filters return copies in log order, repeated requests included.
 */
#include "simtypes.h"

#include <QFileInfo>
#include <QJsonArray>

QByteArray SimRequestRecord::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    // A missing header and one with an empty value look the same to the caller.
    return QByteArray();
}

static bool findQueryItem(const QByteArray &query, const QByteArray &name, QByteArray *value)
{
    const QList<QByteArray> items = query.split('&');
    for (const QByteArray &item : items) {
        // In "a=1&b&c=x=y", b is found with an empty value and c has "x=y", as the first equals
        // sign divides. Names and values are not percent-decoded.
        const int eq = item.indexOf('=');
        const QByteArray key = eq < 0 ? item : item.left(eq);
        if (key == name) {
            if (value)
                *value = eq < 0 ? QByteArray() : item.mid(eq + 1);
            return true;
        }
    }
    return false;
}

QByteArray SimRequestRecord::queryValue(const QByteArray &name) const
{
    // Stays empty for a missing item as well as for one without a value; hasQueryItem() tells the
    // two apart.
    QByteArray value;
    findQueryItem(query, name, &value);
    return value;
}

bool SimRequestRecord::hasQueryItem(const QByteArray &name) const
{
    return findQueryItem(query, name, nullptr);
}

QJsonObject SimRequestRecord::toJson() const
{
    QJsonArray headerArray;
    for (const auto &h : headers)
        headerArray.append(QJsonArray{QString::fromLatin1(h.first), QString::fromLatin1(h.second)});
    // Latin-1 maps every byte to one character, so "raw" gives back the exact bytes.
    return QJsonObject{
        {"id", double(id)},
        {"server", server},
        {"peer", peer},
        {"method", QString::fromLatin1(method)},
        {"target", QString::fromLatin1(target)},
        {"version", QString::fromLatin1(version)},
        {"headers", headerArray},
        {"raw", QString::fromLatin1(raw)},
        {"received_ms", double(receivedMs)},
        {"finished_ms", double(finishedMs)},
        {"status", status},
        {"bytes_sent", double(bytesSent)},
    };
}

SimReply SimReply::json(const QByteArray &body, int status)
{
    SimReply r;
    r.status = status;
    r.body = body;
    return r;
}

SimReply SimReply::notFound()
{
    SimReply r;
    r.status = 404;
    r.contentType = "text/plain";
    r.body = "Not Found\n";
    return r;
}

qint64 SimReply::bodyLength() const
{
    // The order of sources matches the one used to send the reply: generator, then file, then
    // body. For a generator a negative length counts as 0.
    if (generate)
        return qMax<qint64>(0, length);
    if (file.isEmpty())
        return body.size();
    if (length >= 0)
        return length;
    // A negative length means up to the end of the file: 1000 bytes on disk with an offset of 200
    // leave 800.
    return QFileInfo(file).size() - offset;
}

QByteArray simReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 410: return "Gone";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // A fault may use any status number, so an unlisted one still gets a phrase for the status
    // line.
    default: return "Status";
    }
}

QList<SimRequestRecord> simRequestsTo(const QList<SimRequestRecord> &log, const QByteArray &path, const QString &server)
{
    QList<SimRequestRecord> found;
    for (const SimRequestRecord &r : log) {
        // "/a" finds "/a?x=1" through its path, while "/a?x=1" finds just that exact target. An
        // empty server name matches all servers.
        if ((r.path == path || r.target == path) && (server.isEmpty() || r.server == server))
            found.append(r);
    }
    return found;
}

QList<QByteArray> simRequestTargets(const QList<SimRequestRecord> &log, const QString &server)
{
    QList<QByteArray> targets;
    for (const SimRequestRecord &r : log) {
        if (server.isEmpty() || r.server == server)
            targets.append(r.target);
    }
    return targets;
}
