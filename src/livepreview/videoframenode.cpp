#include "livepreview/videoframenode.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QTransform>

#include <cmath>
#include <vector>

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
    // graph synchronises. A picture that fits the storage goes into its
    // top left corner.
    bool upload(const QImage& image)
    {
        if (image.format() != QImage::Format_RGB32 || image.isNull()
            || image.bytesPerLine() != image.width() * 4)
            return false;
        const Binding binding(m_gl, id());
        const int width = image.width();
        const int height = image.height();
        if (width > m_storage.width() || height > m_storage.height()) {
            m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(m_internalFormat), width, height, 0, GL_BGRA,
                               GL_UNSIGNED_BYTE, image.constBits());
            m_storage = image.size();
            updateBindOptions(true);
        } else {
            m_gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE,
                                  image.constBits());
            // Linear filtering reaches half a texel past the picture's right
            // and bottom edges: there the edge pixels repeat, as they do at
            // the edges of a texture of the picture's own size.
            if (width < m_storage.width()) {
                m_column.resize(size_t(height) + (height < m_storage.height() ? 1 : 0));
                for (int y = 0; y < height; ++y)
                    m_column[size_t(y)] = reinterpret_cast<const quint32*>(image.constScanLine(y))[width - 1];
                if (m_column.size() > size_t(height))
                    m_column[size_t(height)] = m_column[size_t(height) - 1];
                m_gl->glTexSubImage2D(GL_TEXTURE_2D, 0, width, 0, 1, GLsizei(m_column.size()), GL_BGRA,
                                      GL_UNSIGNED_BYTE, m_column.data());
            }
            if (height < m_storage.height())
                m_gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, height, width, 1, GL_BGRA, GL_UNSIGNED_BYTE,
                                      image.constScanLine(height - 1));
        }
        return true;
    }

    // Storage for pictures up to that size, allocated (and, by the driver,
    // cleared) now rather than with the first picture. False when it is
    // that large already; its contents are then to be uploaded again.
    bool reserve(const QSize& size)
    {
        if (size.isEmpty() || (size.width() <= m_storage.width() && size.height() <= m_storage.height()))
            return false;
        const Binding binding(m_gl, id());
        m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GLint(m_internalFormat), size.width(), size.height(), 0, GL_BGRA,
                           GL_UNSIGNED_BYTE, nullptr);
        m_storage = size;
        updateBindOptions(true);
        return true;
    }

    int textureId() const override { return int(m_id); }
    QSize textureSize() const override { return m_storage; }
    bool hasAlphaChannel() const override { return false; }
    bool hasMipmaps() const override { return false; }
    void bind() override
    {
        m_gl->glBindTexture(GL_TEXTURE_2D, m_id);
        updateBindOptions();
    }

private:
    // Binds the texture for an upload and restores the binding before.
    class Binding
    {
    public:
        Binding(QOpenGLFunctions* gl, GLuint id) : m_gl(gl)
        {
            m_gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_previous);
            m_gl->glBindTexture(GL_TEXTURE_2D, id);
            m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        }
        ~Binding() { m_gl->glBindTexture(GL_TEXTURE_2D, GLuint(m_previous)); }

    private:
        QOpenGLFunctions* m_gl;
        GLint m_previous = 0;
    };

    VideoTexture(QOpenGLFunctions* gl, GLenum internalFormat) : m_gl(gl), m_internalFormat(internalFormat) {}

    GLuint id()
    {
        if (!m_id)
            m_gl->glGenTextures(1, &m_id);
        return m_id;
    }

    QOpenGLFunctions* m_gl;
    GLenum m_internalFormat;
    GLuint m_id = 0;
    QSize m_storage;
    std::vector<quint32> m_column;
};

VideoFrameNode::VideoFrameNode()
{
    setOwnsTexture(true);
    setFiltering(QSGTexture::Linear);
}

namespace {

// No power of two, as a camera picture's size is not: a driver may prepare
// its drawing for that.
const QImage& blank()
{
    static const QImage black = [] {
        QImage image(3, 3, QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    }();
    return black;
}

} // namespace

void VideoFrameNode::showBlank(QQuickWindow* window, const QSizeF& box)
{
    show(window, blank());
    m_imageSize = QSize();
    setRect(QRectF(QPointF(0, 0), box));
}

void VideoFrameNode::readyFor(QQuickWindow* window, const QSize& pictures)
{
    if (m_videoTexture && !showsPicture() && m_videoTexture->reserve(pictures))
        show(window, blank());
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
    m_shownSize = image.size();
    if (m_videoTexture && m_videoTexture->upload(image)) {
        setSourceRect(QRectF(QPointF(0, 0), image.size()));
        // The same texture with new contents: without a changed node the
        // render thread would not draw the window again.
        markDirty(DirtyMaterial);
        return;
    }
    QSGTexture* texture = window->createTextureFromImage(image);
    texture->setFiltering(QSGTexture::Linear);
    setTexture(texture);
    setSourceRect(QRectF());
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
    const bool oneToOne = texture() && drawnOneToOne(m_shownSize, rect(), toDevice);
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
