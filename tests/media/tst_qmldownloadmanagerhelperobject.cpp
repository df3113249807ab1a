/*
 * Puts queue entries straight into the state a test needs and checks what the helper object makes
 * of them: the popup menu of one entry, the page's top and bottom menus, and opening or showing a
 * finished file. init() builds a new manager and camera around each test, queued() adds entries
 * through that camera, and the tests then trigger menu entries by title. Effects are read from
 * entry status, queue count, signal spies, the clipboard and the recorders for URLs and shared
 * files. No transfer is awaited anywhere.
 */
#include "mediapagesupport.h"

#include "camera/credentialstore.h"
#include "media/mediadownloaditem.h"
#include "media/mediadownloadmanager.h"
#include "media/qmldownloadmanagerhelperobject.h"
#include "recordingsharesheet.h"
#include "urlrecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using Status = MediaDownloadItem::DownloadStatus;

// The download manager page's controller over the process-wide queue.
class TestQmlDownloadManagerHelperObject : public QObject
{
    Q_OBJECT

    InMemoryCredentialStore m_secrets;
    UrlRecorder m_urls;
    // Both are valid only between init() and cleanup(), so queue() and queued() must not be called
    // from initTestCase().
    std::unique_ptr<MediaTestAppManager> m_manager;
    std::unique_ptr<MediaCamera> m_camera;

    MediaDownloadManager* queue() { return m_manager->mediaDownloader(); }

    // Not reset between tests. The pre-increment makes the first file's time at(1001), the next
    // at(1002), and so on.
    int m_queuedFiles = 0;

    // Each entry is of a file of its own (one name, other times), as a file
    // is queued only once at a time.
    MediaDownloadItem* queued(Status status, bool urlCopy = true)
    {
        TestMediaItem media("GOPR0001.MP4", MediaItem::MT_Video, 2048, at(1000 + ++m_queuedFiles));
        media.update_supportsUrlCopy(urlCopy);
        MediaDownloadItem* item = m_camera->createMediaDownloadItem(&media, CommandCallback(), false, QString());
        // Set on the entry's media() as well, since that is what is used once the local above has
        // gone out of scope.
        item->media()->update_supportsUrlCopy(urlCopy);
        // The status is written directly, so an entry can count as running, finished or failed
        // without any data having moved.
        item->update_downloadStatus(status);
        return item;
    }

private slots:
    // Runs once, before the first init(), so the in-memory store is in place by the time any
    // camera is created.
    void initTestCase()
    {
        CredentialStore::setInstance(&m_secrets);
        m_urls.install();
    }

    // Runs before each test and each data row, so the exact queue counts below start from zero.
    void init()
    {
        m_manager.reset(new MediaTestAppManager);
        m_camera.reset(new MediaCamera);
    }

    // The camera goes before the manager whose queue it fed. Deletions left to the event loop are
    // then carried out at once, so that none are still waiting when the next test starts.
    void cleanup()
    {
        m_camera.reset();
        m_manager.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Cancel belongs to pending and running entries, Remove to all but running ones, and the copy
    // action depends on the URL flag alone. The status travels as an int and is cast back in the
    // test. Titles are compared as lists, so their order counts too.
    void popupOffersWhatTheEntrysStateAllows_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("urlCopy");
        QTest::addColumn<QStringList>("titles");
        const QString copy = "Copy URL to clipboard";
        QTest::newRow("pending") << int(MediaDownloadItem::DS_Pending) << true << QStringList{ copy, "Remove", "Cancel" };
        QTest::newRow("running") << int(MediaDownloadItem::DS_Downloading) << true << QStringList{ copy, "Cancel" };
        QTest::newRow("finished") << int(MediaDownloadItem::DS_Finished) << true << QStringList{ copy, "Remove" };
        QTest::newRow("failed") << int(MediaDownloadItem::DS_Failed) << true << QStringList{ copy, "Remove" };
        QTest::newRow("cancelled") << int(MediaDownloadItem::DS_Canceled) << true << QStringList{ copy, "Remove" };
        QTest::newRow("running, no URL") << int(MediaDownloadItem::DS_Downloading) << false << QStringList{ "Cancel" };
        QTest::newRow("pending, no URL") << int(MediaDownloadItem::DS_Pending) << false << QStringList{ "Remove", "Cancel" };
    }
    void popupOffersWhatTheEntrysStateAllows()
    {
        QFETCH(int, status);
        QFETCH(bool, urlCopy);
        QFETCH(QStringList, titles);
        QmlDownloadManagerHelperObject helper;
        helper.set_appManager(m_manager.get());
        helper.createPopupMenuForDownloadItem(queued(Status(status), urlCopy));
        QCOMPARE(titlesOf(helper.popupMenuEntries()), titles);
        // Closing the menu must empty it, not just hide it.
        helper.popupMenuClosed();
        QCOMPARE(helper.popupMenuEntries()->count(), 0);
    }

    void popupActionsActOnTheirEntry()
    {
        QmlDownloadManagerHelperObject helper;
        helper.set_appManager(m_manager.get());
        MediaDownloadItem* pending = queued(MediaDownloadItem::DS_Pending);
        MediaDownloadItem* finished = queued(MediaDownloadItem::DS_Finished);

        helper.createPopupMenuForDownloadItem(pending);
        entryOf(helper.popupMenuEntries(), "Copy URL to clipboard")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), pending->media()->getUrl());
        // The menu is still the one opened above: triggering an action does not close it. The
        // cancelled entry also stays in the queue, which is why removing the other one leaves a
        // count of 1.
        entryOf(helper.popupMenuEntries(), "Cancel")->trigger();
        QCOMPARE(pending->downloadStatus(), MediaDownloadItem::DS_Canceled);

        helper.createPopupMenuForDownloadItem(finished);
        MenuInfoItem* remove = entryOf(helper.popupMenuEntries(), "Remove");
        remove->trigger();
        QCOMPARE(queue()->count(), 1);
        // Carries out the entry's deferred deletion now, so the second trigger meets an entry that
        // is really gone while its menu is still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The entry is gone; its menu's actions do nothing.
        remove->trigger();
        QCOMPARE(queue()->count(), 1);
    }

    // An entry left running by a camera that is gone can still be removed.
    void entryOfAGoneCameraCanBeRemoved()
    {
        QmlDownloadManagerHelperObject helper;
        helper.set_appManager(m_manager.get());
        MediaDownloadItem* running = queued(MediaDownloadItem::DS_Downloading);
        // With its camera alive a running entry is offered no Remove, as the table above shows;
        // dropping the camera is what brings it in.
        m_camera.reset();
        helper.createPopupMenuForDownloadItem(running);
        QVERIFY(titlesOf(helper.popupMenuEntries()).contains("Remove"));
    }

    void menusActOnTheWholeQueue()
    {
        QmlDownloadManagerHelperObject helper;
        // Without an application manager there are no menus yet.
        QCOMPARE(helper.topMenus()->count(), 0);
        helper.set_appManager(m_manager.get());
        QCOMPARE(titlesOf(helper.topMenus()), (QStringList{ "Cancel", "Clear" }));
        QCOMPARE(titlesOf(helper.bottomMenus()), QStringList{ "Close" });

        queued(MediaDownloadItem::DS_Pending);
        queued(MediaDownloadItem::DS_Downloading);
        // Clear leaves pending and running entries.
        entryOf(helper.topMenus(), "Clear")->trigger();
        QCOMPARE(queue()->count(), 2);
        // Watches the running entry. The pending one at index 0 is judged by its status instead,
        // because it turns to cancelled directly, while the running one is sent a cancel signal.
        QSignalSpy cancels(queue()->at(1), &MediaDownloadItem::cancelDownload);
        // Cancel asks first, naming how many files it would end; No keeps them.
        QSignalSpy questions(m_manager.get(), &AbstractManager::showQuestionDialog);
        // The refusal has to come first: it leaves both entries as they were, so the second
        // question again names 2 files.
        for (QuestionObject::Result answer : { QuestionObject::R_Cancel, QuestionObject::R_Ok }) {
            entryOf(helper.topMenus(), "Cancel")->trigger();
            QCOMPARE(questions.count(), answer == QuestionObject::R_Ok ? 2 : 1);
            auto* question = questions.constLast().at(0).value<QuestionObject*>();
            QCOMPARE(question->message(), QStringLiteral("2 files are still being downloaded.\n\nCancel all of them?"));
            QCOMPARE(question->questionType(), QuestionObject::QT_YesNo);
            emit question->finished(answer);
            QCOMPARE(queue()->at(0)->downloadStatus(),
                     answer == QuestionObject::R_Ok ? MediaDownloadItem::DS_Canceled : MediaDownloadItem::DS_Pending);
            QCOMPARE(cancels.count(), answer == QuestionObject::R_Ok ? 1 : 0);
        }
        // With nothing left to end there is nothing to ask.
        queue()->at(1)->update_downloadStatus(MediaDownloadItem::DS_Canceled);
        entryOf(helper.topMenus(), "Cancel")->trigger();
        QCOMPARE(questions.count(), 2);

        QSignalSpy closes(m_manager.get(), &AbstractManager::requestCurrentSubViewClose);
        // The number is arbitrary; it must come back as the first argument of the close request.
        helper.set_windowId(7);
        entryOf(helper.bottomMenus(), "Close")->trigger();
        QCOMPARE(closes.count(), 1);
        QCOMPARE(closes.at(0).at(0).toInt(), 7);
    }

    // Wherever the file is now: the photo library's answer moved the entry's
    // path along with it.
    void openingADownloadOpensItsFileOrSaysItIsGone()
    {
        QmlDownloadManagerHelperObject helper;
        helper.set_appManager(m_manager.get());
        QSignalSpy messages(m_manager.get(), &AbstractManager::showMessageDialog);
        // The recorder is shared by all tests, and the list is compared whole below.
        m_urls.urls.clear();
        QTemporaryDir dir;
        const QString path = dir.filePath("GOPR0001.MP4");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        MediaDownloadItem* pending = queued(MediaDownloadItem::DS_Pending);
        // An entry that is not finished opens nothing and raises no message, so the list below
        // holds the finished file's URL alone.
        helper.openDownloadedItem(pending);
        MediaDownloadItem* finished = queued(MediaDownloadItem::DS_Finished);
        finished->update_downloadedFilePath(path);
        helper.openDownloadedItem(finished);
        QCOMPARE(m_urls.urls, QList<QUrl>{ QUrl::fromLocalFile(path) });
        QCOMPARE(messages.count(), 0);
        // The keyboard's way to the same, and to its folder.
        helper.createPopupMenuForDownloadItem(finished);
        // The last two titles are missing for the table's finished entry, which was given no file
        // path.
        QCOMPARE(titlesOf(helper.popupMenuEntries()),
                 (QStringList{ "Copy URL to clipboard", "Remove", "Open in", "Show in folder" }));
        entryOf(helper.popupMenuEntries(), "Open in")->trigger();
        QCOMPARE(m_urls.urls.size(), 2);
        RecordingShareSheet sheet;
        ShareSheetBackend::select(&sheet);
        entryOf(helper.popupMenuEntries(), "Show in folder")->trigger();
        QCOMPARE(sheet.shared, QStringList{ path });
        // Named as it is now, "GOPR0001 (1).JPG" after the photo library took it.
        QCOMPARE(helper.placeText(dir.filePath("GOPR0001 (1).JPG")),
                 QStringLiteral("Saved as GOPR0001 (1).JPG in %1").arg(QDir::toNativeSeparators(dir.path())));
        QCOMPARE(helper.placeText(QString()), QString());

        // Moved away by the user since.
        QFile::remove(path);
        // The URL count stays at 2 and a message naming the path appears instead; showing the
        // folder adds a second message.
        helper.openDownloadedItem(finished);
        QCOMPARE(m_urls.urls.size(), 2);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.first().at(1).toString().contains(path));
        helper.showDownloadedItemInFolder(finished);
        QCOMPARE(messages.count(), 2);
        // Takes the local sheet out of use before it is destroyed on return.
        ShareSheetBackend::select(nullptr);
    }
};

// The clipboard needs a GUI application, so a guiless main would not do here.
QTEST_MAIN(TestQmlDownloadManagerHelperObject)
#include "tst_qmldownloadmanagerhelperobject.moc"
