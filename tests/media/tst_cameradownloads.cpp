#include "loopbackserver.h"
#include "filesizelimit.h"
#include "mediarig.h"

#include <QStorageInfo>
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

// The bytes of a JPEG of that size: its start and end-of-image markers
// around bytes made from the name.
QByteArray jpegOf(const QString &name, int size)
{
    QByteArray bytes = bytesOf(name, size);
    if (size >= 4) {
        bytes[0] = '\xFF';
        bytes[1] = '\xD8';
        bytes[size - 2] = '\xFF';
        bytes[size - 1] = '\xD9';
    }
    return bytes;
}

// A camera's file server in shapes the simulator does not play: a reply
// with or without a length, and a body of a given size or one without end.
class RawFileServer
{
public:
    int status = 200;
    qint64 announced = -1; // the Content-Length sent; -1 for none
    qint64 body = -1;      // body bytes before the connection closes; -1 for no end
    qint64 jpegSize = -1;  // the body is the start of a JPEG of this size; -1 for plain bytes

    bool start() { return server.isListening(); }
    quint16 port() const { return server.port(); }

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray head = "HTTP/1.0 " + QByteArray::number(status) + " Reply\r\nContent-Type: image/jpeg\r\n";
        if (announced >= 0)
            head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
        socket->setProperty("sent", qint64(0));
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { pump(socket); });
        socket->write(head + "\r\n");
        pump(socket);
    }

    QByteArray bodyBytes(qint64 offset, qint64 length) const
    {
        QByteArray bytes = jpegSize < 0 ? QByteArray() : jpegOf("raw", int(jpegSize)).mid(int(offset), int(length));
        return bytes + SimCard::generatedBytes("raw", offset + bytes.size(), length - bytes.size());
    }

    void pump(QTcpSocket *socket)
    {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024) {
            const qint64 sent = socket->property("sent").toLongLong();
            const qint64 left = body < 0 ? 65536 : qMin<qint64>(65536, body - sent);
            if (left <= 0) {
                if (socket->bytesToWrite() == 0)
                    socket->disconnectFromHost();
                return;
            }
            socket->write(bodyBytes(sent, left));
            socket->setProperty("sent", sent + left);
        }
    }

    LoopbackServer server{[this](QTcpSocket *socket, const QByteArray &) { answer(socket); }};
};

} // namespace

Q_DECLARE_METATYPE(QList<qint64>)
Q_DECLARE_METATYPE(SimFault)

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
        QVERIFY(QTest::qWaitFor([&] { return ended(items); }, TestTime::ms(20000)));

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
        QTRY_VERIFY(QFileInfo(m_target.path() + "/GOPR0001.MP4.lumivanta.part").size() > 0);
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

    // Delete after download needs a verified copy of the file and of its RAW
    // twin, which the camera deletes with the photo: a photo whose twin has
    // none yet waits for it, a group photo sent with no length stays, and the
    // user hears which files stayed and why, once the queue has run.
    void deleteAfterDownloadNeedsVerifiedCopies()
    {
        MediaRig rig;
        QVERIFY(rig.start(CameraModel::GoPro_Hero_6));
        rig.sim.card().addFile("100GOPRO", "GOPR0004.JPG", jpegOf("P", 40000), 1000);
        rig.sim.card().addFile("100GOPRO", "GOPR0004.GPR", bytesOf("R", 90000), 1000);
        rig.sim.card().addFile("100GOPRO", "G0010001.JPG", jpegOf("G1", 12000), 1001);
        rig.sim.card().addFile("100GOPRO", "G0010002.JPG", jpegOf("G2", 13000), 1001);
        rig.sim.setFileFault("100GOPRO", "G0010001.JPG", SimFault::unframed());
        QCOMPARE(rig.refresh(), 0);
        QTRY_VERIFY(rig.listed("GOPR0004.GPR"));
        QSignalSpy dialogs(rig.camera.get(), &AbstractCamera::showMessageDialog);
        MediaDownloadItem *photo = download(rig, "GOPR0004.JPG", nullptr, true);
        MediaDownloadItem *unsized = download(rig, "G0010001.JPG", nullptr, true);
        QTRY_VERIFY(photo->hasEnded() && unsized->hasEnded());
        QCOMPARE(photo->downloadStatus(), MediaDownloadItem::DS_Finished);
        QCOMPARE(unsized->downloadStatus(), MediaDownloadItem::DS_Finished);
        QVERIFY(photo->copyVerified());
        QVERIFY(!unsized->copyVerified());
        QTRY_COMPARE(dialogs.count(), 1);
        QTest::qWait(100);
        QVERIFY(rig.sim.requestsTo("/gp/gpControl/command/storage/delete").isEmpty());
        QVERIFY(rig.sim.card().find("100GOPRO", "GOPR0004.GPR"));
        QCOMPARE(photo->keptOnCameraReason(),
                 QStringLiteral("Its RAW twin GOPR0004.GPR has no verified copy yet, and the camera deletes the two together."));
        QCOMPARE(unsized->keptOnCameraReason(),
                 QStringLiteral("The camera sent it without its length, so the copy cannot be verified."));
        const QString told = dialogs.first().at(1).toString();
        QVERIFY2(told.contains("GOPR0004.JPG: Its RAW twin") && told.contains("G0010001.JPG: The camera sent it without"),
                 qPrintable(told));
        QVERIFY(!rig.manager()->deleteRules()->mayDeleteFromCamera(rig.listed("GOPR0004.JPG")));
        QVERIFY(!rig.manager()->deleteRules()->mayDeleteFromCamera(rig.listed("G0010001.JPG")));

        // The twin's verified copy lets both go.
        MediaDownloadItem *twin = download(rig, "GOPR0004.GPR", nullptr, true);
        QTRY_VERIFY(twin->hasEnded());
        QVERIFY(twin->copyVerified());
        QTRY_VERIFY(!rig.sim.card().find("100GOPRO", "GOPR0004.JPG"));
        QTRY_VERIFY(!rig.sim.card().find("100GOPRO", "GOPR0004.GPR"));
        QCOMPARE(photo->keptOnCameraReason(), QString());
        QTest::qWait(100);
        QVERIFY(rig.sim.card().find("100GOPRO", "G0010001.JPG"));
        QCOMPARE(dialogs.count(), 1);
    }

    // A photo whose RAW twin probe has not answered when its download ends
    // is not deleted: the camera may hold a twin it would delete with it.
    // Once the probe answers, the photo goes where there is no twin (only a
    // "not found" says so), and where there is one (any success status, a
    // short or a slow body alike) it stays and the user hears why. A camera
    // that never answers the probe (it closes the connection, or answers
    // with an error) is asked again, and then the photo stays as well.
    void deleteAfterDownloadWaitsForTheTwinProbe_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("twinBytes");
        QTest::addColumn<SimFault>("probeFault");
        QTest::addColumn<int>("probeDelayMs");
        QTest::newRow("twin found") << "twin" << 90000 << SimFault() << 3000;
        QTest::newRow("small twin") << "twin" << 500 << SimFault() << 1000;
        QTest::newRow("headers then silence") << "twin" << 90000 << SimFault::stall(0) << 1000;
        QTest::newRow("slow link") << "twin" << 90000 << SimFault::slowLink(400) << 1000;
        QTest::newRow("no twin") << "none" << 0 << SimFault() << 3000;
        QTest::newRow("no answer") << "silent" << 90000 << SimFault::closeEarly(0) << 1000;
        QTest::newRow("error 500") << "silent" << 90000 << SimFault::httpError(500, "busy") << 1000;
        QTest::newRow("busy 503") << "silent" << 0 << SimFault::httpError(503) << 1000;
    }

    void deleteAfterDownloadWaitsForTheTwinProbe()
    {
        QFETCH(QString, card);
        QFETCH(int, twinBytes);
        QFETCH(SimFault, probeFault);
        QFETCH(int, probeDelayMs);
        MediaRig rig;
        QVERIFY(rig.start(CameraModel::GoPro_Hero_6));
        GoProMediaManager *manager = rig.probeUnmarkedTwins(TestTime::ms(60000));
        QVERIFY(manager);
        rig.sim.card().addFile("100GOPRO", "GOPR0004.JPG", jpegOf("P", 40000), 1000);
        if (twinBytes > 0)
            rig.sim.card().addFile("100GOPRO", "GOPR0004.GPR", bytesOf("R", twinBytes), 1000);
        // The probe answers late, so that the photo's download ends first.
        probeFault.delayMs = TestTime::ms(probeDelayMs);
        rig.sim.setFileFault("100GOPRO", "GOPR0004.GPR", probeFault);
        QCOMPARE(rig.refresh(), 0);
        QSignalSpy dialogs(rig.camera.get(), &AbstractCamera::showMessageDialog);
        MediaDownloadItem *photo = download(rig, "GOPR0004.JPG", nullptr, true);
        QTRY_VERIFY(photo->hasEnded());
        QVERIFY(photo->copyVerified());
        QVERIFY(manager->rawTwinUnknown(rig.listed("GOPR0004.JPG")));
        QVERIFY(rig.sim.requestsTo("/gp/gpControl/command/storage/delete").isEmpty());
        QCOMPARE(dialogs.count(), 0);

        bool complete = false;
        rig.camera->whenMediaListComplete([&complete] { complete = true; });
        QTRY_VERIFY_WITH_TIMEOUT(complete, 20000);
        const QList<SimRequestRecord> probes = rig.sim.requestsTo("/videos/DCIM/100GOPRO/GOPR0004.GPR");
        if (card == "none") {
            QTRY_VERIFY(!rig.sim.card().find("100GOPRO", "GOPR0004.JPG"));
            QCOMPARE(dialogs.count(), 0);
            // Sent only once the camera had answered the probe.
            const QList<SimRequestRecord> deletes = rig.sim.requestsTo("/gp/gpControl/command/storage/delete");
            QCOMPARE(probes.size(), 1);
            QCOMPARE(deletes.size(), 1);
            QVERIFY(probes.first().finishedMs >= 0 && deletes.first().receivedMs >= probes.first().finishedMs);
            return;
        }
        QTRY_COMPARE(dialogs.count(), 1);
        const QString told = dialogs.first().at(1).toString();
        if (card == "twin") {
            QTRY_VERIFY(rig.listed("GOPR0004.GPR"));
            QVERIFY2(told.contains("GOPR0004.JPG: Its RAW twin GOPR0004.GPR has no verified copy yet"), qPrintable(told));
        } else {
            // Qt itself may send a request once more on a connection closed unanswered.
            QVERIFY2(probes.size() >= GoProMediaManager::RawProbeAttempts, qPrintable(QString::number(probes.size())));
            QVERIFY(!rig.listed("GOPR0004.GPR"));
            QVERIFY(manager->rawTwinUnknown(rig.listed("GOPR0004.JPG")));
            QVERIFY2(told.contains("GOPR0004.JPG: The camera did not answer whether it has a RAW twin"), qPrintable(told));
        }
        QVERIFY(rig.sim.requestsTo("/gp/gpControl/command/storage/delete").isEmpty());
        QVERIFY(rig.sim.card().find("100GOPRO", "GOPR0004.JPG"));
        QCOMPARE(bool(rig.sim.card().find("100GOPRO", "GOPR0004.GPR")), twinBytes > 0);
    }

    // A photo held back for its RAW twin whose entry is cleared from the queue
    // stays on the camera, even once the twin has its copy; the user hears so.
    void heldPhotoClearedFromTheQueueStays()
    {
        MediaRig rig;
        QVERIFY(rig.start(CameraModel::GoPro_Hero_6));
        rig.sim.card().addFile("100GOPRO", "GOPR0004.JPG", jpegOf("P", 40000), 1000);
        rig.sim.card().addFile("100GOPRO", "GOPR0004.GPR", bytesOf("R", 90000), 1000);
        QCOMPARE(rig.refresh(), 0);
        QTRY_VERIFY(rig.listed("GOPR0004.GPR"));
        QSignalSpy dialogs(rig.camera.get(), &AbstractCamera::showMessageDialog);
        MediaDownloadItem *photo = download(rig, "GOPR0004.JPG", nullptr, true);
        QTRY_COMPARE(dialogs.count(), 1);
        QVERIFY(photo->copyVerified());
        queue()->remove(photo);
        QTRY_COMPARE(dialogs.count(), 2);
        QCOMPARE(dialogs.last().at(1).toString(),
                 QStringLiteral("These files stay on the camera, although their downloads asked to delete them:\n"
                                "GOPR0004.JPG: Its entry left the download queue before its delete could be sent, so "
                                "it stays on the camera."));
        MediaDownloadItem *twin = download(rig, "GOPR0004.GPR");
        QTRY_VERIFY(twin->hasEnded());
        QVERIFY(twin->copyVerified());
        QTest::qWait(100);
        QVERIFY(rig.sim.requestsTo("/gp/gpControl/command/storage/delete").isEmpty());
        QCOMPARE(dialogs.count(), 2);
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
        QTRY_VERIFY(QFileInfo(m_target.path() + "/GOPR0001.MP4.lumivanta.part").size() > 0);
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

    // The next entry's partial file is made while a transfer runs; an entry
    // that leaves the queue before its turn, cancelled or removed, takes its
    // file with it, and the entry that comes instead gets its own name.
    void fileMadeAheadGoesWithItsEntry_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("cancelled") << false;
        QTest::newRow("removed from the queue") << true;
    }

    void fileMadeAheadGoesWithItsEntry()
    {
        QFETCH(bool, removed);
        MediaRig rig;
        QVERIFY(rig.start());
        for (int i = 1; i <= 3; ++i)
            rig.sim.card().addFile("100GOPRO", QString("GOPR000%1.JPG").arg(i), SimCard::makeJpeg(64, 48, i), 1000 + i);
        // Long enough that the second entry leaves the queue before its turn,
        // even on a loaded machine.
        rig.sim.setFileFault("100GOPRO", "GOPR0001.JPG", SimFault::delay(1500));
        QCOMPARE(rig.refresh(), 0);
        MediaDownloadItem *first = download(rig, "GOPR0001.JPG");
        MediaDownloadItem *second = download(rig, "GOPR0002.JPG");
        QTRY_VERIFY(QFile::exists(m_target.path() + "/GOPR0002.JPG.lumivanta.part"));
        MediaDownloadItem *third = download(rig, "GOPR0003.JPG");
        if (removed)
            delete second;
        else
            emit second->cancelDownload();
        QTRY_VERIFY(first->hasEnded() && third->hasEnded());
        QCOMPARE(third->downloadStatus(), MediaDownloadItem::DS_Finished);
        QCOMPARE(third->downloadedFilePath(), m_target.path() + "/GOPR0003.JPG");
        QTRY_COMPARE(filesIn(m_target.path()), (QStringList{ "GOPR0001.JPG", "GOPR0003.JPG" }));
        QVERIFY(rig.sim.requestsTo("/videos/DCIM/100GOPRO/GOPR0002.JPG").isEmpty());
    }

    // The files of the few entries next in turn are made while a transfer
    // runs, none beyond them; an entry that leaves those few takes its file
    // with it.
    void filesAreMadeForTheEntriesNextInTurn()
    {
        const int window = CameraDownloadRunner::FilesPlacedAhead;
        const int count = window + 3;
        MediaRig rig;
        QVERIFY(rig.start());
        const auto name = [](int i) { return QString("GOPR%1.JPG").arg(i, 4, 10, QLatin1Char('0')); };
        for (int i = 1; i <= count; ++i)
            rig.sim.card().addFile("100GOPRO", name(i), SimCard::makeJpeg(64, 48, i), 1000 + i);
        rig.sim.setFileFault("100GOPRO", name(1), SimFault::delay(1500));
        QCOMPARE(rig.refresh(), 0);
        QList<MediaDownloadItem *> items;
        for (int i = 1; i <= count; ++i)
            items << download(rig, name(i));
        QStringList expected{ name(1) + ".lumivanta.part" };
        for (int i = 2; i <= window + 1; ++i)
            expected << name(i) + ".lumivanta.part";
        QTRY_COMPARE(filesIn(m_target.path()), expected);
        emit items.at(2)->cancelDownload();
        QVERIFY(QTest::qWaitFor([&] { return ended(items); }, TestTime::ms(10000)));
        QStringList finished;
        for (int i = 1; i <= count; ++i) {
            if (i != 3)
                finished << name(i);
        }
        QTRY_COMPARE(filesIn(m_target.path()), finished);
        QVERIFY(rig.sim.requestsTo(("/videos/DCIM/100GOPRO/" + name(3)).toLatin1()).isEmpty());
    }

    // The camera takes its next entry in queue order, also one placed ahead
    // of the entries it already looked through while a transfer ran.
    void entryPlacedAheadIsTakenNext()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        for (int i = 1; i <= 4; ++i)
            rig.sim.card().addFile("100GOPRO", QString("GOPR000%1.JPG").arg(i), SimCard::makeJpeg(64, 48, i), 1000 + i);
        rig.sim.setFileFault("100GOPRO", "GOPR0001.JPG", SimFault::delay(500));
        QCOMPARE(rig.refresh(), 0);
        QList<MediaDownloadItem *> items{ download(rig, "GOPR0001.JPG"), download(rig, "GOPR0002.JPG"),
                                          download(rig, "GOPR0003.JPG") };
        QTRY_VERIFY(QFile::exists(m_target.path() + "/GOPR0002.JPG.lumivanta.part"));
        auto *ahead = new MediaDownloadItem(rig.listed("GOPR0004.JPG"));
        ahead->update_targetPath(m_target.path());
        ahead->update_ptrCamera(rig.camera.get());
        queue()->insert(0, ahead);
        rig.camera->startMediaDownload(ahead);
        items << ahead;
        QVERIFY(QTest::qWaitFor([&] { return ended(items); }, TestTime::ms(10000)));
        for (MediaDownloadItem *item : items)
            QCOMPARE(item->downloadStatus(), MediaDownloadItem::DS_Finished);
        QStringList order;
        for (const SimRequestRecord &request : rig.sim.requests()) {
            if (request.path.startsWith("/videos/DCIM/100GOPRO/GOPR000"))
                order << request.path.mid(int(qstrlen("/videos/DCIM/100GOPRO/")));
        }
        QCOMPARE(order, (QStringList{ "GOPR0001.JPG", "GOPR0004.JPG", "GOPR0002.JPG", "GOPR0003.JPG" }));
    }

    // Every shape of a real card downloads whole: photos of a group and a
    // RAW twin differ in size from what the list gives for them, which is no
    // file's size. Until a download (or the probe) tells it, such a file
    // shows no size; afterwards its own, in the list and in the queue.
    void cardShapesDownloadWhole_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shownBefore");
        QTest::addColumn<QString>("sizeLineBefore");
        QTest::addColumn<QString>("shownAfter");

        const int hero4 = CameraModel::GoPro_Hero_4;
        QTest::newRow("single photo") << hero4 << QStringList{ "GOPR0001.JPG" } << QList<qint64>{ 891290 }
                                      << "GOPR0001.JPG" << "GOPR0001.JPG (0.85 MB)" << "Size: 0.85 MB"
                                      << "GOPR0001.JPG (0.85 MB)";
        QTest::newRow("burst of unequal sizes")
            << hero4 << QStringList{ "G0010001.JPG", "G0010002.JPG", "G0010003.JPG" }
            << QList<qint64>{ 81463, 11527, 95001 } << "G0010002.JPG" << "G0010002.JPG" << QString()
            << "G0010002.JPG (0.01 MB)";
        QTest::newRow("time-lapse of unequal sizes")
            << hero4 << QStringList{ "G0020001.JPG", "G0020002.JPG" } << QList<qint64>{ 400000, 1500000 }
            << "G0020002.JPG" << "G0020002.JPG" << QString() << "G0020002.JPG (1.43 MB)";
        QTest::newRow("chaptered video") << hero4 << QStringList{ "GOPR0003.MP4", "GP010003.MP4" }
                                         << QList<qint64>{ 2097152, 120001 } << "GP010003.MP4"
                                         << "GP010003.MP4 (0.11 MB)" << "Size: 0.11 MB" << "GP010003.MP4 (0.11 MB)";
        // Listed by the list's mark, with no probe that would tell its size.
        QTest::newRow("RAW twin") << int(CameraModel::GoPro_Hero_6) << QStringList{ "GOPR0004.JPG", "GOPR0004.GPR" }
                                  << QList<qint64>{ 50000, 2621440 } << "GOPR0004.GPR" << "GOPR0004.GPR"
                                  << QString() << "GOPR0004.GPR (2.50 MB)";
    }

    void cardShapesDownloadWhole()
    {
        QFETCH(int, model);
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, sizes);
        QFETCH(QString, file);
        QFETCH(QString, shownBefore);
        QFETCH(QString, sizeLineBefore);
        QFETCH(QString, shownAfter);
        MediaRig rig;
        QVERIFY(rig.start(CameraModel::ModelId(model)));
        // The camera's photos are JPEGs; a group photo's copy must end as one.
        auto contentOf = [](const QString &name, qint64 size) {
            return name.endsWith(".JPG") ? jpegOf(name, int(size)) : bytesOf(name, int(size));
        };
        for (int i = 0; i < names.size(); ++i)
            rig.sim.card().addFile("100GOPRO", names.at(i), contentOf(names.at(i), sizes.at(i)), 1000);
        rig.sim.card().markTimeLapse(2);
        QCOMPARE(rig.refresh(), 0);
        QTRY_VERIFY(rig.listed(file));
        MediaItem *listed = rig.listed(file);
        QCOMPARE(listed->readableName(), shownBefore);
        const QStringList lines = listed->getInformationText().split('\n');
        QCOMPARE(lines.filter(QRegularExpression("^Size")), sizeLineBefore.isEmpty() ? QStringList() : QStringList{ sizeLineBefore });

        MediaDownloadItem *entry = download(rig, file);
        QTRY_VERIFY(entry->hasEnded());
        QCOMPARE(entry->errorMessage(), QString());
        QCOMPARE(entry->downloadStatus(), MediaDownloadItem::DS_Finished);
        QCOMPARE(fileContent(m_target.path() + '/' + file), contentOf(file, sizes.at(names.indexOf(file))));
        // The camera's time, not the download's.
        QCOMPARE(QFileInfo(m_target.path() + '/' + file).lastModified().toSecsSinceEpoch(), qint64(1000));
        QCOMPARE(listed->readableName(), shownAfter);
        QCOMPARE(entry->media()->readableName(), shownAfter);
        QVERIFY(listed->getInformationText().contains(shownAfter.section('(', 1).chopped(1)));
    }

    // A body may never run past the size it must have, nor past its group's
    // total for a photo of a group; an empty reply is never the copy of a
    // file that is not empty; a JPEG must end as one where the list gives no
    // exact size. Only a length the camera gave vouches for the copy.
    // The card changed between the list and the download (swapped, or
    // formatted and shot again): the camera's file under the listed name has
    // another size. The download says so and asks for a refresh, leaves no
    // file, and the original is not deleted.
    void swappedCardAsksForARefresh()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile("100GOPRO", "GOPR0001.MP4", bytesOf("A", 139697), 1000);
        QCOMPARE(rig.refresh(), 0);
        rig.sim.card().clear();
        rig.sim.card().addFile("100GOPRO", "GOPR0001.MP4", bytesOf("B", 74616), 2000);
        MediaDownloadItem *item = download(rig, "GOPR0001.MP4", nullptr, true);
        QTRY_VERIFY(item->hasEnded());
        QCOMPARE(item->downloadStatus(), MediaDownloadItem::DS_Failed);
        QCOMPARE(item->errorMessage(),
                 QStringLiteral("The file changed on the camera: the media list gave 139697 bytes, the camera now sends "
                                "74616. The card may have been changed; refresh the media list and download the file "
                                "again."));
        QVERIFY(filesIn(m_target.path()).isEmpty());
        QVERIFY(rig.sim.requestsTo("/gp/gpControl/command/storage/delete").isEmpty());
    }

    void bodyMustMatchItsSize_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<qint64>("body");
        QTest::addColumn<qint64>("jpegSize");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("verified");

        const QByteArray single = R"({"n":"GOPR0001.MP4","s":"200000","mod":"1000","ls":"-1"})";
        const QByteArray empty = R"({"n":"GOPR0002.MP4","s":"0","mod":"1000","ls":"-1"})";
        const QByteArray burst = R"({"n":"G0010001.JPG","g":"1","b":"1","l":"3","s":"30000","mod":"1000"})";
        const QString changed = "The file changed on the camera: the media list gave 200000 bytes, the camera now "
                                "sends %1. The card may have been changed; refresh the media list and download the "
                                "file again.";
        const QString cutPhoto = "The photo arrived cut short: it lacks the end of its picture.";
        const QString pastGroup = "The camera sent more than the 30000 bytes the media list gives for this photo's "
                                  "whole group.";
        const qint64 none = -1;
        QTest::newRow("no length, no end, past the listed size")
            << single << "GOPR0001.MP4" << 200 << none << none << none
            << "The camera sent more than the file's 200000 bytes." << false;
        QTest::newRow("a length past the listed size: the card changed")
            << single << "GOPR0001.MP4" << 200 << qint64(9000000) << qint64(9000000) << none
            << changed.arg(9000000) << false;
        QTest::newRow("a length short of the listed size: the card changed")
            << single << "GOPR0001.MP4" << 200 << qint64(74616) << qint64(74616) << none << changed.arg(74616)
            << false;
        QTest::newRow("no length, short of the listed size")
            << single << "GOPR0001.MP4" << 200 << none << qint64(150000) << none
            << "The download ended after 150000 of 200000 bytes." << false;
        QTest::newRow("no length, the listed size") << single << "GOPR0001.MP4" << 200 << none << qint64(200000)
                                                    << none << QString() << true;
        QTest::newRow("the length and the listed size") << single << "GOPR0001.MP4" << 200 << qint64(200000)
                                                        << qint64(200000) << none << QString() << true;
        QTest::newRow("headers then a close, for a listed size")
            << single << "GOPR0001.MP4" << 200 << none << qint64(0) << none
            << "The camera sent no bytes of this file (HTTP status 200), which is not empty on the card." << false;
        QTest::newRow("an empty file, length 0") << empty << "GOPR0002.MP4" << 200 << qint64(0) << qint64(0) << none
                                                 << QString() << true;
        QTest::newRow("an empty file, headers then a close")
            << empty << "GOPR0002.MP4" << 200 << none << qint64(0) << none << QString() << false;
        QTest::newRow("a file listed with no size, no length")
            << empty << "GOPR0002.MP4" << 200 << none << qint64(7000) << none << QString() << false;
        QTest::newRow("group photo, no length, whole") << burst << "G0010002.JPG" << 200 << none << qint64(11751)
                                                       << qint64(11751) << QString() << false;
        QTest::newRow("group photo, its length, whole") << burst << "G0010002.JPG" << 200 << qint64(11751)
                                                        << qint64(11751) << qint64(11751) << QString() << true;
        QTest::newRow("group photo cut short of its length")
            << burst << "G0010002.JPG" << 200 << qint64(11527) << qint64(5000) << qint64(11527)
            << "Other error. Message:'Connection closed'." << false;
        QTest::newRow("group photo, no length, cut by a clean close")
            << burst << "G0010002.JPG" << 200 << none << qint64(3000) << qint64(11751) << cutPhoto << false;
        QTest::newRow("group photo, a lying length") << burst << "G0010002.JPG" << 200 << qint64(4000)
                                                     << qint64(13144) << qint64(13144) << cutPhoto << false;
        QTest::newRow("group photo, 2 GB announced") << burst << "G0010002.JPG" << 200 << qint64(2147483648)
                                                     << none << qint64(15000) << pastGroup << false;
        QTest::newRow("group photo, no length, no end")
            << burst << "G0010002.JPG" << 200 << none << none << qint64(15000) << pastGroup << false;
        QTest::newRow("group photo, 204") << burst << "G0010002.JPG" << 204 << none << qint64(0) << none
                                          << "The camera sent no bytes of this file (HTTP status 204), which is not "
                                             "empty on the card."
                                          << false;
        QTest::newRow("group photo, length 0") << burst << "G0010002.JPG" << 200 << qint64(0) << qint64(0) << none
                                               << "The camera sent no bytes of this file (HTTP status 200), which "
                                                  "is not empty on the card."
                                               << false;
        QTest::newRow("group photo, headers then a close")
            << burst << "G0010002.JPG" << 200 << none << qint64(0) << none
            << "The camera sent no bytes of this file (HTTP status 200), which is not empty on the card." << false;
    }

    void bodyMustMatchItsSize()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, file);
        QFETCH(int, status);
        QFETCH(qint64, announced);
        QFETCH(qint64, body);
        QFETCH(qint64, jpegSize);
        QFETCH(QString, problem);
        QFETCH(bool, verified);
        RawFileServer files;
        files.status = status;
        files.announced = announced;
        files.body = body;
        files.jpegSize = jpegSize;
        QVERIFY(files.start());
        MediaRig rig;
        QVERIFY(rig.start());
        rig.camera->update_mediaPort(files.port());
        rig.sim.setFault("/gp/gpMediaList", SimFault::garbage(R"({"media":[{"d":"100GOPRO","fs":[)" + entry + "]}]}"),
                         "http");
        QCOMPARE(rig.refresh(), 0);
        QSignalSpy dialogs(rig.camera.get(), &AbstractCamera::showMessageDialog);
        MediaDownloadItem *item = download(rig, file);
        QTRY_VERIFY(item->hasEnded());
        QCOMPARE(item->errorMessage(), problem);
        QCOMPARE(item->copyVerified(), verified);
        QCOMPARE(rig.manager()->deleteRules()->hasVerifiedCopy(rig.listed(file)), verified);
        // A body past its size is the camera's fault, not the download folder's.
        QCOMPARE(dialogs.count(), 0);
        if (problem.isEmpty()) {
            QCOMPARE(item->downloadStatus(), MediaDownloadItem::DS_Finished);
            QCOMPARE(QFileInfo(item->downloadedFilePath()).size(), body);
            QCOMPARE(item->media()->ownSize(), body);
        } else {
            QCOMPARE(item->downloadStatus(), MediaDownloadItem::DS_Failed);
            QCOMPARE(filesIn(m_target.path()), QStringList());
        }
    }

    // A photo of a group is bounded by its group's total, so a disk with
    // little free space still takes it.
    void groupPhotoNeedsNoDiskReserve()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile("100GOPRO", "G0010001.JPG", jpegOf("G1", 10000), 1000);
        rig.sim.card().addFile("100GOPRO", "G0010002.JPG", jpegOf("G2", 12000), 1000);
        QCOMPARE(rig.refresh(), 0);
        rig.manager()->setDiskReserve(QStorageInfo(m_target.path()).bytesAvailable() * 2);
        MediaDownloadItem *item = download(rig, "G0010001.JPG");
        QTRY_VERIFY(item->hasEnded());
        QCOMPARE(item->errorMessage(), QString());
        QCOMPARE(item->downloadStatus(), MediaDownloadItem::DS_Finished);
        QVERIFY(item->copyVerified());
        QCOMPARE(fileContent(item->downloadedFilePath()), jpegOf("G1", 10000));
    }

    // A RAW twin whose probe learnt no size has a reply with no length and no
    // end bounded by nothing the camera said; it stops where the disk would
    // keep less than the reserve, and the partial file goes.
    void unsizedBodyStopsAtTheDiskReserve()
    {
        RawFileServer files;
        QVERIFY(files.start());
        MediaRig rig;
        QVERIFY(rig.start(CameraModel::GoPro_Hero_6));
        rig.camera->update_mediaPort(files.port());
        rig.sim.setFault(
            "/gp/gpMediaList",
            SimFault::garbage(R"({"media":[{"d":"100GOPRO","fs":[{"n":"GOPR0001.JPG","s":"5000","mod":"1000"}]}]})"),
            "http");
        QCOMPARE(rig.refresh(), 0);
        QTRY_VERIFY(rig.listed("GOPR0001.GPR"));
        const qint64 room = 8 * 1024 * 1024;
        const qint64 available = QStorageInfo(m_target.path()).bytesAvailable();
        QVERIFY(available > 2 * room);
        rig.manager()->setDiskReserve(available - room);
        QSignalSpy dialogs(rig.camera.get(), &AbstractCamera::showMessageDialog);
        MediaDownloadItem *item = download(rig, "GOPR0001.GPR");
        QTRY_VERIFY_WITH_TIMEOUT(item->hasEnded(), 20000);
        QCOMPARE(item->downloadStatus(), MediaDownloadItem::DS_Failed);
        QVERIFY2(item->errorMessage().contains("of a file of no known size; the download stopped before the disk would "
                                               "keep less than"),
                 qPrintable(item->errorMessage()));
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(filesIn(m_target.path()), QStringList());
    }

    // A run killed mid-download leaves its partial files; the queue's first
    // start in that folder removes them, so the file gets its own name
    // again. Later partial files there are this run's own, also when the
    // folder is reached by another path. Other programs' partial files (a
    // web browser's downloads in progress) stay, and a camera file named
    // like a partial download gets a name that is never taken for one.
    void abandonedPartialFilesGo()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.path() + "/downloads";
        QVERIFY(QDir().mkpath(path));
        const QString otherPath = folder.path() + "/same-folder";
        QVERIFY(QFile::link(path, otherPath));
        auto write = [&](const QString &name) {
            QFile file(path + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(5000, 'k'));
        };
        write("GOPR0001.JPG.lumivanta.part");
        write("GOPR0009.MP4.lumivanta.part");
        write(".hidden.JPG.lumivanta.part");
        // Not ours: a browser's downloads, and no download's partial file
        // (a partial's name holds its file's suffix).
        write("GOPR0001.JPG.part");
        write("holiday.zip.part");
        write("report.pdf.crdownload");
        write("notes.lumivanta.part");

        MediaRig running, rig;
        QVERIFY(running.start());
        QVERIFY(rig.start());
        running.sim.card().addFile("100GOPRO", "GOPR0005.MP4", bytesOf("R", 2000000), 1000);
        running.sim.setFileFault("100GOPRO", "GOPR0005.MP4", SimFault::stall(100000));
        rig.sim.card().addFile("100GOPRO", "GOPR0001.JPG", bytesOf("A", 30000), 1000);
        rig.sim.card().addFile("100GOPRO", "CLIP.part", bytesOf("C", 7000), 1001);
        QCOMPARE(running.refresh(), 0);
        QCOMPARE(rig.refresh(), 0);
        running.manager()->setTransferInactivityTimeout(100000);
        MediaDownloadItem *other = download(running, "GOPR0005.MP4", nullptr, false, otherPath);
        QTRY_VERIFY(QFileInfo(path + "/GOPR0005.MP4.lumivanta.part").size() > 0);
        write("GOPR0006.MP4.lumivanta.part");

        MediaDownloadItem *photo = download(rig, "GOPR0001.JPG", nullptr, false, path);
        MediaDownloadItem *clip = download(rig, "CLIP.part", nullptr, false, path);
        QTRY_VERIFY(photo->hasEnded() && clip->hasEnded());
        QCOMPARE(photo->downloadedFilePath(), path + "/GOPR0001.JPG");
        QCOMPARE(clip->downloadedFilePath(), path + "/CLIP.part.bin");
        QCOMPARE(fileContent(clip->downloadedFilePath()), bytesOf("C", 7000));
        QCOMPARE(other->downloadStatus(), MediaDownloadItem::DS_Downloading);
        QStringList left = filesIn(path);
        left.sort();
        QCOMPARE(left, (QStringList{ "CLIP.part.bin", "GOPR0001.JPG", "GOPR0001.JPG.part", "GOPR0005.MP4.lumivanta.part",
                                     "GOPR0006.MP4.lumivanta.part", "holiday.zip.part", "notes.lumivanta.part",
                                     "report.pdf.crdownload" }));
        emit other->cancelDownload();
        QTRY_VERIFY(other->hasEnded());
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

    // Followers begin one after the other, each the moment the one before
    // it ends, and their reports keep that order, also for a request that
    // is refused within its own start.
    void followersEndAndBeginInTurn()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile("100GOPRO", "GOPR0001.JPG", bytesOf("A", 3000), 1000);
        rig.sim.card().addFile("100GOPRO", "GOPR0003.JPG", bytesOf("C", 5000), 1000);
        // The followers are handed on while the first transfer runs.
        rig.sim.setFileFault("100GOPRO", "GOPR0001.JPG", SimFault::delay(300));
        const QString base = QString("http://127.0.0.1:%1/videos/DCIM/100GOPRO/").arg(rig.sim.mediaPort());
        const auto job = [this](quint64 id, const QString &url) {
            auto *file = new BoundedFile(-1);
            file->setFileName(m_target.filePath(QString("copy%1").arg(id)));
            file->open(QIODevice::WriteOnly);
            return CameraFileTransfers::Job{ id, url, file, QDateTime() };
        };
        CameraFileTransfers transfers;
        QStringList reports;
        transfers.began = [&reports](quint64 id) { reports << QString("began %1").arg(id); };
        transfers.ended = [&reports](const CameraFileTransfers::End &end) {
            const bool whole = end.result == AbstractDownloader::DownloadResult_Ok && end.descriptor;
            reports << QString("ended %1 %2").arg(end.id).arg(whole ? "whole" : "failed");
        };
        transfers.start(job(1, base + "GOPR0001.JPG"));
        transfers.follow({ job(2, base + "GOPR0002.JPG\r\nX-Injected: 1"), job(3, base + "GOPR0003.JPG") });
        const QStringList expected{ "ended 1 whole", "began 2", "ended 2 failed", "began 3", "ended 3 whole" };
        QTRY_COMPARE(reports, expected);
        QCOMPARE(fileContent(m_target.filePath("copy1")), bytesOf("A", 3000));
        QCOMPARE(fileContent(m_target.filePath("copy3")), bytesOf("C", 5000));
        QVERIFY(rig.sim.requestsTo("/videos/DCIM/100GOPRO/GOPR0002.JPG").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCameraDownloads)
#include "tst_cameradownloads.moc"
