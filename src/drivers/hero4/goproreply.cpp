#include "drivers/hero4/goproreply.h"

#include <QList>

namespace GoProReply {

int statusCode(const QByteArray &raw)
{
    const int lineEnd = raw.indexOf('\n');
    const QList<QByteArray> parts = raw.left(lineEnd < 0 ? raw.size() : lineEnd).trimmed().split(' ');
    if (parts.size() < 2 || !parts.first().startsWith("HTTP/"))
        return -1;
    bool ok = false;
    const int code = parts.at(1).toInt(&ok);
    return ok && parts.at(1).size() == 3 ? code : -1;
}

namespace {

// Where the headers end and how long their closing blank line is.
std::pair<int, int> headerEnd(const QByteArray &raw)
{
    const int crlf = raw.indexOf("\r\n\r\n");
    const int lf = raw.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        return {crlf, 4};
    return {lf, 2};
}

QByteArray body(const QByteArray &raw)
{
    if (!raw.startsWith("HTTP/"))
        return raw;
    const auto end = headerEnd(raw);
    return end.first < 0 ? QByteArray() : raw.mid(end.first + end.second);
}

} // namespace

bool isComplete(const QByteArray &raw)
{
    const auto [headerSize, separator] = headerEnd(raw);
    if (headerSize < 0)
        return false;
    const qint64 bodySize = raw.size() - headerSize - separator;
    const QList<QByteArray> lines = raw.left(headerSize).split('\n');
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length")
            continue;
        bool ok = false;
        const qint64 announced = line.mid(colon + 1).trimmed().toLongLong(&ok);
        return ok && bodySize >= announced;
    }
    return true;
}

bool isSuccess(const QByteArray &raw)
{
    const int code = statusCode(raw);
    return code >= 200 && code < 300 && isComplete(raw);
}

std::optional<QJsonDocument> json(const QByteArray &raw)
{
    QByteArray content = body(raw);
    const int brace = content.indexOf('{');
    if (brace > 0)
        content.remove(0, brace);
    if (content.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

} // namespace GoProReply
