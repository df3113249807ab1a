#pragma once

#include <QSGSimpleTextureNode>

class QImage;
class QQuickWindow;
class VideoTexture;

// The render side of the video item: one texture node that owns its texture
// and lives, and dies, on the scene graph's render thread.
class VideoFrameNode : public QSGSimpleTextureNode
{
public:
    VideoFrameNode();

    // Fills the box black until the first picture comes. Drawing it readies
    // what the renderer needs for a picture (on a software rasteriser the
    // compiled drawing code, hundreds of milliseconds on a busy machine)
    // when the item shows, not when the first picture is awaited.
    void showBlank(QQuickWindow* window, const QSizeF& box);
    // Shows the image, fitted into the box with its aspect ratio kept and centred.
    void showImage(QQuickWindow* window, const QImage& image, const QSizeF& box);
    // Refits what is shown to a new box.
    void fitInto(const QSizeF& box);
    bool showsPicture() const { return !m_imageSize.isEmpty(); }

    // The fitted rectangle of an image size in a box.
    static QRectF fittedRect(const QSize& imageSize, const QSizeF& box);

private:
    void show(QQuickWindow* window, const QImage& image);

    QSize m_imageSize;
    // Set while the node's texture is one that takes each new picture in place.
    VideoTexture* m_videoTexture = nullptr;
};
