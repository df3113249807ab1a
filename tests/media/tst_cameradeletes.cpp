#include "hero4rig.h"
#include "mediarig.h"

#include "media/downloaddisk.h"

#include <QTemporaryDir>

#include <functional>

// A camera deletes whatever file holds a name when its delete comes; these
// are the ways the card changes between the decision and the delete, and
// the ways a delete after download must not happen.

namespace {

const QString Folder = QStringLiteral("100GOPRO");
const QByteArray DeletePath = "/gp/gpControl/command/storage/delete";

QByteArray bytesOf(const QString &name, int size)
{
    return SimCard::generatedBytes(name, 0, size);
}

MediaDownloadManager *queue()
{
    return MediaDownloadManager::instance();
}

// The card in the camera becomes another one, whose files have the same
// names, sizes and times: only the card's id tells them apart.
void swapCard(SimCard &card, const QStringList &names)
{
    card.clear();
    card.setId(QStringLiteral("7730021159461100442"));
    for (const QString &name : names)
        card.addFile(Folder, name, bytesOf(QStringLiteral("new ") + name, name.endsWith("GPR") ? 90000 : 40000),
                     1000);
}

// What a delete heard.
struct Heard
{
    int count = 0;
    AppConstants::CommandResult result = AppConstants::CR_Success;
    QString message;
    CommandCallback callback()
    {
        return [this](AppConstants::CommandResult r, const QString &text, const QByteArray &) {
            ++count;
            result = r;
            message = text;
        };
    }
};

} // namespace

class TestCameraDeletes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_target;

    MediaDownloadItem *download(MediaRig &rig, const QString &name, bool deleteAfter = true)
    {
        return rig.camera->createMediaDownloadItem(rig.listed(name), CommandCallback(), deleteAfter, m_target.path());
    }

private slots:
    void init()
    {
        QVERIFY(m_target.isValid());
        queue()->clear();
        for (const QString &name : QDir(m_target.path()).entryList(QDir::Files))
            QFile::remove(m_target.path() + '/' + name);
    }

    void cleanup() { DownloadDisk::holdSyncs(false); }

    // Between the list and the delete the file under the name became
    // another one (deleted on the camera and its number taken by the next
    // shot, the card swapped), or went: nothing is deleted, and the caller
    // hears which file stayed and why.
    void deleteConfirmsTheFileOnTheCard_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("told");
        QTest::newRow("unchanged") << "" << "";
        QTest::newRow("other size") << "size" << "it changed on the camera since it was listed";
        QTest::newRow("other time") << "time" << "it changed on the camera since it was listed";
        QTest::newRow("gone") << "gone" << "it is no longer on the camera's card";
        QTest::newRow("other card") << "card" << "the camera holds another card now";
    }

    void deleteConfirmsTheFileOnTheCard()
    {
        QFETCH(QString, change);
        QFETCH(QString, told);
        MediaRig rig;
        QVERIFY(rig.start());
        SimCard &card = rig.sim.card();
        card.addFile(Folder, "GOPR0001.JPG", bytesOf("listed", 48000), 1000);
        card.addFile(Folder, "GOPR0003.MP4", bytesOf("video", 30000), 1001);
        QCOMPARE(rig.refresh(), 0);
        MediaItem *listed = rig.listed("GOPR0001.JPG");
        if (change == "size" || change == "time" || change == "gone")
            card.remove(Folder, "GOPR0001.JPG");
        if (change == "size")
            card.addFile(Folder, "GOPR0001.JPG", bytesOf("new shot", 61000), 1000);
        if (change == "time")
            card.addFile(Folder, "GOPR0001.JPG", bytesOf("listed", 48000), 5000);
        if (change == "card")
            swapCard(card, { "GOPR0001.JPG", "GOPR0003.MP4" });
        Heard heard;
        rig.camera->deleteMediaItem(listed, heard.callback());
        QTRY_COMPARE(heard.count, 1);
        if (told.isEmpty()) {
            QCOMPARE(heard.result, AppConstants::CR_Success);
            QVERIFY(!card.find(Folder, "GOPR0001.JPG"));
            QVERIFY(!rig.listed("GOPR0001.JPG"));
            return;
        }
        QCOMPARE(heard.result, AppConstants::CR_Error);
        QVERIFY2(heard.message.startsWith("GOPR0001.JPG") && heard.message.contains(told), qPrintable(heard.message));
        QVERIFY(rig.sim.requestsTo(DeletePath).isEmpty());
        QCOMPARE(bool(card.find(Folder, "GOPR0001.JPG")), change != "gone");
        // A file gone from the card leaves the list; one that changed stays
        // listed as it was until the list is read again.
        QCOMPARE(bool(rig.listed("GOPR0001.JPG")), change != "gone");
        QVERIFY(card.find(Folder, "GOPR0003.MP4"));
    }

    // Deletes after download that come while the card is being read wait
    // for that reading, and the next one serves all of them.
    void oneReadingServesManyDeletes()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        constexpr int Files = 12;
        for (int i = 1; i <= Files; ++i)
            rig.sim.card().addFile(Folder, QStringLiteral("GOPR%1.JPG").arg(i, 4, 10, QLatin1Char('0')),
                                   bytesOf(QString::number(i), 3000), 1000 + i);
        QCOMPARE(rig.refresh(), 0);
        const int listedBefore = rig.sim.requestsTo("/gp/gpMediaList").size();
        SimFault slowFirstReading = SimFault::delay(TestTime::ms(1500));
        slowFirstReading.times = 1;
        rig.sim.setFault("/gp/gpMediaList", slowFirstReading);
        QList<MediaDownloadItem *> entries;
        for (int i = 1; i <= Files; ++i)
            entries << download(rig, QStringLiteral("GOPR%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
        QTRY_VERIFY_WITH_TIMEOUT(rig.sim.card().files().isEmpty(), TestTime::ms(20000));
        const int readings = rig.sim.requestsTo("/gp/gpMediaList").size() - listedBefore;
        QVERIFY2(readings >= 1 && readings <= Files / 3, qPrintable(QString::number(readings)));
        QCOMPARE(rig.sim.requestsTo(DeletePath).size(), Files);
    }

    // A file this camera deleted that a later list holds again (the same
    // name, size and time) is a file on the card: its delete is sent.
    void aFileBackOnTheCardIsDeletedAgain()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile(Folder, "GOPR0001.JPG", bytesOf("A", 40000), 1000);
        QCOMPARE(rig.refresh(), 0);
        Heard first;
        rig.camera->deleteMediaItem(rig.listed("GOPR0001.JPG"), first.callback());
        QTRY_COMPARE(first.count, 1);
        QCOMPARE(first.result, AppConstants::CR_Success);
        rig.sim.card().addFile(Folder, "GOPR0001.JPG", bytesOf("A", 40000), 1000);
        QCOMPARE(rig.refresh(), 0);
        Heard again;
        rig.camera->deleteMediaItem(rig.listed("GOPR0001.JPG"), again.callback());
        QTRY_COMPARE(again.count, 1);
        QCOMPARE(again.result, AppConstants::CR_Success);
        QVERIFY(!rig.sim.card().find(Folder, "GOPR0001.JPG"));
        QCOMPARE(rig.sim.requestsTo(DeletePath).size(), 2);
    }

    // A photo held back for its RAW twin belongs to the card it was decided
    // on: once the list shows another card, no later copy releases it.
    void heldDeleteEndsWithItsCard()
    {
        MediaRig rig;
        QVERIFY(rig.start(CameraModel::GoPro_Hero_6));
        rig.sim.card().addFile(Folder, "GOPR0004.JPG", bytesOf("P", 40000), 1000);
        rig.sim.card().addFile(Folder, "GOPR0004.GPR", bytesOf("R", 90000), 1000);
        QCOMPARE(rig.refresh(), 0);
        QTRY_VERIFY(rig.listed("GOPR0004.GPR"));
        QSignalSpy dialogs(rig.camera.get(), &AbstractCamera::showMessageDialog);
        MediaDownloadItem *photo = download(rig, "GOPR0004.JPG");
        QTRY_COMPARE(dialogs.count(), 1);
        QVERIFY(photo->copyVerified());
        QVERIFY(photo->deleteFromCameraPending());

        swapCard(rig.sim.card(), { "GOPR0004.JPG", "GOPR0004.GPR" });
        QCOMPARE(rig.refresh(), 0);
        QTRY_VERIFY(rig.listed("GOPR0004.GPR"));
        QVERIFY(!photo->deleteFromCameraPending());
        QCOMPARE(photo->keptOnCameraReason(), QStringLiteral("The camera holds another card now."));
        MediaDownloadItem *twin = download(rig, "GOPR0004.GPR", false);
        QTRY_VERIFY(twin->hasEnded());
        QVERIFY(twin->copyVerified());
        QTRY_COMPARE(dialogs.count(), 2);
        QVERIFY2(dialogs.last().at(1).toString().contains("GOPR0004.JPG: The camera holds another card now."),
                 qPrintable(dialogs.last().at(1).toString()));
        QVERIFY(rig.sim.requestsTo(DeletePath).isEmpty());
        QVERIFY(rig.sim.card().find(Folder, "GOPR0004.JPG"));
    }

    // A camera that answers its deletes late while the card is swapped: the
    // delete queued behind the slow one is confirmed again, on the new card.
    void queuedDeleteEndsWithItsCard()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile(Folder, "GOPR0001.JPG", bytesOf("A", 40000), 1000);
        rig.sim.card().addFile(Folder, "GOPR0002.JPG", bytesOf("B", 40000), 1000);
        QCOMPARE(rig.refresh(), 0);
        // Later than a reading confirms for, well within the delete's time-out.
        rig.camera->update_defaultTimeout(TestTime::ms(10000));
        SimFault late = SimFault::lateAnswer(TestTime::ms(1500));
        late.times = 1;
        rig.sim.setFault(DeletePath, late);
        QSignalSpy dialogs(rig.camera.get(), &AbstractCamera::showMessageDialog);
        MediaDownloadItem *first = download(rig, "GOPR0001.JPG");
        MediaDownloadItem *second = download(rig, "GOPR0002.JPG");
        QTRY_VERIFY(!rig.sim.requestsTo(DeletePath).isEmpty());
        QTRY_VERIFY(second->hasEnded());
        swapCard(rig.sim.card(), { "GOPR0001.JPG", "GOPR0002.JPG" });
        QTRY_VERIFY_WITH_TIMEOUT(!first->deleteFromCameraPending() && !second->deleteFromCameraPending(),
                                 TestTime::ms(10000));
        QCOMPARE(first->keptOnCameraReason(), QString());
        QCOMPARE(second->keptOnCameraReason(), QStringLiteral("The camera holds another card now."));
        QCOMPARE(rig.sim.requestsTo(DeletePath).size(), 1);
        QVERIFY(rig.sim.card().find(Folder, "GOPR0002.JPG"));
        QTRY_COMPARE(dialogs.count(), 1);
        QVERIFY(dialogs.first().at(1).toString().contains("GOPR0002.JPG: The camera holds another card now."));
    }

    // The camera's original goes only after a verified copy and a delete
    // the camera confirmed; a delete it refused, or never answered, is told
    // on the entry and after the queue.
    void refusedDeleteAfterDownloadIsTold()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile(Folder, "GOPR0001.JPG", bytesOf("A", 40000), 1000);
        QCOMPARE(rig.refresh(), 0);
        rig.sim.setFault(DeletePath, SimFault::httpError(500, "{}"));
        QSignalSpy dialogs(rig.camera.get(), &AbstractCamera::showMessageDialog);
        MediaDownloadItem *entry = download(rig, "GOPR0001.JPG");
        QTRY_COMPARE(dialogs.count(), 1);
        QCOMPARE(entry->downloadStatus(), MediaDownloadItem::DS_Finished);
        QVERIFY(entry->copyVerified());
        QVERIFY(!entry->deleteFromCameraPending());
        QVERIFY2(entry->keptOnCameraReason().startsWith("The camera did not confirm its delete"),
                 qPrintable(entry->keptOnCameraReason()));
        const QString told = dialogs.first().at(1).toString();
        QVERIFY2(told.startsWith("These files stay on the camera, although their downloads asked to delete them:\n"
                                 "GOPR0001.JPG: The camera did not confirm its delete"),
                 qPrintable(told));
        QVERIFY(rig.sim.card().find(Folder, "GOPR0001.JPG"));
    }

    // A cancel that comes before the delete is sent keeps the original: while
    // the copy is being synced (the entry says so), or once it is saved and
    // its delete waits for the card's reading. The copy is kept.
    void cancelBeforeTheDeleteKeepsTheOriginal_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("all");
        QTest::newRow("while saving") << "saving" << false;
        QTest::newRow("cancel all while saving") << "saving" << true;
        QTest::newRow("before the delete") << "confirming" << false;
        QTest::newRow("cancel all before the delete") << "confirming" << true;
    }

    void cancelBeforeTheDeleteKeepsTheOriginal()
    {
        QFETCH(QString, when);
        QFETCH(bool, all);
        MediaRig rig;
        QVERIFY(rig.start());
        rig.sim.card().addFile(Folder, "GOPR0001.MP4", bytesOf("V", 400000), 1000);
        QCOMPARE(rig.refresh(), 0);
        if (when == "saving")
            DownloadDisk::holdSyncs(true);
        else
            rig.sim.setFault("/gp/gpMediaList", SimFault::delay(TestTime::ms(3000)));
        MediaDownloadItem *entry = download(rig, "GOPR0001.MP4");
        if (when == "saving") {
            QTRY_VERIFY(entry->savingCopy());
            QCOMPARE(entry->downloadStatus(), MediaDownloadItem::DS_Downloading);
        } else {
            QTRY_VERIFY(entry->hasEnded() && entry->deleteFromCameraPending());
        }
        if (all)
            queue()->cancelAllDownloads();
        else
            emit entry->cancelDownload();
        DownloadDisk::holdSyncs(false);
        QTRY_VERIFY(entry->hasEnded() && !entry->deleteFromCameraPending() && !entry->savingCopy());
        QCOMPARE(entry->downloadStatus(), MediaDownloadItem::DS_Finished);
        QVERIFY(entry->copyVerified());
        QVERIFY(QFile::exists(entry->downloadedFilePath()));
        QVERIFY2(!entry->keptOnCameraReason().isEmpty(), "the entry does not say that the original stayed");
        rig.sim.clearFaults();
        QTest::qWait(TestTime::ms(200));
        QVERIFY(rig.sim.requestsTo(DeletePath).isEmpty());
        QVERIFY(rig.sim.card().find(Folder, "GOPR0001.MP4"));
    }

    // Whether the camera shoots RAW photos, and so has its twins probed,
    // follows what the camera says it is; the model picked when it was added
    // only stands in until it has said.
    void rawFollowsTheCamerasOwnModel_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("probed");
        QTest::newRow("HERO5 Black added as a HERO4") << int(CameraModel::GoPro_Hero_4) << "gpControl-HERO5Black.json" << true;
        QTest::newRow("HERO4 Black added as a HERO6") << int(CameraModel::GoPro_Hero_6) << "gpControl-Hero4Black.json" << false;
    }

    void rawFollowsTheCamerasOwnModel()
    {
        QFETCH(int, added);
        QFETCH(QString, description);
        QFETCH(bool, probed);
        Hero4Rig rig;
        QVERIFY(rig.start(Hero4Rig::fixture(description), CameraModel::ModelId(added)));
        auto *manager = qobject_cast<GoProMediaManager *>(rig.camera->ensureMediaManager());
        QVERIFY(manager);
        QCOMPARE(manager->checkRemoteFiles(), !probed);
        QVERIFY(rig.connect());
        QCOMPARE(manager->checkRemoteFiles(), probed);
    }

    void rawModelNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("raw");
        QTest::newRow("HERO5 Black") << "HERO5 Black" << true;
        QTest::newRow("HERO12 Black") << "HERO12 Black" << true;
        QTest::newRow("HERO4 Black") << "HERO4 Black" << false;
        QTest::newRow("HERO5 Session") << "HERO5 Session" << false;
        QTest::newRow("HERO7 White") << "HERO7 White" << false;
        QTest::newRow("empty") << "" << false;
    }

    void rawModelNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, raw);
        QCOMPARE(GoProHero4Camera::shootsRaw(name), raw);
    }
};

QTEST_MAIN(TestCameraDeletes)
#include "tst_cameradeletes.moc"
