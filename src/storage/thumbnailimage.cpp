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
    if (declared.width() > MaxDeclaredSide || declared.height() > MaxDeclaredSide
        || qint64(declared.width()) * declared.height() > MaxDeclaredPixels) {
        return refuse(error, QStringLiteral("the picture declares %1x%2 pixels")
                                 .arg(declared.width())
                                 .arg(declared.height()));
    }
    if (declared.width() > box.width() || declared.height() > box.height())
        reader.setScaledSize(declared.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return refuse(error, reader.errorString());
    return image;
}

} // namespace ThumbnailImage
