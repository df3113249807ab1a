#pragma once

#include <QSGSimpleTextureNode>

class QImage;
class QQuickWindow;
class QTransform;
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
    // Until the first picture: makes the texture's storage large enough for
    // pictures of that size (device pixels), so that the first picture is
    // copied into memory the driver has already allocated and cleared.
    // Pictures that fit are drawn from the storage's top left corner.
    void readyFor(QQuickWindow* window, const QSize& pictures);
    // Shows the image, fitted into the box with its aspect ratio kept and centred.
    void showImage(QQuickWindow* window, const QImage& image, const QSizeF& box);
    // Refits what is shown to a new box.
    void fitInto(const QSizeF& box);
    // Filters the texture for where it lands: nearest where each texture
    // pixel is one device pixel (the same picture, and cheaper for a
    // software rasteriser), linear everywhere else. toDevice maps the item's
    // coordinates to the window's device pixels.
    void filterFor(const QTransform& toDevice);
    bool showsPicture() const { return !m_imageSize.isEmpty(); }

    // The fitted rectangle of an image size in a box.
    static QRectF fittedRect(const QSize& imageSize, const QSizeF& box);
    // Whether a texture of that size drawn into rect lands on whole device
    // pixels, one texture pixel to one device pixel.
    static bool drawnOneToOne(const QSize& textureSize, const QRectF& rect, const QTransform& toDevice);

private:
    void show(QQuickWindow* window, const QImage& image);

    QSize m_imageSize;
    // The image on the texture: the picture or the blank.
    QSize m_shownSize;
    // Set while the node's texture is one that takes each new picture in place.
    VideoTexture* m_videoTexture = nullptr;
};
