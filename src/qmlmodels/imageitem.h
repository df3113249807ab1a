#pragma once

#include <QImage>
#include <QQuickPaintedItem>

// Shows an in-memory picture: scaled to the item's height and centred
// horizontally; a picture wider than the item starts at its left edge.
class ImageItem : public QQuickPaintedItem
{
    Q_OBJECT
    // Bound to undefined (no item to show) it resets to no picture.
    Q_PROPERTY(QImage image READ image WRITE setImage RESET clearImage NOTIFY imageChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY imageChanged)

public:
    explicit ImageItem(QQuickItem *parent = nullptr);

    QImage image() const;
    Q_INVOKABLE void setImage(const QImage &image);
    void clearImage();
    bool isEmpty() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void imageChanged();

private:
    QImage m_image;
};
