#include "testpictures.h"

#include "storage/thumbnailimage.h"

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
        QTest::newRow("small JPEG as it is") << encoded(QSize(64, 48), "JPEG") << QSize(64, 48) << none;
        QTest::newRow("camera photo scaled down") << encoded(QSize(2000, 1500), "JPEG") << QSize(160, 120) << none;
        QTest::newRow("tall PNG scaled down") << encoded(QSize(100, 800), "PNG") << QSize(20, 160) << none;
        QTest::newRow("JPEG claiming 30000x30000")
            << TestPictures::jpegClaiming(30000, 30000) << refused << "declares 30000x30000";
        QTest::newRow("PNG claiming 20000x20000")
            << TestPictures::pngClaiming(20000, 20000) << refused << "declares 20000x20000";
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
        QVERIFY2(error.contains(reason), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestThumbnailImage)
#include "tst_thumbnailimage.moc"
