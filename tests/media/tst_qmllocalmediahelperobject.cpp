/*
 * Tests the local media page's controller on files written into a fresh temporary folder. init()
 * points the export path setting, the database and the two platform back ends at what the test
 * owns, and cleanup() lets go of them in reverse dependence. A test writes its files first, since
 * giving the helper its manager is what lists the folder. From then on it works through menu
 * entries found by title, and answers a question by emitting finished() on the object a signal spy
 * caught. Results are read from the sorted list, the disk, the thumbnail database and the spied
 * messages.
 */
#include "app/appmanager.h"
#include "media/fileitem.h"
#include "media/qmllocalmediahelperobject.h"
#include "platform/ios/iosgallerysaver.h"
#include "platform/ios/newfileevent.h"
#include "platform/ios/photolibrary.h"
#include "recordingsharesheet.h"
#include "settings/globalsettings.h"
#include "storage/databasemanager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>
#include <memory>

namespace {

class TestAppManager : public AppManager
{
public:
    TestAppManager() : AppManager(nullptr) {}
};

// Refuses every file, as a photo library on a full disk does, and has no
// folders of its own.
class RefusingLibrary : public PhotoLibrary
{
public:
    Outcome addFile(const QString&, bool, bool, const std::atomic_bool&) override
    {
        return { QString(), QStringLiteral("The library takes nothing.") };
    }
};

// Two calls with the same colour give equal images, so a test can store one and compare what it
// reads back with a second.
QImage thumbnail(Qt::GlobalColor colour)
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QStringList titlesOf(MenuInfoItemList* menu)
{
    QStringList titles;
    for (MenuInfoItem* entry : menu->items())
        titles << entry->title();
    return titles;
}

// Returns the first entry with that title, or null. Callers trigger the result at once, so they
// ask only for titles the menu holds.
MenuInfoItem* entryOf(MenuInfoItemList* menu, const QString& title)
{
    for (MenuInfoItem* entry : menu->items()) {
        if (entry->title() == title)
            return entry;
    }
    return nullptr;
}

} // namespace

// The local media page's controller over a real download folder.
class TestQmlLocalMediaHelperObject : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // A subfolder of m_dir. The database is set up on m_dir itself, outside the folder being
    // listed.
    QString m_folder;
    // The back ends get pointers to these two members, so both outlive each test; the recorded
    // shares are emptied in init().
    RecordingShareSheet m_share;
    RefusingLibrary m_library;

    // Fills the file with size bytes and returns its full path. A name may contain a subfolder,
    // which has to exist already.
    QString write(const QString& name, int size = 100)
    {
        const QString path = m_folder + "/" + name;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(size, 'm'));
        return path;
    }

    // Sorted here, so comparisons do not depend on the page's own order. The sort is case
    // sensitive: "GOPR0006.DNG" comes before "clip.mp4", and a leading dot before both.
    QStringList listed(QmlLocalMediaHelperObject& helper)
    {
        QStringList names;
        for (int i = 0; i < helper.sortedMedia()->rowCount(); ++i)
            names << helper.sortedMedia()->get(i)->readableName();
        names.sort();
        return names;
    }

    FileItem* itemNamed(QmlLocalMediaHelperObject& helper, const QString& name)
    {
        for (int i = 0; i < helper.sortedMedia()->rowCount(); ++i) {
            if (helper.sortedMedia()->get(i)->readableName() == name)
                return helper.sortedMedia()->get(i);
        }
        return nullptr;
    }

    // Makes the file undeletable: a folder with something in it in its place.
    void blockRemoval(const QString& path)
    {
        // mkpath() cannot make a folder where a file of that name stands, so the file goes first.
        // The inner file then keeps the folder from being removed as an empty one.
        QFile::remove(path);
        QDir().mkpath(path);
        QFile inner(path + "/inside");
        QVERIFY(inner.open(QIODevice::WriteOnly));
    }

private slots:
    void init()
    {
        // Destroys the previous test's folder too, which is possible because cleanup() has already
        // deleted the database instance that worked in it.
        m_dir.reset(new QTemporaryDir);
        m_folder = m_dir->filePath("Documents");
        QDir().mkpath(m_folder);
        GlobalSettings::instance()->update_lastMediaExportPath(m_folder);
        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        m_share.shared.clear();
        ShareSheetBackend::select(&m_share);
        PhotoLibraryBackend::select(&m_library);
    }

    void cleanup()
    {
        // Work still running in the global pool could otherwise meet a back end or a database that
        // is being taken away.
        QThreadPool::globalInstance()->waitForDone();
        ShareSheetBackend::select(nullptr);
        PhotoLibraryBackend::select(nullptr);
        // Carries out pending deleteLater() calls now, while the database instance still exists
        // for destructors that might use it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete DatabaseManager::instance();
    }

    // Only media files of the folder itself, those the photo library never
    // takes among them; never a download still being written or left over by
    // a failed one.
    void listsTheMediaFilesOfTheFolderOnly()
    {
        write("GOPR0001.JPG");
        write("clip.mp4");
        write(".hidden.jpg");
        write("GOPR0002.MP4.part");
        write("GOPR0003.JPG.part");
        write("GOPR0004.THM");
        write("GL010005.LRV");
        write("GOPR0006.DNG");
        write("notes.txt");
        // A folder whose name ends like a video: neither it nor the file inside it may turn up in
        // the list.
        QDir().mkpath(m_folder + "/100GOPRO.mp4");
        write("100GOPRO.mp4/inner.mp4");
        TestAppManager manager;
        QmlLocalMediaHelperObject helper;
        helper.set_appManager(&manager);
        // Nine files lie directly in the folder. The two partial downloads and the text file drop
        // out, which leaves six.
        QCOMPARE(listed(helper), (QStringList{ ".hidden.jpg", "GL010005.LRV", "GOPR0001.JPG", "GOPR0004.THM",
                                               "GOPR0006.DNG", "clip.mp4" }));
        QCOMPARE(titlesOf(helper.topMenus()), (QStringList{ "Select", "Refresh", "Delete" }));
        QCOMPARE(titlesOf(helper.bottomMenus()), QStringList{ "Close" });

        // Refresh lists anew: ticks are gone, new files are there.
        itemNamed(helper, "clip.mp4")->set_checked(true);
        write("later.mov");
        entryOf(helper.topMenus(), "Refresh")->trigger();
        // The six from before and later.mov.
        QCOMPARE(listed(helper).size(), 7);
        QVERIFY(listed(helper).contains("later.mov"));
        QVERIFY(!itemNamed(helper, "clip.mp4")->checked());
        QCOMPARE(titlesOf(helper.topMenus()).size(), 3);
    }

    // The page says where downloads end up: the download folder, and the
    // photo library's folders where it has them.
    void theNoteNamesWhereDownloadsEndUp()
    {
        TestAppManager manager;
        QmlLocalMediaHelperObject helper;
        helper.set_appManager(&manager);
        QVERIFY(helper.foldersNote().contains(m_folder));
        QVERIFY(!helper.foldersNote().contains("Ostravel"));

        FolderPhotoLibrary library(m_dir->filePath("Pictures"), m_dir->filePath("Videos"), m_dir->filePath("journal"));
        PhotoLibraryBackend::select(&library);
        // Created after the back end was switched, so the single signal counted below comes from
        // the Refresh.
        QSignalSpy changed(&helper, &QmlLocalMediaHelperObject::foldersNoteChanged);
        entryOf(helper.topMenus(), "Refresh")->trigger();
        QCOMPARE(changed.count(), 1);
        for (const QString& folder : { m_folder, m_dir->filePath("Pictures/Ostravel"), m_dir->filePath("Videos/Ostravel") })
            QVERIFY2(helper.foldersNote().contains(folder), qPrintable(helper.foldersNote()));
    }

    // A download the photo library refused stays with its thumbnail, which the
    // list finds under the key the application manager stored it with.
    void refusedDownloadShowsItsStoredThumbnail()
    {
        TestAppManager manager;
        const QString path = write("GOPR0005.GPR", 5000);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Moves the modification time 120 seconds ahead, away from the moment of saving. Both the
        // description below and the page's item are read from the file after this change, so their
        // keys must agree with the stored one.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime));
        file.close();
        // The event is only queued here; it is delivered once QTRY_VERIFY below runs the event
        // loop.
        QCoreApplication::postEvent(qApp, new NewFileEvent(NewFileEvent::NFA_SaveToGallery, path, 0,
                                                           QVariant::fromValue(thumbnail(Qt::darkCyan))));
        const std::unique_ptr<FileItem> described(FileItem::fromLocalFile(QFileInfo(path)));
        // Having no saver is also true before the event is delivered, so the wait asks for the
        // stored thumbnail as well.
        QTRY_VERIFY(manager.findChildren<IOSGallerySaver*>().isEmpty()
                    && !DatabaseManager::instance()->loadThumbnail(described->hashKey()).isNull());
        QVERIFY(QFileInfo::exists(path));

        // The counterpart without a stored thumbnail: its icon has to stay null.
        write("other.jpg");
        QmlLocalMediaHelperObject helper;
        helper.set_appManager(&manager);
        FileItem* refused = itemNamed(helper, "GOPR0005.GPR");
        QVERIFY(refused);
        QCOMPARE(refused->icon(), thumbnail(Qt::darkCyan));
        QVERIFY(itemNamed(helper, "other.jpg")->icon().isNull());
    }

    // Yes deletes the ticked files with their thumbnails; a file that cannot
    // be deleted keeps its row, and the user hears of it once.
    void deletingTickedFilesKeepsAndReportsThoseThatStay()
    {
        TestAppManager manager;
        write("a.jpg");
        write("b.jpg");
        write("c.jpg");
        write("d.jpg");
        QmlLocalMediaHelperObject helper;
        helper.set_appManager(&manager);
        FileItem* a = itemNamed(helper, "a.jpg");
        DatabaseManager::instance()->saveThumbnail(a->hashKey(), thumbnail(Qt::red), TT_LocalFile);
        a->set_checked(true);
        itemNamed(helper, "b.jpg")->set_checked(true);
        itemNamed(helper, "c.jpg")->set_checked(true);
        // The files become folders only after the listing, as a folder would not have been listed
        // at all.
        blockRemoval(m_folder + "/b.jpg");
        blockRemoval(m_folder + "/c.jpg");
        // Copied now, because the item may be gone with its row when the key is needed after the
        // deletion.
        const uint keyOfA = a->hashKey();

        QSignalSpy questions(&manager, &AbstractManager::showQuestionDialog);
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        entryOf(helper.topMenus(), "Delete")->trigger();
        QCOMPARE(questions.count(), 1);
        auto* question = questions.at(0).at(0).value<QuestionObject*>();
        QCOMPARE(question->message(), QStringLiteral("Do you really want to delete the selected local files?\n\na.jpg\nb.jpg\nc.jpg"));
        QCOMPARE(question->questionType(), QuestionObject::QT_YesNo);
        emit question->finished(QuestionObject::R_Ok);

        QCOMPARE(listed(helper), (QStringList{ "b.jpg", "c.jpg", "d.jpg" }));
        QVERIFY(!QFileInfo::exists(m_folder + "/a.jpg"));
        QVERIFY(DatabaseManager::instance()->loadThumbnail(keyOfA).isNull());
        // Two files failed, yet there is one message, and it names both.
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.at(0).at(1).toString().contains("b.jpg"));
        QVERIFY(messages.at(0).at(1).toString().contains("c.jpg"));

        // No: nothing happens.
        entryOf(helper.topMenus(), "Delete")->trigger();
        emit questions.last().at(0).value<QuestionObject*>()->finished(QuestionObject::R_Cancel);
        QCOMPARE(listed(helper).size(), 3);
        QCOMPARE(messages.count(), 1);
    }

    void popupMenuSharesDeletesAndOpensTheOneFile()
    {
        TestAppManager manager;
        write("one.jpg");
        write("two.mp4");
        QmlLocalMediaHelperObject helper;
        helper.set_appManager(&manager);
        QSignalSpy questions(&manager, &AbstractManager::showQuestionDialog);
        QSignalSpy messages(&manager, &AbstractManager::showMessageDialog);
        // A tick on the other file: what is chosen in the menu of one.jpg must not touch two.mp4.
        itemNamed(helper, "two.mp4")->set_checked(true);

        FileItem* one = itemNamed(helper, "one.jpg");
        helper.createPopupMenuForMediaItem(one);
        QCOMPARE(titlesOf(helper.popupMenuEntries()), (QStringList{ "Save", "Delete", "Open in" }));
        // Shares the file whose menu was opened, whatever is ticked.
        entryOf(helper.popupMenuEntries(), "Save")->trigger();
        QCOMPARE(m_share.shared, QStringList{ QFileInfo(m_folder + "/one.jpg").absoluteFilePath() });
        helper.popupMenuClosed();
        QCOMPARE(helper.popupMenuEntries()->count(), 0);

        // A file that failed to go keeps its row, and the user is told.
        helper.createPopupMenuForMediaItem(one);
        blockRemoval(m_folder + "/one.jpg");
        entryOf(helper.popupMenuEntries(), "Delete")->trigger();
        QCOMPARE(questions.count(), 1);
        QCOMPARE(questions.at(0).at(0).value<QuestionObject*>()->message(),
                 QStringLiteral("Do you really want to delete the selected file?\n\none.jpg"));
        emit questions.at(0).at(0).value<QuestionObject*>()->finished(QuestionObject::R_Ok);
        QCOMPARE(listed(helper), (QStringList{ "one.jpg", "two.mp4" }));
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.at(0).at(1).toString().contains("one.jpg"));

        FileItem* two = itemNamed(helper, "two.mp4");
        helper.createPopupMenuForMediaItem(two);
        entryOf(helper.popupMenuEntries(), "Delete")->trigger();
        emit questions.last().at(0).value<QuestionObject*>()->finished(QuestionObject::R_Ok);
        QCOMPARE(listed(helper), QStringList{ "one.jpg" });
        QVERIFY(!QFileInfo::exists(m_folder + "/two.mp4"));
        // Still the message about one.jpg, so a deletion that works is silent.
        QCOMPARE(messages.count(), 1);

        // A file gone behind the page's back cannot be shared; the user hears why.
        QDir(m_folder + "/one.jpg").removeRecursively();
        helper.createPopupMenuForMediaItem(itemNamed(helper, "one.jpg"));
        entryOf(helper.popupMenuEntries(), "Save")->trigger();
        QCOMPARE(messages.count(), 2);
    }

    void withoutManagerNothingIsListed()
    {
        // With a file present, the empty list below is due to the missing manager and not to an
        // empty folder.
        write("a.jpg");
        QmlLocalMediaHelperObject helper;
        helper.refreshMediaItems();
        QCOMPARE(helper.sortedMedia()->rowCount(), 0);
        QCOMPARE(helper.topMenus()->count(), 0);
    }
};

QTEST_MAIN(TestQmlLocalMediaHelperObject)
#include "tst_qmllocalmediahelperobject.moc"
