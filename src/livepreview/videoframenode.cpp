#include "livepreview/videoframenode.h"

#include <QImage>
#include <QQuickWindow>
#include <QSGTexture>

VideoFrameNode::VideoFrameNode()
{
    setOwnsTexture(true);
    setFiltering(QSGTexture::Linear);
}

void VideoFrameNode::showImage(QQuickWindow* window, const QImage& image, const QSizeF& box)
{
    QSGTexture* texture = window->createTextureFromImage(image);
    texture->setFiltering(QSGTexture::Linear);
    setTexture(texture); // deletes the previous one, the node owning it
    m_imageSize = image.size();
    fitInto(box);
}

void VideoFrameNode::fitInto(const QSizeF& box)
{
    if (!m_imageSize.isEmpty())
        setRect(fittedRect(m_imageSize, box));
}

QRectF VideoFrameNode::fittedRect(const QSize& imageSize, const QSizeF& box)
{
    const QSize bounds(int(box.width()), int(box.height()));
    const QSize drawn = imageSize.scaled(bounds, Qt::KeepAspectRatio);
    return QRectF((box.width() - drawn.width()) * 0.5, (box.height() - drawn.height()) * 0.5, drawn.width(),
                  drawn.height());
}
