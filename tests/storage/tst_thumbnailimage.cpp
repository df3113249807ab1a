/*
 * Checks the two steps a thumbnail goes through: ThumbnailImage::decode() turns received bytes
 * into a picture no larger than a box, and compact() picks the bytes to store from the original
 * data and that picture. Both tests are table driven and use pictures generated in memory. Refused
 * input is recognised by a null image together with an error text that names the reason.
 */
#include "testpictures.h"

#include "storage/thumbnailimage.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QtTest>

using TestPictures::encoded;

class TestThumbnailImage : public QObject
{
    Q_OBJECT

private slots:
    // Pictures are decoded into the box; those that claim more than any
    // thumbnail or photo are refused before a pixel is read.
    void decodesIntoTheBoxOrRefuses_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<QString>("reason");
        const QString none;
        // The size of a null image.
        const QSize refused(0, 0);
        // Already inside the 160x160 box, so it keeps its size; small pictures are not enlarged.
        QTest::newRow("small JPEG as it is") << encoded(QSize(64, 48), "JPEG") << QSize(64, 48) << none;
        // The longer side decides the scale: 160 / 2000 = 0.08, and 1500 * 0.08 = 120.
        QTest::newRow("camera photo scaled down") << encoded(QSize(2000, 1500), "JPEG") << QSize(160, 120) << none;
        // Here the height decides: 160 / 800 = 0.2, which leaves a width of 20.
        QTest::newRow("tall PNG scaled down") << encoded(QSize(100, 800), "PNG") << QSize(20, 160) << none;
        QTest::newRow("JPEG claiming 30000x30000")
            << TestPictures::jpegClaiming(30000, 30000) << refused << "declares 30000x30000";
        QTest::newRow("PNG claiming 20000x20000")
            << TestPictures::pngClaiming(20000, 20000) << refused << "declares 20000x20000";
        // Each side alone would pass, but together they make 64 million pixels, so the product
        // needs a limit of its own.
        QTest::newRow("JPEG of too many pixels on allowed sides")
            << TestPictures::jpegClaiming(8000, 8000) << refused << "declares 8000x8000";
        QTest::newRow("not a picture") << QByteArray("<html>busy</html>") << refused << "declares no size";
        QTest::newRow("nothing") << QByteArray() << refused << "declares no size";
    }
    void decodesIntoTheBoxOrRefuses()
    {
        QFETCH(QByteArray, data);
        QFETCH(QSize, expected);
        QFETCH(QString, reason);
        QString error;
        const QImage image = ThumbnailImage::decode(data, QSize(160, 160), &error);
        QCOMPARE(image.size(), expected);
        // The reason is only a fragment of the message; the full text is printed when it is not
        // found.
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // What is stored: the camera's JPEG as it came when it fits the box, else
    // a JPEG of the decoded picture, a PNG only where transparency would be
    // lost; each far smaller than the PNG that was stored before.
    void storesCompactly_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("asReceived");
        QTest::newRow("camera JPEG that fits") << photoLike(QSize(160, 120), "JPEG") << QByteArray("jpeg") << true;
        // Reduced to 160x120 by decode(), so the received bytes no longer match the picture and a
        // new JPEG is needed.
        QTest::newRow("large JPEG") << photoLike(QSize(1600, 1200), "JPEG") << QByteArray("jpeg") << false;
        // Fits the box, but only a JPEG is kept as received; without transparency a PNG is
        // converted.
        QTest::newRow("opaque PNG") << photoLike(QSize(160, 120), "PNG") << QByteArray("jpeg") << false;
        QTest::newRow("transparent PNG") << transparentPng() << QByteArray("png") << false;
    }
    void storesCompactly()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, format);
        QFETCH(bool, asReceived);
        const QImage picture = ThumbnailImage::decode(data, QSize(160, 160));
        const QByteArray stored = ThumbnailImage::compact(data, picture);
        QCOMPARE(stored == data, asReceived);
        // QBuffer wants a non-const array, but the reader only reads from it, so the stored bytes
        // stay as they are.
        QBuffer buffer(const_cast<QByteArray*>(&stored));
        QImageReader reader(&buffer);
        // The format is recognised from the content itself, so this checks what was written and
        // not what was asked for.
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.size(), picture.size());
        // Saves the same picture as PNG for comparison. The JPEG must take less than half: against
        // a PNG of 40000 bytes, 19999 would pass and 20000 would not.
        if (format == "jpeg") {
            QByteArray png;
            QBuffer pngBuffer(&png);
            pngBuffer.open(QIODevice::WriteOnly);
            picture.save(&pngBuffer, "PNG");
            QVERIFY2(stored.size() * 2 < png.size(), qPrintable(QStringLiteral("%1 against %2").arg(stored.size()).arg(png.size())));
        }
        // A picture that could not be decoded gives nothing to store, even though the received
        // bytes are at hand.
        QVERIFY(ThumbnailImage::compact(data, QImage()).isEmpty());
    }

private:
    // A picture with the detail of a photo, which PNG stores poorly.
    static QByteArray photoLike(const QSize& size, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        // The fixed seed gives the same grain on each run, so the size comparison does not vary.
        QRandomGenerator grain(3);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // Adds 0 to 23 to red and green, and the remainder keeps them within a byte: x =
                // 250 with n = 10 gives 260 % 256 = 4.
                const int n = int(grain.bounded(24));
                image.setPixel(x, y, qRgb((x + n) % 256, (y + n) % 256, (x + y) / 2 % 256));
            }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format, 90);
        return bytes;
    }
    static QByteArray transparentPng()
    {
        QImage image(320, 240, QImage::Format_ARGB32);
        image.fill(qRgba(200, 10, 10, 255));
        // A single see-through pixel in an otherwise opaque picture. At 320x240 it also exceeds
        // the box, so it cannot be kept as received.
        image.setPixel(3, 3, qRgba(0, 0, 0, 0));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
};

QTEST_GUILESS_MAIN(TestThumbnailImage)
#include "tst_thumbnailimage.moc"
