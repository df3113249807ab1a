/*
 * Reads numbers and texts from a reply, with byteAt as the bounds check behind the numeric reads.
 * Reading past the end still advances the position. The overrun mark, once set, stays, so callers
 * can check it after a whole series of reads.
 */
#include "drivers/hero3/replybytereader.h"

ReplyByteReader::ReplyByteReader(const QByteArray& bytes)
    : m_bytes(bytes)
{
}

int ReplyByteReader::byteAt(int index)
{
    if (index < 0 || index >= m_bytes.size()) {
        m_overrun = true;
        return 0;
    }
    // Without the cast, 0xff could come out as -1 where char is signed.
    return quint8(m_bytes.at(index));
}

int ReplyByteReader::readUInt8()
{
    return byteAt(m_position++);
}

bool ReplyByteReader::readZeroFlag()
{
    return readUInt8() == 0;
}

// Bytes 78 56 34 12 give 0x12345678; a top byte from 0x80 up gives a negative result.
qint32 ReplyByteReader::readUInt32LE()
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value |= quint32(byteAt(m_position + i)) << (8 * i);
    m_position += 4;
    return qint32(value);
}

int ReplyByteReader::readUInt16BE()
{
    const int value = (byteAt(m_position) << 8) | byteAt(m_position + 1);
    m_position += 2;
    return value;
}

QString ReplyByteReader::readFixedText(int n)
{
    if (n <= 0)
        return QString();
    // A position already past the end yields 0 here.
    const int available = qBound(0, m_bytes.size() - m_position, n);
    if (available < n)
        m_overrun = true;
    QByteArray text = m_bytes.mid(m_position, available);
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    m_position += n;
    return QString::fromUtf8(text);
}

QString ReplyByteReader::readPascalText()
{
    const int length = readUInt8();
    if (length == 0)
        return QString();
    // An over-long length is the reply's own word on where its text ends.
    const int available = qBound(0, m_bytes.size() - m_position, length);
    const bool overrunBefore = m_overrun;
    const QString text = readFixedText(available);
    m_overrun = overrunBefore;
    // Skips the missing bytes too, so a following read overruns.
    m_position += length - available;
    return text;
}
