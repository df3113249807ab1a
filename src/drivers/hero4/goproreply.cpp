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

// Where the body starts, -1 while the headers are incomplete.
int bodyStart(const QByteArray &raw)
{
    if (!raw.startsWith("HTTP/"))
        return 0;
    const auto end = headerEnd(raw);
    return end.first < 0 ? -1 : end.first + end.second;
}

} // namespace

std::optional<QJsonDocument> json(const QByteArray &raw)
{
    int start = bodyStart(raw);
    if (start < 0)
        return std::nullopt;
    const int brace = raw.indexOf('{', start);
    if (brace > start)
        start = brace;
    if (start >= raw.size())
        return std::nullopt;
    // Parsed where it lies: a large reply is not copied first.
    const QByteArray content = QByteArray::fromRawData(raw.constData() + start, raw.size() - start);
    QJsonParseError error;
    QJsonDocument document = JsonReader::parse(content, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

} // namespace GoProReply
