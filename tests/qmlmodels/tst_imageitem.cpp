/*
 * Checks where an ImageItem paints its picture, without a window: render calls paint on a
 * transparent canvas, and paintedArea finds the rectangle of pixels that are no longer
 * transparent. The expected rectangles follow from scaling the picture to the item's height and
 * centring it.
 */
#include "qmlmodels/imageitem.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Paints the item into a transparent canvas of its size.
QImage render(ImageItem &item)
{
    QImage canvas(int(item.width()), int(item.height()), QImage::Format_ARGB32);
    // A new QImage has undefined content, so without this fill stray pixels would count as
    // painted.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    item.paint(&painter);
    return canvas;
}

// The columns and rows that something was painted on.
QRect paintedArea(const QImage &canvas)
{
    // Starts as a null rectangle, which is also the result when nothing was painted.
    QRect area;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (qAlpha(canvas.pixel(x, y)) != 0)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}
} // namespace

class TestImageItem : public QObject
{
    Q_OBJECT

private slots:
    void nullImagePaintsNothing()
    {
        ImageItem item;
        item.setSize(QSizeF(300, 100));
        QCOMPARE(paintedArea(render(item)), QRect());
    }

    void pictureFillsTheHeightCentred_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("painted");
        // The height doubles from 50 to 100, so the width becomes 200 and the margin (300 - 200) /
        // 2 = 50.
        QTest::newRow("narrow") << QSize(100, 50) << QRect(50, 0, 200, 100);
        // At full height the picture is 400 wide and covers all 300 columns.
        QTest::newRow("wider than the item") << QSize(400, 100) << QRect(0, 0, 300, 100);
        QTest::newRow("square") << QSize(10, 10) << QRect(100, 0, 100, 100);
    }

    void pictureFillsTheHeightCentred()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, painted);
        QImage image(picture, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ImageItem item;
        item.setSize(QSizeF(300, 100));
        QSignalSpy changes(&item, &ImageItem::imageChanged);
        item.setImage(image);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(item.image(), image);
        QCOMPARE(paintedArea(render(item)), painted);
    }
};

QTEST_MAIN(TestImageItem)
#include "tst_imageitem.moc"
