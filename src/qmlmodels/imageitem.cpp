/*
 * Keeps one picture and paints it scaled to the item's height. setImage() is the one place that
 * changes it; clearImage() passes it a null picture, so both ways signal the change and request a
 * repaint.
 */
#include "qmlmodels/imageitem.h"

#include <QPainter>
#include <QtMath>

ImageItem::ImageItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

QImage ImageItem::image() const
{
    return m_image;
}

void ImageItem::setImage(const QImage &image)
{
    m_image = image;
    emit imageChanged();
    update();
}

void ImageItem::clearImage()
{
    setImage(QImage());
}

bool ImageItem::isEmpty() const
{
    return m_image.isNull();
}

void ImageItem::paint(QPainter *painter)
{
    const QRectF bounds = boundingRect();
    const int height = int(bounds.height());
    if (m_image.isNull() || height <= 0)
        return;
    const QImage scaled = m_image.scaledToHeight(height, Qt::FastTransformation);
    // In an item 100 wide, a picture 61 wide starts at floor(39 / 2) = 19; one 140 wide would
    // start at -20 and is moved to 0.
    const qreal left = qMax(0.0, bounds.x() + qFloor((bounds.width() - scaled.width()) / 2));
    const qreal top = qMax(0.0, bounds.y() + qFloor((bounds.height() - scaled.height()) / 2));
    painter->drawImage(QPointF(left, top), scaled);
}
