#include "drivers/hero4/goproreply.h"

#include "camera/jsonreader.h"

namespace GoProReply {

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

std::optional<QJsonDocument> json(const QByteArray &raw)
{
    QByteArray content = body(raw);
    const int brace = content.indexOf('{');
    if (brace > 0)
        content.remove(0, brace);
    if (content.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    QJsonDocument document = JsonReader::parse(content, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

} // namespace GoProReply
