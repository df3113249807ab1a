#include "filesizelimit.h"
#include "mediarig.h"

#include <QTemporaryDir>

namespace {

using Status = MediaDownloadItem::DownloadStatus;

MediaDownloadManager *queue()
{
    return MediaDownloadManager::instance();
}

QByteArray bytesOf(const QString &name, int size)
{
    return SimCard::generatedBytes(name, 0, size);
}

} // namespace

class TestCameraDownloads : public QObject
{
    Q_OBJECT

    QTemporaryDir m_target;

    MediaDownloadItem *download(MediaRig &rig, const QString &name, Completion *completion = nullptr,
                                bool deleteAfter = false, const QString &folder = QString())
    {
        MediaItem *item = rig.listed(name);
        if (!item)
            qWarning() << "not listed:" << name;
        return rig.camera->createMediaDownloadItem(item, completion ? completion->callback() : CommandCallback(),
                                                   deleteAfter, folder.isEmpty() ? m_target.path() : folder);
    }

    static bool ended(const QList<MediaDownloadItem *> &items)
    {
        for (MediaDownloadItem *item : items) {
            if (!item->hasEnded())
                return false;
        }
        return true;
    }

private slots:
    void init()
    {
        QVERIFY(m_target.isValid());
        queue()->clear();
        for (const QString &name : filesIn(m_target.path()))
            QFile::remove(m_target.path() + '/' + name);
    }

    // Each camera transfers one file at a time, the two cameras at once; a
    // stalled and a cut transfer fail without leaving a file, and the others
    // finish with the camera's bytes.
    void queueOverTwoCameras()
    {
        MediaRig a, b;
        QVERIFY(a.start());
        QVERIFY(b.start());
        a.sim.card().addFile("100GOPRO", "GOPR0001.JPG", bytesOf("A1", 300000), 1000);
        a.sim.card().addFile("100GOPRO", "GOPR0002.MP4", bytesOf("A2", 2000000), 1001);
        a.sim.card().addFile("100GOPRO", "GOPR0003.JPG", bytesOf("A3", 300000), 1002);
        b.sim.card().addFile("100GOPRO", "GOPR0011.MP4", bytesOf("B1", 1000000), 1003);
        b.sim.card().addFile("100GOPRO", "GOPR0012.JPG", bytesOf("B2", 200000), 1004);
        a.sim.setFileFault("100GOPRO", "GOPR0002.MP4", SimFault::stall(100000));
        b.sim.setFileFault("100GOPRO", "GOPR0011.MP4", SimFault::closeEarly(50000));
        QCOMPARE(a.refresh(), 0);
        QCOMPARE(b.refresh(), 0);
        a.manager()->setTransferInactivityTimeout(1500);

        int running = 0, mostRunning = 0;
        QHash<MediaDownloadItem *, int> lastStatus;
        auto follow = [&](MediaDownloadItem *item) {
            QObject::connect(item, &MediaDownloadItem::downloadStatusChanged, item, [&, item](Status status) {
                if (status == MediaDownloadItem::DS_Downloading)
                    mostRunning = qMax(mostRunning, ++running);
                else if (lastStatus.value(item) == MediaDownloadItem::DS_Downloading)
                    --running;
                lastStatus[item] = status;
            });
            return item;
        };
        Completion ca1, ca2, ca3, cb1, cb2;
        QList<MediaDownloadItem *> items;
        items << follow(download(a, "GOPR0001.JPG", &ca1));
        items << follow(download(b, "GOPR0011.MP4", &cb1));
        items << follow(download(a, "GOPR0002.MP4", &ca2));
        items << follow(download(a, "GOPR0003.JPG", &ca3));
        items << follow(download(b, "GOPR0012.JPG", &cb2));
        // Queued behind the camera's first file.
        QCOMPARE(items.at(2)->downloadStatus(), MediaDownloadItem::DS_Pending);
        QVERIFY(QTest::qWaitFor([&] { return ended(items); }, 20000));

        QList<int> statuses;
        for (MediaDownloadItem *item : items)
            statuses << int(item->downloadStatus());
        QCOMPARE(statuses, (QList<int>{4, 3, 3, 4, 4}));
        QVERIFY(mostRunning >= 2);
        QCOMPARE(filesIn(m_target.path()), (QStringList{"GOPR0001.JPG", "GOPR0003.JPG", "GOPR0012.JPG"}));
        QCOMPARE(fileContent(m_target.path() + "/GOPR0001.JPG"), bytesOf("A1", 300000));
        QCOMPARE(fileContent(m_target.path() + "/GOPR0012.JPG"), bytesOf("B2", 200000));
        QCOMPARE(items.at(0)->downloadedFilePath(), m_target.path() + "/GOPR0001.JPG");
        QCOMPARE(items.at(0)->downloadProgress(), 100);
        for (int failed : {1, 2}) {
            QVERIFY(items.at(failed)->downloadedFilePath().isEmpty());
            QVERIFY(!items.at(failed)->errorMessage().isEmpty());
        }
        QCOMPARE(ca1.results, QList<AppConstants::CommandResult>{AppConstants::CR_Success});
        QCOMPARE(ca2.results, QList<AppConstants::CommandResult>{AppConstants::CR_Error});
        QCOMPARE(cb1.results, QList<AppConstants::CommandResult>{AppConstants::CR_Error});

        // The same file again takes the next free name; the earlier copy stays.
        MediaDownloadItem *again = download(a, "GOPR0001.JPG");
        QTRY_COMPARE(again->downloadStatus(), MediaDownloadItem::DS_Finished);
        QCOMPARE(again->downloadedFilePath(), m_target.path() + "/GOPR0001_0.JPG");
        QCOMPARE(fileContent(again->downloadedFilePath()), bytesOf("A1", 300000));
    }

    void cameraKilledMidDownload_data()
    {
        QTest::addColumn<bool>("removeCamera");
        QTest::newRow("camera gone from the network") << false;
        QTest::newRow("camera removed from the program") << true;
    }

    void cameraKilledMidDownload()
    {
        QFETCH(bool, removeCamera);
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile("100GOPRO", "GOPR0001.MP4", bytesOf("V", 3000000), 1000);
        rig.sim.card().addFile("100GOPRO", "GOPR0002.JPG", bytesOf("P", 1000), 1001);
        rig.sim.setFileFault("100GOPRO", "GOPR0001.MP4", SimFault::stall(500000));
        QCOMPARE(rig.refresh(), 0);
        QPointer<MediaDownloadItem> running = download(rig, "GOPR0001.MP4");
        QPointer<MediaDownloadItem> pending = download(rig, "GOPR0002.JPG");
        QTRY_VERIFY(QFileInfo(m_target.path() + "/GOPR0001.MP4.part").size() > 0);
        if (removeCamera)
            rig.camera.reset();
        else
            rig.sim.stop();
        QTRY_VERIFY(running->hasEnded() && pending->hasEnded());
        QCOMPARE(running->downloadStatus(), MediaDownloadItem::DS_Failed);
        QCOMPARE(pending->downloadStatus(),
                 removeCamera ? MediaDownloadItem::DS_Canceled : MediaDownloadItem::DS_Failed);
        QCOMPARE(filesIn(m_target.path()), QStringList());
        // Ended entries leave the page.
        queue()->removeEndedDownloads();
        QCOMPARE(queue()->count(), 0);
    }

    void fullDiskFailsTheDownload()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile("100GOPRO", "GOPR0001.MP4", bytesOf("V", 600000), 1000);
        rig.sim.card().addFile("100GOPRO", "GOPR0003.MP4", bytesOf("W", 600000), 1002);
        rig.sim.card().addFile("100GOPRO", "GOPR0002.JPG", bytesOf("P", 20000), 1001);
        QCOMPARE(rig.refresh(), 0);
        QSignalSpy dialogs(rig.camera.get(), &AbstractCamera::showMessageDialog);
        MediaDownloadItem *large = nullptr, *larger = nullptr, *small = nullptr;
        {
            const FileSizeLimit limit(100000);
            large = download(rig, "GOPR0001.MP4");
            larger = download(rig, "GOPR0003.MP4");
            small = download(rig, "GOPR0002.JPG");
            QTRY_VERIFY(large->hasEnded() && larger->hasEnded() && small->hasEnded());
        }
        QCOMPARE(large->downloadStatus(), MediaDownloadItem::DS_Failed);
        QCOMPARE(larger->downloadStatus(), MediaDownloadItem::DS_Failed);
        QVERIFY(!large->errorMessage().isEmpty());
        // Shown as the folder's other problems are, once for the run of them.
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(dialogs.first().at(1).toString().contains(m_target.path()));
        // The next file fits and is written whole.
        QCOMPARE(small->downloadStatus(), MediaDownloadItem::DS_Finished);
        QCOMPARE(filesIn(m_target.path()), QStringList{"GOPR0002.JPG"});
    }

    // The camera's copy goes only after a verified local file.
    void deleteAfterDownload()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile("100GOPRO", "GOPR0001.JPG", bytesOf("A", 200000), 1000);
        rig.sim.card().addFile("100GOPRO", "GOPR0002.JPG", bytesOf("B", 200000), 1001);
        rig.sim.card().addFile("100GOPRO", "GOPR0003.JPG", bytesOf("C", 200000), 1002);
        rig.sim.setFileFault("100GOPRO", "GOPR0002.JPG", SimFault::closeEarly(20000));
        rig.sim.setFileFault("100GOPRO", "GOPR0003.JPG", SimFault::httpError(500, QByteArray(1000, 'e')));
        QCOMPARE(rig.refresh(), 0);
        MediaDownloadItem *good = download(rig, "GOPR0001.JPG", nullptr, true);
        MediaDownloadItem *cut = download(rig, "GOPR0002.JPG", nullptr, true);
        MediaDownloadItem *refused = download(rig, "GOPR0003.JPG", nullptr, true);
        QTRY_VERIFY(good->hasEnded() && cut->hasEnded() && refused->hasEnded());
        QCOMPARE(good->downloadStatus(), MediaDownloadItem::DS_Finished);
        QCOMPARE(cut->downloadStatus(), MediaDownloadItem::DS_Failed);
        QCOMPARE(refused->downloadStatus(), MediaDownloadItem::DS_Failed);
        QTRY_VERIFY(!rig.sim.card().find("100GOPRO", "GOPR0001.JPG"));
        QTRY_VERIFY(!rig.listed("GOPR0001.JPG"));
        QTest::qWait(200);
        QVERIFY(rig.sim.card().find("100GOPRO", "GOPR0002.JPG"));
        QVERIFY(rig.sim.card().find("100GOPRO", "GOPR0003.JPG"));
        QCOMPARE(rig.sim.requestsTo("/gp/gpControl/command/storage/delete").size(), 1);
        QCOMPARE(filesIn(m_target.path()), QStringList{"GOPR0001.JPG"});
    }

    // Cancel all stops the waiting entries before the running one, so none of
    // them starts on the way; each caller hears of it once.
    void cancelAll()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        for (int i = 1; i <= 3; ++i)
            rig.sim.card().addFile("100GOPRO", QString("GOPR000%1.MP4").arg(i), bytesOf("V", 2000000), 1000 + i);
        rig.sim.setFileFault("100GOPRO", "GOPR0001.MP4", SimFault::stall(100000));
        QCOMPARE(rig.refresh(), 0);
        Completion c1, c2, c3;
        QList<MediaDownloadItem *> items{download(rig, "GOPR0001.MP4", &c1), download(rig, "GOPR0002.MP4", &c2),
                                         download(rig, "GOPR0003.MP4", &c3)};
        QTRY_VERIFY(QFileInfo(m_target.path() + "/GOPR0001.MP4.part").size() > 0);
        queue()->cancelAllDownloads();
        QTRY_VERIFY(ended(items));
        for (MediaDownloadItem *item : items)
            QCOMPARE(item->downloadStatus(), MediaDownloadItem::DS_Canceled);
        QTest::qWait(200);
        for (const Completion *c : {&c1, &c2, &c3})
            QCOMPARE(c->results, QList<AppConstants::CommandResult>{AppConstants::CR_Error});
        QVERIFY(rig.sim.requestsTo("/videos/DCIM/100GOPRO/GOPR0002.MP4").isEmpty());
        QVERIFY(rig.sim.requestsTo("/videos/DCIM/100GOPRO/GOPR0003.MP4").isEmpty());
        QCOMPARE(filesIn(m_target.path()), QStringList());
        QVERIFY(!rig.manager()->currentDownload());
    }

    // A missing folder is made; one that cannot be made fails its entries
    // with a message, shown once.
    void targetFolders()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile("100GOPRO", "GOPR0001.JPG", bytesOf("A", 1000), 1000);
        QCOMPARE(rig.refresh(), 0);
        const QString nested = m_target.path() + "/new/folder";
        MediaDownloadItem *made = download(rig, "GOPR0001.JPG", nullptr, false, nested);
        QTRY_COMPARE(made->downloadStatus(), MediaDownloadItem::DS_Finished);
        QCOMPARE(filesIn(nested), QStringList{"GOPR0001.JPG"});

        QFile blocker(m_target.path() + "/plain-file");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QSignalSpy dialogs(rig.camera.get(), &AbstractCamera::showMessageDialog);
        MediaDownloadItem *first = download(rig, "GOPR0001.JPG", nullptr, false, blocker.fileName() + "/sub");
        MediaDownloadItem *second = download(rig, "GOPR0001.JPG", nullptr, false, blocker.fileName() + "/sub");
        QTRY_VERIFY(first->hasEnded() && second->hasEnded());
        QCOMPARE(first->downloadStatus(), MediaDownloadItem::DS_Failed);
        QCOMPARE(second->downloadStatus(), MediaDownloadItem::DS_Failed);
        QVERIFY(first->errorMessage().contains("plain-file"));
        QCOMPARE(dialogs.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCameraDownloads)
#include "tst_cameradownloads.moc"
