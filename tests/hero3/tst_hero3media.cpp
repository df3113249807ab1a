/*
 * Runs the camera driver against a simulated camera and checks both ends: what the driver's media
 * list holds and which requests the simulator recorded. The first two tests start the rig, fill
 * its card, connect and then refresh the list, as downloads and deletes work on items found there.
 * The last one leaves the driver out and fetches a large file from the simulator's media port with
 * Qt's own network classes. Replies arrive through the event loop, so results are waited for.
 */
#include "hero3rig.h"

#include "camera/cameramodellist.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/mediadownloaditem.h"
#include "media/mediadownloadmanager.h"
#include "media/mediaitemmodel.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

namespace {

// Compares the file name alone, without its directory, so the first match wins if two directories
// hold the same name. Entries that are not file items fail the cast and are passed over; null
// means no match.
AbstractFileDirMediaItem *listedFile(AbstractCamera *camera, const QString &name)
{
    for (MediaItem *item : camera->mediaItems()->items()) {
        auto *file = qobject_cast<AbstractFileDirMediaItem *>(item);
        if (file && file->filename() == name)
            return file;
    }
    return nullptr;
}

} // namespace

// The card of an older camera on its port 8080: listed with thumbnails,
// downloaded through the queue, and deleted with the camera's own command.
class TestHero3Media : public QObject
{
    Q_OBJECT

    QObject m_owner;

private slots:
    void initTestCase()
    {
        CameraModelList::instance(&m_owner);
        MediaDownloadManager::instance(&m_owner);
    }
    void listDownloadAndDelete();
    void unansweredListReportsAnError();
    void servesFilesOfAnySize();
};

void TestHero3Media::listDownloadAndDelete()
{
    Hero3Rig rig;
    Hero3Simulator::Options options;
    options.hls = false;
    QVERIFY(rig.start(Hero3Simulator::Hero3Black, options));
    const QByteArray photo = SimCard::makeJpeg(320, 240, 7);
    rig.sim.card().addFile("100GOPRO", "GOPR0001.JPG", photo, 1500000000);
    rig.sim.card().addFile("100GOPRO", "GOPR0002.JPG", SimCard::makeJpeg(320, 240, 8), 1500000100);
    QVERIFY(rig.connect());
    GoProHero3Camera *camera = rig.camera.get();

    QCOMPARE(rig.run([&](const CommandCallback &done) { camera->refreshMediaItems(done, true); }), AppConstants::CR_Success);
    QCOMPARE(camera->mediaItems()->count(), 2);
    // The list has to be asked for once, and on the media port; the next line rules out the other
    // one.
    QCOMPARE(rig.sim.requestsTo("/gp/gpMediaList", "media").size(), 1);
    QVERIFY(rig.sim.requestsTo("/gp/gpMediaList", "http").isEmpty());
    // A successful refresh does not promise the icons yet, so this one is waited for.
    QVERIFY(waitUntil([&] { return !listedFile(camera, "GOPR0001.JPG")->icon().isNull(); }));
    QVERIFY(!rig.sim.requestsTo("/gp/gpMediaMetadata", "media").isEmpty());

    QTemporaryDir target;
    bool downloaded = false;
    MediaDownloadItem *download = camera->createMediaDownloadItem(
        listedFile(camera, "GOPR0001.JPG"),
        [&](AppConstants::CommandResult result, const QString &, const QByteArray &) {
            // A failed download leaves the flag false and so shows up as the wait below running
            // out.
            downloaded = result == AppConstants::CR_Success;
        },
        false, target.path());
    QVERIFY(download);
    QVERIFY(waitUntil([&] { return downloaded; }, 10000));
    QFile file(download->downloadedFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), photo);
    QVERIFY(!rig.sim.requestsTo("/videos/DCIM/100GOPRO/GOPR0001.JPG", "media").isEmpty());

    QCOMPARE(rig.run([&](const CommandCallback &done) { camera->deleteMediaItem(listedFile(camera, "GOPR0002.JPG"), done); }),
             AppConstants::CR_Success);
    const SimRequestRecord request = rig.sim.requestsTo("/camera/DF").last();
    QCOMPARE(request.queryValue("t"), QByteArray("goprohero"));
    // The first byte is the length of the path: 8 + 1 + 12 = 21 = 0x15. The literal is split
    // because a hex escape takes in all hex digits that follow it, and the path begins with "100".
    QCOMPARE(parameterOf(request), QByteArray("\x15" "100GOPRO/GOPR0002.JPG"));
    QVERIFY(!rig.sim.card().find("100GOPRO", "GOPR0002.JPG"));
    QCOMPARE(camera->mediaItems()->count(), 1);

    // A file the camera no longer has is not asked for: the card's list
    // shows it gone, so it leaves this list too, and the caller hears why.
    rig.sim.card().remove("100GOPRO", "GOPR0001.JPG");
    // Counted beforehand, so that the check after the refused delete can show that no further
    // request went out.
    const int deletes = rig.sim.requestsTo("/camera/DF").size();
    QCOMPARE(rig.run([&](const CommandCallback &done) { camera->deleteMediaItem(listedFile(camera, "GOPR0001.JPG"), done); }),
             AppConstants::CR_Error);
    QCOMPARE(rig.sim.requestsTo("/camera/DF").size(), deletes);
    QCOMPARE(camera->mediaItems()->count(), 0);

    camera->disconnectFromCamera();
    QCOMPARE(camera->mediaItems()->count(), 0);
}

void TestHero3Media::unansweredListReportsAnError()
{
    Hero3Rig rig;
    Hero3Simulator::Options options;
    options.hls = false;
    QVERIFY(rig.start(Hero3Simulator::Hero3Black, options));
    rig.sim.card().addFile("100GOPRO", "GOPR0001.JPG", SimCard::makeJpeg(64, 48, 1), 1500000000);
    QVERIFY(rig.connect());
    // Set after connecting, so that connecting itself runs without the fault.
    rig.sim.setFault("/gp/gpMediaList", SimFault::httpError(500), "media");
    QCOMPARE(rig.run([&](const CommandCallback &done) { rig.camera->refreshMediaItems(done, false); }),
             AppConstants::CR_Error);
    QCOMPARE(rig.camera->mediaItems()->count(), 0);
}

// A card file of several GB is streamed, whole or from an offset, without
// the camera holding it in memory: a sparse file with known bytes at its ends.
void TestHero3Media::servesFilesOfAnySize()
{
    QTemporaryDir card;
    QVERIFY(QDir(card.path()).mkpath("DCIM/100GOPRO"));
    // 5 * 1024^3 + 3 = 5368709123 bytes, more than 32 bits can count. The 64-bit constant comes
    // first so that the whole product is worked out in 64 bits; plain int would overflow.
    const qint64 size = Q_INT64_C(5) * 1024 * 1024 * 1024 + 3;
    const QByteArray head = SimCard::generatedBytes("head", 0, 300000);
    const QByteArray tail = SimCard::generatedBytes("tail", 0, 4099);
    {
        // The inner block closes the file, and so flushes it, before the simulator serves it.
        QFile video(card.filePath("DCIM/100GOPRO/GOPR0001.MP4"));
        QVERIFY(video.open(QIODevice::WriteOnly));
        QCOMPARE(video.write(head), qint64(head.size()));
        // Seeking past the end and writing there leaves a gap that reads as zeros; the tail starts
        // at 5368709123 - 4099 = 5368705024.
        QVERIFY(video.seek(size - tail.size()));
        QCOMPARE(video.write(tail), qint64(tail.size()));
    }
    Hero3Rig rig;
    Hero3Simulator::Options options;
    options.hls = false;
    options.mediaDir = card.path();
    QVERIFY(rig.start(Hero3Simulator::Hero3Black, options));
    const QUrl url(QStringLiteral("http://%1:%2/videos/DCIM/100GOPRO/GOPR0001.MP4")
                       .arg(rig.sim.address().toString()).arg(rig.sim.mediaPort()));
    QNetworkAccessManager manager;

    QNetworkReply *whole = manager.get(QNetworkRequest(url));
    // Caps what the reply buffers, so the client does not take in gigabytes ahead of the reads
    // below.
    whole->setReadBufferSize(64 * 1024);
    QByteArray start;
    QObject::connect(whole, &QNetworkReply::readyRead, [&] {
        // Reads no more than is still wanted, so start ends at exactly 300000 bytes; the abort
        // then finishes the reply without fetching the rest.
        start += whole->read(head.size() - start.size());
        if (start.size() == head.size())
            whole->abort();
    });
    QVERIFY(waitUntil([&] { return whole->isFinished(); }, 20000));
    QCOMPARE(whole->header(QNetworkRequest::ContentLengthHeader).toLongLong(), size);
    QCOMPARE(start, head);

    QNetworkRequest ranged(url);
    // Starts 10 bytes ahead of the tail, at 5368705014, and is open-ended. The reply is thus 10
    // zeros from the gap and then the 4099 known bytes, 4109 in total.
    ranged.setRawHeader("Range", "bytes=" + QByteArray::number(size - tail.size() - 10) + "-");
    QNetworkReply *end = manager.get(ranged);
    QVERIFY(waitUntil([&] { return end->isFinished(); }, 20000));
    QCOMPARE(end->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 206);
    QCOMPARE(end->readAll(), QByteArray(10, '\0') + tail);
    delete whole;
    delete end;
}

QTEST_MAIN(TestHero3Media)
#include "tst_hero3media.moc"
