#pragma once

#include <QByteArray>
#include <QJsonParseError>
#include <QString>

// Reads JSON from outside the program in one pass, without building a
// document: the caller walks to the values it needs and the reader checks
// the rest of the text on its way. It accepts and refuses exactly the texts
// QJsonDocument::fromJson does (its laxer numbers and escapes included) and
// gives the same values, so a reader can move to it without changing what
// it reads. A repeated key is handed over each time it appears, in text
// order; a caller that keeps the last one sees what a document keeps.
//
//     JsonStreamReader reader(json);
//     if (reader.atDocument() && reader.peek() == JsonStreamReader::Object)
//         reader.readObject([&](const JsonStreamReader::Text &key) { ... });
//     if (!reader.finish()) ... reader.errorString() ...
//
// A value the caller leaves unread inside readObject/readArray is checked
// and skipped. After the first error every call does nothing and fails.
class JsonStreamReader
{
public:
    enum Type { Invalid, Object, Array, String, Number, Bool, Null };

    // A string as it stands in the text, between its quotes.
    struct Text
    {
        const char *data = nullptr;
        int size = 0;
        bool escaped = false; // holds a backslash
        bool ascii = true;    // only 7-bit bytes

        // Decoded as QJsonValue::toString() gives it: Qt's UTF-8 decoding
        // drops a byte order mark that starts unescaped text.
        QString toString() const;
        // Decoded as a document tells keys apart and looks them up: every
        // character kept, a leading byte order mark too.
        QString toKey() const;
        // Whether the decoded text, as a key, is this 7-bit one.
        bool equals(const char *latin1, int length) const;
        template <int N>
        bool equals(const char (&latin1)[N]) const
        {
            return equals(latin1, N - 1);
        }
    };

    // A number as a document keeps it: a whole number that fits 64 bits
    // stays one, anything else is a double.
    struct NumberValue
    {
        bool isInteger = false;
        qint64 integer = 0;
        double real = 0;

        // As QJsonValue::toDouble() gives it.
        double toDouble() const { return isInteger ? double(integer) : real; }
    };

    // Deeper nesting is refused, as documents refuse it.
    static constexpr int MaxDepth = 1024;

    explicit JsonStreamReader(const QByteArray &json);

    // True when the text starts with an object or an array, as a document
    // must; an error otherwise.
    bool atDocument();
    // The type of the next value, without reading it; Invalid where no value
    // can start (the read that follows reports the error).
    Type peek();

    // onMember(const Text &key) for each member, in text order.
    template <typename OnMember>
    bool readObject(OnMember &&onMember);
    // onElement() for each element, in text order.
    template <typename OnElement>
    bool readArray(OnElement &&onElement);
    bool readString(Text *text);
    bool readNumber(NumberValue *number);
    bool readBool(bool *value);
    bool readNull();
    bool skipValue();

    // Nothing but white space may follow the document; a document left
    // unread is checked first.
    bool finish();

    bool hasError() const { return m_error != QJsonParseError::NoError; }
    QJsonParseError::ParseError error() const { return m_error; }
    QString errorString() const;
    int errorOffset() const { return m_errorOffset; }

private:
    bool fail(QJsonParseError::ParseError error);
    // Skips white space; false at the end of the text.
    bool skipSpace();
    bool enter(char open);
    bool memberKey(Text *key);
    bool literal(const char *word, int length);

    const char *m_begin;
    const char *m_at;
    const char *m_end;
    int m_depth = 0;
    bool m_documentRead = false;
    QJsonParseError::ParseError m_error = QJsonParseError::NoError;
    int m_errorOffset = 0;
};

template <typename OnMember>
bool JsonStreamReader::readObject(OnMember &&onMember)
{
    if (!enter('{'))
        return false;
    if (!skipSpace())
        return fail(QJsonParseError::UnterminatedObject);
    if (*m_at == '}') {
        ++m_at;
        --m_depth;
        return true;
    }
    for (;;) {
        Text key;
        if (!memberKey(&key))
            return false;
        const char *value = m_at;
        onMember(static_cast<const Text &>(key));
        if (hasError() || (m_at == value && !skipValue()))
            return false;
        if (!skipSpace())
            return fail(QJsonParseError::UnterminatedObject);
        const char next = *m_at++;
        if (next == '}')
            break;
        if (next != ',')
            return fail(QJsonParseError::UnterminatedObject);
        if (!skipSpace())
            return fail(QJsonParseError::UnterminatedObject);
        if (*m_at != '"')
            return fail(*m_at == '}' ? QJsonParseError::MissingObject : QJsonParseError::UnterminatedObject);
    }
    --m_depth;
    return true;
}

template <typename OnElement>
bool JsonStreamReader::readArray(OnElement &&onElement)
{
    if (!enter('['))
        return false;
    if (!skipSpace())
        return fail(QJsonParseError::UnterminatedArray);
    if (*m_at == ']') {
        ++m_at;
        --m_depth;
        return true;
    }
    for (;;) {
        if (!skipSpace())
            return fail(QJsonParseError::UnterminatedArray);
        const char *value = m_at;
        onElement();
        if (hasError() || (m_at == value && !skipValue()))
            return false;
        if (!skipSpace())
            return fail(QJsonParseError::UnterminatedArray);
        const char next = *m_at++;
        if (next == ']')
            break;
        if (next != ',')
            return fail(QJsonParseError::MissingValueSeparator);
    }
    --m_depth;
    return true;
}
