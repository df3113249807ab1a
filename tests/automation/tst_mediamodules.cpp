#include "automation/mediamodules.h"
#include "automation/scriptitemlist.h"
#include "hero4rig.h"
#include "media/mediadownloaditem.h"
#include "media/mediadownloadmanager.h"
#include "media/mediaitemmodel.h"
#include "qmlmodels/progressobject.h"
#include "settings/globalsettings.h"
#include "simcard.h"

#include <QDirIterator>
#include <QtTest>

#include <memory>

namespace {

QVariantMap script(int type, const QVariantMap& data)
{
    return {{"rows", QVariantList{QVariantMap{{"type", type}, {"data", data}}}}};
}

int finishedDownloads()
{
    int done = 0;
    for (MediaDownloadItem* item : MediaDownloadManager::instance()->items())
        done += item->downloadStatus() == MediaDownloadItem::DS_Finished ? 1 : 0;
    return done;
}

} // namespace

Q_DECLARE_METATYPE(SimFault)

// The simulated camera with a small card, the camera driver pointed at it,
// and an empty export folder.
struct CardRig : Hero4Rig
{
    QTemporaryDir card;
    QTemporaryDir exportFolder;

    bool startWithCard(int photos, int videos)
    {
        SimCard::GenerateOptions generate;
        generate.photos = photos;
        generate.videos = videos;
        generate.burstPhotos = 0;
        generate.rawTwin = false;
        generate.realVideos = false;
        QString error;
        if (!SimCard::generate(card.path(), generate, &error)) {
            qWarning().noquote() << error;
            return false;
        }
        CameraSimulator::Options options;
        options.mediaDir = card.path();
        if (!start(Hero4Rig::fixture("gpControl-HERO5Black.json"), CameraModel::GoPro_Hero_5, options))
            return false;
        camera->update_mediaPort(sim.mediaPort());
        GlobalSettings::instance()->update_lastMediaExportPath(exportFolder.path());
        return connect();
    }

    QStringList exported() const { return QDir(exportFolder.path()).entryList(QDir::Files); }

    // Whether the card's list marks the photos that have a RAW twin, as newer
    // firmware does; unmarked, only a probe finds a twin.
    void markRawTwins(bool marked)
    {
        SimCard::ListStyle style;
        style.rawMarks = marked;
        sim.card().setListStyle(style);
    }
};

// Runs a script of video mode and a capture step with the given data on the
// rig's camera; the messages the run showed.
QStringList runVideoCapture(CardRig& rig, ScriptItemList& list, const QVariantMap& capture)
{
    list.setCamera(rig.camera.get());
    list.loadRows({{"rows", QVariantList{
                               QVariantMap{{"type", 0}, {"data", QVariantMap{{"cameramode", 0}}}},
                               QVariantMap{{"type", 9}, {"data", capture}},
                           }}});
    QSignalSpy messages(&list, &ScriptItemList::showMessageDialog);
    ProgressObject progress("Progress", "Processing");
    QSignalSpy finished(&progress, &ProgressObject::finished);
    list.runScript(&progress, false, true);
    QStringList texts;
    if (!QTest::qWaitFor([&] { return finished.count() == 1; }, 40000))
        texts << "the run did not end";
    for (const QList<QVariant>& message : messages)
        texts << message.at(1).toString();
    return texts;
}

class TestMediaModules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { GlobalSettings::instance(this); }
    // A new queue for each test, with a record of its own downloads only.
    void cleanup() { delete MediaDownloadManager::instance(); }
    void downloadNewMediaSkipsFilesAlreadyHere();
    void downloadNewMediaTakesTheRawTwins_data();
    void downloadNewMediaTakesTheRawTwins();
    void capturedVideoIsDownloadedAndDeleted();
    void capturedPhotoComesDownWithItsRawTwin_data();
    void capturedPhotoComesDownWithItsRawTwin();
    void photoFasterThanThePollIsDownloaded();
    void lateStatusStillStopsAndTakesOnlyTheNewFile();
    void failedListRequestIsNamed_data();
    void failedListRequestIsNamed();
    void cancelRightAfterTheShutterStopsTheCamera_data();
    void cancelRightAfterTheShutterStopsTheCamera();
};

// A file comes down once: the folder's own files by name (exactly, letter
// case and all) and, since the photo library takes every copy away, the
// record of finished downloads say what is here already.
void TestMediaModules::downloadNewMediaSkipsFilesAlreadyHere()
{
    CardRig rig;
    QVERIFY(rig.startWithCard(3, 2));
    const QDir folder(rig.exportFolder.path());
    auto touch = [&folder](const QString& name) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly);
    };
    QVERIFY(touch("GOPR0001.JPG"));
    QVERIFY(touch("gopr0002.jpg"));
    ScriptItemList list;
    list.setCamera(rig.camera.get());
    list.loadRows(script(AbstractScriptItem::IT_DownloadNewMedia, {}));
    QVERIFY(rig.camera->mediaItems()->isEmpty());
    // Runs the script once and waits, ten seconds at the most on a quiet
    // machine, for the run to say it finished; how many times it said so.
    auto runOnce = [&list] {
        ProgressObject progress("Progress", "Processing");
        QSignalSpy finished(&progress, &ProgressObject::finished);
        list.runScript(&progress, false, true);
        waitUntil([&finished] { return finished.count() == 1; }, 10000);
        return finished.count();
    };

    QCOMPARE(runOnce(), 1);
    QCOMPARE(rig.camera->mediaItems()->count(), 5);
    QCOMPARE(MediaDownloadManager::instance()->count(), 4);
    QTRY_COMPARE_WITH_TIMEOUT(finishedDownloads(), 4, 20000);

    // The library took every copy; only the file never downloaded is new.
    for (const QString& name : folder.entryList(QDir::Files))
        QVERIFY(QFile::remove(folder.filePath(name)));
    MediaDownloadManager::instance()->removeEndedDownloads();
    QCOMPARE(runOnce(), 1);
    QCOMPARE(MediaDownloadManager::instance()->count(), 1);
    QCOMPARE(MediaDownloadManager::instance()->at(0)->media()->getReadablename(false), QString("GOPR0001.JPG"));
    QTRY_COMPARE_WITH_TIMEOUT(finishedDownloads(), 1, 20000);

    // A third run queues nothing.
    MediaDownloadManager::instance()->removeEndedDownloads();
    QCOMPARE(runOnce(), 1);
    QCOMPARE(MediaDownloadManager::instance()->count(), 0);
    QCOMPARE(rig.sim.requestsTo("/videos/DCIM/100GOPRO/GOPR0003.JPG", "media").size(), 1);
}

// "Download new media" reads the card once its RAW twins are known (listed
// by the list's mark, or found by a probe that answers late), fetches each
// twin ahead of its photo and, deleting, deletes the photo only once both
// have their copies, the twin first.
void TestMediaModules::downloadNewMediaTakesTheRawTwins_data()
{
    QTest::addColumn<bool>("marked");
    QTest::newRow("marked by the list") << true;
    QTest::newRow("found by the probe") << false;
}

void TestMediaModules::downloadNewMediaTakesTheRawTwins()
{
    QFETCH(bool, marked);
    CardRig rig;
    QVERIFY(rig.startWithCard(0, 0));
    rig.markRawTwins(marked);
    rig.sim.card().addFile("100GOPRO", "GOPR0100.JPG", SimCard::makeJpeg(640, 480, 1), 1000);
    rig.sim.card().addFile("100GOPRO", "GOPR0100.GPR", SimCard::generatedBytes("GOPR0100.GPR", 0, 60000), 1000);
    rig.sim.setFileFault("100GOPRO", "GOPR0100.GPR", SimFault::delay(300));
    ScriptItemList list;
    list.setCamera(rig.camera.get());
    list.loadRows(script(AbstractScriptItem::IT_DownloadNewMedia, {{"delete", true}}));
    ProgressObject progress("Progress", "Processing");
    QSignalSpy finished(&progress, &ProgressObject::finished);
    list.runScript(&progress, false, true);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(MediaDownloadManager::instance()->count(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(finishedDownloads(), 2, 20000);

    const QList<QByteArray> sent = rig.sim.requestTargets("media");
    const QByteArray twinPath = "/videos/DCIM/100GOPRO/GOPR0100.GPR";
    const QByteArray photoPath = "/videos/DCIM/100GOPRO/GOPR0100.JPG";
    QVERIFY(sent.contains(twinPath) && sent.contains(photoPath));
    QVERIFY(sent.lastIndexOf(twinPath) < sent.lastIndexOf(photoPath));
    QTRY_VERIFY(!rig.sim.card().find("100GOPRO", "GOPR0100.JPG") && !rig.sim.card().find("100GOPRO", "GOPR0100.GPR"));
    const QList<QByteArray> deletes = matching(rig.sim.requestTargets(), "storage/delete");
    QCOMPARE(deletes.size(), 2);
    QVERIFY(deletes.first().endsWith("GOPR0100.GPR"));
}

void TestMediaModules::capturedVideoIsDownloadedAndDeleted()
{
    CardRig rig;
    QVERIFY(rig.startWithCard(1, 1));
    QVERIFY(rig.waitForStatus());
    ScriptItemList list;
    const QStringList messages = runVideoCapture(rig, list, {{"duration", 1}, {"delete", true}, {"wait", true}});
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    QCOMPARE(matching(rig.sim.requestTargets(), "command/shutter?p=1").size(), 1);
    QCOMPARE(matching(rig.sim.requestTargets(), "command/shutter?p=0").size(), 1);
    // The new video, the newest item of the card, came down and was then deleted on the camera.
    const QStringList files = rig.exported();
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().endsWith(".MP4"), qPrintable(files.first()));
    QTRY_COMPARE(matching(rig.sim.requestTargets(), "storage/delete").size(), 1);
    QVERIFY(matching(rig.sim.requestTargets(), "storage/delete").first().contains(files.first().toLatin1()));
    QVERIFY(!qobject_cast<CaptureDownloadDeleteModule*>(list.at(1))->isWatching());
}

// A photo shot with RAW on has a twin on the card, which the camera deletes
// with the photo: the step takes the twin too, known before it decides
// (listed by the list's mark, or once its probe answered, which here comes
// after the list), fetches it first, and deletes the photo only once the
// twin's download finished.
void TestMediaModules::capturedPhotoComesDownWithItsRawTwin_data()
{
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("twinFails");
    QTest::newRow("marked by the list") << true << false;
    QTest::newRow("found by the probe") << false << false;
    QTest::newRow("twin download fails") << true << true;
}

void TestMediaModules::capturedPhotoComesDownWithItsRawTwin()
{
    QFETCH(bool, marked);
    QFETCH(bool, twinFails);
    CardRig rig;
    QVERIFY(rig.startWithCard(1, 0));
    rig.markRawTwins(marked);
    rig.sim.state().settings[82] = 1;
    // The twin of the photo to come: its probe answers late, and its download
    // fails where asked.
    const QString photo = rig.sim.card().nextName("JPG");
    const QString twin = photo.left(photo.size() - 4) + ".GPR";
    const QString folder = rig.sim.card().captureFolder();
    rig.sim.setFileFault(folder, twin, twinFails ? SimFault::httpError(500) : SimFault::delay(300));
    // The twin's delete is answered late: a photo's delete sent meanwhile
    // would take the twin along, and the twin's own would find nothing.
    const QString deletePath = QStringLiteral("/gp/gpControl/command/storage/delete");
    rig.sim.setFault(deletePath + "?p=" + folder + "/" + twin, SimFault::delay(300));
    const int photoMode = rig.camera->cameraModeIndex(2, 5);
    QVERIFY(photoMode >= 0);
    ScriptItemList list;
    list.setCamera(rig.camera.get());
    list.loadRows({{"rows", QVariantList{
                               QVariantMap{{"type", 0}, {"data", QVariantMap{{"cameramode", photoMode}}}},
                               QVariantMap{{"type", 9}, {"data", QVariantMap{{"wait", true}, {"delete", true}}}},
                           }}});
    QSignalSpy messages(&list, &ScriptItemList::showMessageDialog);
    ProgressObject progress("Progress", "Processing");
    QSignalSpy finished(&progress, &ProgressObject::finished);
    list.runScript(&progress, false, true);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(messages.isEmpty(), !twinFails);

    const QList<QByteArray> sent = rig.sim.requestTargets("media");
    const QByteArray twinPath = "/videos/DCIM/" + folder.toLatin1() + "/" + twin.toLatin1();
    const QByteArray photoPath = "/videos/DCIM/" + folder.toLatin1() + "/" + photo.toLatin1();
    QVERIFY2(sent.contains(twinPath), "the twin was never fetched");
    QVERIFY2(sent.contains(photoPath), "the photo was never fetched");
    QVERIFY(sent.lastIndexOf(twinPath) < sent.lastIndexOf(photoPath));
    QVERIFY(rig.exported().contains(photo));
    QCOMPARE(rig.exported().contains(twin), !twinFails);
    // Without a copy of its twin the photo stays, and the twin with it: that
    // was decided as the photo's copy settled, before the step ended. Else
    // the twin goes first and the photo once the twin's delete answered.
    auto answeredDeletes = [&] {
        QList<SimRequestRecord> answered;
        for (const SimRequestRecord &request : rig.sim.requestsTo(deletePath.toLatin1()))
            if (request.finishedMs >= 0)
                answered.append(request);
        return answered;
    };
    QTRY_COMPARE_WITH_TIMEOUT(answeredDeletes().size(), twinFails ? 0 : 2, 10000);
    QCOMPARE(bool(rig.sim.card().find(folder, photo)), twinFails);
    QCOMPARE(bool(rig.sim.card().find(folder, twin)), twinFails);
    if (twinFails)
        return;
    const QList<SimRequestRecord> deletes = answeredDeletes();
    QVERIFY(deletes.first().target.endsWith(twin.toLatin1()));
    QVERIFY(deletes.first().finishedMs <= deletes.last().receivedMs);
    QCOMPARE(deletes.first().status, 200);
    QCOMPARE(deletes.last().status, 200);
}

void TestMediaModules::photoFasterThanThePollIsDownloaded()
{
    CardRig rig;
    QVERIFY(rig.startWithCard(1, 0));
    const int photoMode = rig.camera->cameraModeIndex(2, 5);
    QVERIFY(photoMode >= 0);
    ScriptItemList list;
    list.setCamera(rig.camera.get());
    list.loadRows({{"rows", QVariantList{
                               QVariantMap{{"type", 0}, {"data", QVariantMap{{"cameramode", photoMode}}}},
                               QVariantMap{{"type", 9}, {"data", QVariantMap{{"wait", true}}}},
                           }}});
    QSignalSpy messages(&list, &ScriptItemList::showMessageDialog);
    ProgressObject progress("Progress", "Processing");
    QSignalSpy finished(&progress, &ProgressObject::finished);
    list.runScript(&progress, false, true);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QVERIFY2(messages.isEmpty(), messages.isEmpty() ? "" : qPrintable(messages.first().at(1).toString()));
    QCOMPARE(rig.exported().size(), 1);
    QVERIFY(rig.exported().first().endsWith(".JPG"));
    // The photo taken by the step, not the one already on the card.
    QCOMPARE(rig.sim.requestsTo("/gp/gpControl/command/shutter").size(), 1);
}

void TestMediaModules::lateStatusStillStopsAndTakesOnlyTheNewFile()
{
    CardRig rig;
    QVERIFY(rig.startWithCard(2, 2));
    QVERIFY(rig.waitForStatus());
    QStringList before;
    QDirIterator files(rig.card.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        before << QFileInfo(files.next()).fileName();
    QVERIFY(before.size() >= 4);
    // Every status reply comes well after the idle watch's grace time.
    rig.sim.setFault("/gp/gpControl/status", SimFault::delay(1800));
    ScriptItemList list;
    const QStringList messages = runVideoCapture(rig, list, {{"duration", 4}, {"delete", true}, {"wait", true}});
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    const QList<QByteArray> sent = rig.sim.requestTargets();
    QCOMPARE(matching(sent, "command/shutter?p=1").size(), 1);
    QCOMPARE(matching(sent, "command/shutter?p=0").size(), 1);
    // The stop came after the duration, before the list was read for the new file.
    QVERIFY(sent.indexOf(matching(sent, "command/shutter?p=0").first())
            < sent.lastIndexOf("/gp/gpMediaList"));
    const QStringList exported = rig.exported();
    QCOMPARE(exported.size(), 1);
    QVERIFY2(exported.first().endsWith(".MP4") && !before.contains(exported.first()), qPrintable(exported.first()));
    QTRY_COMPARE_WITH_TIMEOUT(matching(rig.sim.requestTargets(), "storage/delete").size(), 1, 10000);
    const QByteArray deleted = matching(rig.sim.requestTargets(), "storage/delete").first();
    QVERIFY2(deleted.endsWith(exported.first().toLatin1()), deleted.constData());
}

// A media step whose list request fails names that failure: the camera is
// there, its list is not.
void TestMediaModules::failedListRequestIsNamed_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<SimFault>("fault");
    QTest::addColumn<QString>("told");
    QTest::newRow("download, error status") << int(AbstractScriptItem::IT_DownloadNewMedia) << SimFault::httpError(500)
                                            << "500";
    QTest::newRow("download, not a list") << int(AbstractScriptItem::IT_DownloadNewMedia)
                                          << SimFault::garbage(R"({"media": 3})") << "\"media\" is not a list";
    QTest::newRow("capture, error status") << int(AbstractScriptItem::IT_CaptureDownloadDelete)
                                           << SimFault::httpError(500) << "500";
}

void TestMediaModules::failedListRequestIsNamed()
{
    QFETCH(int, type);
    QFETCH(SimFault, fault);
    QFETCH(QString, told);
    CardRig rig;
    QVERIFY(rig.startWithCard(1, 0));
    rig.sim.setFault("/gp/gpMediaList", fault);
    ScriptItemList list;
    list.setCamera(rig.camera.get());
    list.loadRows(script(type, {}));
    QSignalSpy messages(&list, &ScriptItemList::showMessageDialog);
    ProgressObject progress("Progress", "Processing");
    QSignalSpy finished(&progress, &ProgressObject::finished);
    list.runScript(&progress, false, true);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(messages.count(), 1);
    const QString message = messages.first().at(1).toString();
    QVERIFY2(message.startsWith("The media list could not be read from the camera.") && message.contains(told),
             qPrintable(message));
    QVERIFY(!message.contains(AbstractScriptItem::noCameraMessage()));
}

// A cancel right after the shutter, before the camera's answer or its
// status shows the recording, stops the camera.
void TestMediaModules::cancelRightAfterTheShutterStopsTheCamera_data()
{
    QTest::addColumn<int>("answerMs");
    QTest::newRow("answer on time") << 0;
    QTest::newRow("answer late") << 1500;
}

void TestMediaModules::cancelRightAfterTheShutterStopsTheCamera()
{
    QFETCH(int, answerMs);
    CardRig rig;
    QVERIFY(rig.startWithCard(1, 0));
    // The status the camera sends shows the recording only well after it began.
    rig.sim.setFault("/gp/gpControl/status", SimFault::delay(TestTime::ms(2000)));
    if (answerMs > 0)
        rig.sim.setFault("/gp/gpControl/command/shutter*", SimFault::lateAnswer(TestTime::ms(answerMs)));
    ScriptItemList list;
    list.setCamera(rig.camera.get());
    list.loadRows(script(AbstractScriptItem::IT_CaptureDownloadDelete, {{"duration", 30}}));
    QSignalSpy messages(&list, &ScriptItemList::showMessageDialog);
    ProgressObject progress("Progress", "Processing");
    QSignalSpy finished(&progress, &ProgressObject::finished);
    list.runScript(&progress, false, true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.sim.state().recording, 10000);
    QCOMPARE(rig.camera->recordingState(), AbstractCamera::RS_Idle);
    emit progress.cancel();
    QCOMPARE(finished.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.sim.state().recording, TestTime::ms(answerMs + 5000));
    QCOMPARE(matching(rig.sim.requestTargets(), "command/shutter?p=0").size(), 1);
    QVERIFY2(messages.isEmpty(), messages.isEmpty() ? "" : qPrintable(messages.first().at(1).toString()));
}

QTEST_GUILESS_MAIN(TestMediaModules)
#include "tst_mediamodules.moc"
