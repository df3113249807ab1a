/*
 * Drives the download queue through a TestCamera: createMediaDownloadItem adds entries, the tests
 * move their status by hand because no transfer runs here, and the results are read back from the
 * queue as a table model, from the callbacks and from the record of downloaded media. The queue is
 * a single instance that lives as long as its parent object, so init makes a new parent, queue and
 * camera before a test and cleanup takes them down again. Calls to queue() count on init having
 * made the instance with that parent.
 */
#include "testmediaitem.h"
#include "testcamera.h"

#include "camera/cameramodellist.h"
#include "camera/credentialstore.h"
#include "media/downloadedmedia.h"
#include "media/mediadownloaditem.h"
#include "media/mediadownloadmanager.h"
#include "main/qmlregistration.h"
#include "storage/databasemanager.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using Status = MediaDownloadItem::DownloadStatus;
// The "results" column of callbackHearsOfTheEnd_data holds a QList of this enum, and Qt can put
// such a list in a QVariant only if the element type is declared.
Q_DECLARE_METATYPE(AppConstants::CommandResult)

namespace {

// Collects what a download's caller is told. The callback captures this object's address, so a
// record must stay in place until the last call it can receive.
struct CallbackRecord {
    QList<AppConstants::CommandResult> results;
    QStringList messages;
    CommandCallback callback()
    {
        return [this](AppConstants::CommandResult result, const QString& message, const QByteArray&) {
            results << result;
            messages << message;
        };
    }
};

} // namespace

// QtTest runs init and cleanup around each test function, and around each data row of one, so no
// entry passes from one row to the next.
class TestMediaDownloadManager : public QObject
{
    Q_OBJECT

private:
    QObject m_models;
    // Handed over by address in initTestCase, hence a member that lives through all the tests and
    // not a local there.
    InMemoryCredentialStore m_secrets;
    // Parent of the queue. Resetting it is how a test ends the queue, as a program would at its
    // exit.
    std::unique_ptr<QObject> m_owner;
    std::unique_ptr<TestCamera> m_camera;
    // Shared by many tests. Queuing it twice for one camera gives the same entry while the first
    // is still open, and a second entry once the first has ended.
    TestMediaItem m_media{ "GOPR0001.MP4", MediaItem::MT_Video, 2048, at(1000) };

    int m_queuedFiles = 0;

    MediaDownloadManager* queue() { return MediaDownloadManager::instance(); }

    // An entry of the queue in the given status, as a camera's media code
    // leaves it; each of another file (GOPR0001.MP4, GOPR0002.MP4, ...)
    // unless named, as one file is queued only once at a time.
    MediaDownloadItem* queued(Status status, QString name = QString())
    {
        // The first unnamed entry raises the counter to 1 and pads it to four digits, giving
        // GOPR0001.MP4.
        if (name.isEmpty())
            name = QStringLiteral("GOPR%1.MP4").arg(++m_queuedFiles, 4, 10, QLatin1Char('0'));
        // This item dies when the function returns. That is fine because the entry keeps a copy of
        // its own, which itemIsQueuedForItsCameraAndStarted checks.
        TestMediaItem media(name, MediaItem::MT_Video, 2048, at(1000));
        MediaDownloadItem* item = m_camera->createMediaDownloadItem(&media, CommandCallback(), false, QString());
        // A new entry is pending, so any other status is reached by a change, with the signals and
        // callbacks that belong to it.
        item->update_downloadStatus(status);
        return item;
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy can record only arguments whose types are registered: the status for
        // downloadStatusChanged, the camera pointer for ptrCameraChanged and the role list for
        // dataChanged. This has to happen before the first spy is made.
        qRegisterMetaType<Status>();
        qRegisterMetaType<AbstractCamera*>();
        qRegisterMetaType<QVector<int>>();
        CameraModelList::instance(&m_models);
        CredentialStore::setInstance(&m_secrets);
    }

    void init()
    {
        m_owner.reset(new QObject);
        // The first call after the old queue has gone makes the new one and fixes its parent. The
        // folder set here is what entries with an empty target path get.
        MediaDownloadManager::instance(m_owner.get())->set_targetPath("/downloads");
        m_camera.reset(new TestCamera("cam", CameraModel::GoPro_Hero_5, nullptr, TestCamera::Driver::GoProHero5));
        // Restarted so that a test can rely on its first unnamed entry being GOPR0001.MP4, as
        // tableColumns does.
        m_queuedFiles = 0;
    }

    void cleanup()
    {
        // The camera goes while the queue still stands, so entries that point to it can drop the
        // pointer first.
        m_camera.reset();
        m_owner.reset();
        // Objects given to deleteLater wait for the event loop, which may not run between tests.
        // Sending these events now keeps leftovers out of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void oneQueueMadeWithTheFirstCallersParent()
    {
        // With a queue already there the argument is ignored: nullptr returns the same instance
        // and leaves its parent alone.
        QCOMPARE(MediaDownloadManager::instance(nullptr), queue());
        QCOMPARE(queue()->parent(), m_owner.get());
        QPointer<MediaDownloadManager> first = queue();
        // Deleting the parent deletes the queue, and the QPointer turns null. The next instance
        // call has to notice this and make a new queue under its own caller's parent, not return
        // the dead pointer. That second queue ends with the local object.
        m_owner.reset();
        QVERIFY(!first);
        QObject other;
        QCOMPARE(MediaDownloadManager::instance(&other)->parent(), &other);
    }

    void itemIsQueuedForItsCameraAndStarted()
    {
        // While it lives, the tester watches the model's signals and fails the test if rows,
        // indexes or counts stop agreeing with each other.
        QAbstractItemModelTester tester(queue());
        QSignalSpy counts(queue(), &MediaDownloadManager::countChanged);
        MediaDownloadItem* item = m_camera->createMediaDownloadItem(&m_media, CommandCallback(), true, "/elsewhere");
        QVERIFY(item);
        QCOMPARE(queue()->count(), 1);
        QCOMPARE(counts.count(), 1);
        QCOMPARE(queue()->at(0), item);
        QCOMPARE(item->parent(), queue());
        QCOMPARE(item->ptrCamera(), m_camera.get());
        QCOMPARE(item->targetPath(), QStringLiteral("/elsewhere"));
        QCOMPARE(item->deleteMediaFromCameraAfterDownload(), true);
        QCOMPARE(item->downloadStatus(), MediaDownloadItem::DS_Pending);
        // Creating the entry also tells the camera to start. TestCamera merely notes the call,
        // which is why the entry is still pending above.
        QCOMPARE(m_camera->calls, QStringList{ "download" });
        // The entry has its own copy: the camera's list may drop its item.
        QVERIFY(item->media() && item->media() != &m_media);
        QCOMPARE(item->media()->parent(), item);
        QCOMPARE(item->media()->hashKey(), m_media.hashKey());
        QCOMPARE(item->media()->getUrl(), m_media.getUrl());
    }

    void emptyTargetPathIsTheQueuesFolder()
    {
        MediaDownloadItem* item = m_camera->createMediaDownloadItem(&m_media, CommandCallback(), false, QString());
        QCOMPARE(item->targetPath(), QStringLiteral("/downloads"));
        auto* direct = new MediaDownloadItem(&m_media);
        // A path set before append is kept; the queue's own folder fills in only where there is
        // none.
        direct->update_targetPath("/mine");
        queue()->append(direct);
        QCOMPARE(direct->targetPath(), QStringLiteral("/mine"));
        // A null entry is ignored, so the count stays at the two real ones.
        queue()->append(static_cast<MediaDownloadItem*>(nullptr));
        QCOMPARE(queue()->count(), 2);
    }

    void callbackHearsOfTheEnd_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<AppConstants::CommandResult>>("results");
        QTest::newRow("finished") << int(MediaDownloadItem::DS_Finished)
                                  << QList<AppConstants::CommandResult>{ AppConstants::CR_Success };
        QTest::newRow("failed") << int(MediaDownloadItem::DS_Failed)
                                << QList<AppConstants::CommandResult>{ AppConstants::CR_Error };
        // A caller waiting for its download hears of a cancel too, as an error.
        QTest::newRow("canceled") << int(MediaDownloadItem::DS_Canceled)
                                  << QList<AppConstants::CommandResult>{ AppConstants::CR_Error };
    }

    void callbackHearsOfTheEnd()
    {
        QFETCH(int, status);
        QFETCH(QList<AppConstants::CommandResult>, results);
        CallbackRecord record;
        MediaDownloadItem* item = m_camera->createMediaDownloadItem(&m_media, record.callback(), false, QString());
        item->update_downloadStatus(MediaDownloadItem::DS_Downloading);
        item->update_downloadProgress(40);
        // Neither the start nor progress is reported to the caller; the callback waits for an end
        // status.
        QVERIFY(record.results.isEmpty());
        item->update_downloadStatus(Status(status));
        // Comparing the whole list also proves that the callback ran exactly once.
        QCOMPARE(record.results, results);
        for (const QString& message : qAsConst(record.messages))
            QVERIFY(message.isEmpty());

        // Without a callback the same road runs and calls nothing.
        MediaDownloadItem* silent = m_camera->createMediaDownloadItem(&m_media, CommandCallback(), false, QString());
        // The first entry has ended by now, so the same file got a new entry instead of joining
        // the old one. The unchanged record shows that the old callback is not called again.
        silent->update_downloadStatus(Status(status));
        QCOMPARE(record.results, results);
    }

    void noMediaQueuesNothingAndSaysSo()
    {
        CallbackRecord record;
        QCOMPARE(m_camera->createMediaDownloadItem(nullptr, record.callback(), false, QString()), nullptr);
        QCOMPARE(queue()->count(), 0);
        QVERIFY(m_camera->calls.isEmpty());
        // The callback may come after createMediaDownloadItem has returned, so this keeps the
        // event loop going until it arrives. Unlike a download that fails later, this refusal
        // carries a message.
        QTRY_COMPARE(record.results, QList<AppConstants::CommandResult>{ AppConstants::CR_Error });
        QVERIFY(!record.messages.first().isEmpty());
    }

    void cancellingAPendingItemEndsItAtOnceWithOneErrorCallback()
    {
        CallbackRecord record;
        MediaDownloadItem* item = m_camera->createMediaDownloadItem(&m_media, record.callback(), false, QString());
        QSignalSpy statuses(item, &MediaDownloadItem::downloadStatusChanged);
        // cancelDownload is a signal that anyone may emit. A pending entry has no transfer to
        // stop, so it answers by ending itself.
        emit item->cancelDownload();
        QCOMPARE(item->downloadStatus(), MediaDownloadItem::DS_Canceled);
        QCOMPARE(statuses.count(), 1);
        QCOMPARE(statuses.at(0).at(0).value<Status>(), MediaDownloadItem::DS_Canceled);
        // The entry has already ended, so a repeated cancel must not bring a second callback.
        emit item->cancelDownload();
        QCOMPARE(record.results, QList<AppConstants::CommandResult>{ AppConstants::CR_Error });
    }

    void cancelLeavesRunningAndEndedItemsToTheirOwners_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("downloading") << int(MediaDownloadItem::DS_Downloading);
        QTest::newRow("failed") << int(MediaDownloadItem::DS_Failed);
        QTest::newRow("finished") << int(MediaDownloadItem::DS_Finished);
    }

    void cancelLeavesRunningAndEndedItemsToTheirOwners()
    {
        QFETCH(int, status);
        MediaDownloadItem* item = queued(Status(status));
        // An entry that is downloading waits for the code running its transfer to end it, and an
        // ended one keeps its result. Hence the status is the same after the signal.
        emit item->cancelDownload();
        QCOMPARE(int(item->downloadStatus()), status);
    }

    // Pending entries go first: cancelling the running one first would let its
    // media code start the next pending entry on the way.
    void cancelAllReachesPendingItemsBeforeTheRunningOne()
    {
        QList<MediaDownloadItem*> items{ queued(MediaDownloadItem::DS_Finished),
                                         queued(MediaDownloadItem::DS_Downloading),
                                         queued(MediaDownloadItem::DS_Pending),
                                         queued(MediaDownloadItem::DS_Pending) };
        QList<int> cancelled;
        for (int i = 0; i < items.count(); ++i)
            connect(items.at(i), &MediaDownloadItem::cancelDownload, this, [&cancelled, i] { cancelled << i; });

        queue()->cancelAllDownloads();
        // Indexes 2 and 3 are the pending entries, then comes 1, the running one. Index 0 has
        // finished and gets no signal at all.
        QCOMPARE(cancelled, (QList<int>{ 2, 3, 1 }));
        QCOMPARE(items.at(0)->downloadStatus(), MediaDownloadItem::DS_Finished);
        // No media code runs the transfer here, so it is not ended.
        QCOMPARE(items.at(1)->downloadStatus(), MediaDownloadItem::DS_Downloading);
        QCOMPARE(items.at(2)->downloadStatus(), MediaDownloadItem::DS_Canceled);
        QCOMPARE(items.at(3)->downloadStatus(), MediaDownloadItem::DS_Canceled);
    }

    void removeEndedKeepsOpenItemsInOrder()
    {
        QAbstractItemModelTester tester(queue());
        MediaDownloadItem* pending = queued(MediaDownloadItem::DS_Pending, "P.MP4");
        QPointer<MediaDownloadItem> finished = queued(MediaDownloadItem::DS_Finished);
        QPointer<MediaItem> finishedMedia = finished->media();
        queued(MediaDownloadItem::DS_Failed);
        MediaDownloadItem* running = queued(MediaDownloadItem::DS_Downloading, "R.MP4");
        queued(MediaDownloadItem::DS_Canceled);
        QSignalSpy removed(queue(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy counts(queue(), &MediaDownloadManager::countChanged);

        queue()->removeEndedDownloads();
        QCOMPARE(queue()->items(), (QList<MediaDownloadItem*>{ pending, running }));
        // Neighbouring ended entries leave together, and the count changes once.
        QCOMPARE(removed.count(), 2);
        QCOMPARE(counts.count(), 1);
        // Removed entries may be waiting for their deferred delete, so it is forced before the
        // pointers are checked. The media copy is a child of its entry and goes with it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!finished);
        QVERIFY(!finishedMedia);

        // With nothing ended left, a second call changes nothing.
        queue()->removeEndedDownloads();
        QCOMPARE(queue()->count(), 2);
    }

    void statusTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The rows give plain numbers, so they also pin the values of the enum: renumbering a
        // status breaks this test. A number outside the enum, such as 7, gives an empty text.
        QTest::newRow("pending") << 0 << "Pending";
        QTest::newRow("downloading") << 1 << "Downloading";
        QTest::newRow("canceled") << 2 << "Canceled";
        QTest::newRow("failed") << 3 << "Failed";
        QTest::newRow("finished") << 4 << "Finished";
        QTest::newRow("unknown") << 7 << "";
    }

    void statusTexts()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        MediaDownloadItem item(&m_media);
        QCOMPARE(item.getStringForDownloadStatus(Status(status)), text);
    }

    void tableColumns()
    {
        QAbstractItemModelTester tester(queue());
        queued(MediaDownloadItem::DS_Pending);
        queued(MediaDownloadItem::DS_Failed);
        queued(MediaDownloadItem::DS_Downloading);
        QCOMPARE(queue()->columnCount(), 3);
        QCOMPARE(queue()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File"));
        QCOMPARE(queue()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Status"));
        QCOMPARE(queue()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Progress"));
        QVERIFY(!queue()->headerData(0, Qt::Vertical).isValid());

        auto cell = [this](int row, int column, int role) { return queue()->index(row, column).data(role); };
        QCOMPARE(cell(0, 0, Qt::DisplayRole).toString(), QStringLiteral("GOPR0001.MP4"));
        QCOMPARE(cell(1, 1, Qt::DisplayRole).toString(), QStringLiteral("Failed"));
        // The progress column has no display text; a view has to read the progress through the
        // item roles.
        QVERIFY(!cell(0, 2, Qt::DisplayRole).isValid());
        // The colour depends on the status and is given in the status column alone: dark yellow
        // for pending, red for failed, green for downloading.
        QCOMPARE(cell(0, 1, Qt::ForegroundRole).value<QBrush>(), QBrush(Qt::darkYellow));
        QCOMPARE(cell(1, 1, Qt::ForegroundRole).value<QBrush>(), QBrush(Qt::red));
        QCOMPARE(cell(2, 1, Qt::ForegroundRole).value<QBrush>(), QBrush(Qt::green));
        QVERIFY(!cell(1, 0, Qt::ForegroundRole).isValid());
        // The item roles answer in every column.
        QCOMPARE(cell(1, 2, queue()->roleForName("downloadStatus")).toInt(), int(MediaDownloadItem::DS_Failed));
        // Three rows end at row 2. The model is asked directly, as an invalid index would answer
        // data() by itself without reaching the model.
        QVERIFY(!queue()->data(queue()->index(3, 0), Qt::DisplayRole).isValid());
    }

    void progressRefreshesOnlyItsOwnRow()
    {
        QAbstractItemModelTester tester(queue());
        queued(MediaDownloadItem::DS_Downloading);
        MediaDownloadItem* second = queued(MediaDownloadItem::DS_Downloading);
        MediaDownloadItem* third = queued(MediaDownloadItem::DS_Pending);
        QSignalSpy changed(queue(), &QAbstractItemModel::dataChanged);

        second->update_downloadProgress(55);
        QVERIFY(changed.count() >= 1);
        bool wholeRow = false;
        // One update may raise several signals. Each must stay within row 1, and at least one must
        // span columns 0 to 2 with the text and colour roles, or the table would go on showing old
        // cells.
        for (const QList<QVariant>& change : qAsConst(changed)) {
            const QModelIndex first = change.at(0).toModelIndex();
            const QModelIndex last = change.at(1).toModelIndex();
            QCOMPARE(first.row(), 1);
            QCOMPARE(last.row(), 1);
            if (first.column() == 0 && last.column() == 2) {
                wholeRow = true;
                QCOMPARE(change.at(2).value<QVector<int>>(), (QVector<int>{ Qt::DisplayRole, Qt::ForegroundRole }));
            }
        }
        QVERIFY(wholeRow);

        // A removed entry refreshes nothing any more.
        queue()->remove(third);
        // Cleared after the removal so that only signals caused by the next change count. The
        // entry is still used below, so remove must not destroy it on the spot.
        changed.clear();
        third->update_downloadStatus(MediaDownloadItem::DS_Canceled);
        QCOMPARE(changed.count(), 0);
    }

    void qmlKnowsTheTypesButMakesNone()
    {
        // Has to come before the components are loaded, as their import finds only types that are
        // already registered.
        registerQmlTypes();
        QQmlEngine engine;
        QQmlComponent reader(&engine);
        reader.setData("import QtQml 2.2\nimport com.vorlix 1.0\nQtObject {\n"
                       "property var values: [MediaItem.MT_Video, SortedMediaItemModel.ST_FileSize,"
                       " MediaDownloadItem.DS_Finished]\n}",
                       QUrl("qrc:/reader.qml"));
        std::unique_ptr<QObject> object(reader.create());
        QVERIFY2(object, qPrintable(reader.errorString()));
        // MT_Video is 1, while ST_FileSize and DS_Finished are both 4. QML code sees these
        // numbers.
        QCOMPARE(object->property("values").toList(), (QVariantList{ 1, 4, 4 }));

        QQmlComponent maker(&engine);
        maker.setData("import QtQml 2.2\nimport com.vorlix 1.0\nMediaDownloadManager {}", QUrl("qrc:/maker.qml"));
        // The imports are the same as in the reader that loaded, so the error comes from trying to
        // make a queue in QML.
        QVERIFY(maker.isError());
    }

    // A file waiting or being downloaded is not queued again (Download
    // pressed twice): its entry serves the second caller too. An ended
    // entry does not: a failed file can be fetched anew.
    void aFileIsQueuedOnceAtATime()
    {
        CallbackRecord first;
        CallbackRecord second;
        MediaDownloadItem* item = m_camera->createMediaDownloadItem(&m_media, first.callback(), false, QString());
        // The second caller asks for the file to be deleted after the download, but gets the open
        // entry as it is; only its callback is added.
        QCOMPARE(m_camera->createMediaDownloadItem(&m_media, second.callback(), true, QString()), item);
        item->update_downloadStatus(MediaDownloadItem::DS_Downloading);
        TestMediaItem copy("GOPR0001.MP4", MediaItem::MT_Video, 2048, at(1000));
        // Another object with the same name and date is the same file: entries are matched by what
        // they describe, not by pointer.
        QCOMPARE(m_camera->createMediaDownloadItem(&copy, CommandCallback(), false, QString()), item);
        QCOMPARE(queue()->count(), 1);
        // What the first caller asked for stands.
        QCOMPARE(item->deleteMediaFromCameraAfterDownload(), false);

        // Another camera's file of the same name and date is its own.
        TestCamera other("other", CameraModel::GoPro_Hero_5, nullptr, TestCamera::Driver::GoProHero5);
        MediaDownloadItem* elsewhere = other.createMediaDownloadItem(&m_media, CommandCallback(), false, QString());
        QVERIFY(elsewhere && elsewhere != item);
        TestMediaItem later("GOPR0001.MP4", MediaItem::MT_Video, 2048, at(2000));
        QVERIFY(m_camera->createMediaDownloadItem(&later, CommandCallback(), false, QString()) != item);

        item->update_downloadStatus(MediaDownloadItem::DS_Failed);
        QCOMPARE(first.results, QList<AppConstants::CommandResult>{ AppConstants::CR_Error });
        QCOMPARE(second.results, QList<AppConstants::CommandResult>{ AppConstants::CR_Error });
        MediaDownloadItem* again = m_camera->createMediaDownloadItem(&m_media, CommandCallback(), false, QString());
        QVERIFY(again && again != item);
        // The four are the failed entry, the other camera's, the one with the later date and the
        // new attempt.
        QCOMPARE(queue()->count(), 4);

        // An entry taken off the queue serves no one, though it still waits.
        QPointer<MediaDownloadItem> taken = again;
        queue()->remove(again);
        MediaDownloadItem* fresh = m_camera->createMediaDownloadItem(&m_media, CommandCallback(), false, QString());
        QVERIFY(fresh && fresh != taken);
        QCOMPARE(queue()->count(), 4);
    }

    // What came down stays known to later runs of the program, per camera,
    // in the database: the photo library empties the download folder.
    void finishedDownloadsAreRemembered()
    {
        QTemporaryDir folder;
        // The database has to be open before an entry finishes, since finishing is what writes to
        // the record.
        DatabaseManager::initDatabase(folder.path(), "main.db");
        // Runs even if a check returns early. Being declared after the folder, it closes the
        // database before the folder is deleted.
        auto closeDatabase = qScopeGuard([] { delete DatabaseManager::instance(); });
        MediaDownloadItem* done = queued(MediaDownloadItem::DS_Finished);
        MediaDownloadItem* failed = queued(MediaDownloadItem::DS_Failed);
        MediaDownloadItem* running = queued(MediaDownloadItem::DS_Downloading);
        // Kept by value, because the entry is gone once the queue's parent is reset below.
        const uint doneKey = done->media()->hashKey();
        DownloadedMedia* record = queue()->downloadedMedia();
        QVERIFY(record->contains(m_camera.get(), done->media()->hashKey()));
        QVERIFY(!record->contains(m_camera.get(), failed->media()->hashKey()));
        QVERIFY(!record->contains(m_camera.get(), running->media()->hashKey()));
        TestCamera other("other", CameraModel::GoPro_Hero_5, nullptr, TestCamera::Driver::GoProHero5);
        QVERIFY(!record->contains(&other, done->media()->hashKey()));

        // Written a moment later, without being asked.
        QTRY_VERIFY(DownloadedMedia().contains(m_camera.get(), done->media()->hashKey()));
        record->add(&other, 7);
        // The largest 32-bit unsigned value has to come back from the database unchanged, not
        // negative or cut.
        record->add(&other, 4294967295u);
        // Ends the queue right after the two additions, without waiting for the delayed write.
        // They are found below only if the record saves what is still open as it goes.
        m_owner.reset();
        DownloadedMedia nextRun;
        QVERIFY(nextRun.contains(&other, 7));
        QVERIFY(nextRun.contains(&other, 4294967295u));
        QVERIFY(!nextRun.contains(&other, 8));
        QVERIFY(nextRun.contains(m_camera.get(), doneKey));
    }

    void entryForgetsARemovedCamera()
    {
        MediaDownloadItem* item = m_camera->createMediaDownloadItem(&m_media, CommandCallback(), false, QString());
        QSignalSpy cameras(item, &MediaDownloadItem::ptrCameraChanged);
        m_camera.reset();
        QCOMPARE(item->ptrCamera(), nullptr);
        // The spy was made after the entry got its camera, so the one signal is the change to
        // null. The entry itself stays in the queue.
        QCOMPARE(cameras.count(), 1);
        QCOMPARE(queue()->at(0), item);
        // The update reports whether the value changed, and null to null is no change.
        QCOMPARE(item->update_ptrCamera(nullptr), false);
    }
};

// Sets up the application object that event handling needs. The include after it brings in the
// code moc makes for a Q_OBJECT class declared in a source file.
QTEST_MAIN(TestMediaDownloadManager)
#include "tst_mediadownloadmanager.moc"
