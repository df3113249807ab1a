#pragma once

#include <QByteArray>
#include <QString>

// A cursor over the bytes of one binary reply of a HERO2/HERO3 camera. Every
// read advances the position by its width. Bytes behind the reply's end read
// as 0 and mark the reader as overrun, so a caller can tell a short record
// from one that holds zeros.
class ReplyByteReader
{
public:
    explicit ReplyByteReader(const QByteArray& bytes);

    int readUInt8();
    bool readZeroFlag();
    qint32 readUInt32LE();
    int readUInt16BE();
    // The bytes before the first zero byte among the next n, as UTF-8; the
    // position advances by n in any case.
    QString readFixedText(int n);
    // A length byte, then that many bytes of text; a length that runs past
    // the reply ends the text at the reply's end.
    QString readPascalText();

    int position() const { return m_position; }
    int size() const { return m_bytes.size(); }
    // A read needed bytes that the reply does not have.
    bool overrun() const { return m_overrun; }

private:
    int byteAt(int index);

    QByteArray m_bytes;
    int m_position = 0;
    bool m_overrun = false;
};
