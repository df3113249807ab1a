#include "livepreview/videoframenode.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QTransform>

#include <cmath>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

// An OpenGL texture that takes each picture into the storage it has: a new
// texture for every picture would make the driver allocate (and clear) its
// memory at every frame.
class VideoTexture : public QSGTexture
{
public:
    // A texture for 32-bit RGB pictures, or null where the context cannot
    // take them as they are.
    static VideoTexture* create(QQuickWindow* window)
    {
        const QSGRendererInterface* renderer = window ? window->rendererInterface() : nullptr;
        QOpenGLContext* context = QOpenGLContext::currentContext();
        if (!renderer || renderer->graphicsApi() != QSGRendererInterface::OpenGL || !context)
            return nullptr;
        // Desktop OpenGL reads the bytes of QImage's RGB32 (B, G, R, A on a
        // little-endian machine) as BGRA; OpenGL ES only with an extension.
        if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
            return nullptr;
        GLenum internalFormat = GL_RGBA;
        if (context->isOpenGLES()) {
            if (!context->hasExtension(QByteArrayLiteral("GL_EXT_texture_format_BGRA8888")))
                return nullptr;
            internalFormat = GL_BGRA;
        }
        return new VideoTexture(context->functions(), internalFormat);
    }

    ~VideoTexture() override
    {
        if (m_id && QOpenGLContext::currentContext())
            QOpenGLContext::currentContext()->functions()->glDeleteTextures(1, &m_id);
    }

    // Needs the render thread's context current, as it is while the scene
    // graph synchronises.
    bool upload(const QImage& image)
    {
        if (image.format() != QImage::Format_RGB32 || image.isNull()
            || image.bytesPerLine() != image.width() * 4)
            return false;
        GLint previous = 0;
        m_gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        if (!m_id)
            m_gl->glGenTextures(1, &m_id);
        m_gl->glBindTexture(GL_TEXTURE_2D, m_id);
        m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        if (image.size() != m_size) {
            m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(m_internalFormat), image.width(), image.height(), 0, GL_BGRA,
                               GL_UNSIGNED_BYTE, image.constBits());
            m_size = image.size();
            updateBindOptions(true);
        } else {
            m_gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width(), image.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                                  image.constBits());
        }
        m_gl->glBindTexture(GL_TEXTURE_2D, GLuint(previous));
        return true;
    }

    int textureId() const override { return int(m_id); }
    QSize textureSize() const override { return m_size; }
    bool hasAlphaChannel() const override { return false; }
    bool hasMipmaps() const override { return false; }
    void bind() override
    {
        m_gl->glBindTexture(GL_TEXTURE_2D, m_id);
        updateBindOptions();
    }

private:
    VideoTexture(QOpenGLFunctions* gl, GLenum internalFormat) : m_gl(gl), m_internalFormat(internalFormat) {}

    QOpenGLFunctions* m_gl;
    GLenum m_internalFormat;
    GLuint m_id = 0;
    QSize m_size;
};

VideoFrameNode::VideoFrameNode()
{
    setOwnsTexture(true);
    setFiltering(QSGTexture::Linear);
}

void VideoFrameNode::showBlank(QQuickWindow* window, const QSizeF& box)
{
    // No power of two, as a camera picture's size is not: a driver may
    // prepare its drawing for that.
    static const QImage black = [] {
        QImage image(3, 3, QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    }();
    show(window, black);
    m_imageSize = QSize();
    setRect(QRectF(QPointF(0, 0), box));
}

void VideoFrameNode::showImage(QQuickWindow* window, const QImage& image, const QSizeF& box)
{
    show(window, image);
    m_imageSize = image.size();
    fitInto(box);
}

void VideoFrameNode::show(QQuickWindow* window, const QImage& image)
{
    if (!m_videoTexture && image.format() == QImage::Format_RGB32) {
        if (VideoTexture* texture = VideoTexture::create(window)) {
            texture->setFiltering(QSGTexture::Linear);
            setTexture(texture); // deletes the previous one, the node owning it
            m_videoTexture = texture;
        }
    }
    if (m_videoTexture && m_videoTexture->upload(image)) {
        // The same texture with new contents: without a changed node the
        // render thread would not draw the window again.
        markDirty(DirtyMaterial);
        return;
    }
    QSGTexture* texture = window->createTextureFromImage(image);
    texture->setFiltering(QSGTexture::Linear);
    setTexture(texture);
    m_videoTexture = nullptr;
}

void VideoFrameNode::fitInto(const QSizeF& box)
{
    if (!m_imageSize.isEmpty())
        setRect(fittedRect(m_imageSize, box));
    else if (texture())
        setRect(QRectF(QPointF(0, 0), box));
}

QRectF VideoFrameNode::fittedRect(const QSize& imageSize, const QSizeF& box)
{
    const QSize bounds(int(box.width()), int(box.height()));
    const QSize drawn = imageSize.scaled(bounds, Qt::KeepAspectRatio);
    return QRectF((box.width() - drawn.width()) * 0.5, (box.height() - drawn.height()) * 0.5, drawn.width(),
                  drawn.height());
}

void VideoFrameNode::filterFor(const QTransform& toDevice)
{
    const QSGTexture* shown = texture();
    const bool oneToOne = shown && drawnOneToOne(shown->textureSize(), rect(), toDevice);
    const QSGTexture::Filtering wanted = oneToOne ? QSGTexture::Nearest : QSGTexture::Linear;
    if (filtering() != wanted)
        setFiltering(wanted);
}

bool VideoFrameNode::drawnOneToOne(const QSize& textureSize, const QRectF& rect, const QTransform& toDevice)
{
    // Rotated or sheared, no texture pixel lands on one device pixel.
    if (textureSize.isEmpty() || toDevice.type() > QTransform::TxScale)
        return false;
    const QRectF device = toDevice.mapRect(rect);
    constexpr qreal tolerance = 1e-3;
    const auto whole = [](qreal value) { return std::abs(value - std::round(value)) < tolerance; };
    return whole(device.x()) && whole(device.y()) && std::abs(device.width() - textureSize.width()) < tolerance
        && std::abs(device.height() - textureSize.height()) < tolerance;
}
