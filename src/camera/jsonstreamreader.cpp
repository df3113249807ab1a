/*
 * Walks JSON text with a single cursor, m_at, and no document tree. Each read method asks peek()
 * for the type at the cursor, checks the value's bytes, and leaves the cursor just past the value.
 * Strings come back as slices of the caller's bytes with two flags, and are decoded only when
 * toString(), toKey() or equals() needs it. Checking and decoding share scanUtf8() and
 * scanEscape(), so what passes the check can also be decoded. Errors go through fail(), which
 * keeps the first one and moves the cursor to the end so that later reads stop.
 */
#include "camera/jsonstreamreader.h"

#include <array>
#include <cstring>

namespace {

// Plain has to stay the zero value: the table below starts zeroed and only the other three classes
// are filled in.
enum ByteClass : unsigned char { Plain, Quote, Backslash, High };

const std::array<unsigned char, 256> &byteClasses()
{
    static const auto classes = [] {
        std::array<unsigned char, 256> table {};
        for (int c = 0x80; c < 0x100; ++c)
            table[size_t(c)] = High;
        table['"'] = Quote;
        table['\\'] = Backslash;
        return table;
    }();
    return classes;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One UTF-8 sequence starting with a byte from 0x80 on, checked as strictly
// as a document checks it: no overlong forms, no surrogates, nothing past
// U+10FFFF. Moves `at` past it.
bool scanUtf8(const char *&at, const char *end, uint *codePoint)
{
    const auto *p = reinterpret_cast<const uchar *>(at);
    const uchar first = *p;
    int length;
    uint minimum;
    uint value;
    // Bytes 0x80 to 0xbf can only continue a sequence, and 0xc0 and 0xc1 could only start overlong
    // forms of 7-bit characters.
    if (first <= 0xc1)
        return false;
    if (first < 0xe0) {
        length = 2;
        minimum = 0x80;
        value = first & 0x1f;
    } else if (first < 0xf0) {
        length = 3;
        minimum = 0x800;
        value = first & 0x0f;
    } else if (first < 0xf5) {
        length = 4;
        minimum = 0x10000;
        value = first & 0x07;
    } else {
        return false;
    }
    if (end - at < length)
        return false;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xc0) != 0x80)
            return false;
        // Each following byte adds six bits: e2 82 ac goes 0x2, 0x82, 0x20ac.
        value = (value << 6) | (p[i] & 0x3f);
    }
    // The minimum catches overlong forms: e0 80 80 has the right shape but gives 0, below 0x800.
    // The upper bound is still needed for first byte f4, as f4 90 80 80 gives 0x110000.
    if (value < minimum || (value >= 0xd800 && value <= 0xdfff) || value > 0x10ffff)
        return false;
    // Moved only on success, so after a failure the caller's error offset is the first byte of the
    // bad sequence.
    at += length;
    *codePoint = value;
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One escape at the backslash `at`. Documents take an unknown escape as the
// byte after the backslash (a byte from 0x80 on as a negative char, which
// ends as a pair of odd surrogates), and \u as one UTF-16 unit, so a lone
// surrogate stays in the text.
bool scanEscape(const char *&at, const char *end, uint *unit)
{
    ++at;
    if (at >= end)
        return false;
    const char escaped = *at++;
    switch (escaped) {
    case 'b':
        *unit = 0x8;
        return true;
    case 'f':
        *unit = 0xc;
        return true;
    case 'n':
        *unit = 0xa;
        return true;
    case 'r':
        *unit = 0xd;
        return true;
    case 't':
        *unit = 0x9;
        return true;
    case 'u': {
        if (end - at < 4)
            return false;
        uint value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(*at++);
            if (digit < 0)
                return false;
            value = (value << 4) | uint(digit);
        }
        *unit = value;
        return true;
    }
    // The quote, the backslash and the slash also come through here, each standing for itself.
    default:
        *unit = uint(int(escaped));
        return true;
    }
}

void appendCodePoint(QString &text, uint codePoint)
{
    if (QChar::requiresSurrogates(codePoint)) {
        text.append(QChar(QChar::highSurrogate(codePoint)));
        text.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
        text.append(QChar(ushort(codePoint)));
    }
}

} // namespace

QString JsonStreamReader::Text::toString() const
{
    if (!escaped)
        return ascii ? QString::fromLatin1(data, size) : QString::fromUtf8(data, size);
    return toKey();
}

QString JsonStreamReader::Text::toKey() const
{
    if (ascii)
        return QString::fromLatin1(data, size);
    // fromUtf8() would drop a leading byte order mark, so text that starts with one takes the loop
    // below, which keeps it as a character.
    if (!escaped && !(size >= 3 && std::memcmp(data, "\xef\xbb\xbf", 3) == 0))
        return QString::fromUtf8(data, size);
    QString text;
    // Enough for the whole result: no sequence or escape gives more UTF-16 units than it has
    // bytes.
    text.reserve(size);
    const char *at = data;
    const char *end = data + size;
    // The text was checked when it was read.
    while (at < end) {
        uint codePoint = 0;
        if (*at == '\\')
            scanEscape(at, end, &codePoint);
        else if (uchar(*at) < 0x80)
            codePoint = uchar(*at++);
        else
            scanUtf8(at, end, &codePoint);
        appendCodePoint(text, codePoint);
    }
    return text;
}

bool JsonStreamReader::Text::equals(const char *latin1, int length) const
{
    if (!escaped)
        return size == length && std::memcmp(data, latin1, size_t(length)) == 0;
    return toString() == QLatin1String(latin1, length);
}

// Only pointers into the array's bytes are kept, here and in every Text handed out, so the array
// must outlive them and stay unchanged. m_begin stays before a byte order mark, so error offsets
// count it.
JsonStreamReader::JsonStreamReader(const QByteArray &json)
    : m_begin(json.constData())
    , m_at(json.constData())
    , m_end(json.constData() + json.size())
{
    // A UTF-8 byte order mark before the text is left out, as documents do.
    if (m_end - m_at > 3 && std::memcmp(m_at, "\xef\xbb\xbf", 3) == 0)
        m_at += 3;
}

// Always returns false, so that callers can return its result directly. A caller that wants the
// offset elsewhere sets m_at first.
bool JsonStreamReader::fail(QJsonParseError::ParseError error)
{
    if (!hasError()) {
        m_error = error;
        m_errorOffset = int(m_at - m_begin);
    }
    m_at = m_end;
    return false;
}

bool JsonStreamReader::skipSpace()
{
    while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
        ++m_at;
    return m_at < m_end;
}

bool JsonStreamReader::atDocument()
{
    if (hasError())
        return false;
    const Type type = peek();
    return type == Object || type == Array || fail(QJsonParseError::IllegalValue);
}

// Moves over white space but never reports an error. Only the first byte is looked at, so "nix"
// counts as Null here and is refused by literal().
JsonStreamReader::Type JsonStreamReader::peek()
{
    if (hasError() || !skipSpace())
        return Invalid;
    switch (*m_at) {
    case '{':
        return Object;
    case '[':
        return Array;
    case '"':
        return String;
    case 't':
    case 'f':
        return Bool;
    case 'n':
        return Null;
    case '-':
    case '.':
    case 'e':
    case 'E':
        return Number;
    default:
        return isDigit(*m_at) ? Number : Invalid;
    }
}

bool JsonStreamReader::enter(char open)
{
    if (hasError())
        return false;
    if (!skipSpace() || *m_at != open)
        return fail(QJsonParseError::IllegalValue);
    // The 1024th open bracket passes and the next one fails. readObject() and readArray() lower
    // the depth again at the closing bracket.
    if (++m_depth > MaxDepth)
        return fail(QJsonParseError::DeepNesting);
    m_documentRead = true;
    ++m_at;
    return true;
}

// The caller must have skipped white space and found a byte left, as the first test reads it
// unchecked.
bool JsonStreamReader::memberKey(Text *key)
{
    if (*m_at != '"')
        return fail(QJsonParseError::UnterminatedObject);
    if (!readString(key))
        return false;
    if (!skipSpace() || *m_at != ':')
        return fail(QJsonParseError::MissingNameSeparator);
    ++m_at;
    // The cursor has to rest on the value itself: readObject() takes a moved cursor as a sign that
    // its callback read the value, and a mere peek() must not look like that.
    if (!skipSpace())
        return fail(QJsonParseError::UnterminatedObject);
    return true;
}

bool JsonStreamReader::readString(Text *text)
{
    if (peek() != String)
        return fail(QJsonParseError::IllegalValue);
    const auto &classes = byteClasses();
    const char *start = m_at + 1;
    const char *at = start;
    bool ascii = true;
    bool escaped = false;
    for (;;) {
        if (at >= m_end)
            return fail(QJsonParseError::UnterminatedString);
        switch (classes[uchar(*at)]) {
        case Plain:
            ++at;
            continue;
        case High: {
            ascii = false;
            uint codePoint;
            if (!scanUtf8(at, m_end, &codePoint)) {
                m_at = at;
                return fail(QJsonParseError::IllegalUTF8String);
            }
            continue;
        }
        case Backslash: {
            escaped = true;
            // Cleared even for 7-bit text, or toKey() would take its Latin-1 shortcut and leave
            // the backslashes in.
            ascii = false;
            uint unit;
            // Steps over the escaped byte as well, so an escaped quote does not end the string.
            if (!scanEscape(at, m_end, &unit)) {
                m_at = at;
                return fail(QJsonParseError::IllegalEscapeSequence);
            }
            continue;
        }
        // Only the closing quote gets here; the other classes continue the loop.
        default:
            break;
        }
        break;
    }
    // A document wants something after the closing quote, as a string can
    // never end the text.
    if (at + 1 >= m_end) {
        m_at = at;
        return fail(QJsonParseError::UnterminatedString);
    }
    text->data = start;
    text->size = int(at - start);
    text->escaped = escaped;
    text->ascii = ascii;
    m_at = at + 1;
    return true;
}

bool JsonStreamReader::readNumber(NumberValue *number)
{
    if (peek() != Number)
        return fail(QJsonParseError::IllegalValue);
    // The extent of the number as documents scan it; what it means is then
    // left to the same conversions a document uses, but for plain whole
    // numbers that surely fit.
    const char *start = m_at;
    const char *at = start;
    bool isInteger = true;
    if (at < m_end && *at == '-')
        ++at;
    const char *digits = at;
    // A leading zero stands alone: in 01 the number ends after the 0, and the 1 is left for the
    // enclosing object or array to refuse.
    if (at < m_end && *at == '0') {
        ++at;
    } else {
        while (at < m_end && isDigit(*at))
            ++at;
    }
    const char *digitsEnd = at;
    if (at < m_end && *at == '.') {
        ++at;
        while (at < m_end && isDigit(*at)) {
            isInteger = isInteger && *at == '0';
            ++at;
        }
    }
    if (at < m_end && (*at == 'e' || *at == 'E')) {
        isInteger = false;
        ++at;
        if (at < m_end && (*at == '-' || *at == '+'))
            ++at;
        while (at < m_end && isDigit(*at))
            ++at;
    }
    m_at = at;
    if (at >= m_end)
        return fail(QJsonParseError::TerminationByNumber);
    const int digitCount = int(digitsEnd - digits);
    // Eighteen digits are at most 999999999999999999, which fits a qint64 with either sign;
    // nineteen may not. For -42 the loop gives 4, then 42, and the sign is put on last.
    if (at == digitsEnd && digitCount > 0 && digitCount <= 18) {
        qint64 value = 0;
        for (const char *d = digits; d < digitsEnd; ++d)
            value = value * 10 + (*d - '0');
        number->isInteger = true;
        number->integer = digits == start ? value : -value;
        return true;
    }
    const QByteArray text = QByteArray::fromRawData(start, int(at - start));
    // A fraction of zeros still gets here, but toLongLong() refuses the dot, so 1.00 ends as the
    // double 1. So does a whole number too large for 64 bits end as a double.
    if (isInteger) {
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        if (ok) {
            number->isInteger = true;
            number->integer = value;
            return true;
        }
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) {
        // Back to the start, so the error offset names the number and not its end.
        m_at = start;
        return fail(QJsonParseError::IllegalNumber);
    }
    number->isInteger = false;
    number->real = value;
    return true;
}

bool JsonStreamReader::literal(const char *word, int length)
{
    if (m_end - m_at < length || std::memcmp(m_at, word, size_t(length)) != 0)
        return fail(QJsonParseError::IllegalValue);
    m_at += length;
    return true;
}

bool JsonStreamReader::readBool(bool *value)
{
    if (peek() != Bool)
        return fail(QJsonParseError::IllegalValue);
    *value = *m_at == 't';
    return *value ? literal("true", 4) : literal("false", 5);
}

bool JsonStreamReader::readNull()
{
    if (peek() != Null)
        return fail(QJsonParseError::IllegalValue);
    return literal("null", 4);
}

bool JsonStreamReader::skipValue()
{
    switch (peek()) {
    case Object:
        // The empty callback leaves each value unread, so readObject() calls back into skipValue()
        // for it; MaxDepth bounds this recursion.
        return readObject([](const Text &) {});
    case Array:
        return readArray([] {});
    case String: {
        Text text;
        return readString(&text);
    }
    case Number: {
        NumberValue number;
        return readNumber(&number);
    }
    case Bool: {
        bool value;
        return readBool(&value);
    }
    case Null:
        return readNull();
    case Invalid:
        break;
    }
    return fail(hasError() ? m_error : QJsonParseError::IllegalValue);
}

bool JsonStreamReader::finish()
{
    if (hasError())
        return false;
    // m_documentRead is set as soon as the first bracket is entered. If that never happened, the
    // whole text is checked here.
    if (!m_documentRead && !(atDocument() && skipValue()))
        return false;
    if (skipSpace())
        return fail(QJsonParseError::GarbageAtEnd);
    return true;
}

QString JsonStreamReader::errorString() const
{
    QJsonParseError error;
    error.error = m_error;
    error.offset = m_errorOffset;
    return error.errorString();
}
