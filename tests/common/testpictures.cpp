#include "testpictures.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace TestPictures {

namespace {

void putBigEndian16(QByteArray* bytes, int at, int value)
{
    qToBigEndian(quint16(value), bytes->data() + at);
}

void putBigEndian32(QByteArray* bytes, int at, quint32 value)
{
    qToBigEndian(value, bytes->data() + at);
}

quint32 crc32(const char* data, int size)
{
    quint32 crc = 0xffffffffu;
    for (int i = 0; i < size; ++i) {
        crc ^= quint8(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

QByteArray encoded(const QSize& size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray jpegClaiming(int width, int height)
{
    QByteArray bytes = encoded(QSize(8, 8), "JPEG");
    // Start of frame: marker, length, precision, then height and width.
    const int frame = bytes.indexOf("\xff\xc0");
    if (frame < 0)
        return QByteArray();
    putBigEndian16(&bytes, frame + 5, height);
    putBigEndian16(&bytes, frame + 7, width);
    return bytes;
}

QByteArray pngClaiming(int width, int height)
{
    QByteArray bytes = encoded(QSize(8, 8), "PNG");
    // The header chunk follows the signature: length, "IHDR", width, height,
    // five more bytes, then the checksum of type and data.
    const int type = 12;
    putBigEndian32(&bytes, type + 4, quint32(width));
    putBigEndian32(&bytes, type + 8, quint32(height));
    putBigEndian32(&bytes, type + 17, crc32(bytes.constData() + type, 17));
    return bytes;
}

} // namespace TestPictures
