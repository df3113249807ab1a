#include "mediarig.h"
#include "testpictures.h"

#include "camera/httpdownloader.h"
#include "media/thumbnaildownloader.h"

class TestThumbnailDownloader : public QObject
{
    Q_OBJECT

    static QString url(const MediaRig &rig, const QString &name)
    {
        return QString("http://%1:%2/gp/gpMediaMetadata?p=100GOPRO/%3")
            .arg(rig.sim.address().toString())
            .arg(rig.sim.mediaPort())
            .arg(name);
    }

    static void fillCard(MediaRig &rig, int photos)
    {
        for (int i = 1; i <= photos; ++i)
            rig.sim.card().addFile("100GOPRO", QString("GOPR%1.JPG").arg(i, 4, 10, QLatin1Char('0')),
                                   SimCard::makeJpeg(640, 480, i), 1000 + i);
    }

private slots:
    // One request at a time, in order, each reported under its own key; a
    // slow one holds up the next but is not lost.
    void oneAtATimeInOrder()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        fillCard(rig, 3);
        rig.sim.setThumbnailFault("100GOPRO", "GOPR0002.JPG", SimFault::delay(600));
        ThumbnailDownloader thumbnails(nullptr);
        QSignalSpy finished(&thumbnails, &AbstractThumbnailDownloader::thumbnailFinished);
        thumbnails.fetch(url(rig, "GOPR0001.JPG"), 11);
        thumbnails.fetch(url(rig, "GOPR0002.JPG"), 22);
        thumbnails.fetch(url(rig, "GOPR0003.JPG"), 33);
        thumbnails.fetch(url(rig, "GOPR0003.JPG"), 44);
        QTRY_COMPARE(finished.count(), 4);
        QList<uint> keys;
        for (const QList<QVariant> &signal : finished) {
            keys << signal.at(0).toUInt();
            QVERIFY(!QImage::fromData(signal.at(1).toByteArray()).isNull());
        }
        QCOMPARE(keys, (QList<uint>{11, 22, 33, 44}));
        const QList<SimRequestRecord> requests = rig.sim.requestsTo("/gp/gpMediaMetadata", "media");
        QCOMPARE(requests.size(), 4);
        for (int i = 1; i < requests.size(); ++i)
            QVERIFY(requests.at(i).receivedMs >= requests.at(i - 1).finishedMs);
    }

    // A thumbnail that never comes, or stops half-way, ends empty or short
    // and the queue moves on.
    void silentAndStalledThumbnailsEnd()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        fillCard(rig, 3);
        rig.sim.setThumbnailFault("100GOPRO", "GOPR0001.JPG", SimFault::delay(60000));
        rig.sim.setThumbnailFault("100GOPRO", "GOPR0002.JPG", SimFault::stall(100));
        ThumbnailDownloader thumbnails(nullptr);
        thumbnails.setInactivityTimeout(500);
        QSignalSpy finished(&thumbnails, &AbstractThumbnailDownloader::thumbnailFinished);
        thumbnails.fetch(url(rig, "GOPR0001.JPG"), 1);
        thumbnails.fetch(url(rig, "GOPR0002.JPG"), 2);
        thumbnails.fetch(url(rig, "GOPR0003.JPG"), 3);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 10000);
        QVERIFY(finished.at(0).at(1).toByteArray().isEmpty());
        QVERIFY(QImage::fromData(finished.at(1).at(1).toByteArray()).isNull());
        QVERIFY(!QImage::fromData(finished.at(2).at(1).toByteArray()).isNull());
    }

    void cancelReportsNothing()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        fillCard(rig, 3);
        rig.sim.setThumbnailFault("100GOPRO", "GOPR0001.JPG", SimFault::delay(300));
        ThumbnailDownloader thumbnails(nullptr);
        QSignalSpy finished(&thumbnails, &AbstractThumbnailDownloader::thumbnailFinished);
        thumbnails.fetch(url(rig, "GOPR0001.JPG"), 1);
        thumbnails.fetch(url(rig, "GOPR0002.JPG"), 2);
        thumbnails.fetch(url(rig, "GOPR0003.JPG"), 3);
        thumbnails.cancelFetching();
        QTest::qWait(500);
        QCOMPARE(finished.count(), 0);
        thumbnails.fetch(url(rig, "GOPR0003.JPG"), 4);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toUInt(), 4u);
    }

    // The transfers run on a thread of their own: a request cancelled while
    // its reply is still on the way is never reported, not even as the
    // answer to the request made right after it, and a downloader that goes
    // mid-transfer takes its thread with it.
    void cancelledTransferNeverAnswersTheNextRequest()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        fillCard(rig, 2);
        rig.sim.setThumbnailFault("100GOPRO", "GOPR0001.JPG", SimFault::delay(400));
        ThumbnailDownloader thumbnails(nullptr);
        QSignalSpy finished(&thumbnails, &AbstractThumbnailDownloader::thumbnailFinished);
        // The simulator is done with request n: answered, or its connection gone.
        auto ended = [&](int n) {
            const QList<SimRequestRecord> requests = rig.sim.requestsTo("/gp/gpMediaMetadata", "media");
            return requests.size() >= n && requests.at(n - 1).finishedMs >= 0;
        };
        thumbnails.fetch(url(rig, "GOPR0001.JPG"), 1);
        QTRY_COMPARE(rig.sim.requestsTo("/gp/gpMediaMetadata", "media").size(), 1);
        thumbnails.cancelFetching();
        thumbnails.fetch(url(rig, "GOPR0002.JPG"), 2);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toUInt(), 2u);
        const QByteArray second = finished.at(0).at(1).toByteArray();
        QCOMPARE(second, rig.sim.card().thumbnail("100GOPRO", "GOPR0002.JPG"));
        // Once the cancelled request is over on the camera's side, a request
        // after it is still answered with its own picture and nothing else.
        QTRY_VERIFY(ended(1));
        thumbnails.fetch(url(rig, "GOPR0002.JPG"), 3);
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(finished.at(1).at(0).toUInt(), 3u);
        QCOMPARE(thumbnails.pendingCount(), 0);

        auto* going = new ThumbnailDownloader(nullptr);
        QSignalSpy unheard(going, &AbstractThumbnailDownloader::thumbnailFinished);
        going->fetch(url(rig, "GOPR0001.JPG"), 4);
        QTRY_COMPARE(rig.sim.requestsTo("/gp/gpMediaMetadata", "media").size(), 4);
        delete going;
        QTRY_VERIFY(ended(4));
        QCOMPARE(unheard.count(), 0);
    }

    // Through the media manager: each listed item gets its picture at the
    // grid's size, and a cleared list takes none from the earlier one.
    void managerShowsThumbnails()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        fillCard(rig, 4);
        rig.sim.setThumbnailFault("100GOPRO", "GOPR0002.JPG", SimFault::delay(300));
        QCOMPARE(rig.refresh(true), 0);
        QTRY_VERIFY(!rig.listed("GOPR0004.JPG")->icon().isNull());
        for (MediaItem *item : rig.camera->mediaItems()->items()) {
            QVERIFY(!item->icon().isNull());
            QVERIFY(item->icon().width() <= AbstractMediaManager::ThumbnailMaxSize);
            QVERIFY(item->icon().height() <= AbstractMediaManager::ThumbnailMaxSize);
        }

        rig.sim.setThumbnailFault("100GOPRO", "GOPR0001.JPG", SimFault::delay(300));
        rig.sim.clearRequests();
        QCOMPARE(rig.refresh(true), 0);
        // Cleared with the first thumbnail on its way.
        QTRY_COMPARE(rig.sim.requestsTo("/gp/gpMediaMetadata", "media").size(), 1);
        rig.manager()->clear();
        QTest::qWait(600);
        for (MediaItem *item : rig.camera->mediaItems()->items())
            QVERIFY(item->icon().isNull());
        QCOMPARE(rig.sim.requestsTo("/gp/gpMediaMetadata", "media").size(), 1);

        // Without thumbnails nothing is asked for.
        rig.sim.clearRequests();
        QCOMPARE(rig.refresh(false), 0);
        QTest::qWait(200);
        QVERIFY(rig.sim.requestsTo("/gp/gpMediaMetadata", "media").isEmpty());
    }

    // A thumbnail is outside input: a few bytes that claim a huge picture
    // are refused, and the thumbnails after it still come.
    void managerRefusesPictureBombs()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile("100GOPRO", "GOPR0001.MP4", QByteArray(5000, 'v'), 1001);
        rig.sim.card().addFile("100GOPRO", "GOPR0001.THM", TestPictures::jpegClaiming(30000, 30000), 1001);
        rig.sim.card().addFile("100GOPRO", "GOPR0002.JPG", SimCard::makeJpeg(640, 480, 2), 1002);
        QCOMPARE(rig.refresh(true), 0);
        QTRY_VERIFY(!rig.listed("GOPR0002.JPG")->icon().isNull());
        QCOMPARE(rig.sim.requestsTo("/gp/gpMediaMetadata", "media").size(), 2);
        QVERIFY(rig.listed("GOPR0001.MP4")->icon().isNull());
    }
};

QTEST_GUILESS_MAIN(TestThumbnailDownloader)
#include "tst_thumbnaildownloader.moc"
