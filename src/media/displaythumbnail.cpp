/*
 * Shrinks pictures over 200 by 100 pixels to fit: 4000 by 3000 comes out 133 by 100.
 */
#include "media/displaythumbnail.h"

namespace DisplayThumbnail {

QImage fitted(const QImage &image)
{
    if (image.width() <= MaxWidth && image.height() <= MaxHeight)
        return image;
    return image.scaled(QSize(MaxWidth, MaxHeight), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace DisplayThumbnail
