/*
 * Checks how a finished download gets into the picture or video album folder, and what is left on
 * disk when that fails, is stopped or is cut off by a kill. Each test works in a fresh temporary
 * root that holds the download folder, both albums and the journal. Some tests call a library's
 * addFile directly; others select the library as backend and go through the saver, which answers
 * later by its finished signal. Tests of an interrupted copy then run a second library object on
 * the same root, as the next start would, and compare the files found with a full list.
 */
#include "filesizelimit.h"
#include "platform/ios/iosgallerysaver.h"
#include "platform/ios/photolibrary.h"
#include "separatedisklibrary.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <sys/stat.h>

namespace {

// Refuses without touching the disk: an empty place and a problem text are what a failed addFile
// gives back.
class RefusingLibrary : public PhotoLibrary
{
public:
    Outcome addFile(const QString &, bool, bool, const std::atomic_bool &) override
    {
        return {QString(), QStringLiteral("The folder is full.")};
    }
};

// A file that cannot be opened reads as empty, so comparing with contents that are not empty also
// fails when the file is missing.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY returns from this helper only: the test is marked as failed, but its caller
// runs on. The file is flushed and closed when it goes out of scope, so its contents are on disk
// on return.
void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Three MiB and 17 bytes, so the length is no whole number of MiB and a copy in pieces is likely
// to end with a short one. The name at the end makes the last bytes differ from file to file: a
// copy cut short or a mixed-up file fails the comparison.
QByteArray contentsFor(const QString &name)
{
    return QByteArray(3 * 1024 * 1024 + 17, 'x') + name.toLatin1();
}

// Gives 0 when the file is missing. Two paths on one file system with the same inode number are
// the same file, which tells a rename from a copy.
ino_t inodeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// Every file of both album folders and of the journal, hidden ones too, as
// paths below root.
QStringList libraryFiles(const QString &root)
{
    QStringList files;
    // The journal is listed with the albums, so a note left behind fails a comparison just as a
    // stray copy does. A folder that does not exist adds nothing.
    for (const QString &folder : {QStringLiteral("Pictures/Ostravel"), QStringLiteral("Videos/Ostravel"),
                                  QStringLiteral("journal")}) {
        for (const QString &name : QDir(root + "/" + folder).entryList(QDir::Files | QDir::Hidden))
            files << folder + "/" + name;
    }
    // Tests compare whole lists, so the order must not depend on how the folders were read.
    files.sort();
    return files;
}

// The stop flag for work that shall run to its end; a true flag asks the library to stop.
const std::atomic_bool kGoOn{false};

// Records what a folder sync finds: whether the source and the journal note
// are still there when the album folder is synced; it can fail the sync.
class SyncWatchingLibrary : public SeparateDiskLibrary
{
public:
    using SeparateDiskLibrary::SeparateDiskLibrary;

    // The test sets these before addFile, because syncFolder reads them while the copy is being
    // made.
    QString source;
    QString journal;
    int failWith = 0;
    QStringList syncs;

protected:
    int syncFolder(const QString &folder) override
    {
        // A note is a .json file in the journal folder; one is enough.
        const bool notes = !QDir(journal).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty();
        // The state is taken before the real sync runs. The flags print as 1 or 0, for example
        // "Ostravel source:1 note:1", and one line per call lets the test count the syncs too.
        syncs << QStringLiteral("%1 source:%2 note:%3").arg(QDir(folder).dirName()).arg(QFile::exists(source)).arg(notes);
        // A value other than 0 is returned in place of the real sync, which is then not run.
        return failWith != 0 ? failWith : SeparateDiskLibrary::syncFolder(folder);
    }
};

} // namespace

// init and cleanup run around each test function and each data row, so no row sees the files or
// the selected library of the one before.
class TestPhotoLibrary : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString root() const { return m_dir->path(); }
    // The download folder lies beside the albums and the journal, so libraryFiles does not list
    // it.
    QString downloaded(const QString &name) const { return root() + "/download/" + name; }

    // The photo library of the next start, on the same folders.
    void finishAtNextStart()
    {
        // A new object has only the folders to go by: what the first library held in memory does
        // not help it.
        SeparateDiskLibrary nextStart(root());
        nextStart.finishInterrupted(kGoOn);
    }

private slots:
    void init()
    {
        // Replacing the old directory object also deletes that directory with its contents.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }
    // The selected libraries are local variables of the tests, so the selection must not outlast
    // the test. This runs after a failed test too.
    void cleanup() { PhotoLibraryBackend::select(nullptr); }

    void kindsGoByTheSuffix_data()
    {
        QTest::addColumn<QString>("name");
        // The kind travels as int, so the table needs no registered metatype for the enum.
        QTest::addColumn<int>("kind");
        QTest::newRow("photo") << "GOPR0001.JPG" << int(PhotoLibrary::Photo);
        QTest::newRow("photo, other spelling") << "img.jpeg" << int(PhotoLibrary::Photo);
        QTest::newRow("GoPro RAW") << "GOPR0001.GPR" << int(PhotoLibrary::Photo);
        QTest::newRow("DNG RAW") << "GOPR0001.dng" << int(PhotoLibrary::Photo);
        QTest::newRow("video") << "GH010001.MP4" << int(PhotoLibrary::Video);
        QTest::newRow("QuickTime video") << "clip.mov" << int(PhotoLibrary::Video);
        QTest::newRow("low-resolution proxy") << "GL010001.LRV" << int(PhotoLibrary::NotMedia);
        QTest::newRow("thumbnail") << "GOPR0001.THM" << int(PhotoLibrary::NotMedia);
        QTest::newRow("sound") << "GOPR0001.WAV" << int(PhotoLibrary::NotMedia);
        // The last suffix counts: "GOPR0001.JPG.part" goes by "part", not by "JPG".
        QTest::newRow("unfinished download") << "GOPR0001.JPG.part" << int(PhotoLibrary::NotMedia);
        QTest::newRow("no suffix") << "GOPR0001" << int(PhotoLibrary::NotMedia);
    }
    void kindsGoByTheSuffix()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        // The path names no real file, so the kind has to come from the name alone.
        QCOMPARE(int(PhotoLibrary::kindOf("/somewhere/" + name)), kind);
    }

    // Each case on one disk, where the file is renamed into the album, and
    // across two, where it is copied and the source removed.
    void addsIntoTheAlbumOfItsKind_data()
    {
        QTest::addColumn<bool>("acrossDisks");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("keepSource");
        QTest::addColumn<bool>("sourceExists");
        QTest::addColumn<QStringList>("alreadyInAlbum");
        QTest::addColumn<bool>("albumBlocked");
        QTest::addColumn<QString>("placedAt");

        for (const bool across : {false, true}) {
            const QString road = across ? " across disks" : " on one disk";
            // Fills in the first column, so the rows below start with fileName. Nine cases on two
            // roads make 18 rows.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(name + road)) << across;
            };
            row("photo") << "GOPR0001.JPG" << false << true << QStringList() << false << "Pictures/Ostravel/GOPR0001.JPG";
            row("RAW photo") << "GOPR0002.GPR" << false << true << QStringList() << false << "Pictures/Ostravel/GOPR0002.GPR";
            row("DNG photo") << "GOPR0003.DNG" << false << true << QStringList() << false << "Pictures/Ostravel/GOPR0003.DNG";
            row("video") << "GH010004.MP4" << false << true << QStringList() << false << "Videos/Ostravel/GH010004.MP4";
            row("kept source") << "GOPR0005.JPG" << true << true << QStringList() << false << "Pictures/Ostravel/GOPR0005.JPG";
            // The name itself and "(1)" are taken, so the new file has to become "(2)".
            row("name clash") << "GOPR0006.JPG" << false << true
                              << QStringList{"Pictures/Ostravel/GOPR0006.JPG", "Pictures/Ostravel/GOPR0006 (1).JPG"}
                              << false << "Pictures/Ostravel/GOPR0006 (2).JPG";
            // An empty placedAt stands for an expected error in this row and the ones below.
            row("proxy video") << "GL010007.LRV" << false << true << QStringList() << false << "";
            row("missing file") << "GOPR0008.JPG" << false << false << QStringList() << false << "";
            row("album cannot be made") << "GOPR0009.JPG" << false << true << QStringList() << true << "";
        }
    }
    void addsIntoTheAlbumOfItsKind()
    {
        QFETCH(bool, acrossDisks);
        QFETCH(QString, fileName);
        QFETCH(bool, keepSource);
        QFETCH(bool, sourceExists);
        QFETCH(QStringList, alreadyInAlbum);
        QFETCH(bool, albumBlocked);
        QFETCH(QString, placedAt);

        const QString source = downloaded(fileName);
        const QByteArray contents = contentsFor(fileName);
        if (sourceExists)
            writeFile(source, contents);
        // Fixed permissions keep the row independent of the umask. In the "missing file" row the
        // call fails without harm.
        QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // Inode and permissions are read before the save, as the source may be gone after it.
        const ino_t sourceInode = inodeOf(source);
        const QFile::Permissions sourcePermissions = QFileInfo(source).permissions();
        for (const QString &existing : alreadyInAlbum)
            writeFile(root() + "/" + existing, "older");
        // A plain file with the folder's name keeps the album folder from being made. It lies in
        // Pictures, not in the album, so libraryFiles does not list it.
        if (albumBlocked)
            writeFile(root() + "/Pictures/Ostravel", "a file where the album folder belongs");
        // Both libraries stand on the same folders, but only the selected one is used. They are
        // declared before the saver, so the saver is destroyed first and its library outlives it.
        SeparateDiskLibrary separate(root());
        FolderPhotoLibrary oneDisk(root() + "/Pictures", root() + "/Videos", root() + "/journal");
        PhotoLibraryBackend::select(acrossDisks ? static_cast<PhotoLibrary *>(&separate) : &oneDisk);

        IOSGallerySaver saver;
        QSignalSpy finished(&saver, &IOSGallerySaver::finished);
        saver.saveFile(source, PhotoLibrary::kindOf(source) == PhotoLibrary::Video, keepSource);
        // The answer must not come from inside saveFile: a caller may still be setting itself up
        // when the call returns.
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(TestTime::ms(30000)));
        // Keeps the event loop running a little longer, so that a second answer would be counted.
        QTest::qWait(20);
        QCOMPARE(finished.count(), 1);
        const bool error = placedAt.isEmpty();
        QCOMPARE(finished.first().at(0).toBool(), error);
        QCOMPARE(finished.first().at(1).toString(), source);
        // The problem text is filled exactly when the save failed.
        QCOMPARE(saver.problem().isEmpty(), !error);

        QStringList expected = alreadyInAlbum;
        if (!error) {
            expected << placedAt;
            QCOMPARE(saver.libraryFilename(), root() + "/" + placedAt);
            QCOMPARE(readAll(saver.libraryFilename()), contents);
            QCOMPARE(QFileInfo(saver.libraryFilename()).permissions(), sourcePermissions);
            // A move is the same file under its new name: no second copy.
            QCOMPARE(inodeOf(saver.libraryFilename()) == sourceInode, !acrossDisks && !keepSource);
        }
        // Sorted as libraryFiles sorts: "GOPR0006 (1).JPG" comes before "GOPR0006.JPG", because a
        // space sorts before a dot.
        expected.sort();
        QCOMPARE(libraryFiles(root()), expected);
        for (const QString &existing : alreadyInAlbum)
            QCOMPARE(readAll(root() + "/" + existing), QByteArray("older"));
        // The source stays only if it was there and the save either failed or was told to keep it.
        QCOMPARE(QFileInfo::exists(source), sourceExists && (error || keepSource));
    }

    void refusalAnswersOnceWithTheGivenPath()
    {
        RefusingLibrary library;
        PhotoLibraryBackend::select(&library);
        IOSGallerySaver saver;
        QSignalSpy finished(&saver, &IOSGallerySaver::finished);
        // No such file is made; the selected library answers without opening it, and the path must
        // come back unchanged.
        saver.saveFile(QStringLiteral("/some/where/GOPR0007.JPG"), false);
        QVERIFY(finished.wait(TestTime::ms(30000)));
        QTest::qWait(20);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(finished.first().at(1).toString(), QStringLiteral("/some/where/GOPR0007.JPG"));
        QCOMPARE(saver.problem(), QStringLiteral("The folder is full."));
        QVERIFY(saver.libraryFilename().isEmpty());
    }

    // The copy fails part way: nothing of it stays in the album, the source
    // stays where it was, and the answer says why.
    void aFullDiskLeavesTheSourceAndNoTrace()
    {
        const QString source = downloaded("GH010010.MP4");
        writeFile(source, contentsFor("GH010010.MP4"));
        SeparateDiskLibrary library(root());
        PhotoLibrary::Outcome outcome;
        {
            // The source has 3 * 1048576 + 17 + 12 = 3145757 bytes, so a limit of 1048576 is met
            // in the middle of the copy. The source is written before the limit exists, and the
            // limit ends with this block, before the checks.
            const FileSizeLimit limit(1024 * 1024);
            outcome = library.addFile(source, true, false, kGoOn);
        }
        QVERIFY(outcome.placedAt.isEmpty());
        QVERIFY2(outcome.problem.contains(root() + "/Videos/Ostravel"), qPrintable(outcome.problem));
        // The list covers the journal too: a copy that failed leaves no note for the next start.
        QCOMPARE(libraryFiles(root()), QStringList());
        QCOMPARE(readAll(source), contentsFor("GH010010.MP4"));
    }

    // Across file systems the album folder is synced after the copy got its
    // name and before the source and the journal note go: until then a crash
    // could lose the name, and the next start would remove the only copy. A
    // folder that cannot be synced keeps the source.
    void aCopyIsSyncedBeforeItsSourceGoes_data()
    {
        QTest::addColumn<int>("failWith");
        QTest::newRow("synced") << 0;
        QTest::newRow("sync fails") << int(EIO);
    }

    void aCopyIsSyncedBeforeItsSourceGoes()
    {
        QFETCH(int, failWith);
        const QString source = downloaded("GOPR0001.JPG");
        writeFile(source, contentsFor("GOPR0001.JPG"));
        SyncWatchingLibrary library(root());
        library.source = source;
        library.journal = root() + "/journal";
        library.failWith = failWith;
        const PhotoLibrary::Outcome outcome = library.addFile(source, false, false, kGoOn);
        // The copy counts as placed even when the sync fails; that failure shows only in the
        // source being kept.
        QCOMPARE(outcome.placedAt, root() + "/Pictures/Ostravel/GOPR0001.JPG");
        // Comparing the whole list also proves that the folder is synced exactly once.
        QCOMPARE(library.syncs, QStringList{QStringLiteral("Ostravel source:1 note:1")});
        QCOMPARE(readAll(outcome.placedAt), contentsFor("GOPR0001.JPG"));
        QCOMPARE(QFile::exists(source), failWith != 0);
        // The note is gone in both rows, also where the source was kept.
        QCOMPARE(libraryFiles(root()), QStringList{QStringLiteral("Pictures/Ostravel/GOPR0001.JPG")});
    }

    // A kill leaves a copy without its name, or a named copy beside its
    // source; the next start ends either with one file in the album and none
    // in the download folder. A source replaced meanwhile by another file of
    // its name is left alone, and a stray copy of no journal is removed.
    void theNextStartFinishesACopyCutOff_data()
    {
        QTest::addColumn<QString>("cutOff");
        QTest::addColumn<bool>("keepSource");
        QTest::addColumn<bool>("sourceReplaced");
        QTest::addColumn<bool>("inAlbumAfter");

        QTest::newRow("before naming") << "before" << false << false << true;
        QTest::newRow("after naming") << "after" << false << false << true;
        QTest::newRow("before naming, source kept") << "before" << true << false << true;
        QTest::newRow("after naming, source kept") << "after" << true << false << true;
        // The hidden copy has no name yet and its source is no longer the noted file, so the album
        // ends empty.
        QTest::newRow("before naming, source replaced") << "before" << false << true << false;
        // The copy already has its name and is whole, so it stays in the album beside the new
        // download.
        QTest::newRow("after naming, source replaced") << "after" << false << true << true;
    }
    void theNextStartFinishesACopyCutOff()
    {
        QFETCH(QString, cutOff);
        QFETCH(bool, keepSource);
        QFETCH(bool, sourceReplaced);
        QFETCH(bool, inAlbumAfter);

        const QString source = downloaded("GH010011.MP4");
        writeFile(source, contentsFor("GH010011.MP4"));
        QProcess cut;
        // The helper program gets the root, the source and the point at which to die, and "keep"
        // if the source is to stay.
        QStringList arguments{root(), source, cutOff};
        if (keepSource)
            arguments << "keep";
        cut.start(QStringLiteral(LUMIVANTA_PHOTOLIBRARY_CUTOFF), arguments);
        QVERIFY(cut.waitForFinished(TestTime::ms(60000)));
        // A normal exit would mean that the helper passed the point without dying, and the checks
        // below would test nothing.
        QCOMPARE(cut.exitStatus(), QProcess::CrashExit);

        // What the kill left: a hidden copy, or the named copy beside its source.
        const QStringList left = libraryFiles(root());
        QCOMPARE(left.filter("journal/").size(), 1);
        QCOMPARE(left.filter("Videos/Ostravel/.incoming-").size(), cutOff == "before" ? 1 : 0);
        QCOMPARE(left.contains("Videos/Ostravel/GH010011.MP4"), cutOff == "after");
        QVERIFY(QFileInfo::exists(source));
        // The new file has 29 bytes where the copied one had 3145757, so it cannot be taken for
        // the source that the journal noted.
        if (sourceReplaced) {
            QFile::remove(source);
            writeFile(source, "another file of the same name");
        }
        // Written only now, as it would otherwise be counted among the hidden copies checked
        // above.
        writeFile(root() + "/Videos/Ostravel/.incoming-Zq7Rt2", "a copy no journal knows");

        finishAtNextStart();
        const QStringList expected = inAlbumAfter ? QStringList{"Videos/Ostravel/GH010011.MP4"} : QStringList();
        // The expected lists hold no journal entry, so the note must be used up in each row, and
        // the stray copy must be gone.
        QCOMPARE(libraryFiles(root()), expected);
        if (inAlbumAfter)
            QCOMPARE(readAll(root() + "/Videos/Ostravel/GH010011.MP4"), contentsFor("GH010011.MP4"));
        if (sourceReplaced)
            QCOMPARE(readAll(source), QByteArray("another file of the same name"));
        else
            QCOMPARE(QFileInfo::exists(source), keepSource);
    }

    // A quit stops a copy between two pieces: the album gets no part of it,
    // the source stays, and the next start makes the copy.
    void aStoppedCopyIsMadeAtTheNextStart()
    {
        const QString source = downloaded("GH010012.MP4");
        writeFile(source, contentsFor("GH010012.MP4"));
        SeparateDiskLibrary library(root());
        // The flag is set before the call, so the copy is asked to stop from its beginning.
        const std::atomic_bool stop{true};
        const PhotoLibrary::Outcome outcome = library.addFile(source, true, false, stop);
        QVERIFY(outcome.placedAt.isEmpty());
        // Both fields empty mean stopped: nothing was placed, yet there is no error to show.
        QVERIFY(outcome.problem.isEmpty());
        // Only album paths contain "Ostravel". The journal is left out here on purpose, since the
        // next start needs to learn of the copy.
        QCOMPARE(libraryFiles(root()).filter("Ostravel"), QStringList());
        QVERIFY(QFileInfo::exists(source));

        finishAtNextStart();
        QCOMPARE(libraryFiles(root()), QStringList{"Videos/Ostravel/GH010012.MP4"});
        QCOMPARE(readAll(root() + "/Videos/Ostravel/GH010012.MP4"), contentsFor("GH010012.MP4"));
        QVERIFY(!QFileInfo::exists(source));
    }

    // A saver that goes while its copy runs (the application quits) waits
    // for it or stops it: never both files, never a half copy.
    void quittingDuringACopyLeavesOneWholeFile()
    {
        const QString source = downloaded("GH010013.MP4");
        // 64 MiB take a while to copy, so the saver is likely to be destroyed while the copy still
        // runs.
        const QByteArray contents = QByteArray(64 * 1024 * 1024, 'v');
        writeFile(source, contents);
        SeparateDiskLibrary library(root());
        PhotoLibraryBackend::select(&library);
        {
            // The saver is destroyed right after saveFile, with no event loop in between, so no
            // finished signal is awaited.
            IOSGallerySaver saver;
            saver.saveFile(source, true);
        }
        const QStringList inAlbum = libraryFiles(root()).filter("Ostravel");
        // Either the album has the file and the source is gone, or the source is there and the
        // album is empty. Both files would give 2, a lost one 0.
        QCOMPARE(inAlbum.size() + int(QFileInfo::exists(source)), 1);
        QCOMPARE(inAlbum.filter(".incoming"), QStringList());

        // Makes the copy if the saver stopped it. If the saver waited for it, nothing is left to
        // do, and the checks below hold as well.
        finishAtNextStart();
        QCOMPARE(libraryFiles(root()), QStringList{"Videos/Ostravel/GH010013.MP4"});
        QCOMPARE(QFileInfo(root() + "/Videos/Ostravel/GH010013.MP4").size(), contents.size());
        QVERIFY(!QFileInfo::exists(source));
    }
};

// The test class is declared in a .cpp file, so the moc output is included below it.
QTEST_MAIN(TestPhotoLibrary)
#include "tst_photolibrary.moc"
