#include "app/appmanager.h"
#include "media/fileitem.h"
#include "media/mediadownloaditem.h"
#include "platform/ios/devicehooks.h"
#include "platform/ios/documentpicker.h"
#include "platform/ios/externalrequestevent.h"
#include "platform/ios/globaleventhandler.h"
#include "platform/ios/iosdocumentpicker.h"
#include "platform/ios/iosgallerysaver.h"
#include "platform/ios/newfileevent.h"
#include "platform/ios/photolibrary.h"
#include "qmlmodels/filepickerobject.h"
#include "settings/globalsettings.h"
#include "storage/databasemanager.h"
#include "testsupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWindow>
#include <QtTest>
#include <memory>

namespace {

class TestAppManager : public AppManager
{
public:
    TestAppManager()
        : AppManager(nullptr)
    {
    }
};

class RecordingScreenKeeper : public ScreenKeeper
{
public:
    // Holds each call in order, repeats included, so comparing the whole list also catches a
    // redundant call.
    QList<bool> calls;
    void setKeepScreenOn(bool on) override { calls << on; }
};

// Takes every file but the refused names into a folder of its own, as the
// library does (moved, or copied when the source is kept), and notes what it
// was handed and whether the local copy was still there at that moment.
// Called on a worker thread.
class ScriptedLibrary : public PhotoLibrary
{
public:
    // Plain file names without a folder. The worker reads this and the folder without the lock, so
    // fill both before the event is posted.
    QStringList refused;
    QString folder;
    // While null, addFile returns at once. When set, the worker stops after the file has moved and
    // before its outcome gets out, until the test releases a permit.
    QSemaphore* gate = nullptr;

    // The name is noted before the file moves, so handed() can already list a file that is still
    // at its old path. A test that needs the move to be over has to check the path as well. If the
    // folder can't be made or the move fails, the outcome carries neither a place nor a problem.
    Outcome addFile(const QString& path, bool isVideo, bool keepSource, const std::atomic_bool&) override
    {
        const QString name = QFileInfo(path).fileName();
        {
            // The lock covers the two lists only and is gone before the gate. Held any longer, it
            // would block the test thread in handed() while the worker waits for that same thread
            // to open the gate.
            QMutexLocker lock(&m_mutex);
            m_handed << name + (isVideo ? " video" : " photo");
            if (!QFileInfo::exists(path))
                m_missingWhenHanded << name;
        }
        Outcome outcome;
        // A refusal comes before any file work, so the source stays untouched. The text names the
        // folder but not the file, which makes two refusals in one test read exactly alike.
        if (refused.contains(name))
            outcome.problem = QStringLiteral("The folder %1 is full.").arg(folder);
        else if (QDir().mkpath(folder) && (keepSource ? QFile::copy(path, folder + "/" + name) : QFile::rename(path, folder + "/" + name)))
            outcome.placedAt = folder + "/" + name;
        if (gate)
            gate->acquire();
        return outcome;
    }
    void finishInterrupted(const std::atomic_bool&) override { ++finishes; }
    // Returns a copy made under the lock, as a worker may append while the test compares.
    QStringList handed()
    {
        QMutexLocker lock(&m_mutex);
        return m_handed;
    }
    // Atomic because the call comes in on a worker while the test thread reads the count.
    std::atomic_int finishes{ 0 };
    QStringList missingWhenHanded()
    {
        QMutexLocker lock(&m_mutex);
        return m_missingWhenHanded;
    }

private:
    QMutex m_mutex;
    QStringList m_handed;
    QStringList m_missingWhenHanded;
};

// Keeps each pick open until the test answers it.
class DeferredPicker : public DocumentPicker
{
public:
    // The arguments of one save question together with the callback that answers it, so a test can
    // check the first and then use the second.
    struct SaveQuestion {
        QString title;
        QString startName;
        QString filter;
        Answer answer;
    };
    // Callbacks in the order the picks arrived. Calling one with a path means that file was
    // picked, and an empty string means the picker was dismissed.
    QList<Answer> pending;
    QStringList startFolders;
    QStringList filters;
    QList<SaveQuestion> saves;
    // Nothing is answered here, which lets a test prove that no answer came early, or delete the
    // request while its pick is still open.
    void pick(QObject*, const QString& startFolder, const QString& filter, Answer answer) override
    {
        startFolders << startFolder;
        filters << filter;
        pending << answer;
    }
    // Save questions go into a list of their own, so a save that was wrongly sent to pick() leaves
    // saves empty and fails the test.
    void pickSaveName(QObject*, const QString& title, const QString& startName, const QString& filter, Answer answer) override
    {
        saves << SaveQuestion{ title, startName, filter, answer };
    }
};

// Sees what the application object gets after the manager's filter let it pass.
class PassedEvents : public QObject
{
public:
    QStringList externalRequests;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type has to match before the cast, because a static_cast checks nothing at run time.
        // Returning false lets the event travel on unchanged.
        if (event->type() == ExternalRequestEvent::eventType())
            externalRequests << static_cast<ExternalRequestEvent*>(event)->data();
        return false;
    }
};

// What the local media list keys a file's thumbnail by: its name, creation
// time and size.
uint localMediaKey(const QString& path)
{
    // Needs the file on disk, so take the key before the download is posted; afterwards the
    // library may have moved it.
    const QFileInfo info(path);
    // Some file systems record no birth time. The metadata change time then takes its place.
    const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    FileItem item;
    item.update_fileDate(created);
    item.update_filename(info.absoluteFilePath());
    item.update_fileSize(info.size());
    return item.hashKey();
}

QImage thumbnailImage()
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

void postDownload(const QString& path, bool keepLocalFile, const QImage& thumbnail, QObject* origin = nullptr)
{
    // A null image is sent as an invalid QVariant, not as a variant that wraps an empty image.
    const QVariant image = thumbnail.isNull() ? QVariant() : QVariant::fromValue(thumbnail);
    // The event must come from the heap because postEvent takes ownership of it. Nothing is
    // handled until the event loop runs, so the caller can still set things up after this returns.
    auto* event = new NewFileEvent(NewFileEvent::NFA_SaveToGallery, path, keepLocalFile, image);
    event->setOrigin(origin);
    QCoreApplication::postEvent(qApp, event);
}

// Gives null when no file dialog is on screen. A dialog that is closed but not yet deleted is
// hidden, so it doesn't count as open.
QFileDialog* openDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestAppManagerPlatform : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingScreenKeeper m_screen;
    // Made anew for each test so its lists start empty. The old one lives until the next init(),
    // by which time cleanup() has waited for the workers that might use it.
    std::unique_ptr<ScriptedLibrary> m_library;

    QString download(const QString& name)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            // The size depends on the name: GOPR0001.JPG has 12 characters, so its file has 4096 +
            // 12 = 4108 bytes. The modification time is then pushed 90 seconds ahead, so a
            // thumbnail key built from it instead of the creation time would not match.
            file.write(QByteArray(4096, 'g') + name.toLatin1());
            // A download is written to for a while after its file was made.
            file.setFileTime(QDateTime::currentDateTime().addSecs(90), QFileDevice::FileModificationTime);
        }
        return path;
    }

    // Every save has been answered once no gallery saver is left.
    bool savesAnswered(TestAppManager& manager, int handed)
    {
        // The number is the total for the whole test, not the count since the last wait. It
        // matters because right after a post there may be no saver yet, and the second half alone
        // would already hold. With 0 the first half holds from the start and only the savers are
        // waited for.
        return m_library->handed().size() == handed && manager.findChildren<IOSGallerySaver*>().isEmpty();
    }

private slots:
    void init()
    {
        // The folder comes first, since both the database and the library's folder lie inside it.
        m_dir.reset(new QTemporaryDir);
        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        // The screen recorder is a plain member that outlives each test, so the calls of the
        // previous one have to be dropped.
        m_screen.calls.clear();
        ScreenKeeperBackend::select(&m_screen);
        m_library.reset(new ScriptedLibrary);
        // Only the path is set. The folder itself is made by addFile when the first file is
        // accepted.
        m_library->folder = m_dir->filePath("library");
        PhotoLibraryBackend::select(m_library.get());
    }

    void cleanup()
    {
        // Workers may still be inside the fake library, so they have to finish before it is
        // deselected and later replaced.
        QThreadPool::globalInstance()->waitForDone();
        PhotoLibraryBackend::select(nullptr);
        DocumentPickerBackend::select(nullptr);
        ScreenKeeperBackend::select(nullptr);
        // No event loop runs between the tests, so objects waiting in deleteLater() are deleted by
        // hand here, while the database still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete DatabaseManager::instance();
    }

    void keepScreenOnFollowsTheSettingFromTheStart_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored on") << true;
        QTest::newRow("stored off") << false;
    }
    void keepScreenOnFollowsTheSettingFromTheStart()
    {
        QFETCH(bool, stored);
        GlobalSettings* settings = GlobalSettings::instance();
        settings->set_keepScreenOn(stored);
        {
            // The window is visible before the manager exists, which leaves the setting as the
            // only thing that decides the calls.
            QWindow window;
            window.show();
            TestAppManager manager;
            // The constructor itself makes the first call, also when the stored value is off.
            // Neither this check nor the next one runs the event loop, so both calls have to be
            // made directly.
            QCOMPARE(m_screen.calls, QList<bool>{ stored });
            settings->set_keepScreenOn(!stored);
            QCOMPARE(m_screen.calls, (QList<bool>{ stored, !stored }));
        }
        // A manager that is gone no longer follows the setting.
        settings->set_keepScreenOn(stored);
        // With true stored, the calls were true and false. Setting true once more would make a
        // third entry if the connection had outlived the manager.
        QCOMPARE(m_screen.calls.size(), 2);
    }

    // Held off only while the setting is on and the window can be seen.
    void keepScreenOnFollowsTheWindow()
    {
        GlobalSettings* settings = GlobalSettings::instance();
        settings->set_keepScreenOn(true);
        // The window is not shown yet, so the first call is false although the setting is on.
        QWindow window;
        TestAppManager manager;
        QCOMPARE(m_screen.calls, QList<bool>{ false });
        window.show();
        QTRY_COMPARE(m_screen.calls, (QList<bool>{ false, true }));
        window.showMinimized();
        QTRY_COMPARE(m_screen.calls, (QList<bool>{ false, true, false }));
        // The screen was already released when the window was minimized, so switching the setting
        // off must not add a second false.
        settings->set_keepScreenOn(false);
        window.showNormal();
        // There is no change to wait for here. The pause gives a wrong call time to arrive before
        // the list is compared.
        QTest::qWait(50);
        QCOMPARE(m_screen.calls, (QList<bool>{ false, true, false }));
        settings->set_keepScreenOn(true);
        QCOMPARE(m_screen.calls, (QList<bool>{ false, true, false, true }));
        window.hide();
        QTRY_COMPARE(m_screen.calls, (QList<bool>{ false, true, false, true, false }));
    }

    // Photos (RAW ones too) and videos go to the library by their type;
    // other files stay, their thumbnails kept for the local media list. The
    // download entry learns where its file is now.
    void downloadGoesToTheLibraryByItsType_data()
    {
        // An empty handedAs means the library must not see the file at all. The stays column is
        // about the original path, and thumbnailStored is about the database.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("keepLocalFile");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("withThumbnail");
        QTest::addColumn<QString>("handedAs");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("thumbnailStored");

        QTest::newRow("photo") << "GOPR0001.JPG" << false << false << true << "photo" << false << false;
        QTest::newRow("photo in lower case") << "gopr0002.jpg" << false << false << false << "photo" << false << false;
        QTest::newRow("RAW photo") << "GOPR0003.GPR" << false << false << true << "photo" << false << false;
        QTest::newRow("video") << "GH010004.MP4" << false << false << true << "video" << false << false;
        // The library copies this one, so the original stays, yet no thumbnail is stored because
        // the library took the file. Compare GOPR0008.JPG below, which is also kept but refused,
        // and whose thumbnail is stored.
        QTest::newRow("kept on request") << "GOPR0005.JPG" << true << false << true << "photo" << true << false;
        QTest::newRow("refused video") << "GH010006.MP4" << false << true << true << "video" << true << true;
        QTest::newRow("refused without thumbnail") << "GH010007.MP4" << false << true << false << "video" << true << false;
        QTest::newRow("refused although kept") << "GOPR0008.JPG" << true << true << true << "photo" << true << true;
        // The library is not asked about this file type or the next two. They stay, and a
        // thumbnail is stored if the event brought one, which the sound file's did not.
        QTest::newRow("proxy video") << "GL010009.LRV" << false << false << true << "" << true << true;
        QTest::newRow("thumbnail file") << "GOPR0010.THM" << false << false << true << "" << true << true;
        QTest::newRow("sound") << "GOPR0011.WAV" << false << false << false << "" << true << false;
    }
    void downloadGoesToTheLibraryByItsType()
    {
        QFETCH(QString, name);
        QFETCH(bool, keepLocalFile);
        QFETCH(bool, refused);
        QFETCH(bool, withThumbnail);
        QFETCH(QString, handedAs);
        QFETCH(bool, stays);
        QFETCH(bool, thumbnailStored);

        TestAppManager manager;
        QSignalSpy dialogs(&manager, &AbstractManager::showMessageDialog);
        const QString path = download(name);
        // Taken while the file is still in place, because most rows that succeed move it away.
        const uint key = localMediaKey(path);
        if (refused)
            m_library->refused << name;
        MediaDownloadItem entry(nullptr);
        entry.update_downloadedFilePath(path);
        postDownload(path, keepLocalFile, withThumbnail ? thumbnailImage() : QImage(), &entry);

        // Matches the fake's notes: the first row expects one entry, "GOPR0001.JPG photo", and the
        // proxy video expects an empty list.
        const QStringList handed = handedAs.isEmpty() ? QStringList() : QStringList{ name + " " + handedAs };
        QTRY_VERIFY(savesAnswered(manager, handed.size()));
        QCOMPARE(m_library->handed(), handed);
        QVERIFY(m_library->missingWhenHanded().isEmpty());
        QCOMPARE(QFileInfo::exists(path), stays);
        // Only a file that was handed over and not refused gets a new path in its entry. For
        // GH010006.MP4 the entry keeps the download path.
        const bool taken = !handed.isEmpty() && !refused;
        QCOMPARE(entry.downloadedFilePath(), taken ? m_library->folder + "/" + name : path);
        QCOMPARE(QFileInfo::exists(entry.downloadedFilePath()), true);
        const QImage stored = DatabaseManager::instance()->loadThumbnail(key);
        QCOMPARE(!stored.isNull(), thumbnailStored);
        if (thumbnailStored)
            QCOMPARE(stored.size(), thumbnailImage().size());
        // The user hears why a file stayed, in the window.
        QCOMPARE(dialogs.count(), refused ? 1 : 0);
        // The second signal argument holds the text. Looking for the folder and "is full." alone
        // leaves the dialog free to put other words around the library's problem.
        if (refused)
            QVERIFY(dialogs.first().at(1).toString().contains(m_library->folder + " is full."));
    }

    // The library removes the download itself; the answer deletes nothing,
    // not even a new file that took the download's name meanwhile.
    void theAnswerLeavesAFileThatTookTheDownloadsName()
    {
        QSemaphore gate;
        // If a check fails and the test returns early, this frees the worker, as cleanup() would
        // otherwise wait for it forever. It is declared after the semaphore so that it runs before
        // the semaphore is destroyed.
        auto open = qScopeGuard([&gate] { gate.release(10); });
        m_library->gate = &gate;
        TestAppManager manager;
        const QString path = download("GOPR0012.JPG");
        postDownload(path, false, QImage());

        // Both conditions are needed, since the name is noted before the move. Once they hold, the
        // library has taken the file and its answer is held back at the gate.
        QTRY_VERIFY(m_library->handed().size() == 1 && !QFileInfo::exists(path));
        // Puts a new file at the very same path while the first answer is still pending.
        const QString later = download("GOPR0012.JPG");
        gate.release();
        QTRY_VERIFY(savesAnswered(manager, 1));
        QVERIFY(QFileInfo::exists(later));
        QVERIFY(QFileInfo::exists(m_library->folder + "/GOPR0012.JPG"));
    }

    // A run of files that meet one problem shows it once; after a success
    // the next problem is shown again.
    void oneProblemIsShownOnce()
    {
        TestAppManager manager;
        QSignalSpy dialogs(&manager, &AbstractManager::showMessageDialog);
        // GH010022.MP4 is missing from this list on purpose: it is the success between the second
        // and the third refusal.
        m_library->refused << "GH010020.MP4" << "GH010021.MP4" << "GH010023.MP4";
        for (const char* name : { "GH010020.MP4", "GH010021.MP4" })
            postDownload(download(name), false, QImage());
        QTRY_VERIFY(savesAnswered(manager, 2));
        QCOMPARE(dialogs.count(), 1);
        postDownload(download("GH010022.MP4"), false, QImage());
        QTRY_VERIFY(savesAnswered(manager, 3));
        postDownload(download("GH010023.MP4"), false, QImage());
        QTRY_VERIFY(savesAnswered(manager, 4));
        // Three refusals but two dialogs: one for the first pair and one for the file that came
        // after the success.
        QCOMPARE(dialogs.count(), 2);
    }

    // What a quit or a kill cut off is finished when the application starts.
    void theStartFinishesInterruptedSaves()
    {
        TestAppManager manager;
        QTRY_VERIFY(savesAnswered(manager, 0));
        // Exactly one run is expected, without any download having been posted.
        QCOMPARE(m_library->finishes.load(), 1);
    }

    void eachAnswerDecidesForItsOwnFile()
    {
        TestAppManager manager;
        const QString refused = download("GH010030.MP4");
        const QString taken = download("GOPR0031.JPG");
        // Both files are posted together and their answers may come in either order, so the key is
        // taken before anything can move.
        const uint refusedKey = localMediaKey(refused);
        m_library->refused << "GH010030.MP4";
        postDownload(refused, false, thumbnailImage());
        postDownload(taken, false, thumbnailImage());

        QTRY_VERIFY(savesAnswered(manager, 2));
        QVERIFY(QFileInfo::exists(refused));
        QVERIFY(!QFileInfo::exists(taken));
        QVERIFY(!DatabaseManager::instance()->loadThumbnail(refusedKey).isNull());
    }

    void everyNewFileEventIsConsumed_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("exclude from backup") << int(NewFileEvent::NFA_ExcludeFromBackup);
        QTest::newRow("unknown action") << 7;
    }
    void everyNewFileEventIsConsumed()
    {
        QFETCH(int, action);
        TestAppManager manager;
        const QString path = download("main.db");
        // sendEvent delivers the event before it returns and doesn't take ownership, so this one
        // can live on the stack, unlike the posted ones.
        NewFileEvent event(action, path, false, QVariant());
        QVERIFY(QCoreApplication::sendEvent(qApp, &event));
        // Leaves time for a save that was wrongly queued to show up in the library.
        QTest::qWait(20);
        QVERIFY(m_library->handed().isEmpty());
        QVERIFY(QFileInfo::exists(path));
    }

    void theDatabaseIsLeftOutOfBackups()
    {
        // The build folder: the temporary folder's file system may keep no user attributes.
        QTemporaryDir dir(QString::fromLocal8Bit(qgetenv("LUMIVANTA_BINARY_DIR")) + "/backup-XXXXXX");
        QVERIFY(dir.isValid());
        // The database from init() is replaced before the manager is constructed, so the manager
        // meets the one in the build folder.
        delete DatabaseManager::instance();
        DatabaseManager::initDatabase(dir.path(), "main.db");
        const QString database = dir.filePath("main.db");
        QVERIFY(QFileInfo::exists(database));
        if (!TestSupport::filesystemTakesUserAttributes(database))
            QSKIP("The build folder's file system keeps no user attributes");
        TestAppManager manager;
        QTRY_COMPARE(TestSupport::backupAttribute(database), QByteArray("false"));
        // Closes the database while its folder still exists. The folder is removed when the local
        // object goes out of scope.
        delete DatabaseManager::instance();
    }

    void queuedEventsReachTheApplicationOnceTheMainPageIsUp()
    {
        PassedEvents passed;
        // Qt calls the filter installed last first. Installing this one before the manager exists
        // puts it behind the manager's filter, so it sees only what that one let through.
        qApp->installEventFilter(&passed);
        auto uninstall = qScopeGuard([&passed] { qApp->removeEventFilter(&passed); });
        const QString path = download("GOPR0030.JPG");
        // These three are queued while no manager exists, with the file between two requests to
        // show that mixed kinds keep their order.
        GlobalEventHandler::queueEvent(new ExternalRequestEvent(ExternalRequestEvent::ERT_OpenUrl, "file:///first"));
        GlobalEventHandler::queueEvent(new NewFileEvent(NewFileEvent::NFA_SaveToGallery, path, false, QVariant()));
        GlobalEventHandler::queueEvent(new ExternalRequestEvent(ExternalRequestEvent::ERT_OpenUrl, "file:///second"));

        TestAppManager manager;
        manager.setInitialized();
        QTRY_VERIFY(savesAnswered(manager, 1));
        // The file event leaves no trace here because only external requests are recorded. That it
        // was handled shows in the save and in the missing download.
        QCOMPARE(passed.externalRequests, (QStringList{ "file:///first", "file:///second" }));
        QVERIFY(!QFileInfo::exists(path));

        // Later events pass at once.
        GlobalEventHandler::queueEvent(new ExternalRequestEvent(ExternalRequestEvent::ERT_OpenUrl, "file:///third"));
        QTRY_COMPARE(passed.externalRequests.size(), 3);
        // The third request went straight through, so nothing may be left behind in the queue.
        QCOMPARE(GlobalEventHandler::takeQueuedEvent(), nullptr);
    }

    void singleFileRequestIsAnsweredOnceThroughThePicker_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QStringList>("answer");
        QTest::newRow("picked") << "/imports/script_1.cjs" << QStringList{ "/imports/script_1.cjs" };
        QTest::newRow("dismissed") << "" << QStringList();
    }
    void singleFileRequestIsAnsweredOnceThroughThePicker()
    {
        QFETCH(QString, picked);
        QFETCH(QStringList, answer);
        // Declared before the manager so that it outlives it, as the manager's picks go through
        // this object.
        DeferredPicker picker;
        DocumentPickerBackend::select(&picker);
        TestAppManager manager;
        std::unique_ptr<FilePickerObject> request(FilePickerObject::create(
            "Import", m_dir->path(), FilePickerObject::scriptExtensions(true), FilePickerObject::FSM_Single));
        QSignalSpy answers(request.get(), &FilePickerObject::pickingFinished);

        // The signal is handled directly: the pick is pending as soon as emit returns, without the
        // event loop.
        emit manager.requestFilePicker(request.get());
        QCOMPARE(picker.pending.size(), 1);
        // It opens where the requester asked, with the requester's file types.
        QCOMPARE(picker.startFolders, QStringList{ m_dir->path() });
        QCOMPARE(picker.filters, QStringList{ request->fileDialogFilter() });
        QCOMPARE(answers.count(), 0);
        // Answers the pick on the spot. An empty path has to become an empty list, not a list with
        // one empty string.
        picker.pending.takeFirst()(picked);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.first().first().toStringList(), answer);
        QTRY_VERIFY(manager.findChildren<IOSDocumentPicker*>().isEmpty());
        // Checked again after the picker object is gone, since its deletion must not send a second
        // answer.
        QCOMPARE(answers.count(), 1);
    }

    void saveRequestIsAnsweredOnceThroughTheSavePicker_data()
    {
        QTest::addColumn<QString>("startPath");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("startName");
        QTest::addColumn<QStringList>("answer");
        QTest::newRow("chosen") << "/exports" << "/exports/mine.cjs" << "/exports/script_1.cjs"
                                << QStringList{ "/exports/mine.cjs" };
        QTest::newRow("cancelled") << "/exports" << "" << "/exports/script_1.cjs" << QStringList();
        // The start name is the start folder, a slash and the suggested name, so an empty folder
        // leaves "/script_1.cjs".
        QTest::newRow("no start folder") << "" << "" << "/script_1.cjs" << QStringList();
    }
    void saveRequestIsAnsweredOnceThroughTheSavePicker()
    {
        QFETCH(QString, startPath);
        QFETCH(QString, chosen);
        QFETCH(QString, startName);
        QFETCH(QStringList, answer);
        DeferredPicker picker;
        DocumentPickerBackend::select(&picker);
        TestAppManager manager;
        std::unique_ptr<FilePickerObject> request(FilePickerObject::create(
            "Export", startPath, FilePickerObject::scriptExtensions(true), FilePickerObject::FSM_Save));
        // Has to be set before the request is emitted, because the start name is built from it
        // during the emit.
        request->update_suggestedFilename("script_1.cjs");
        QSignalSpy answers(request.get(), &FilePickerObject::pickingFinished);

        emit manager.requestFilePicker(request.get());
        QCOMPARE(picker.saves.size(), 1);
        QCOMPARE(picker.saves.first().title, QString("Export"));
        QCOMPARE(picker.saves.first().startName, startName);
        QCOMPARE(picker.saves.first().filter, request->fileDialogFilter());
        QCOMPARE(answers.count(), 0);
        picker.saves.first().answer(chosen);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.first().first().toStringList(), answer);
    }

    void dismissedFileDialogAnswersItsRequestOnce()
    {
        // No picker is selected here, so the request ends up in a real QFileDialog.
        TestAppManager manager;
        std::unique_ptr<FilePickerObject> request(FilePickerObject::create(
            "Import", m_dir->path(), FilePickerObject::scriptExtensions(true), FilePickerObject::FSM_Single));
        QSignalSpy answers(request.get(), &FilePickerObject::pickingFinished);
        emit manager.requestFilePicker(request.get());
        QFileDialog* dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->directory().absolutePath(), QDir(m_dir->path()).absolutePath());
        // The request joins its filters with two semicolons, while the dialog reports them as a
        // list.
        QCOMPARE(dialog->nameFilters(), request->fileDialogFilter().split(";;"));
        dialog->reject();
        QTRY_COMPARE(answers.count(), 1);
        QCOMPARE(answers.first().first().toStringList(), QStringList());
        // A second answer, for example from the dialog's deletion, would arrive in this pause.
        QTest::qWait(20);
        QCOMPARE(answers.count(), 1);
        QTRY_VERIFY(!openDialog());
        QTRY_VERIFY(manager.findChildren<IOSDocumentPicker*>().isEmpty());
    }

    void aRequestGoneBeforeThePickAnswersNothing()
    {
        DeferredPicker picker;
        DocumentPickerBackend::select(&picker);
        TestAppManager manager;
        // Held as a raw pointer because the test itself deletes it in the middle of the pick.
        auto* request = FilePickerObject::create("Import", m_dir->path(), {}, FilePickerObject::FSM_Single);
        emit manager.requestFilePicker(request);
        delete request;
        // The callback runs after its request was deleted, so it must not touch it. The picker
        // object still has to clean itself up.
        picker.pending.takeFirst()("/imports/late.cjs");
        QTRY_VERIFY(manager.findChildren<IOSDocumentPicker*>().isEmpty());
    }
};

QTEST_MAIN(TestAppManagerPlatform)
#include "tst_appmanagerplatform.moc"
