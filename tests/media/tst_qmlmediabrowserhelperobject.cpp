/*
 * Drives the media browser's controller from opening the page to deleting files, against two kinds
 * of camera. MediaCamera keeps requests in its refreshes and deletes lists until the test answers
 * them, so the state between request and answer can be checked; a MediaRig has a simulated card
 * that shows which files really went. The reload starts once the helper has both camera and
 * manager. Spies on the manager catch dialogs and messages, and a test answers a question by
 * emitting finished() on its object. Manager, camera and helper are built anew for each test and
 * destroyed in a fixed order.
 */
#include "mediapagesupport.h"
#include "mediarig.h"

#include "camera/credentialstore.h"
#include "media/downloadbatch.h"
#include "media/gopromediamanager.h"
#include "media/mediadownloaditem.h"
#include "media/mediadownloadmanager.h"
#include "media/qmlmediabrowserhelperobject.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/questionobject.h"
#include "urlrecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <memory>

// The media browser's controller against a camera whose requests the test
// answers, in order, as late as it likes.
class TestQmlMediaBrowserHelperObject : public QObject
{
    Q_OBJECT

    InMemoryCredentialStore m_secrets;
    UrlRecorder m_urls;
    // Held by pointer so that a test can destroy the helper or the camera in the middle of a
    // request.
    std::unique_ptr<MediaTestAppManager> m_manager;
    std::unique_ptr<MediaCamera> m_camera;
    std::unique_ptr<QmlMediaBrowserHelperObject> m_helper;
    std::unique_ptr<QSignalSpy> m_progress;
    std::unique_ptr<QSignalSpy> m_questions;
    std::unique_ptr<QSignalSpy> m_messages;

    // The page opened: its reload answered with success.
    void openPage()
    {
        m_helper->set_camera(m_camera.get());
        m_helper->set_appManager(m_manager.get());
        QCOMPARE(m_camera->refreshes.size(), 1);
        // Takes the waiting callback off the list and calls it with result, text and data. The
        // progress dialog of this reload stays recorded, so after openPage() m_progress counts 1,
        // and later counts include it.
        m_camera->refreshes.takeFirst()(AppConstants::CR_Success, QString(), QByteArray());
    }

    // This and lastQuestion() need at least one recorded signal, while lastMessage() gives an
    // empty string when there is none. A message signal carries its heading as argument 0 and its
    // text as argument 1.
    ProgressObject* lastProgress() { return m_progress->last().at(0).value<ProgressObject*>(); }
    QuestionObject* lastQuestion() { return m_questions->last().at(0).value<QuestionObject*>(); }
    QString lastMessage() { return m_messages->isEmpty() ? QString() : m_messages->last().at(1).toString(); }

    // Names in queue order whatever the state of the entries, so ended downloads count until they
    // are removed.
    QStringList queuedNames()
    {
        QStringList names;
        for (MediaDownloadItem* item : m_manager->mediaDownloader()->items())
            names << item->media()->readableName();
        return names;
    }

    // Opens the file's own menu and triggers its "Delete"; the number of
    // questions asked before the "Delete".
    int deleteFromItsMenu(MediaItem* item)
    {
        m_helper->createPopupMenuForMediaItem(item);
        // Counted just before the trigger. If m_questions still has this count afterwards, the
        // deletion was turned down without asking.
        const int questions = m_questions->count();
        entryOf(m_helper->popupMenuEntries(), "Delete")->trigger();
        return questions;
    }

    // Without an argument it ticks the list of the test's own camera; tests with a MediaRig pass
    // the rig's camera.
    void tickAll(AbstractCamera* camera = nullptr)
    {
        for (MediaItem* item : (camera ? camera : m_camera.get())->mediaItems()->items())
            item->set_checked(true);
    }

private slots:
    void initTestCase()
    {
        // Set once, before init() builds the first camera. The store is a member of the test
        // object and so outlives the cameras of all tests.
        CredentialStore::setInstance(&m_secrets);
        m_urls.install();
    }

    void init()
    {
        m_manager.reset(new MediaTestAppManager);
        m_camera.reset(new MediaCamera);
        // The camera counts as connected before a helper sees it. The helper itself starts with
        // neither camera nor manager, since some tests look at what happens when one is set
        // without the other.
        m_camera->update_connectionState(AbstractCamera::CS_Connected);
        m_helper.reset(new QmlMediaBrowserHelperObject);
        // The spies attach before a test hands the manager to the helper; otherwise the progress
        // dialog of the first reload would be missed.
        m_progress.reset(new QSignalSpy(m_manager.get(), &AbstractManager::showProgressDialog));
        m_questions.reset(new QSignalSpy(m_manager.get(), &AbstractManager::showQuestionDialog));
        m_messages.reset(new QSignalSpy(m_manager.get(), &AbstractManager::showMessageDialog));
    }

    void cleanup()
    {
        // The helper goes first because it was given plain pointers to the camera and the manager.
        // Resetting is harmless where a test has destroyed the helper or the camera itself.
        m_helper.reset();
        m_camera.reset();
        m_progress.reset();
        m_questions.reset();
        m_messages.reset();
        m_manager.reset();
        // Objects left to deleteLater() are destroyed here and do not reach into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void openingReloadsOnceUnderAProgressDialog()
    {
        // The camera alone triggers no request and builds no menus; both wait for the manager.
        m_helper->set_camera(m_camera.get());
        QCOMPARE(m_camera->refreshes.size(), 0);
        QCOMPARE(m_helper->topMenus()->count(), 0);
        m_helper->set_appManager(m_manager.get());
        QCOMPARE(m_camera->calls, QStringList{ "media 1" });
        QCOMPARE(m_progress->count(), 1);
        QCOMPARE(lastProgress()->title(), QStringLiteral("Please wait..."));
        QCOMPARE(lastProgress()->message(), QStringLiteral("Reloading the media list from the camera."));
        // The sorted view sits directly on the camera's own list, so items a test adds to the
        // camera later appear on the page without a reload.
        QCOMPARE(m_helper->sortedMedia()->sourceModel(), m_camera->mediaItems());
        QCOMPARE(titlesOf(m_helper->topMenus()),
                 (QStringList{ "Select", "Sort", "Refresh", "Download", "Delete", "Clear cache" }));
        QCOMPARE(titlesOf(m_helper->bottomMenus()), (QStringList{ "Close", "Download manager", "Local media browser" }));
        QCOMPARE(entryOf(m_helper->topMenus(), "Sort")->subMenus()->count(), 8);

        // Has to watch before the answer is given, because the callback closes the dialog while it
        // runs.
        QSignalSpy finished(lastProgress(), &ProgressObject::finished);
        m_camera->refreshes.takeFirst()(AppConstants::CR_Error, QString(), QByteArray());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(m_messages->count(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("Error while loading media list from camera. The list shown is the one read before."));

        // Refresh again from the menu; the menus are not built twice.
        entryOf(m_helper->topMenus(), "Refresh")->trigger();
        QCOMPARE(m_camera->refreshes.size(), 1);
        QCOMPARE(m_helper->topMenus()->count(), 6);

        // The reason of a failure is told, and a list read with a part left
        // out says what was left out.
        m_camera->refreshes.takeFirst()(AppConstants::CR_Error, QStringLiteral("The camera answered 500."),
                                        QByteArray());
        QCOMPARE(lastMessage(), QStringLiteral("Error while loading media list from camera. The camera answered 500. "
                                               "The list shown is the one read before."));
        entryOf(m_helper->topMenus(), "Refresh")->trigger();
        m_camera->refreshes.takeFirst()(AppConstants::CR_Success, QStringLiteral("A group is left out."), QByteArray());
        // The first failure, the failure with a reason and the left out group make three messages.
        // The plain success that follows adds none.
        QCOMPARE(m_messages->count(), 3);
        QCOMPARE(lastMessage(), QStringLiteral("A group is left out."));
        entryOf(m_helper->topMenus(), "Refresh")->trigger();
        m_camera->refreshes.takeFirst()(AppConstants::CR_Success, QString(), QByteArray());
        QCOMPARE(m_messages->count(), 3);
    }

    void withoutCameraOrManagerNothingIsAsked()
    {
        // Covers three moments: a refresh with nothing set, the manager arriving without a camera,
        // and a refresh in that state.
        m_helper->refreshMediaItems();
        m_helper->set_appManager(m_manager.get());
        m_helper->refreshMediaItems();
        QCOMPARE(m_camera->refreshes.size(), 0);
        QCOMPARE(m_progress->count(), 0);
    }

    // The list request may take twenty seconds; the page may be gone by then.
    void answersAfterThePageClosedTouchNothingFreed()
    {
        openPage();
        entryOf(m_helper->topMenus(), "Refresh")->trigger();
        // A QPointer turns null when its object is destroyed, which lets the end of the test see
        // whether the dialog's object was freed.
        QPointer<ProgressObject> progress = lastProgress();
        m_helper.reset();
        // The callback outlives the page that asked: the error still reaches the user through the
        // manager, although the helper is gone.
        m_camera->refreshes.takeFirst()(AppConstants::CR_Error, QString(), QByteArray());
        QCOMPARE(lastMessage(), QStringLiteral("Error while loading media list from camera. The list shown is the one read before."));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!progress);
    }

    // A camera removed while its list or a deletion is under way answers
    // nothing more: its dialogs are told to close, and their objects go.
    void aCameraGoneClosesTheDialogsOfItsRequests()
    {
        openPage();
        m_camera->add("GOPR0001.JPG", MediaItem::MT_Photo);
        entryOf(m_helper->topMenus(), "Refresh")->trigger();
        QPointer<ProgressObject> reload = lastProgress();
        tickAll();
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        emit lastQuestion()->finished(QuestionObject::R_Ok);
        // The reload of openPage(), the Refresh and the deletion each showed a dialog.
        QCOMPARE(m_progress->count(), 3);
        QPointer<ProgressObject> deletion = lastProgress();
        QVERIFY(reload && deletion && reload != deletion);
        QSignalSpy reloadClosed(reload.data(), &ProgressObject::finished);
        QSignalSpy deletionClosed(deletion.data(), &ProgressObject::finished);
        m_helper.reset();
        // Closing the page alone leaves both objects alive, since their requests can still be
        // answered.
        QVERIFY(reload && deletion);
        m_camera.reset();
        QCOMPARE(reloadClosed.count(), 1);
        QCOMPARE(deletionClosed.count(), 1);
        // No deferred deletes are sent before this check, so the two objects have to be gone as
        // soon as the camera is destroyed.
        QVERIFY(!reload && !deletion);
    }

    void selectionMenusTickByType()
    {
        openPage();
        m_camera->add("GOPR0001.JPG", MediaItem::MT_Photo);
        m_camera->add("GOPR0002.MP4", MediaItem::MT_Video);
        // Belongs to neither type: "Select all" ticks it, while the photo and video entries must
        // leave it unticked.
        m_camera->add("GOPR0003.XYZ", MediaItem::MT_Unkown);
        auto ticked = [this] {
            QStringList names;
            for (MediaItem* item : m_camera->mediaItems()->items()) {
                if (item->checked())
                    names << item->readableName();
            }
            return names;
        };
        // "Select all" is not among the six titles of the top menu, so entryOf() has to look into
        // the submenus too.
        entryOf(m_helper->topMenus(), "Select all")->trigger();
        QCOMPARE(ticked().size(), 3);
        // Follows a full selection, so one remaining name shows that the entry replaces the ticks
        // and does not add to them.
        entryOf(m_helper->topMenus(), "Select all photos")->trigger();
        QCOMPARE(ticked(), QStringList{ "GOPR0001.JPG" });
        entryOf(m_helper->topMenus(), "Select all videos")->trigger();
        QCOMPARE(ticked(), QStringList{ "GOPR0002.MP4" });
        entryOf(m_helper->topMenus(), "Deselect all")->trigger();
        QVERIFY(ticked().isEmpty());

        entryOf(m_helper->topMenus(), "Videos first")->trigger();
        QCOMPARE(m_helper->sortedMedia()->get(0)->readableName(), QStringLiteral("GOPR0002.MP4"));
        entryOf(m_helper->topMenus(), "Sort by name desc.")->trigger();
        QCOMPARE(m_helper->sortedMedia()->get(0)->readableName(), QStringLiteral("GOPR0003.XYZ"));
    }

    void downloadQueuesTheTickedItemsInListOrder()
    {
        openPage();
        m_camera->add("GOPR0001.JPG", MediaItem::MT_Photo, 10, 3000);
        m_camera->add("GOPR0002.MP4", MediaItem::MT_Video, 10, 1000);
        m_camera->add("GOPR0003.JPG", MediaItem::MT_Photo, 10, 2000);
        // Nothing ticked: nothing queued, and the user is told so.
        entryOf(m_helper->topMenus(), "Download")->trigger();
        QVERIFY(queuedNames().isEmpty());
        QCOMPARE(lastMessage(), QStringLiteral("No media items are selected."));

        // Ticked in reverse, the third item before the first, so the queue order checked below can
        // only come from the list.
        m_camera->mediaItems()->at(2)->set_checked(true);
        m_camera->mediaItems()->at(0)->set_checked(true);
        entryOf(m_helper->topMenus(), "Download")->trigger();
        QCOMPARE(queuedNames(), (QStringList{ "GOPR0001.JPG", "GOPR0003.JPG" }));
        QCOMPARE(lastMessage(), QStringLiteral("The media items have been added to the download manager."));
        // Queuing leaves the ticks in place.
        QVERIFY(m_camera->mediaItems()->at(0)->checked());
        for (MediaDownloadItem* item : m_manager->mediaDownloader()->items()) {
            // A plain download must neither remove the file from the camera afterwards nor go
            // anywhere but the download manager's own target folder.
            QVERIFY(!item->deleteMediaFromCameraAfterDownload());
            QCOMPARE(item->targetPath(), m_manager->mediaDownloader()->targetPath());
        }
    }

    // Many ticked files are queued a slice per turn of the event loop, all of
    // them in list order, and the user is told once the last is queued.
    void downloadQueuesManyFilesInSlices()
    {
        openPage();
        // Three full slices and one file over, so the last slice is a short one.
        const int files = 3 * DownloadBatch::SliceFiles + 1;
        QStringList names;
        for (int i = 0; i < files; ++i) {
            // Pads the number to four digits: 7 gives GOPR0007.JPG. Names therefore sort in the
            // order in which they are added.
            names << QStringLiteral("GOPR%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
            m_camera->add(names.last(), MediaItem::MT_Photo, 10, 1000 + i);
        }
        tickAll();
        entryOf(m_helper->topMenus(), "Download")->trigger();
        // Before the event loop runs again, at most one slice may be queued, and the closing
        // message has to wait.
        QVERIFY(queuedNames().size() <= DownloadBatch::SliceFiles);
        QVERIFY(m_messages->isEmpty());
        QTRY_COMPARE(queuedNames().size(), files);
        QCOMPARE(queuedNames(), names);
        QTRY_COMPARE(m_messages->count(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("The media items have been added to the download manager."));
        // Asked again, the open entries serve: nothing is queued twice.
        entryOf(m_helper->topMenus(), "Download")->trigger();
        QTRY_COMPARE(m_messages->count(), 2);
        QCOMPARE(queuedNames().size(), files);
    }

    // One request at a time; an error stops the chain after one message.
    void deleteChainStopsAtTheFirstError()
    {
        openPage();
        m_camera->add("A.JPG", MediaItem::MT_Photo);
        m_camera->add("B.JPG", MediaItem::MT_Photo);
        m_camera->add("C.JPG", MediaItem::MT_Photo);
        tickAll();
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        QCOMPARE(lastQuestion()->message(), QStringLiteral("Do you really want to delete the selected files from the camera?\n\nA.JPG\nB.JPG\nC.JPG"
                                                           "\n\nNone of them has a copy on this computer."));
        QCOMPARE(lastQuestion()->questionType(), QuestionObject::QT_YesNo);
        emit lastQuestion()->finished(QuestionObject::R_Ok);
        QCOMPARE(lastProgress()->message(), QStringLiteral("Deleting media from the camera."));
        QSignalSpy finished(lastProgress(), &ProgressObject::finished);
        QCOMPARE(m_camera->deletes.size(), 1);
        // A.JPG is gone, and the answer itself sends the request for B.JPG. That is why the list
        // holds exactly one request both before and after.
        m_camera->answerDelete(AppConstants::CR_Success);
        QCOMPARE(m_camera->deletes.size(), 1);
        m_camera->answerDelete(AppConstants::CR_Error);
        // The error on B.JPG ends the chain, so no request for C.JPG follows.
        QCOMPARE(m_camera->deletes.size(), 0);
        QCOMPARE(m_camera->deletedNames, QStringList{ "A.JPG" });
        QCOMPARE(m_messages->count(), 1);
        // B.JPG is named by the error itself; the list of files that stayed holds C.JPG alone,
        // which was never sent.
        QCOMPARE(lastMessage(), QStringLiteral("Error while deleting media item.\nB.JPG\n\nThese files stayed on the camera:\n"
                                               "C.JPG: it was not sent after the camera refused an earlier delete."));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(m_camera->mediaItems()->count(), 2);
    }

    void cancelLetsTheRunningDeleteEndAndStartsNoOther()
    {
        openPage();
        for (const char* name : { "A.JPG", "B.JPG", "C.JPG", "D.JPG", "E.JPG" })
            m_camera->add(name, MediaItem::MT_Photo);
        tickAll();
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        emit lastQuestion()->finished(QuestionObject::R_Ok);
        ProgressObject* progress = lastProgress();
        QSignalSpy finished(progress, &ProgressObject::finished);
        m_camera->answerDelete(AppConstants::CR_Success);
        // The request for B.JPG is already out at this point. It is answered and counts as
        // deleted, while C.JPG, D.JPG and E.JPG are never requested.
        emit progress->cancel();
        m_camera->answerDelete(AppConstants::CR_Success);
        QCOMPARE(m_camera->deletes.size(), 0);
        QCOMPARE(m_camera->deletedNames, (QStringList{ "A.JPG", "B.JPG" }));
        QCOMPARE(finished.count(), 1);
    }

    void noOrNothingTickedDeletesNothing()
    {
        openPage();
        m_camera->add("A.JPG", MediaItem::MT_Photo);
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        QVERIFY(m_questions->isEmpty());
        QCOMPARE(lastMessage(), QStringLiteral("No media items are selected."));
        tickAll();
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        emit lastQuestion()->finished(QuestionObject::R_Cancel);
        QCOMPARE(m_camera->deletes.size(), 0);
        // Only the dialog from openPage(): after a No, no deletion dialog is shown.
        QCOMPARE(m_progress->count(), 1);
    }

    // Ticked files still waiting or being downloaded, or whose downloads
    // ended without a verified copy, stay on the camera (only delete after
    // download removes them, once their copy is verified); the question says
    // how many stay and why, and what it says holds whatever the downloads do
    // after the answer.
    void deleteLeavesQueuedFilesOnTheCamera()
    {
        openPage();
        for (const char* name : { "A.JPG", "B.JPG", "C.MP4", "D.JPG" })
            m_camera->add(name, MediaItem::MT_Photo);
        const QList<MediaItem*> items = m_camera->mediaItems()->items();
        items.at(1)->set_checked(true);
        items.at(2)->set_checked(true);
        entryOf(m_helper->topMenus(), "Download")->trigger();
        // The queue follows list order: at(0) is B.JPG, still waiting, and at(1) is C.MP4. D.JPG,
        // queued below, becomes at(2).
        MediaDownloadManager* queue = m_manager->mediaDownloader();
        queue->at(1)->update_downloadStatus(MediaDownloadItem::DS_Downloading);
        // A verified copy of a file leaves it free to go.
        m_camera->createMediaDownloadItem(items.at(3), CommandCallback(), false, QString());
        // The verified flag is set before the status, so whatever reacts to the end of the
        // download already finds the copy verified.
        queue->at(2)->update_copyVerified(true);
        queue->at(2)->update_downloadStatus(MediaDownloadItem::DS_Finished);

        // Only B.JPG and C.MP4 are ticked and both are held by the queue. With nothing left to
        // delete, a message takes the place of the question.
        const int questions = m_questions->count();
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        QCOMPARE(m_questions->count(), questions);
        QCOMPARE(lastMessage(), QStringLiteral("These 2 files are still waiting or being downloaded in the download "
                                               "queue. They stay on the camera until their downloads have ended."));

        tickAll();
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        // All four names are listed. B.JPG and C.MP4 are the two that stay, and A.JPG is the one
        // without a copy; D.JPG has a verified copy and is not mentioned again.
        QCOMPARE(lastQuestion()->message(),
                 QStringLiteral("Do you really want to delete the selected files from the camera?\n\nA.JPG\nB.JPG\nC.MP4\nD.JPG\n\n2 of them stay "
                                "on the camera: they are still waiting or being downloaded in the download queue.\n\n"
                                "One of them has no copy on this computer."));
        emit lastQuestion()->finished(QuestionObject::R_Ok);
        // The first download ends meanwhile, even with a verified copy: its
        // file stays, as the question said.
        queue->at(0)->update_copyVerified(true);
        queue->at(0)->update_downloadStatus(MediaDownloadItem::DS_Finished);
        // Each answer can put the next request into the list, so the loop runs until the chain has
        // sent its last one.
        while (!m_camera->deletes.isEmpty())
            m_camera->answerDelete(AppConstants::CR_Success);
        QCOMPARE(m_camera->deletedNames, (QStringList{ "A.JPG", "D.JPG" }));

        // A failed download leaves the only copy on the camera.
        queue->at(1)->update_downloadStatus(MediaDownloadItem::DS_Failed);
        tickAll();
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        QCOMPARE(lastQuestion()->message(),
                 QStringLiteral("Do you really want to delete the selected files from the camera?\n\nB.JPG\nC.MP4\n\nOne of them "
                                "stays on the camera: it is still waiting or being downloaded in the download queue, or "
                                "its download ended without a verified copy."));
        emit lastQuestion()->finished(QuestionObject::R_Ok);
        while (!m_camera->deletes.isEmpty())
            m_camera->answerDelete(AppConstants::CR_Success);
        QCOMPARE(m_camera->deletedNames, (QStringList{ "A.JPG", "D.JPG", "B.JPG" }));

        // C.MP4 with its failed download and E.JPG, newly queued, are all that is left. Neither
        // may go, so again there is a message and no question.
        m_camera->createMediaDownloadItem(m_camera->add("E.JPG", MediaItem::MT_Photo), CommandCallback(), false,
                                          QString());
        tickAll();
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        QCOMPARE(lastMessage(), QStringLiteral("These 2 files stay on the camera: they are still waiting or being "
                                               "downloaded in the download queue, or their downloads ended without a "
                                               "verified copy."));
    }

    // Against a camera: the ticked files are deleted while a queue runs in
    // which a cut, a 500 and a 404 fail. What the question said stays on the
    // camera stays, although every download ended before the answer; a later
    // delete takes the verified copies only.
    void deleteWhileAQueueWithFailuresRuns()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QStringList names{ "GOPR0001.JPG", "GOPR0002.JPG", "GOPR0003.JPG", "GOPR0004.JPG", "GOPR0005.JPG",
                                 "GOPR0006.JPG" };
        // Each file has 20000 bytes, which the questions below show as 0.02 MB.
        for (int i = 0; i < names.size(); ++i)
            rig.sim.card().addFile("100GOPRO", names.at(i), SimCard::generatedBytes(names.at(i), 0, 20000), 1000 + i);
        // The first file is only slowed down and still ends with a good copy. The next three fail,
        // and the last two have no fault set.
        rig.sim.setFileFault("100GOPRO", "GOPR0001.JPG", SimFault::delay(300));
        rig.sim.setFileFault("100GOPRO", "GOPR0002.JPG", SimFault::closeEarly(5000));
        rig.sim.setFileFault("100GOPRO", "GOPR0003.JPG", SimFault::httpError(500, "busy"));
        rig.sim.setFileFault("100GOPRO", "GOPR0004.JPG", SimFault::httpError(404, "gone"));
        m_helper->set_camera(rig.camera.get());
        m_helper->set_appManager(m_manager.get());
        QTRY_COMPARE(rig.camera->mediaItems()->count(), 6);
        QList<MediaDownloadItem*> entries;
        // Five of the six files are queued. GOPR0005.JPG is left out, which makes it the one file
        // the first deletion may take.
        for (const QString& name : names.mid(0, 4) + QStringList{ "GOPR0006.JPG" })
            entries << rig.camera->createMediaDownloadItem(rig.listed(name), CommandCallback(), false, folder.path());
        tickAll(rig.camera.get());
        // No event loop runs between queuing and this question, so all five downloads still count
        // as waiting or running, the failing ones included.
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        // The question names five files and sums up the rest: with six ticked, the sixth becomes
        // "and 1 more".
        QCOMPARE(lastQuestion()->message(),
                 QStringLiteral("Do you really want to delete the selected files from the camera?\n\nGOPR0001.JPG (0.02 MB)\nGOPR0002.JPG (0.02 MB)\n"
                                "GOPR0003.JPG (0.02 MB)\nGOPR0004.JPG (0.02 MB)\nGOPR0005.JPG (0.02 MB)\nand 1 more\n\n5 of them stay "
                                "on the camera: they are still waiting or being downloaded in the download queue.\n\n"
                                "One of them has no copy on this computer."));
        // The question is open while the downloads end. GOPR0001.JPG and GOPR0006.JPG have copies
        // by the time of the answer, but the question said they stay, so they must.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(entries.begin(), entries.end(), [](MediaDownloadItem* e) { return e->hasEnded(); }),
                                 TestTime::ms(15000));
        emit lastQuestion()->finished(QuestionObject::R_Ok);
        QTRY_VERIFY(!rig.sim.card().find("100GOPRO", "GOPR0005.JPG"));
        // A delete sent by mistake would reach the card a little later, so the test gives it time
        // before it looks.
        QTest::qWait(200);
        for (const QString& name : names.mid(0, 4) + QStringList{ "GOPR0006.JPG" })
            QVERIFY2(rig.sim.card().find("100GOPRO", name), qPrintable(name));

        tickAll(rig.camera.get());
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        // Five files are left, which is few enough to name them all. The three that stay are the
        // ones whose downloads failed; the other two have verified copies by now.
        QCOMPARE(lastQuestion()->message(),
                 QStringLiteral("Do you really want to delete the selected files from the camera?\n\nGOPR0001.JPG (0.02 MB)\nGOPR0002.JPG (0.02 MB)\n"
                                "GOPR0003.JPG (0.02 MB)\nGOPR0004.JPG (0.02 MB)\nGOPR0006.JPG (0.02 MB)\n\n3 of them stay "
                                "on the camera: they are still waiting or being downloaded in the download queue, or "
                                "their downloads ended without a verified copy."));
        emit lastQuestion()->finished(QuestionObject::R_Ok);
        QTRY_VERIFY(!rig.sim.card().find("100GOPRO", "GOPR0001.JPG") && !rig.sim.card().find("100GOPRO", "GOPR0006.JPG"));
        QTest::qWait(200);
        for (const QString& name : names.mid(1, 3))
            QVERIFY2(rig.sim.card().find("100GOPRO", name), qPrintable(name));
        // The rig is local to this test and takes its camera with it, so the helper that points to
        // that camera has to go first.
        m_helper.reset();
    }

    // The camera deletes a photo's RAW twin with it. A ticked photo whose
    // twin has no copy here stays, unless the twin is ticked too: then the
    // question says the twin goes, and the twin is deleted first. The same
    // holds for one file from its menu; the message after names what stayed.
    void deleteKeepsPhotosWhoseRawTwinHasNoCopy()
    {
        MediaRig rig;
        QVERIFY(rig.start(CameraModel::GoPro_Hero_6));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const char* base : { "GOPR0001", "GOPR0002", "GOPR0003" }) {
            // Three pairs of a JPG and its GPR twin, both with the same number and time, make the
            // six rows awaited below.
            const QString jpg = QStringLiteral("%1.JPG").arg(base), gpr = QStringLiteral("%1.GPR").arg(base);
            rig.sim.card().addFile("100GOPRO", jpg, SimCard::generatedBytes(jpg, 0, 20000), 1000);
            rig.sim.card().addFile("100GOPRO", gpr, SimCard::generatedBytes(gpr, 0, 50000), 1000);
        }
        m_helper->set_camera(rig.camera.get());
        m_helper->set_appManager(m_manager.get());
        QTRY_COMPARE(rig.camera->mediaItems()->count(), 6);
        MediaDownloadItem* copied = rig.camera->createMediaDownloadItem(rig.listed("GOPR0003.GPR"), CommandCallback(),
                                                                         false, folder.path());
        QTRY_VERIFY(copied->hasEnded());
        QVERIFY(copied->copyVerified());
        // With its queue entry gone, the copy of GOPR0003.GPR has to be known from somewhere other
        // than the queue; the question below still lets GOPR0003.JPG go.
        m_manager->mediaDownloader()->removeEndedDownloads();

        const QString stays = QStringLiteral("GOPR0001.JPG stays on the camera: its RAW twin GOPR0001.GPR has no copy on "
                                             "this computer, and the camera deletes the two together.");
        // The same refusal is checked twice, from the file's own menu and then by ticking it, and
        // neither way asks a question.
        const int questions = deleteFromItsMenu(rig.listed("GOPR0001.JPG"));
        QCOMPARE(m_questions->count(), questions);
        QCOMPARE(lastMessage(), stays);
        rig.listed("GOPR0001.JPG")->set_checked(true);
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        QCOMPARE(m_questions->count(), questions);
        QCOMPARE(lastMessage(), stays);

        // GOPR0001.JPG is still ticked, so three cases meet: its twin is neither ticked nor copied
        // and it stays; GOPR0002 is ticked with its twin and both go; GOPR0003.JPG goes because
        // its twin has a copy.
        for (const char* name : { "GOPR0002.JPG", "GOPR0002.GPR", "GOPR0003.JPG" })
            rig.listed(name)->set_checked(true);
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        // The three without a copy are GOPR0002.JPG, GOPR0002.GPR and GOPR0003.JPG. GOPR0001.JPG
        // is not counted, as it stays on the camera.
        QCOMPARE(lastQuestion()->message(),
                 QStringLiteral("Do you really want to delete the selected files from the camera?\n\nGOPR0001.JPG (0.02 MB)\nGOPR0002.JPG (0.02 MB)\n"
                                "GOPR0002.GPR\nGOPR0003.JPG (0.02 MB)\n\n") + stays
                     + QStringLiteral("\n\nGOPR0002.JPG goes with its RAW twin GOPR0002.GPR, which has no copy on this "
                                      "computer.\n\n3 of them have no copy on this computer."));
        emit lastQuestion()->finished(QuestionObject::R_Ok);
        QTRY_COMPARE(lastMessage(), QStringLiteral("These files stayed on the camera:\nGOPR0001.JPG: its RAW twin "
                                                   "GOPR0001.GPR has no copy on this computer."));
        QCOMPARE(m_messages->last().at(0).toString(), QStringLiteral("Info"));
        QStringList left;
        for (const SimCard::File& file : rig.sim.card().files())
            left << file.name;
        left.sort();
        // GOPR0003.GPR was never ticked, yet it is gone as well, because the camera removed it
        // together with its JPG.
        QCOMPARE(left, (QStringList{ "GOPR0001.GPR", "GOPR0001.JPG" }));
        QVERIFY(rig.listed("GOPR0001.JPG") && rig.listed("GOPR0001.GPR"));
        m_helper.reset();
    }

    // A photo whose RAW twin probe has not answered stays on the camera, by
    // its menu and when ticked: the camera may hold a twin it would delete
    // with it. The ticked video beside it goes.
    void deleteKeepsPhotosWhoseRawTwinIsNotKnownYet()
    {
        MediaRig rig;
        QVERIFY(rig.start(CameraModel::GoPro_Hero_6));
        GoProMediaManager* manager = rig.probeUnmarkedTwins(TestTime::ms(60000));
        QVERIFY(manager);
        rig.sim.card().addFile("100GOPRO", "GOPR0001.JPG", SimCard::generatedBytes("P", 0, 20000), 1000);
        rig.sim.card().addFile("100GOPRO", "GOPR0001.GPR", SimCard::generatedBytes("R", 0, 50000), 1000);
        rig.sim.card().addFile("100GOPRO", "GOPR0002.MP4", SimCard::generatedBytes("V", 0, 30000), 1001);
        // Slows the answer for the twin, so that the probe is still open while both deletions are
        // tried.
        rig.sim.setFileFault("100GOPRO", "GOPR0001.GPR", SimFault::delay(TestTime::ms(4000)));
        m_helper->set_camera(rig.camera.get());
        m_helper->set_appManager(m_manager.get());
        // Three files are on the card but only two are listed: the GPR gets no row until the probe
        // has found it.
        QTRY_COMPARE(rig.camera->mediaItems()->count(), 2);
        // The rest of the test depends on this state. Had the probe already answered, the messages
        // expected below would be different ones.
        QVERIFY(manager->rawTwinUnknown(rig.listed("GOPR0001.JPG")));

        const QString stays = QStringLiteral("GOPR0001.JPG stays on the camera: the camera has not said yet whether it "
                                             "has a RAW twin, which it would delete with it.");
        const int questions = deleteFromItsMenu(rig.listed("GOPR0001.JPG"));
        QCOMPARE(m_questions->count(), questions);
        QCOMPARE(lastMessage(), stays);

        rig.listed("GOPR0001.JPG")->set_checked(true);
        rig.listed("GOPR0002.MP4")->set_checked(true);
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        // Unlike the attempt from the menu, this one asks, because the ticked video can be
        // deleted.
        QCOMPARE(m_questions->count(), questions + 1);
        // Only the end of the text is compared: the photo with its reason, then the video as the
        // one file without a copy.
        QVERIFY2(lastQuestion()->message().endsWith(QStringLiteral("\n\n") + stays
                                                    + QStringLiteral("\n\nOne of them has no copy on this computer.")),
                 qPrintable(lastQuestion()->message()));
        emit lastQuestion()->finished(QuestionObject::R_Ok);
        QTRY_COMPARE(lastMessage(), QStringLiteral("These files stayed on the camera:\nGOPR0001.JPG: the camera has not "
                                                   "said yet whether it has a RAW twin, which it would delete with it."));
        QVERIFY(!rig.sim.card().find("100GOPRO", "GOPR0002.MP4"));
        QVERIFY(rig.sim.card().find("100GOPRO", "GOPR0001.JPG"));
        // Once the slow answer arrives, the twin gets its row, and its file is still on the card.
        QTRY_VERIFY_WITH_TIMEOUT(rig.listed("GOPR0001.GPR"), 10000);
        QVERIFY(rig.sim.card().find("100GOPRO", "GOPR0001.GPR"));
        m_helper.reset();
    }

    // The list is no longer true when the user answers: the newest file was
    // deleted on the camera and the next shot took its number. Neither the
    // ticked entry nor the one from its menu deletes the new file; the user
    // hears that it stayed and why.
    void deleteFromAStaleListKeepsTheNewFile()
    {
        MediaRig rig;
        QVERIFY(rig.start());
        SimCard& card = rig.sim.card();
        card.addFile("100GOPRO", "GOPR0001.JPG", SimCard::generatedBytes("old", 0, 48000), 1000);
        card.addFile("100GOPRO", "GOPR0002.JPG", SimCard::generatedBytes("two", 0, 20000), 1001);
        m_helper->set_camera(rig.camera.get());
        m_helper->set_appManager(m_manager.get());
        QTRY_COMPARE(rig.camera->mediaItems()->count(), 2);
        card.remove("100GOPRO", "GOPR0001.JPG");
        // Same folder, name and time as the removed file. Only the size differs, 61000 bytes
        // against 48000, so the size has to give the change away.
        card.addFile("100GOPRO", "GOPR0001.JPG", SimCard::generatedBytes("new", 0, 61000), 1000);

        // No refresh happens in between, so the page's list still describes the old file of 48000
        // bytes.
        tickAll(rig.camera.get());
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        emit lastQuestion()->finished(QuestionObject::R_Ok);
        // GOPR0002.JPG did not change and is deleted, so one stale entry does not hold up the
        // others.
        QTRY_VERIFY(!card.find("100GOPRO", "GOPR0002.JPG"));
        QTRY_COMPARE(lastMessage(), QStringLiteral("These files stayed on the camera:\nGOPR0001.JPG: it changed on the camera "
                                                   "since it was listed: its name holds a file of another size or time now."));
        QCOMPARE(card.find("100GOPRO", "GOPR0001.JPG")->size, 61000);

        // Remembered because the second attempt tells much the same story: only a higher count
        // proves that the user was told again.
        const int messages = m_messages->count();
        deleteFromItsMenu(rig.listed("GOPR0001.JPG"));
        emit lastQuestion()->finished(QuestionObject::R_Ok);
        QTRY_COMPARE(m_messages->count(), messages + 1);
        QVERIFY2(lastMessage().contains("GOPR0001.JPG: it changed on the camera since it was listed"), qPrintable(lastMessage()));
        QCOMPARE(card.find("100GOPRO", "GOPR0001.JPG")->size, 61000);
        // One delete request in all, the one for GOPR0002.JPG. For the changed file none was sent,
        // neither when ticked nor from its menu.
        QCOMPARE(rig.sim.requestsTo("/gp/gpControl/command/storage/delete").size(), 1);
        m_helper.reset();
    }

    // The page closed while a chain of deletes runs: the one under way ends,
    // no further one starts, and the progress dialog closes.
    void deleteChainEndsWithThePage()
    {
        openPage();
        m_camera->add("A.JPG", MediaItem::MT_Photo);
        m_camera->add("B.JPG", MediaItem::MT_Photo);
        tickAll();
        entryOf(m_helper->topMenus(), "Delete")->trigger();
        emit lastQuestion()->finished(QuestionObject::R_Ok);
        // Watches the progress object and not the helper, so it can still count the closing after
        // the page is destroyed.
        QSignalSpy finished(lastProgress(), &ProgressObject::finished);
        m_helper.reset();
        // Answers the request for A.JPG with the helper already gone. The empty list that follows
        // shows that B.JPG was not sent.
        m_camera->answerDelete(AppConstants::CR_Success);
        QCOMPARE(m_camera->deletes.size(), 0);
        QCOMPARE(finished.count(), 1);
    }

    void popupMenuOfOneItem()
    {
        openPage();
        MediaItem* photo = m_camera->add("GOPR0001.JPG", MediaItem::MT_Photo);
        m_helper->createPopupMenuForMediaItem(photo);
        QCOMPARE(titlesOf(m_helper->popupMenuEntries()),
                 (QStringList{ "Info", "Open in", "Copy URL to clipboard", "Download", "Delete" }));
        entryOf(m_helper->popupMenuEntries(), "Info")->trigger();
        QCOMPARE(m_messages->last().at(0).toString(), QStringLiteral("File information"));
        QCOMPARE(lastMessage(), photo->getInformationText());
        entryOf(m_helper->popupMenuEntries(), "Copy URL to clipboard")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), photo->getUrl());
        // The recorder is shared by all tests, so what earlier ones opened is cleared before the
        // comparison.
        m_urls.urls.clear();
        entryOf(m_helper->popupMenuEntries(), "Open in")->trigger();
        QCOMPARE(m_urls.urls, QList<QUrl>{ QUrl(photo->getUrl()) });
        entryOf(m_helper->popupMenuEntries(), "Download")->trigger();
        QCOMPARE(queuedNames(), QStringList{ "GOPR0001.JPG" });
        QCOMPARE(lastMessage(), QStringLiteral("The media item has been added to the download manager."));

        // A file in the queue stays on the camera until its download ends.
        const int questions = m_questions->count();
        entryOf(m_helper->popupMenuEntries(), "Delete")->trigger();
        QCOMPARE(m_questions->count(), questions);
        QCOMPARE(lastMessage(), QStringLiteral("This file is still waiting or being downloaded in the download queue. "
                                               "It stays on the camera until its download has ended."));
        // Ends the download without a copy while its entry stays in the queue, so the next refusal
        // has a different wording.
        emit m_manager->mediaDownloader()->at(0)->cancelDownload();
        // So does one whose download ended without a copy, until its entry is cleared.
        entryOf(m_helper->popupMenuEntries(), "Delete")->trigger();
        QCOMPARE(m_questions->count(), questions);
        QCOMPARE(lastMessage(), QStringLiteral("This file stays on the camera: it is still waiting or being downloaded "
                                               "in the download queue, or its download ended without a verified copy."));
        // With the entry removed, nothing in the queue holds the file back, and the same menu
        // entry now leads to a question.
        m_manager->mediaDownloader()->removeEndedDownloads();

        // Deleting one file asks first, and a failure is shown.
        entryOf(m_helper->popupMenuEntries(), "Delete")->trigger();
        QCOMPARE(m_camera->deletes.size(), 0);
        QCOMPARE(lastQuestion()->message(), QStringLiteral("Do you really want to delete the selected file from the camera?\n\nGOPR0001.JPG"
                                                           "\n\nIt has no copy on this computer."));
        emit lastQuestion()->finished(QuestionObject::R_Ok);
        m_camera->answerDelete(AppConstants::CR_Error);
        // A single file has no others waiting behind it, so the error comes without a list of
        // files that stayed.
        QCOMPARE(lastMessage(), QStringLiteral("Error while deleting media item.\nGOPR0001.JPG"));
        QCOMPARE(m_camera->mediaItems()->count(), 1);
        m_helper->popupMenuClosed();
        QCOMPARE(m_helper->popupMenuEntries()->count(), 0);

        // Without a URL to copy, the menu loses "Open in" along with "Copy URL to clipboard".
        photo->update_supportsUrlCopy(false);
        m_helper->createPopupMenuForMediaItem(photo);
        QCOMPARE(titlesOf(m_helper->popupMenuEntries()), (QStringList{ "Info", "Download", "Delete" }));
        m_urls.urls.clear();
        // Called directly, past the menu that no longer offers it: the method has to check for
        // itself and open nothing.
        m_helper->openMediaItem(photo);
        QVERIFY(m_urls.urls.isEmpty());

        // A refresh deleted the item while its menu was open.
        MenuInfoItem* info = entryOf(m_helper->popupMenuEntries(), "Info");
        const int messages = m_messages->count();
        m_camera->mediaItems()->clear();
        // Makes sure the item is really destroyed and not merely scheduled for it; the entry may
        // then neither use it nor show a message.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        info->trigger();
        QCOMPARE(m_messages->count(), messages);
    }
};

QTEST_MAIN(TestQmlMediaBrowserHelperObject)
#include "tst_qmlmediabrowserhelperobject.moc"
