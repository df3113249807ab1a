/*
 * Reads a camera's reply in a single pass from bytes that are already complete. read() hands one
 * Lines cursor from the status line to the headers and then to the body, so each helper starts
 * where the one before it stopped. Helpers answer Whole, Cut or Foreign: Foreign turns the result
 * into a default reply with plain false, while bytes that end within the head give plain true and
 * complete false.
 */
#include "plainhttpreply.h"

#include "camera/directhttpreply.h"

#include <QList>
#include <QPair>

#include <cstring>

namespace {

using Header = QPair<QByteArray, QByteArray>;

// Cut means the bytes ended too early, which a plain reply may do; Foreign means a rule was
// broken.
enum class Read { Whole, Cut, Foreign };

bool isPrintable(const QByteArray& text)
{
    for (char c : text) {
        if (uchar(c) < 0x20 || uchar(c) >= 0x7f)
            return false;
    }
    return true;
}

bool consistsOf(const QByteArray& text, const char* characters)
{
    for (char c : text) {
        // strchr also finds the terminating zero, so without the first test a zero byte would pass
        // for any set.
        if (c == '\0' || !std::strchr(characters, c))
            return false;
    }
    // Refusing empty text is what rejects an empty Content-Length or chunk size.
    return !text.isEmpty();
}

// Lines end with a line feed, a carriage return before it is no part of them.
class Lines
{
public:
    explicit Lines(const QByteArray& bytes) : m_bytes(bytes) {}

    // False where the bytes end before the line does.
    bool next(QByteArray* line)
    {
        const int end = m_bytes.indexOf('\n', m_at);
        if (end < 0)
            return false;
        *line = m_bytes.mid(m_at, end - m_at);
        if (line->endsWith('\r'))
            line->chop(1);
        m_at = end + 1;
        return true;
    }

    QByteArray take(qint64 size)
    {
        // The cap comes before the narrowing to int, because a chunk may announce far more than an
        // int holds.
        const QByteArray bytes = m_bytes.mid(m_at, int(qMin<qint64>(size, m_bytes.size() - m_at)));
        m_at += bytes.size();
        return bytes;
    }

private:
    // Only a reference, so the bytes must outlive the cursor.
    const QByteArray& m_bytes;
    int m_at = 0;
};

// "HTTP/1.1 200 OK"
bool readStatusLine(const QByteArray& line, int* status)
{
    // The code sits at 9 to 11 and a space, if anything, at 12, so "HTTP/1.1 200" alone passes.
    // The size test must come before at(). Refusing a leading zero keeps the status at 100 or
    // more.
    if (!isPrintable(line) || line.size() < 12 || !(line.startsWith("HTTP/1.0 ") || line.startsWith("HTTP/1.1 "))
        || (line.size() > 12 && line.at(12) != ' ') || line.at(9) == '0' || !consistsOf(line.mid(9, 3), "0123456789"))
        return false;
    *status = line.mid(9, 3).toInt();
    return true;
}

// Header lines up to the empty line, their names in lower case.
Read readHeaders(Lines& lines, QList<Header>* headers)
{
    QByteArray line;
    while (lines.next(&line)) {
        if (line.isEmpty())
            return Read::Whole;
        const int colon = line.indexOf(':');
        const QByteArray name = line.left(colon).toLower();
        if (colon <= 0 || !isPrintable(line)
            || !consistsOf(name, "abcdefghijklmnopqrstuvwxyz0123456789-"))
            return Read::Foreign;
        headers->append({name, line.mid(colon + 1).trimmed()});
    }
    return Read::Cut;
}

Read readChunks(Lines& lines, QByteArray* body)
{
    QByteArray line;
    for (;;) {
        if (!lines.next(&line))
            return Read::Cut;
        const int extension = line.indexOf(';');
        const QByteArray digits = line.left(extension < 0 ? line.size() : extension);
        // Fifteen hexadecimal digits stay below 2^60, so the conversion cannot overflow. "1a;x=y"
        // gives the digits "1a", a chunk of 26 bytes.
        if (!isPrintable(line) || digits.size() > 15 || !consistsOf(digits, "0123456789abcdefABCDEF"))
            return Read::Foreign;
        const qint64 size = digits.toLongLong(nullptr, 16);
        // The last chunk has no data; trailers follow by the header rules and are dropped.
        if (size == 0) {
            QList<Header> trailers;
            return readHeaders(lines, &trailers);
        }
        const QByteArray data = lines.take(size);
        *body += data;
        if (data.size() < size || !lines.next(&line))
            return Read::Cut;
        // Chunk data must be followed directly by a line end.
        if (!line.isEmpty())
            return Read::Foreign;
    }
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct Framing
{
    QByteArray length;
    bool chunked = false;
    bool moved = false;
};

// False for headers that frame the body outside the plain rules.
bool readFraming(const QList<Header>& headers, int status, Framing* framing)
{
    for (const Header& header : headers) {
        if (header.first == "content-length") {
            // Eighteen digits fit a qint64. A repeated length must match byte for byte: "5" and
            // "05" are refused.
            if (header.second.size() > 18 || !consistsOf(header.second, "0123456789")
                || (!framing->length.isEmpty() && framing->length != header.second))
                return false;
            framing->length = header.second;
        } else if (header.first == "transfer-encoding") {
            if (header.second.toLower() != "chunked" || framing->chunked)
                return false;
            framing->chunked = true;
        } else if (header.first == "location") {
            framing->moved = isRedirect(status);
        }
    }
    return !(framing->chunked && !framing->length.isEmpty());
}

} // namespace

PlainHttpReply PlainHttpReply::read(const QByteArray& bytes)
{
    // The limit covers the whole input, body included.
    if (bytes.size() > DirectHttpReply::MaxHeaderBytes)
        return PlainHttpReply();
    PlainHttpReply cut;
    cut.plain = true;
    Lines lines(bytes);
    QList<Header> headers;
    Framing framing;
    int status = 0;
    do {
        QByteArray line;
        if (!lines.next(&line))
            return cut;
        if (!readStatusLine(line, &status))
            return PlainHttpReply();
        // Headers of an interim reply must not count towards the final reply's framing.
        headers.clear();
        const Read head = readHeaders(lines, &headers);
        // The headers of an interim reply are not read.
        if (head == Read::Foreign || (status >= 200 && !readFraming(headers, status, &framing)))
            return PlainHttpReply();
        // Tested after the framing, so a cut head that already holds two different lengths is not
        // plain.
        if (head == Read::Cut)
            return cut;
    } while (status < 200);
    if (framing.moved)
        return PlainHttpReply();

    PlainHttpReply reply;
    reply.plain = true;
    reply.status = status;
    // -1 stands for no length, since 0 is a valid one and completes an empty body.
    const qint64 length = framing.length.isEmpty() ? -1 : framing.length.toLongLong();
    // These statuses have no body, whatever the headers announce.
    if (status == 204 || status == 304) {
        reply.complete = true;
    } else if (framing.chunked) {
        const Read body = readChunks(lines, &reply.body);
        if (body == Read::Foreign)
            return PlainHttpReply();
        reply.complete = body == Read::Whole;
    } else if (length >= 0) {
        reply.body = lines.take(length);
        reply.complete = reply.body.size() == length;
    } else {
        // Without framing the close ends the body, so whatever is left is complete.
        reply.body = lines.take(bytes.size());
        reply.complete = true;
    }
    return reply;
}
