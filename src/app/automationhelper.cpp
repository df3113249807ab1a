/*
 * Takes pictures of a window or of one item in it, and clicks an item by sending mouse events to
 * the window. An item's picture is cut out of a grab of the whole window, so whatever covers the
 * item is in it too. The window is held by a QPointer and may be gone, so the public methods test
 * it before they call windowPicture, which uses it unchecked.
 */
#include "app/automationhelper.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSet>

namespace {

constexpr int MaxCountedColours = 4096;

} // namespace

AutomationHelper::AutomationHelper(QQuickWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
}

// The software renderer of the offscreen platform cannot render a picture on
// request, but its last frame stays in the window's backing store.
QImage AutomationHelper::windowPicture() const
{
    const QImage rendered = m_window->grabWindow();
    if (!rendered.isNull() || !m_window->screen())
        return rendered;
    return m_window->screen()->grabWindow(m_window->winId()).toImage();
}

bool AutomationHelper::savePicture(const QString& path) const
{
    return m_window && windowPicture().save(path);
}

QVariantMap AutomationHelper::pictureOf(QQuickItem* item) const
{
    if (!m_window || !item || item->window() != m_window || !item->isVisible())
        return {};
    const QImage window = windowPicture();
    // The grab counts device pixels, the item logical ones. A window 800 wide that is grabbed 1600
    // wide gives 2, so an item at x 100 starts at pixel 200. qMax keeps a width of 0 from dividing
    // by zero.
    const qreal scale = window.width() / qreal(qMax(1, m_window->width()));
    const QRectF scene = item->mapRectToScene(item->boundingRect());
    const QRect area = QRectF(scene.topLeft() * scale, scene.size() * scale).toAlignedRect() & window.rect();
    if (area.isEmpty())
        return {};
    // Format_RGB32 has four bytes per pixel, so a row can be read as QRgb and the rows lie without
    // padding in the bytes hashed below.
    const QImage picture = window.copy(area).convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height() && colours.size() < MaxCountedColours; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width() && colours.size() < MaxCountedColours; ++x)
            colours.insert(line[x]);
    }
    const QByteArray pixels(reinterpret_cast<const char*>(picture.constBits()), int(picture.sizeInBytes()));
    return {{QStringLiteral("colours"), colours.size()},
            {QStringLiteral("checksum"), QCryptographicHash::hash(pixels, QCryptographicHash::Md5).toHex()},
            {QStringLiteral("width"), picture.width()},
            {QStringLiteral("height"), picture.height()}};
}

bool AutomationHelper::click(QQuickItem* item, int button) const
{
    if (!m_window || !item || item->window() != m_window || !item->isVisible() || !item->isEnabled())
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (!QRectF(0, 0, m_window->width(), m_window->height()).contains(centre))
        return false;
    const QPointF global = m_window->mapToGlobal(centre.toPoint());
    const auto which = Qt::MouseButton(button);
    QMouseEvent press(QEvent::MouseButtonPress, centre, centre, global, which, which, Qt::NoModifier);
    // The buttons argument is the state after the event: the press holds the button, the release
    // holds none.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, centre, global, which, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &press);
    QCoreApplication::sendEvent(m_window, &release);
    return true;
}
