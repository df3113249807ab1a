#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QQuickItem;
class QQuickWindow;

// What a scripted road through the pages needs beyond QML itself: pictures
// of the whole window (dialogs included, which live outside the pages) and
// presses that arrive as a user's would, so a control hidden or covered by a
// dialog cannot be pressed.
class AutomationHelper : public QObject
{
    Q_OBJECT

public:
    AutomationHelper(QQuickWindow* window, QObject* parent);

    Q_INVOKABLE bool savePicture(const QString& path) const;
    // {"colours": distinct colours (at most 4096), "checksum": text that changes
    // with every pixel, "width", "height"}; empty when nothing of it is shown.
    Q_INVOKABLE QVariantMap pictureOf(QQuickItem* item) const;
    // Presses and releases a mouse button (Qt::MouseButton, the left one
    // unless given) at the item's centre.
    Q_INVOKABLE bool click(QQuickItem* item, int button = Qt::LeftButton) const;

private:
    QImage windowPicture() const;

    QPointer<QQuickWindow> m_window;
};
