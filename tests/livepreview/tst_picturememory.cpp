#include "livepreview/picturememory.h"

#include <QtTest>

#include <cstring>

class TestPictureMemory : public QObject
{
    Q_OBJECT

private slots:
    // Pictures are what the video item uploads as they are (32-bit RGB,
    // tight rows); a copy (a software texture keeps one) holds the memory
    // after the original, and the memory itself, are gone.
    void picturesAreTightAndOutliveTheirMemory_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QSize(432, 240);
        QTest::newRow("camera preview") << QSize(848, 480);
        QTest::newRow("odd") << QSize(1281, 721);
        QTest::newRow("full HD") << QSize(1920, 1080);
    }

    void picturesAreTightAndOutliveTheirMemory()
    {
        QFETCH(QSize, size);
        QImage copy;
        {
            PictureMemory memory;
            QImage picture = memory.picture(size.width(), size.height());
            QCOMPARE(picture.size(), size);
            QCOMPARE(picture.format(), QImage::Format_RGB32);
            QCOMPARE(picture.bytesPerLine(), size.width() * 4);
            uchar* bits = picture.bits();
            // Writing does not detach a picture nobody else holds.
            QCOMPARE(picture.bits(), bits);
            for (int y = 0; y < size.height(); ++y)
                std::memset(bits + qsizetype(y) * picture.bytesPerLine(), y & 0xff, size_t(picture.bytesPerLine()));
            copy = picture;
        }
        for (int y : {0, size.height() / 2, size.height() - 1})
            QCOMPARE(qBlue(copy.pixel(size.width() - 1, y)), y & 0xff);
        // A writer while a copy is held gets memory of its own.
        QImage writer = copy;
        writer.bits()[0] = 0x7f;
        QCOMPARE(qBlue(copy.pixel(0, 0)), 0);
    }

    // Readied blocks serve the pictures that fit them, come back when the
    // pictures go, and no more than the bound stay idle.
    void readiedBlocksAreReusedWithinTheBound()
    {
        PictureMemory memory;
        const qint64 shown = 1280 * 720 * 4;
        QCOMPARE(memory.ready(shown, 2), 2);
        QCOMPARE(memory.ready(shown, 2), 0);
        QCOMPARE(memory.idleBlocks(), 2);
        // Readying is bounded however much is asked for.
        QCOMPARE(memory.ready(shown, 10), PictureMemory::maxIdleBlocks - 2);
        memory.release();
        QCOMPARE(memory.idleBlocks(), 0);

        QCOMPARE(memory.ready(shown, 1), 1);
        QImage first = memory.picture(848, 480);
        QCOMPARE(memory.idleBlocks(), 0);
        const uchar* block = first.constBits();
        first = QImage();
        QCOMPARE(memory.idleBlocks(), 1);
        // A smaller picture and then one of the full size reuse the block.
        QImage second = memory.picture(640, 360);
        QCOMPARE(second.constBits(), block);
        second = QImage();
        QImage third = memory.picture(1280, 720);
        QCOMPARE(third.constBits(), block);
        // One larger than any block gets memory of its own.
        QImage large = memory.picture(1920, 1080);
        QVERIFY(large.constBits() != block);
        QCOMPARE(memory.idleBlocks(), 0);

        QList<QImage> many;
        for (int i = 0; i < PictureMemory::maxIdleBlocks + 3; ++i)
            many << memory.picture(64, 64 + i);
        many.clear();
        QCOMPARE(memory.idleBlocks(), PictureMemory::maxIdleBlocks);
        QVERIFY(memory.picture(0, 480).isNull());
    }

    // After the pictures grew, the idle places go to blocks that hold them:
    // small blocks kept there would leave every larger picture fresh memory.
    void idleBlocksFollowGrowingPictures()
    {
        PictureMemory memory;
        QCOMPARE(memory.ready(320 * 240 * 4, PictureMemory::maxIdleBlocks), PictureMemory::maxIdleBlocks);
        QList<QImage> large;
        for (int i = 0; i < PictureMemory::maxIdleBlocks; ++i)
            large << memory.picture(848, 480);
        QCOMPARE(memory.idleBlocks(), PictureMemory::maxIdleBlocks);
        large.clear();
        QCOMPARE(memory.idleBlocks(), PictureMemory::maxIdleBlocks);
        const QImage again = memory.picture(848, 480);
        QCOMPARE(memory.idleBlocks(), PictureMemory::maxIdleBlocks - 1);
        // A small picture still finds a block.
        const QImage small = memory.picture(320, 240);
        QCOMPARE(memory.idleBlocks(), PictureMemory::maxIdleBlocks - 2);
    }
};

QTEST_MAIN(TestPictureMemory)
#include "tst_picturememory.moc"
