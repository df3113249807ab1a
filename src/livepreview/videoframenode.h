#pragma once

#include <QSGSimpleTextureNode>

class QImage;
class QQuickWindow;

// The render side of the video item: one texture node that owns its texture
// and lives, and dies, on the scene graph's render thread.
class VideoFrameNode : public QSGSimpleTextureNode
{
public:
    VideoFrameNode();

    // Shows the image, fitted into the box with its aspect ratio kept and centred.
    void showImage(QQuickWindow* window, const QImage& image, const QSizeF& box);
    // Refits what is shown to a new box.
    void fitInto(const QSizeF& box);

    // The fitted rectangle of an image size in a box.
    static QRectF fittedRect(const QSize& imageSize, const QSizeF& box);

private:
    QSize m_imageSize;
};
