/*
 * Decodes foreign picture data within fixed limits and chooses the bytes to store for it. decode
 * checks the declared size before any pixel is read and scales while reading; compact then takes
 * the same data with the decoded picture and either keeps the data or encodes the picture anew.
 */
#include "storage/thumbnailimage.h"

#include <QBuffer>
#include <QImageReader>

namespace ThumbnailImage {

namespace {

QImage refuse(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return QImage();
}

// An alpha channel alone does not count: a fully opaque picture with one gives false and can
// become a JPEG.
bool hasTransparentPixels(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return false;
    // One known layout lets the loop read each pixel as a QRgb.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) < 255)
                return true;
        }
    }
    return false;
}

} // namespace

QImage decode(const QByteArray& data, const QSize& box, QString* error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty())
        return refuse(error, QStringLiteral("the picture declares no size"));
    // Both limits are needed: 8192x8192 passes the side check but has four times the allowed
    // pixels. The product is taken in 64 bits so that it cannot overflow an int.
    if (declared.width() > MaxDeclaredSide || declared.height() > MaxDeclaredSide
        || qint64(declared.width()) * declared.height() > MaxDeclaredPixels) {
        return refuse(error, QStringLiteral("the picture declares %1x%2 pixels")
                                 .arg(declared.width())
                                 .arg(declared.height()));
    }
    // A very flat picture would scale to a height of zero: 1000x2 in a 256x256 box gives 256x0,
    // which expandedTo raises to 256x1.
    if (declared.width() > box.width() || declared.height() > box.height())
        reader.setScaledSize(declared.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return refuse(error, reader.errorString());
    return image;
}

QByteArray compact(const QByteArray& data, const QImage& picture)
{
    if (picture.isNull())
        return QByteArray();
    QBuffer received;
    received.setData(data);
    received.open(QIODevice::ReadOnly);
    QImageReader reader(&received);
    // Equal sizes mean that decode did not shrink the picture, so encoding again would only lose
    // quality.
    if (reader.format() == "jpeg" && reader.size() == picture.size())
        return data;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (hasTransparentPixels(picture)) {
        picture.save(&buffer, "PNG");
    } else {
        picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", JpegQuality);
    }
    return bytes;
}

} // namespace ThumbnailImage
