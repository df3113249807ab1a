/*
 * Runs the database manager and the import of a database file against real files, in a temporary
 * folder made anew for each test. Helpers let the manager create the schema, then add rows through
 * a second connection. The tests open a manager directly or through initDatabase(), which deals
 * with a waiting import file before opening, and look at the result through the manager, through
 * SQL and as raw bytes. FaultyDisk makes writing fail on demand. Warnings are announced before the
 * call that causes them, and a manager is deleted before its file is compared byte by byte,
 * because closing could still write.
 */
#include "external/sqlite/VsqlStatement.h"
#include "platform/ios/newfileevent.h"
#include "storage/databaseimport.h"
#include "storage/databasemanager.h"
#include "storage/databasestorageitemhandler.h"
#include "camera/cameramodel.h"
#include "storage/dbkeyvalueitem.h"
#include "storage/thumbnailimage.h"
#include "faultydisk.h"
#include "testpictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A second connection to a database file, to look at it or prepare it
// behind the manager's back.
class RawDatabase
{
public:
    // Opening creates a file that does not exist, which lets a test lay down a file before the
    // manager first sees it.
    explicit RawDatabase(const QString& path)
        : m_database(QFile::encodeName(path).constData(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        , m_statement(&m_database)
    {
    }

    void exec(const char* sql) { m_statement.ExecuteSql(sql); }

    // The type number 9 is the one markersOf() looks for, so the two have to change together.
    void insertMarker(const QByteArray& marker)
    {
        m_statement.Prepare("INSERT INTO STORAGE_ENTRIES (storage_type, storage_data) VALUES (9, ?)");
        m_statement.BindBlob(1, marker.constData(), marker.size());
        m_statement.ExecuteAndFinalize();
    }

    void insertEntry(int type, const QByteArray& data)
    {
        m_statement.Prepare("INSERT INTO STORAGE_ENTRIES (storage_type, storage_data) VALUES (?, ?)");
        m_statement.BindInt(1, type);
        m_statement.BindBlob(2, data.constData(), data.size());
        m_statement.ExecuteAndFinalize();
    }

    // Type 0 is what the manager counts as camera thumbnails. The key is bound with 64 bits, so
    // 4294967295 and the foreign key -1 both arrive as written.
    void insertThumbnail(qint64 key, const QByteArray& data)
    {
        m_statement.Prepare("INSERT INTO thumbnails (thumb_key, thumb_data, thumb_type) VALUES (?, ?, 0)");
        m_statement.BindInt64(1, key);
        m_statement.BindBlob(2, data.constData(), data.size());
        m_statement.ExecuteAndFinalize();
    }

    // Reads just the first column, as text, so queries that need several values join them with ||.
    // A NULL comes back as an empty string, and a blob is cut at its first zero byte unless the
    // query uses hex().
    QStringList rows(const char* sql)
    {
        QStringList result;
        m_statement.Prepare(sql);
        while (m_statement.FetchRow())
            result.append(QString::fromStdString(m_statement.GetColumnString(0)));
        // An open SELECT would keep a read lock on the file and stand in the way of the manager's
        // writes.
        m_statement.Finalize();
        return result;
    }

private:
    // The statement is built on this connection and destroyed before it, which the order of these
    // two members ensures.
    Vsql::SQLiteDatabase m_database;
    Vsql::SQLiteStatement m_statement;
};

// A file that cannot be opened and an empty one give the same result, so an equal comparison does
// not prove that the file exists.
QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // QVERIFY leaves just this helper when it fails; the calling test is marked as failed but runs
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A database of the program's schema holding one recognisable entry.
void makeDatabase(const QString& path, const QByteArray& marker)
{
    // Building the manager creates the tables, and deleting it at once closes the file before the
    // second connection writes. The temporary RawDatabase below closes at the end of its
    // statement.
    delete new DatabaseManager(path);
    RawDatabase(path).insertMarker(marker);
}

QStringList markersOf(const QString& path)
{
    return RawDatabase(path).rows("SELECT storage_data FROM STORAGE_ENTRIES WHERE storage_type=9");
}

// Every stored entry with its id, type and bytes.
QStringList entriesOf(const QString& path)
{
    // hex() keeps zero bytes from cutting the text short. With the ids included, a comparison also
    // notices rows that were renumbered or reordered.
    return RawDatabase(path).rows("SELECT storage_id || ' ' || storage_type || ' ' || hex(storage_data) FROM "
                                  "STORAGE_ENTRIES ORDER BY storage_id");
}

// Every object of the file and how it was made.
QStringList schemaOf(const QString& path)
{
    // SQLite makes sqlite_sequence itself for AUTOINCREMENT tables. Automatic indexes have no SQL
    // text, and without ifnull() that NULL would swallow the whole row.
    return RawDatabase(path).rows("SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_master "
                                  "WHERE name <> 'sqlite_sequence' ORDER BY type, name");
}

// Stored entries as a user's import file may hold them.
using Entries = QVector<QPair<int, QByteArray>>;

QByteArray cameraEntry(int modelId, const QString& name = QStringLiteral("Helmet"))
{
    return DatabaseStorageItemHandler::encodeMap({{"modelId", modelId}, {"name", name}});
}

QByteArray presetEntry(const QString& name)
{
    // A name together with a data map is a form that the import counts as a readable preset; an
    // empty map is not, as the refused imports show.
    return DatabaseStorageItemHandler::encodeMap({{"name", name}, {"data", QVariantMap{{"rows", QVariantList{}}}}});
}

// A map whose entry count claims more entries than any file holds.
QByteArray claimedCountEntry()
{
    // The first four bytes of an encoded map are its count. They are exchanged for 0xfffffff0,
    // which is 4294967280, while the real entries behind them stay.
    return QByteArray::fromHex("fffffff0") + cameraEntry(CameraModel::GoPro_Hero_5).mid(4);
}

void makeDatabaseWith(const QString& path, const Entries& entries)
{
    delete new DatabaseManager(path);
    RawDatabase raw(path);
    // One transaction for the whole list: without it each insert would be committed by itself,
    // which is slow for the tests with more than 10,000 entries.
    raw.exec("BEGIN");
    for (const auto& entry : entries)
        raw.insertEntry(entry.first, entry.second);
    raw.exec("COMMIT");
}

QImage testImage(QRgb colour)
{
    // Width and height differ and one pixel has its own colour and transparency, so a swapped
    // axis, a mirrored picture or a lost alpha channel breaks the comparison.
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(colour);
    image.setPixel(1, 2, qRgba(1, 2, 3, 200));
    return image;
}

} // namespace

class TestDatabaseManager : public QObject
{
    Q_OBJECT

private:
    // A pointer, so that init() can exchange it; the folder given up is removed with its files.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString mainDb() const { return path("main.db"); }
    QString importFile() const { return DatabaseManager::importDatabasePath(m_dir->path()); }

private slots:
    void init()
    {
        // initDatabase() does nothing while a manager exists, so one left by the previous test
        // would keep that test's file. It goes before the folder that holds its file.
        delete DatabaseManager::instance();
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    // init() clears up before a test, which leaves the last test's manager to be deleted here.
    void cleanupTestCase() { delete DatabaseManager::instance(); }

    void paths()
    {
        QCOMPARE(DatabaseManager::importDatabasePath("/a/b"), QString("/a/b/maindb_import.sqlite"));
        // Without a folder the name stays relative; a leading slash would point to the root of the
        // file system.
        QCOMPARE(DatabaseManager::importDatabasePath(QString()), QString("maindb_import.sqlite"));
    }

    void initCreatesTheManagerOnce()
    {
        QVERIFY(!DatabaseManager::instance());
        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        DatabaseManager* manager = DatabaseManager::instance();
        QVERIFY(manager);
        QVERIFY(manager->isOpen());
        QCOMPARE(manager->databasePath(), mainDb());

        QTemporaryDir other;
        // The second call names another folder, yet the first manager stays and nothing is created
        // there.
        DatabaseManager::initDatabase(other.path(), "main.db");
        QCOMPARE(DatabaseManager::instance(), manager);
        QVERIFY(!QFile::exists(other.filePath("main.db")));
    }

    void newDatabaseGetsTheSchema()
    {
        DatabaseManager manager(mainDb());
        RawDatabase raw(mainDb());
        QCOMPARE(raw.rows("SELECT name FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence' ORDER BY name"),
                 QStringList({"APP_SETTINGS", "SANDBOXING", "STORAGE_ENTRIES", "thumbnails"}));
        // Indexes that SQLite makes by itself have no SQL text and are left out.
        QCOMPARE(raw.rows("SELECT sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL ORDER BY name"),
                 QStringList({"CREATE UNIQUE INDEX index_sandbox ON SANDBOXING(sandbox_key)",
                              "CREATE INDEX index_storage_type ON STORAGE_ENTRIES(storage_type)",
                              "CREATE UNIQUE INDEX index_thumbnails ON thumbnails(thumb_key)"}));
        QCOMPARE(raw.rows("SELECT sql FROM sqlite_master WHERE name='STORAGE_ENTRIES'"),
                 QStringList({"CREATE TABLE STORAGE_ENTRIES (storage_id INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "storage_type INTEGER, storage_data BLOB)"}));
        QCOMPARE(raw.rows("SELECT app_key || '=' || app_value FROM APP_SETTINGS"), QStringList({"db_version=1"}));
    }

    void openingAsksForBackupExclusion()
    {
        struct Catcher : QObject
        {
            QList<NewFileEvent> events;
            bool eventFilter(QObject*, QEvent* event) override
            {
                // A posted event is deleted after its delivery, so the filter stores a copy. It
                // answers false and the event goes on to its receiver.
                if (event->type() == NewFileEvent::eventType())
                    events.append(*static_cast<NewFileEvent*>(event));
                return false;
            }
        } catcher;
        // Delivers what earlier tests left in the queue; such events would otherwise be counted
        // below.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::instance()->installEventFilter(&catcher);
        DatabaseManager manager(mainDb());
        // The manager posts its event rather than sending it, so without this call the filter
        // would see nothing.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::instance()->removeEventFilter(&catcher);
        QCOMPARE(catcher.events.size(), 1);
        const NewFileEvent& event = catcher.events.first();
        QCOMPARE(event.action(), int(NewFileEvent::NFA_ExcludeFromBackup));
        QCOMPARE(event.filePath(), mainDb());
        QVERIFY(event.keepLocalFile());
        QVERIFY(event.thumbnail().isNull());
    }

    void storedVersionIsRewritten_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("after");
        // The stored text counts by its leading digits: 0 and abc both give 0 and are raised to 1,
        // while 1abc already gives 1 and keeps its text. A table without the row gets none. The
        // null string stands for that case.
        QTest::newRow("0") << "0" << QStringList({"1"});
        QTest::newRow("abc") << "abc" << QStringList({"1"});
        QTest::newRow("1abc") << "1abc" << QStringList({"1abc"});
        QTest::newRow("no row") << QString() << QStringList();
    }

    void storedVersionIsRewritten()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, after);
        {
            // The block closes this connection before the manager opens the file.
            RawDatabase raw(mainDb());
            raw.exec("CREATE TABLE APP_SETTINGS (id INTEGER PRIMARY KEY AUTOINCREMENT, app_key TEXT, app_value TEXT)");
            if (!stored.isNull())
                raw.exec(QStringLiteral("INSERT INTO APP_SETTINGS (app_key, app_value) VALUES ('db_version', '%1')")
                             .arg(stored).toUtf8().constData());
        }
        DatabaseManager manager(mainDb());
        QVERIFY(manager.isOpen());
        QCOMPARE(RawDatabase(mainDb()).rows("SELECT app_value FROM APP_SETTINGS"), after);
    }

    void thumbnailsRoundTrip()
    {
        DatabaseManager manager(mainDb());
        const QImage first = testImage(qRgba(10, 20, 30, 255));
        const QImage second = testImage(qRgba(200, 100, 0, 128));
        manager.saveThumbnail(7, first, TT_CameraMedia);
        // Equality of images includes their format, and a decoded picture may come back in another
        // one, so it is converted before the comparison.
        QCOMPARE(manager.loadThumbnail(7).convertToFormat(QImage::Format_ARGB32), first);
        manager.saveThumbnail(7, second, TT_CameraMedia);
        QCOMPARE(manager.loadThumbnail(7).convertToFormat(QImage::Format_ARGB32), second);

        RawDatabase raw(mainDb());
        // The second save under key 7 replaced the first row. The bytes checked next are the PNG
        // signature; PNG loses nothing, which is why the pixels above can be compared exactly.
        QCOMPARE(raw.rows("SELECT count(*) FROM thumbnails"), QStringList({"1"}));
        QCOMPARE(raw.rows("SELECT hex(substr(thumb_data, 1, 4)) FROM thumbnails"), QStringList({"89504E47"}));

        // The largest 32-bit key would be stored as -1 if it were bound as a signed int.
        manager.saveThumbnail(4294967295u, first, TT_LocalFile);
        QCOMPARE(raw.rows("SELECT thumb_key FROM thumbnails WHERE thumb_type=1"), QStringList({"4294967295"}));
        QVERIFY(!manager.loadThumbnail(4294967295u).isNull());

        QVERIFY(manager.loadThumbnail(8).isNull());
        manager.removeThumbnail(7);
        QVERIFY(manager.loadThumbnail(7).isNull());
    }

    void nullThumbnailIsStoredEmpty()
    {
        DatabaseManager manager(mainDb());
        // A null image still makes a row, with no bytes in it. Loading it fails with a warning and
        // gives a null image.
        manager.saveThumbnail(3, QImage(), TT_CameraMedia);
        QCOMPARE(RawDatabase(mainDb()).rows("SELECT length(thumb_data) FROM thumbnails"), QStringList({"0"}));
        // The expected text has two blanks before the number, and ignoreMessage() compares a plain
        // string exactly.
        QTest::ignoreMessage(QtWarningMsg, "Error loading image data for key  3");
        QVERIFY(manager.loadThumbnail(3).isNull());
    }

    // A database may come from an import file: a row that claims a huge
    // picture is refused unread, and a large one comes back scaled down.
    void storedPicturesAreReadAsOutsideInput()
    {
        // Creates the tables and closes again, so that the rows below are added while no manager
        // is open.
        delete new DatabaseManager(mainDb());
        {
            RawDatabase raw(mainDb());
            // 20,000 by 20,000 are 400 million pixels, about 1.6 GB at four bytes each, claimed by
            // a small row.
            raw.insertThumbnail(5, TestPictures::pngClaiming(20000, 20000));
            raw.insertThumbnail(6, TestPictures::encoded(QSize(1000, 500), "PNG"));
        }
        DatabaseManager manager(mainDb());
        QTest::ignoreMessage(QtWarningMsg, "Error loading image data for key  5");
        QVERIFY(manager.loadThumbnail(5).isNull());
        const QImage scaled = manager.loadThumbnail(6);
        // The picture is 1000 by 500, so the longer side meets the box and the other side is half
        // of it.
        QCOMPARE(scaled.size(), QSize(ThumbnailImage::StoredBoxSide, ThumbnailImage::StoredBoxSide / 2));
    }

    // Many thumbnails in one transaction: each replaces its key's row, and
    // on a full disk none is written and the failure is told.
    void thumbnailsSavedTogether()
    {
        // Declared first, so it is in place when the manager opens the file and outlives the
        // manager at the end.
        FaultyDisk disk;
        const QuietDatabaseFailures quiet;
        DatabaseManager manager(mainDb());
        QSignalSpy failures(&manager, &DatabaseManager::writeFailed);
        // Key 2 exists before the batch arrives. Two rows afterwards show that the batch replaced
        // it and added key 1.
        manager.saveThumbnail(2, testImage(qRgb(9, 9, 9)), TT_CameraMedia);
        manager.saveThumbnails({{1, testImage(qRgb(1, 1, 1))}, {2, testImage(qRgb(2, 2, 2))}}, TT_CameraMedia);
        QCOMPARE(manager.loadThumbnail(1).convertToFormat(QImage::Format_ARGB32), testImage(qRgb(1, 1, 1)));
        QCOMPARE(manager.loadThumbnail(2).convertToFormat(QImage::Format_ARGB32), testImage(qRgb(2, 2, 2)));
        QCOMPARE(RawDatabase(mainDb()).rows("SELECT count(*) FROM thumbnails"), QStringList({"2"}));

        disk.setMode(FaultyDisk::Mode::Full);
        manager.saveThumbnails({{3, testImage(qRgb(3, 3, 3))}, {4, testImage(qRgb(4, 4, 4))}}, TT_CameraMedia);
        // The disk works again before the check, so the missing keys were really not stored. One
        // signal stands for both pictures.
        disk.setMode(FaultyDisk::Mode::Sound);
        QCOMPARE(failures.size(), 1);
        QVERIFY(!manager.hasThumbnail(3));
        QVERIFY(!manager.hasThumbnail(4));
        QVERIFY(manager.hasThumbnail(1));
    }

    // A generated card's thumbnails: once a bound is passed the least
    // recently shown go first, down to nine tenths of the bound; the local
    // files' thumbnails are never dropped for them, and what the manager
    // says it holds is what the file holds.
    void cameraThumbnailsStayWithinTheirBound_data()
    {
        QTest::addColumn<int>("maxPictures");
        QTest::addColumn<int>("maxKilobytes");
        QTest::addColumn<int>("kept");
        // Passing 50 pictures cuts back to 50 - 5 = 45, with a byte limit too high to matter. In
        // the second row the 0 and the -1 mean that the test works out the limit and the result
        // from the size of its picture.
        QTest::newRow("by count") << 50 << 100000 << 45;
        QTest::newRow("by bytes") << 20000 << 0 << -1;
    }
    void cameraThumbnailsStayWithinTheirBound()
    {
        QFETCH(int, maxPictures);
        QFETCH(int, maxKilobytes);
        QFETCH(int, kept);
        const QByteArray picture = TestPictures::encoded(QSize(160, 120), "JPEG");
        // "by bytes": room for 40 pictures, so 36 stay.
        const qint64 maxBytes = maxKilobytes > 0 ? qint64(maxKilobytes) * 1024 : 40 * picture.size();
        if (kept < 0)
            kept = int((maxBytes - maxBytes / 10) / picture.size());
        DatabaseManager manager(mainDb());
        manager.setCameraThumbnailBounds(maxPictures, maxBytes);
        // Saved first, so it would be among the first to go if local files took part in the cut.
        manager.saveThumbnail(1000000, testImage(qRgb(5, 5, 5)), TT_LocalFile);
        DatabaseManager::ThumbnailBatch first;
        for (uint key = 1; key <= 20; ++key)
            first.pictures.append({key, picture});
        manager.saveThumbnailBatch(first);
        // Keys 1 to 5 are shown again while the rest of the card arrives.
        for (uint batchStart = 21; batchStart <= 200; batchStart += 20) {
            DatabaseManager::ThumbnailBatch batch;
            for (uint key = batchStart; key < batchStart + 20; ++key)
                batch.pictures.append({key, picture});
            // Naming keys 1 to 5 with each batch keeps them recent. Key 6 arrived together with
            // them but is not named again, and is expected to be gone.
            batch.shown = {1, 2, 3, 4, 5};
            manager.saveThumbnailBatch(batch);
        }
        QVERIFY(manager.cameraThumbnailCount() <= maxPictures);
        QVERIFY(manager.cameraThumbnailBytes() <= maxBytes);
        // Traced by count: 20, 40, then 60 passes 50 and falls to 45; each later batch makes 65
        // and falls to 45 again. By bytes, 40 pictures just fit, 60 fall to 36, and from then on
        // 56 fall to 36.
        QCOMPARE(manager.cameraThumbnailCount(), kept);
        RawDatabase raw(mainDb());
        QCOMPARE(raw.rows("SELECT count(*) FROM thumbnails WHERE thumb_type=0"), QStringList({QString::number(kept)}));
        // The manager's own total must match the sum over the file, or its bound would drift away
        // from what is stored.
        QCOMPARE(raw.rows("SELECT sum(length(thumb_data)) FROM thumbnails WHERE thumb_type=0"),
                 QStringList({QString::number(manager.cameraThumbnailBytes())}));
        for (uint key = 1; key <= 5; ++key)
            QVERIFY2(manager.hasThumbnail(key), qPrintable(QString::number(key)));
        QVERIFY(manager.hasThumbnail(200));
        QVERIFY(!manager.hasThumbnail(6));
        QVERIFY(!manager.hasThumbnail(60));
        QVERIFY(manager.hasThumbnail(1000000));
        // The batch stores encoded bytes as they are, so the same JPEG comes back and not a newly
        // encoded one.
        QCOMPARE(manager.loadThumbnailData(200), picture);
    }

    // "Clear cache" gives the pictures' space back to the disk, and a batch
    // made before it does not bring its pictures back.
    void clearingThumbnailsFreesTheirSpace()
    {
        DatabaseManager manager(mainDb());
        // An entry that is no thumbnail, to show at the end that clearing left it alone.
        DbKeyValueItem preset(SIT_HdrPreset, nullptr);
        preset.update_label("kept");
        QVERIFY(manager.saveStorageItem(&preset));
        // An uneven pattern compresses badly, so 200 pictures make a file far larger than the
        // limit checked after clearing.
        QImage noise(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 7 % 256));
        }
        QByteArray picture;
        QBuffer buffer(&picture);
        buffer.open(QIODevice::WriteOnly);
        noise.save(&buffer, "JPEG", 100);
        DatabaseManager::ThumbnailBatch batch;
        // Ties the batch to the state before clearing. Clearing moves the manager on to another
        // epoch, and the second save of this batch then stores nothing.
        batch.epoch = manager.thumbnailEpoch();
        for (uint key = 1; key <= 200; ++key)
            batch.pictures.append({key, picture});
        manager.saveThumbnailBatch(batch);
        const qint64 full = QFileInfo(mainDb()).size();
        QVERIFY2(full > 200 * picture.size(), qPrintable(QString::number(full)));

        manager.clearThumbnails(TT_CameraMedia);
        // Deleting rows alone leaves free pages inside an SQLite file and its size unchanged. A
        // size below 100 KB means that the pages were given back as well.
        QVERIFY2(QFileInfo(mainDb()).size() < 100 * 1024, qPrintable(QString::number(QFileInfo(mainDb()).size())));
        QCOMPARE(manager.cameraThumbnailCount(), 0);
        QVERIFY(!manager.hasThumbnail(1));
        manager.saveThumbnailBatch(batch);
        QCOMPARE(RawDatabase(mainDb()).rows("SELECT count(*) FROM thumbnails"), QStringList({"0"}));
        const QList<AbstractDatabaseStorageItemInterface*> items = manager.loadStorageItems(&preset);
        QCOMPARE(items.size(), 1);
        // The loaded items belong to the caller.
        qDeleteAll(items);
    }

    // A file of an earlier version: its PNG rows are read, and new rows and
    // the bound work beside them.
    void earlierFilesThumbnailsStayReadable()
    {
        {
            RawDatabase raw(mainDb());
            // The file has just this one table; the manager has to open it and complete what it
            // needs around it.
            raw.exec("CREATE TABLE thumbnails (thumb_key INTEGER PRIMARY KEY AUTOINCREMENT, thumb_data BLOB, "
                     "thumb_type INTEGER)");
            raw.insertThumbnail(1, TestPictures::encoded(QSize(160, 120), "PNG"));
            raw.insertThumbnail(2, TestPictures::encoded(QSize(160, 120), "PNG"));
        }
        DatabaseManager manager(mainDb());
        QVERIFY(manager.isOpen());
        QVERIFY(manager.hasThumbnail(1));
        QCOMPARE(manager.loadThumbnail(1).size(), QSize(160, 120));
        // Two old pictures and a new one make three, past the bound of 2. A tenth of 2 is 0 in
        // whole numbers, so two stay; the limit of 1,048,576 bytes plays no part.
        manager.setCameraThumbnailBounds(2, 1 << 20);
        DatabaseManager::ThumbnailBatch batch;
        batch.pictures.append({3, TestPictures::encoded(QSize(160, 120), "JPEG")});
        batch.shown = {2};
        manager.saveThumbnailBatch(batch);
        // Key 1, never shown since, went first.
        QVERIFY(!manager.hasThumbnail(1));
        QVERIFY(manager.hasThumbnail(2));
        QVERIFY(manager.hasThumbnail(3));
    }

    void clearThumbnailsByType()
    {
        DatabaseManager manager(mainDb());
        manager.saveThumbnail(1, testImage(qRgb(1, 1, 1)), TT_CameraMedia);
        manager.saveThumbnail(2, testImage(qRgb(2, 2, 2)), TT_LocalFile);
        manager.clearThumbnails(TT_CameraMedia);
        QVERIFY(manager.loadThumbnail(1).isNull());
        QVERIFY(!manager.loadThumbnail(2).isNull());
    }

    // Files that are not ours to change, or that cannot be written, are
    // found at start: the manager stays closed, says why, and leaves the
    // file as it was, however it is used afterwards.
    void refusesFilesItMustNotChange_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("newer version") << "newer" << "newer version of Lumivanta (database version 2)";
        // The two version rows show that the number in the message comes from the file; this one
        // checks just that part of the text.
        QTest::newRow("much newer version") << "newer17" << "(database version 17)";
        QTest::newRow("another program's database") << "foreign" << "belongs to another program";
        QTest::newRow("write-protected file") << "read-only" << "cannot be written";
        QTest::newRow("full disk") << "full" << "cannot be written: database or disk is full";
        QTest::newRow("full disk, new file") << "full-new" << "cannot be written";
        QTest::newRow("malformed file") << "malformed" << "cannot be read: it is damaged (database disk image is malformed)";
    }

    void refusesFilesItMustNotChange()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        FaultyDisk disk;
        if (kind.startsWith("newer")) {
            makeDatabase(mainDb(), "kept");
            RawDatabase(mainDb()).exec(kind == "newer" ? "UPDATE APP_SETTINGS SET app_value='2'"
                                                       : "UPDATE APP_SETTINGS SET app_value='17'");
        } else if (kind == "foreign") {
            // A sound SQLite file, but with none of the program's tables.
            RawDatabase raw(mainDb());
            raw.exec("CREATE TABLE contacts (name TEXT, phone TEXT)");
            raw.exec("INSERT INTO contacts VALUES ('Ann', '123')");
        } else if (kind == "malformed") {
            // The first table's page, APP_SETTINGS, read before anything is written.
            makeDatabase(mainDb(), "kept");
            QFile file(mainDb());
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Offset 4096 is the start of the second page. The header and the schema on the first
            // page stay whole, so the file is still taken for an SQLite database.
            file.seek(4096);
            file.write(QByteArray(4096, '\x5a'));
        } else if (kind != "full-new") {
            // The read-only and full kinds need a good database first. For full-new nothing is
            // made, so the manager has to create the file on a full disk.
            makeDatabase(mainDb(), "kept");
        }
        const QByteArray before = fileContent(mainDb());
        // Set after the preparation, which has to write. The content to compare with was read just
        // before.
        disk.setMode(kind == "read-only" ? FaultyDisk::Mode::ReadOnly
                     : kind.startsWith("full") ? FaultyDisk::Mode::Full
                                               : FaultyDisk::Mode::Sound);

        // An announced message that does not come fails the test, so these lines also prove that
        // the reason is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not used: .*" + QRegularExpression::escape(reason)));
        // These kinds fail inside SQLite, so the exception's three lines are logged too. The
        // others are refused without an exception report.
        if (kind.startsWith("full") || kind == "malformed") {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Exception Occured: "));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^SQLite result code: "));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("\\.cpp , \\d+$"));
        }
        auto* manager = new DatabaseManager(mainDb());
        QVERIFY(!manager->isOpen());
        QVERIFY2(manager->openError().contains(reason), qPrintable(manager->openError()));

        // With a working disk, the unchanged file at the end is owed to the closed manager and not
        // to the failing disk.
        disk.setMode(FaultyDisk::Mode::Sound);
        QSignalSpy failures(manager, &DatabaseManager::writeFailed);
        DbKeyValueItem preset(SIT_HdrPreset, nullptr);
        preset.update_label("preset");
        QVERIFY(!manager->saveStorageItem(&preset));
        // An id of -1 marks an item that is not stored; a refused save must not give it another.
        QCOMPARE(preset.storageId(), qint64(-1));
        manager->saveThumbnail(1, testImage(qRgb(1, 1, 1)), TT_CameraMedia);
        manager->removeThumbnail(1);
        manager->clearThumbnails(TT_CameraMedia);
        QVERIFY(manager->loadThumbnail(1).isNull());
        // Writes to a manager that never opened are passed over in silence, as the reason was
        // already given by openError().
        QVERIFY(failures.isEmpty());
        // Deleting comes before the comparison so that anything written while closing would show.
        delete manager;
        QCOMPARE(fileContent(mainDb()), before);
    }

    void writeFailureIsToldOnce()
    {
        FaultyDisk disk;
        const QuietDatabaseFailures quiet;
        auto* manager = new DatabaseManager(mainDb());
        QVERIFY(manager->isOpen());
        QSignalSpy failures(manager, &DatabaseManager::writeFailed);
        DbKeyValueItem preset(SIT_HdrPreset, nullptr);
        preset.update_label("preset");

        disk.setMode(FaultyDisk::Mode::Full);
        QVERIFY(!manager->saveStorageItem(&preset));
        // The item keeps its unsaved id, so the later save on a working disk still inserts it.
        QCOMPARE(preset.storageId(), qint64(-1));
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().first().toString().contains("full"), qPrintable(failures.first().first().toString()));
        QCOMPARE(manager->lastWriteError(), failures.first().first().toString());
        // More failures in the same run: the signal count stays at 1 until a write succeeds.
        manager->removeThumbnail(2);
        QVERIFY(!manager->saveStorageItem(&preset));
        QCOMPARE(failures.size(), 1);

        // Once writing works again, the next failure is news again.
        disk.setMode(FaultyDisk::Mode::Sound);
        QVERIFY(manager->saveStorageItem(&preset));
        QVERIFY(preset.storageId() > 0);
        disk.setMode(FaultyDisk::Mode::Full);
        // A caller that tells the user itself is not told a second time.
        QVERIFY(!manager->saveStorageItem(&preset, true));
        QCOMPARE(failures.size(), 1);
        manager->clearThumbnails(TT_LocalFile);
        QCOMPARE(failures.size(), 1);
        disk.setMode(FaultyDisk::Mode::Sound);
        delete manager;
    }

    void closedManagerWritesNothing()
    {
        auto* manager = new DatabaseManager(mainDb());
        DbKeyValueItem preset(SIT_HdrPreset, nullptr);
        // The entry and the thumbnail are really stored before closing, so a later update or
        // removal would have something to change in the file.
        QVERIFY(manager->saveStorageItem(&preset));
        manager->saveThumbnail(1, testImage(qRgb(1, 1, 1)), TT_CameraMedia);
        manager->closeDatabase();
        // Read after closeDatabase(), so the closing's own writes are already part of it.
        const QByteArray before = fileContent(mainDb());
        preset.update_label("changed");
        QVERIFY(!manager->saveStorageItem(&preset));
        QVERIFY(!manager->removeStorageItem(&preset));
        manager->saveThumbnail(2, testImage(qRgb(2, 2, 2)), TT_CameraMedia);
        manager->removeThumbnail(1);
        manager->clearThumbnails(TT_CameraMedia);
        delete manager;
        QCOMPARE(fileContent(mainDb()), before);
    }

    // The user's file stays as it was, and nothing the program does with the
    // manager fails or writes.
    void corruptFileAtStartLeavesManagerClosed()
    {
        // Long enough to hold a full SQLite header, but with the wrong content, which SQLite
        // answers with code 26, SQLITE_NOTADB.
        const QByteArray garbage = QByteArray("this is not a database, but someone's data").repeated(200);
        writeFile(mainDb(), garbage);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Exception Occured: .*file is not a database"));
        QTest::ignoreMessage(QtWarningMsg, "SQLite result code:  26");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("databasemanager\\.cpp , \\d+$"));
        DatabaseManager::initDatabase(m_dir->path(), "main.db");

        DatabaseManager* manager = DatabaseManager::instance();
        // A manager exists even though the file was refused, so callers can ask it why instead of
        // finding a null pointer.
        QVERIFY(manager);
        QVERIFY(!manager->isOpen());
        QCOMPARE(manager->openError(), QString("file is not a database"));
        QCOMPARE(manager->property("isOpen"), QVariant(false));

        manager->saveThumbnail(1, testImage(qRgb(1, 1, 1)), TT_CameraMedia);
        QVERIFY(manager->loadThumbnail(1).isNull());
        manager->clearThumbnails(TT_CameraMedia);
        // On a closed manager even a null item is accepted, both for saving and for loading.
        manager->saveStorageItem(nullptr);
        QVERIFY(manager->loadStorageItems(nullptr).isEmpty());
        QCOMPARE(fileContent(mainDb()), garbage);
    }

    void importReplacesTheDatabase_data()
    {
        QTest::addColumn<bool>("withOldDatabase");
        QTest::newRow("old database present") << true;
        QTest::newRow("no database yet") << false;
    }

    void importReplacesTheDatabase()
    {
        QFETCH(bool, withOldDatabase);
        if (withOldDatabase)
            makeDatabase(mainDb(), "old");
        makeDatabase(importFile(), "imported");

        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        QVERIFY(DatabaseManager::instance()->isOpen());
        QCOMPARE(markersOf(mainDb()), QStringList({"imported"}));
        QVERIFY(!QFile::exists(importFile()));
        // The folder listing shows that neither the import file nor a backup, copy or journal is
        // left behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({"main.db"}));
    }

    void invalidImportKeepsBothFiles_data()
    {
        QTest::addColumn<QByteArray>("importContent");
        QTest::addColumn<bool>("sqlite");
        // The flag chooses how the file is made: false writes these bytes as they are, true builds
        // a real database with a table the program does not know.
        QTest::newRow("garbage") << QByteArray("PK\x03\x04 not a database at all").repeated(100) << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("other database") << QByteArray() << true;
    }

    void invalidImportKeepsBothFiles()
    {
        QFETCH(QByteArray, importContent);
        QFETCH(bool, sqlite);
        makeDatabase(mainDb(), "old");
        if (sqlite)
            RawDatabase(importFile()).exec("CREATE TABLE unrelated (x)");
        else
            writeFile(importFile(), importContent);
        const QByteArray importBefore = fileContent(importFile());
        const QByteArray databaseBefore = fileContent(mainDb());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import file .* rejected, both files are kept"));
        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        QVERIFY(DatabaseManager::instance()->isOpen());
        // Closes the database, so that the bytes compared below are its final ones.
        delete DatabaseManager::instance();
        QCOMPARE(fileContent(importFile()), importBefore);
        QCOMPARE(markersOf(mainDb()), QStringList({"old"}));
        QCOMPARE(fileContent(mainDb()), databaseBefore);
    }

    // An import whose entries no loader can read would leave the user with
    // nothing: it is refused, told, and both files stay as they were.
    void importWithoutReadableEntriesIsRefused_data()
    {
        QTest::addColumn<Entries>("entries");
        // The length is given because the text holds zero bytes and would otherwise end at once.
        // The bytes are 4 + 4 + 4 = 12.
        const QByteArray junk = QByteArray("\x00\x00\x00\x01\x00\x00\x00\x08junk", 12);
        QTest::newRow("unknown model 9999") << Entries{{SIT_Camera, cameraEntry(9999)}};
        QTest::newRow("unknown model -7") << Entries{{SIT_Camera, cameraEntry(-7)}, {SIT_Camera, cameraEntry(-7)}};
        QTest::newRow("entry count 0xFFFFFFF0") << Entries{{SIT_Camera, claimedCountEntry()}};
        QTest::newRow("junk rows") << Entries{{SIT_Camera, junk}, {SIT_Script, junk}, {SIT_HdrPreset, QByteArray()}};
        QTest::newRow("a camera map with no model") << Entries{{SIT_Camera, DatabaseStorageItemHandler::encodeMap({{"name", "x"}})}};
        QTest::newRow("a preset of no form") << Entries{{SIT_Script, DatabaseStorageItemHandler::encodeMap({})}};
        // The entry of type 7 has a readable camera map, but its type is not one that is loaded,
        // so it does not save the import.
        QTest::newRow("all of them, and a type never loaded")
            << Entries{{SIT_Camera, cameraEntry(9999)}, {SIT_Camera, claimedCountEntry()}, {SIT_HdrPreset, junk},
                       {7, cameraEntry(CameraModel::GoPro_Hero_5)}};
    }

    void importWithoutReadableEntriesIsRefused()
    {
        QFETCH(Entries, entries);
        // The existing database holds one readable camera, so there is something to lose. Without
        // it the same import would be taken, as takenImportIsToldWhatItHolds() shows.
        makeDatabaseWith(mainDb(), {{SIT_Camera, cameraEntry(CameraModel::GoPro_Hero_5)}});
        makeDatabaseWith(importFile(), entries);
        const QByteArray databaseBefore = fileContent(mainDb());
        const QByteArray importBefore = fileContent(importFile());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import file .* rejected, both files are kept"));
        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        const QString message = DatabaseManager::instance()->importMessage();
        QVERIFY2(message.startsWith("The file " + importFile() + " was not imported: it holds no camera or preset "
                                    "that Lumivanta can read."),
                 qPrintable(message));
        delete DatabaseManager::instance();
        QCOMPARE(fileContent(mainDb()), databaseBefore);
        QCOMPARE(fileContent(importFile()), importBefore);
    }

    // Every refusal names the file and its reason, before the file is read
    // whole where its size or its counts already refuse it.
    void refusedImportNamesItsReason_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a database") << "garbage" << "it is not a database";
        QTest::newRow("empty file") << "empty" << "it is empty";
        QTest::newRow("another program's database") << "foreign" << "it is the database of another program";
        QTest::newRow("corrupt") << "corrupt" << "it is damaged";
        QTest::newRow("newer version") << "newer" << "it was written by a newer version of Lumivanta (database version 3)";
        QTest::newRow("1,001 cameras") << "cameras" << "it holds 1001 cameras, more than the 1000 that Lumivanta takes";
        QTest::newRow("10,001 presets") << "presets" << "it holds 10001 presets, more than the 10000 that Lumivanta takes";
        QTest::newRow("a camera entry of 20 KB") << "large entry" << "it holds an entry of 20 KB, larger than any";
        QTest::newRow("entries of 40 MB together") << "large entries" << "its entries together take 40.0 MB";
        // The message rounds to 256.0 MB, so the single byte above the limit shows just in the
        // refusal.
        QTest::newRow("a file of 256 MB and a byte") << "large file" << "at 256.0 MB it is larger than any database";
        QTest::newRow("a virtual table") << "virtual"
                                         << "it holds a table of a kind Lumivanta never makes";
        QTest::newRow("no room for the copy") << "no copy"
                                              << "a new database cannot be made for it";
    }

    void refusedImportNamesItsReason()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        makeDatabaseWith(mainDb(), {{SIT_Script, presetEntry("Sunset")}});
        const QByteArray readable = cameraEntry(CameraModel::GoPro_Hero_5);
        if (kind == "garbage") {
            writeFile(importFile(), QByteArray("PK\x03\x04 not a database at all").repeated(200));
        } else if (kind == "empty") {
            writeFile(importFile(), QByteArray());
        } else if (kind == "foreign") {
            RawDatabase(importFile()).exec("CREATE TABLE contacts (name TEXT)");
        } else if (kind == "corrupt") {
            makeDatabaseWith(importFile(), {{SIT_Camera, readable}});
            QFile file(importFile());
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 pageSize = 4096;
            // With more than two pages, the last one cannot be the page of the header and schema.
            // Overwriting it leaves a file that still looks like a database at its start.
            QVERIFY(file.size() > 2 * pageSize);
            file.seek(file.size() - pageSize);
            file.write(QByteArray(int(pageSize), '\x5a'));
        } else if (kind == "newer") {
            makeDatabaseWith(importFile(), {{SIT_Camera, readable}});
            RawDatabase(importFile()).exec("UPDATE APP_SETTINGS SET app_value='3'");
        } else if (kind == "cameras") {
            makeDatabaseWith(importFile(), Entries(1001, qMakePair(int(SIT_Camera), readable)));
        } else if (kind == "presets") {
            // 5001 scripts and 5000 HDR presets are 10,001 together: the limit is for both kinds
            // in sum, and neither list passes it alone.
            Entries entries(5001, qMakePair(int(SIT_Script), presetEntry("s")));
            entries += Entries(5000, qMakePair(int(SIT_HdrPreset), presetEntry("h")));
            makeDatabaseWith(importFile(), entries);
        } else if (kind == "large entry") {
            // 10 * 1024 characters at two bytes each are 20,480 bytes, the 20 KB of the message.
            makeDatabaseWith(importFile(), {{SIT_Camera, cameraEntry(CameraModel::GoPro_Hero_5, QString(10 * 1024, QLatin1Char('n')))}});
        } else if (kind == "large entries") {
            // 524,248 characters at two bytes each are 1,048,496 bytes. Forty such names come to
            // just under 40 MB and are shown as 40.0.
            makeDatabaseWith(importFile(), Entries(40, qMakePair(int(SIT_Script), presetEntry(QString(512 * 1024 - 40, QLatin1Char('s'))))));
        } else if (kind == "virtual") {
            makeDatabaseWith(importFile(), {{SIT_Camera, readable}});
            RawDatabase(importFile()).exec("CREATE VIRTUAL TABLE notes USING fts5(x)");
        } else if (kind == "no copy") {
            makeDatabaseWith(importFile(), {{SIT_Camera, readable}});
            // A folder stands where the import would write its copy, so no file can be created
            // there. This DatabaseImport is made just to ask for that path.
            QVERIFY(QDir().mkpath(DatabaseImport(importFile(), mainDb()).copyPath()));
        } else {
            makeDatabaseWith(importFile(), {{SIT_Camera, readable}});
            QFile file(importFile());
            // Enlarges the file by its length alone, one byte past the limit, without the test
            // writing the content.
            QVERIFY(file.resize(DatabaseImport::MaxFileBytes + 1));
        }
        const QByteArray databaseBefore = fileContent(mainDb());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Import file .* rejected, both files are kept"));
        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        QVERIFY(DatabaseManager::instance()->isOpen());
        const QString message = DatabaseManager::instance()->importMessage();
        // The reason is matched at the start and the reassurance at the end, which leaves room for
        // details between them.
        QVERIFY2(message.startsWith("The file " + importFile() + " was not imported: " + reason), qPrintable(message));
        QVERIFY2(message.endsWith("Your cameras and presets are kept as they were, and the file is left where it is."),
                 qPrintable(message));
        delete DatabaseManager::instance();
        QCOMPARE(fileContent(mainDb()), databaseBefore);
        // Checked for existence alone, as the file may be more than 256 MB.
        QVERIFY(QFile::exists(importFile()));
    }

    // A file of another form (entries without their ids, thumbnails of an
    // earlier version and a key twice) gives what the program can use of it.
    void importOfAnotherFormKeepsWhatItCan()
    {
        {
            RawDatabase raw(importFile());
            raw.exec("CREATE TABLE APP_SETTINGS (id INTEGER PRIMARY KEY, app_key TEXT, app_value TEXT)");
            raw.exec("INSERT INTO APP_SETTINGS (app_key, app_value) VALUES ('db_version', '1')");
            // Without an id column the entries get new ids in their order, here 1 and 2.
            raw.exec("CREATE TABLE STORAGE_ENTRIES (storage_type INTEGER, storage_data BLOB)");
            raw.insertEntry(SIT_Camera, cameraEntry(CameraModel::GoPro_Hero_5));
            raw.insertEntry(SIT_Script, presetEntry("a"));
            raw.exec("CREATE TABLE thumbnails (thumb_key INTEGER, thumb_data BLOB, thumb_type INTEGER)");
            raw.insertThumbnail(5, "first");
            // This table has no unique index, so the key can stand twice. The first row is kept,
            // and -1 is left out because it is no unsigned key, so one thumbnail remains.
            raw.insertThumbnail(5, "second");
            raw.insertThumbnail(-1, "no key of ours");
        }
        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        DatabaseManager* manager = DatabaseManager::instance();
        QCOMPARE(manager->importMessage(), "1 camera and 1 preset imported from " + importFile() + ".");
        QCOMPARE(manager->loadThumbnailData(5), QByteArray("first"));
        QCOMPARE(manager->cameraThumbnailCount(), 1);
        delete manager;
        // Each text is id, type and bytes: type 0 is the camera and type 5 the script.
        QCOMPARE(entriesOf(mainDb()),
                 QStringList({"1 0 " + cameraEntry(CameraModel::GoPro_Hero_5).toHex().toUpper(),
                              "2 5 " + presetEntry("a").toHex().toUpper()}));
    }

    void takenImportIsToldWhatItHolds_data()
    {
        QTest::addColumn<Entries>("old");
        QTest::addColumn<Entries>("imported");
        QTest::addColumn<QString>("told");
        const Entries none;
        QTest::newRow("cameras and presets, beside what is left out")
            << Entries{{SIT_Script, presetEntry("old")}}
            << Entries{{SIT_Camera, cameraEntry(CameraModel::GoPro_Hero_5)}, {SIT_Camera, cameraEntry(9999)},
                       {SIT_Camera, cameraEntry(CameraModel::GoPro_Hero_3)}, {SIT_HdrPreset, presetEntry("HDR")}}
            << "2 cameras and 1 preset imported from ";
        QTest::newRow("presets alone") << none << Entries{{SIT_Script, presetEntry("a")}, {SIT_Script, presetEntry("b")}}
                                       << "0 cameras and 2 presets imported from ";
        // Neither file has anything readable, so nothing can be lost and the import is taken.
        QTest::newRow("nothing readable, and nothing before either")
            << Entries{{SIT_Camera, cameraEntry(9999)}} << Entries{{SIT_Camera, claimedCountEntry()}}
            << "0 cameras and 0 presets imported from ";
    }

    void takenImportIsToldWhatItHolds()
    {
        QFETCH(Entries, old);
        QFETCH(Entries, imported);
        QFETCH(QString, told);
        makeDatabaseWith(mainDb(), old);
        makeDatabaseWith(importFile(), imported);
        // Read beforehand, because the import file is gone once it has been taken.
        const QStringList importedEntries = entriesOf(importFile());

        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        QVERIFY(DatabaseManager::instance()->isOpen());
        QCOMPARE(DatabaseManager::instance()->importMessage(), told + importFile() + ".");
        delete DatabaseManager::instance();
        QCOMPARE(entriesOf(mainDb()), importedEntries);
        QVERIFY(!QFile::exists(importFile()));
    }

    // Only the file's data comes along, into a database the program made:
    // none of its own objects, which the program's writes would set off.
    void importBringsDataOnly_data()
    {
        QTest::addColumn<QByteArray>("addition");
        // The two triggers wait for different writes: this one for a saved thumbnail, the next for
        // an entry that is saved again.
        QTest::newRow("a trigger that empties the entries")
            << QByteArray("CREATE TRIGGER wipe AFTER INSERT ON thumbnails BEGIN DELETE FROM STORAGE_ENTRIES; END");
        QTest::newRow("a trigger on the entries' writes")
            << QByteArray("CREATE TRIGGER wipe AFTER UPDATE ON STORAGE_ENTRIES BEGIN DELETE FROM STORAGE_ENTRIES; END");
        QTest::newRow("a view") << QByteArray("CREATE VIEW cameras AS SELECT * FROM STORAGE_ENTRIES");
        QTest::newRow("a table of its own") << QByteArray("CREATE TABLE notes (x)");
        QTest::newRow("a column of its own")
            << QByteArray("ALTER TABLE STORAGE_ENTRIES ADD COLUMN extra TEXT DEFAULT 'x'");
        QTest::newRow("an index of its own") << QByteArray("CREATE INDEX odd ON thumbnails (thumb_type, thumb_key)");
    }

    void importBringsDataOnly()
    {
        QFETCH(QByteArray, addition);
        makeDatabaseWith(mainDb(), {{SIT_Script, presetEntry("old")}});
        makeDatabaseWith(importFile(),
                         {{SIT_Camera, cameraEntry(CameraModel::GoPro_Hero_5)},
                          {SIT_Script, presetEntry("a")},
                          {SIT_HdrPreset, presetEntry("b")}});
        const QByteArray picture("the bytes of a picture");
        RawDatabase(importFile()).insertThumbnail(4294967295LL, picture);
        RawDatabase(importFile()).exec(addition.constData());
        const QStringList importedEntries = entriesOf(importFile());
        // An empty database made by the program serves as the measure: after the import the main
        // file must have exactly the same schema.
        QVERIFY(DatabaseManager::makeEmptyDatabase(path("fresh.db"), nullptr));

        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        DatabaseManager* manager = DatabaseManager::instance();
        QVERIFY(manager->isOpen());
        QCOMPARE(manager->importMessage(), "1 camera and 2 presets imported from " + importFile() + ".");
        QCOMPARE(manager->loadThumbnailData(4294967295u), picture);
        // These writes would set off the triggers if they had come along: a new thumbnail, a new
        // entry, and then an update when the same item is saved a second time.
        manager->saveThumbnail(7, testImage(qRgb(1, 2, 3)), TT_CameraMedia);
        DbKeyValueItem preset(SIT_Script);
        QVERIFY(manager->saveStorageItem(&preset));
        QVERIFY(manager->saveStorageItem(&preset));
        delete manager;

        QCOMPARE(schemaOf(mainDb()), schemaOf(path("fresh.db")));
        QCOMPARE(entriesOf(mainDb()).mid(0, 3), importedEntries);
        // Three imported entries and one new preset. A trigger would have emptied the table, and a
        // second insert instead of an update would make five.
        QCOMPARE(entriesOf(mainDb()).size(), 4);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({"fresh.db", "main.db"}));
    }

    void noImportIsNoMessage()
    {
        DatabaseManager::initDatabase(m_dir->path(), "main.db");
        QVERIFY(DatabaseManager::instance()->importMessage().isEmpty());
    }

    void unfinishedWriteDelaysImport()
    {
        makeDatabase(mainDb(), "old");
        makeDatabase(importFile(), "imported");
        // A writer that is still busy with the old file.
        RawDatabase writer(mainDb());
        // IMMEDIATE takes the write lock at once, and the insert below opens a rollback journal
        // beside the file. Moving the database away from its journal could leave it half written,
        // so the import has to wait.
        writer.exec("BEGIN IMMEDIATE");
        writer.insertMarker("unfinished");
        DatabaseImport import(importFile(), mainDb());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unfinished journal"));
        // Called directly rather than through initDatabase(), so that the answer itself can be
        // checked.
        QVERIFY(!import.replaceDatabase());
        // The transaction is still open, so other connections see the old entry and not the one
        // being written.
        QCOMPARE(markersOf(mainDb()), QStringList({"old"}));
        QCOMPARE(markersOf(importFile()), QStringList({"imported"}));
    }

    void failingRenameKeepsBothFiles()
    {
        makeDatabase(mainDb(), "old");
        makeDatabase(importFile(), "imported");
        // The rename step is handed in, which lets the test make it fail without touching the
        // folder's permissions.
        DatabaseImport import(importFile(), mainDb(), [](const QString&, const QString&) { return false; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error while renaming "));
        QVERIFY(!import.replaceDatabase());
        QCOMPARE(markersOf(mainDb()), QStringList({"old"}));
        QCOMPARE(markersOf(importFile()), QStringList({"imported"}));
        // The names show that the attempt also cleared away whatever it had made on the way.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({"main.db", "maindb_import.sqlite"}));
    }

    void rollbackRestoresBothFiles()
    {
        makeDatabase(mainDb(), "old");
        makeDatabase(importFile(), "imported");
        DatabaseImport import(importFile(), mainDb());
        QVERIFY(import.replaceDatabase());
        QCOMPARE(markersOf(mainDb()), QStringList({"imported"}));
        // After a replacement the old database waits at the backup path, and rollback() needs it
        // there to bring it back.
        QCOMPARE(markersOf(import.backupPath()), QStringList({"old"}));
        import.rollback();
        QCOMPARE(markersOf(mainDb()), QStringList({"old"}));
        QCOMPARE(markersOf(importFile()), QStringList({"imported"}));
        QVERIFY(!QFile::exists(import.backupPath()));
    }
};


// Gives the tests a QCoreApplication, whose events openingAsksForBackupExclusion() filters. QImage
// needs no window system, so the pictures work without one.
QTEST_GUILESS_MAIN(TestDatabaseManager)
#include "tst_databasemanager.moc"
