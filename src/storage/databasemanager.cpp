/*
 * Brings one SQLite file into use, after letting a waiting import take its place, and then stores
 * items and thumbnails in it through one connection and one reused statement. Opening runs in
 * stages: connect, look for a reason to refuse, try a write, make missing tables, create the
 * storage handler. That handler is the mark of a usable file: while it is null, the calls that
 * read or write rows return at once. m_mutex guards the connection and the open and error state;
 * m_indexMutex guards an in-memory index of the thumbnails, and is taken second where both are
 * held. Signals are emitted after the locks are released.
 */
#include "storage/databasemanager.h"

#include "external/sqlite/VsqlStatement.h"
#include "storage/databaseimport.h"
#include "storage/databasestorageitemhandler.h"
#include "storage/thumbnailimage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QMutexLocker>

#include <cstdlib>

namespace {

const QString AppSettingsTable = QStringLiteral("APP_SETTINGS");
const QString SandboxingTable = QStringLiteral("SANDBOXING");
const QString ThumbnailTable = QStringLiteral("thumbnails");
const QString VersionKey = QStringLiteral("db_version");
const QString SchemaVersion = QStringLiteral("1");
const QString StorageTable = QStringLiteral("STORAGE_ENTRIES");

// Reads the digits at the start and ignores the rest, without throwing: "12abc" gives 12, and text
// that does not start with a number gives 0.
int leadingNumber(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

// Becomes null by itself when the manager is destroyed, so instance() never hands out a dangling
// pointer.
QPointer<DatabaseManager> DatabaseManager::s_instance;

namespace {

// While this is null no exclusion event is posted. It has to be set before initDatabase(), because
// the posting happens while the manager is being constructed.
DatabaseManager::BackupExclusionMaker backupExclusionMaker = nullptr;

} // namespace

void DatabaseManager::setBackupExclusionMaker(BackupExclusionMaker maker)
{
    backupExclusionMaker = maker;
}

// Does nothing when a manager already exists. The import runs before the manager is made, so the
// files are renamed while this manager has no connection to them.
void DatabaseManager::initDatabase(const QString& folder, const QString& fileName)
{
    if (s_instance)
        return;
    const QString databasePath = QStringLiteral("%1%2%3").arg(folder, QString(QDir::separator()), fileName);
    DatabaseImport import(importDatabasePath(folder), databasePath);
    const bool imported = import.replaceDatabase();
    auto* manager = new DatabaseManager(databasePath);
    // The open state is the test of the import: only a file that passed every stage of
    // openDatabase() lets the old database go.
    if (imported && manager->isOpen()) {
        import.commit();
    } else if (imported) {
        qWarning() << "The imported database did not open; the previous database is restored";
        // Taken before the second openDatabase() below, which replaces the stored error with the
        // outcome for the restored file.
        const QString reason = manager->openError();
        manager->closeDatabase();
        import.rollback(reason);
        // The path is the same as before, but after the rollback it names the previous database
        // again.
        manager->openDatabase(databasePath);
    }
    manager->m_importMessage = import.message();
    s_instance = manager;
}

// Null until initDatabase() has finished. A manager is returned even when its file could not be
// opened, so callers still have to look at isOpen().
DatabaseManager* DatabaseManager::instance()
{
    return s_instance;
}

// With an empty folder the result is the bare file name, relative to the working directory,
// instead of a path that starts at the root.
QString DatabaseManager::importDatabasePath(const QString& folder)
{
    const QString separator = folder.isEmpty() ? QString() : QString(QDir::separator());
    return QStringLiteral("%1%2maindb_import.sqlite").arg(folder, separator);
}

// The base class starts without connection and statement, as openDatabase() makes both. The
// columns must be defined before that call, since the tables are created from them.
DatabaseManager::DatabaseManager(const QString& databasePath, QObject* parent)
    : AbstractDatabaseManager(nullptr, nullptr, parent)
{
    defineColumns();
    openDatabase(databasePath);
}

// A file made to be renamed into place is no database of the user's yet.
DatabaseManager::DatabaseManager(const QString& databasePath, bool excludeFromBackup)
    : AbstractDatabaseManager(nullptr, nullptr, nullptr)
    , m_excludeFromBackup(excludeFromBackup)
{
    defineColumns();
    openDatabase(databasePath);
}

// The constructor does the work: opening a path where no file exists creates it with the full
// schema. A file that is already there is opened and not emptied. The error is written only on
// failure and may be null. The connection is closed before returning, so the caller can rename the
// file.
bool DatabaseManager::makeEmptyDatabase(const QString& path, QString* error)
{
    DatabaseManager manager(path, false);
    const bool made = manager.isOpen();
    if (!made && error)
        *error = manager.openError();
    manager.closeDatabase();
    return made;
}

// These maps serve as templates, for creating the tables and for later statements. Callers copy a
// map or a column and set values in the copy, so the members themselves carry no row values.
void DatabaseManager::defineColumns()
{
    addColumnDefinition(m_appSettingsColumns, QStringLiteral("id"), DCT_Int64, true);
    addColumnDefinition(m_appSettingsColumns, QStringLiteral("app_key"), DCT_Text, false);
    addColumnDefinition(m_appSettingsColumns, QStringLiteral("app_value"), DCT_Text, false);
    addColumnDefinition(m_sandboxingColumns, QStringLiteral("sandbox_key"), DCT_Text, true);
    addColumnDefinition(m_sandboxingColumns, QStringLiteral("sandbox_value"), DCT_Blob, false);
    // Keys are unsigned 32-bit numbers, which a signed 32-bit column could not hold: 4000000000 is
    // stored as it is and cast back to uint when read.
    addColumnDefinition(m_thumbnailColumns, QStringLiteral("thumb_key"), DCT_Int64, true);
    addColumnDefinition(m_thumbnailColumns, QStringLiteral("thumb_data"), DCT_Blob, false);
    addColumnDefinition(m_thumbnailColumns, QStringLiteral("thumb_type"), DCT_Int, false);
    // Holds a running number from m_shownStamp, not a time; a larger number means shown more
    // recently.
    addColumnDefinition(m_thumbnailColumns, QStringLiteral("thumb_shown"), DCT_Int64, false);
}

DatabaseManager::~DatabaseManager()
{
    releaseConnection();
}

// Opens the connection and reads the schema once, so that a file that is no
// database is found here and not by the first storage call. The file itself
// is never touched when it fails.
bool DatabaseManager::openConnection(QString* error)
{
    try {
        m_database = new Vsql::SQLiteDatabase(m_databasePath.toUtf8().constData(),
                                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        m_statement = new Vsql::SQLiteStatement(m_database);
        // SQLite does not read the file when it opens it, so a file of another format would pass
        // the constructor. This query makes it read the header and the schema.
        m_statement->Prepare("SELECT count(*) FROM sqlite_master;");
        m_statement->FetchRow();
        m_statement->Finalize();
        return true;
    } catch (const Vsql::SQLiteException& exception) {
        handleException(exception, __FILE__, __LINE__);
        *error = QString::fromStdString(exception.GetDescription());
    }
    // Reached only after an exception. Either pointer may still be null here, which delete
    // accepts.
    releaseConnection();
    return false;
}

// The statement goes first: the connection must outlive it.
void DatabaseManager::releaseConnection()
{
    delete m_statement;
    delete m_database;
    // Other methods take a non-null m_database as a sign that there is a connection, and a second
    // release must find nothing to delete.
    m_statement = nullptr;
    m_database = nullptr;
}

// The user's data must not end up in device backups; the application
// manager's event filter acts on this once the event loop runs.
void DatabaseManager::postBackupExclusion()
{
    // postEvent takes ownership of the event, so it is not deleted here.
    if (m_excludeFromBackup && QCoreApplication::instance() && backupExclusionMaker)
        QCoreApplication::postEvent(QCoreApplication::instance(), backupExclusionMaker(m_databasePath));
}

// Each stage runs only while error is empty, and the result is judged by whether m_storageHandler
// exists at the end. No table is made or changed until the refusal check and the write probe have
// passed. The lock is held through all stages, and updateState() comes after it because it takes
// the lock itself and emits signals.
void DatabaseManager::openDatabase(const QString& databasePath)
{
    closeDatabase();
    QString error;
    {
        QMutexLocker locker(&m_mutex);
        m_databasePath = databasePath;
        // A new file starts a new run of failures, so its first failed write is told to the user
        // again.
        m_writeFailureReported = false;
        if (openConnection(&error)) {
            try {
                // Comes before the probe, so that no transaction is begun on a file that is to be
                // left alone.
                error = refusalReason();
                if (error.isEmpty())
                    probeWriting();
            } catch (const Vsql::SQLiteException& exception) {
                handleException(exception, __FILE__, __LINE__);
                error = failureText(exception);
            }
        }
        // When connecting failed m_database is null; when the refusal or the probe stopped the
        // opening it is still set, and error holds the reason.
        if (m_database && error.isEmpty()) {
            postBackupExclusion();
            try {
                // The handler below receives the version as the file had it; the stored row is
                // brought up to date only once the handler and the tables exist.
                const int version = readSchemaVersion();
                createMissingTables();
                m_storageHandler = new DatabaseStorageItemHandler(version, m_database, m_statement, this);
                // A new file on a full disk gets none of its tables.
                if (!tableExists(AppSettingsTable) || !tableExists(StorageTable)) {
                    // With the handler gone, m_storageHandler reads as null again, which leads to
                    // the closing branch below.
                    delete m_storageHandler;
                    error = failureText(lastErrorCode(), lastError());
                } else if (version != 1) {
                    // Only versions below 1 get here, since newer ones were refused: a stored "0",
                    // or text without a number, is rewritten as "1". The app_key column is copied
                    // as the condition before it leaves the map, so the update sets app_value
                    // alone and touches neither the key nor the id.
                    DbColumnMap columns = m_appSettingsColumns;
                    columns[QStringLiteral("app_key")].value = VersionKey;
                    columns[QStringLiteral("app_value")].value = SchemaVersion;
                    const DbColumn where = columns[QStringLiteral("app_key")];
                    columns.remove(QStringLiteral("app_key"));
                    columns.remove(QStringLiteral("id"));
                    updateRows(AppSettingsTable, columns.values(), {where});
                }
            } catch (const Vsql::SQLiteException& exception) {
                handleException(exception, __FILE__, __LINE__);
                error = failureText(exception);
            }
        }
        // A file that is not taken keeps no connection, so nothing can be
        // written into it.
        if (m_database && !m_storageHandler) {
            // SQLite will not close a connection that still has an unfinalized statement. If
            // closing fails all the same, the objects are released anyway.
            m_statement->Finalize();
            try {
                m_database->Close();
            } catch (const Vsql::SQLiteException& exception) {
                handleException(exception, __FILE__, __LINE__);
            }
            releaseConnection();
        }
    }
    if (!error.isEmpty())
        qWarning().noquote() << "The database" << databasePath << "is not used:" << error;
    updateState(!m_storageHandler.isNull(), error);
}

// A damaged file fails its reading as much as its writing; the user is told
// the one that is true, as it decides what can still be done with it.
QString DatabaseManager::failureText(const Vsql::SQLiteException& exception)
{
    return failureText(exception.GetResultCode(), QString::fromStdString(exception.GetDescription()));
}

QString DatabaseManager::failureText(int resultCode, const QString& description)
{
    // SQLite's extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267,
    // and 267 & 0xff is 11, which is SQLITE_CORRUPT.
    switch (resultCode & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return tr("The database file cannot be read: it is damaged (%1).").arg(description);
    default:
        return tr("The database file cannot be written: %1").arg(description);
    }
}

// Why the file must not be used or changed; empty when it is ours to use.
QString DatabaseManager::refusalReason()
{
    // SQLite quietly falls back to reading only when the system forbids writing to the file, so a
    // successful open does not prove that it can be written.
    if (sqlite3_db_readonly(m_database->GetHandle(), "main") == 1)
        return tr("The database file cannot be written.");
    QStringList tables;
    // In LIKE a bare underscore matches any character. Escaped, it limits the exclusion to names
    // that begin with "sqlite_", which SQLite reserves for its own tables.
    m_statement->Prepare("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\';");
    while (m_statement->FetchRow())
        tables.append(QString::fromStdString(m_statement->GetColumnString(0)));
    m_statement->Finalize();
    const QStringList ours {AppSettingsTable, SandboxingTable, ThumbnailTable, StorageTable};
    bool anyOfOurs = false;
    // One known table is enough. A file without tables passes as new, one holding only "notes" is
    // refused, and one holding "notes" and "thumbnails" is accepted.
    for (const QString& table : ours)
        anyOfOurs = anyOfOurs || tables.contains(table);
    if (!tables.isEmpty() && !anyOfOurs)
        return tr("The database file belongs to another program and is left as it is.");
    // The settings table may be missing, and selecting from it would then fail. Such a file counts
    // as version 1, the number readSchemaVersion() will write into it.
    const int version = tables.contains(AppSettingsTable) ? storedSchemaVersion() : 1;
    if (version > SchemaVersion.toInt())
        return tr("The database was written by a newer version of Lumivanta (database version %1) and is left as "
                  "it is.")
            .arg(version);
    return QString();
}

// A full disk or a file that refuses writes shows here, at start, instead of
// at the first change the user makes: a change is begun, which makes SQLite
// write its journal, and rolled back, so the file stays as it was.
void DatabaseManager::probeWriting()
{
    m_statement->Prepare("PRAGMA user_version;");
    const std::string userVersion = m_statement->FetchRow() ? m_statement->GetColumnString(0) : std::string("0");
    m_statement->Finalize();
    // IMMEDIATE asks for the write lock now and not at the first change, so a lock held by another
    // connection shows here too.
    m_statement->ExecuteSql("BEGIN IMMEDIATE;");
    try {
        m_statement->ExecuteSql(("PRAGMA user_version = " + std::to_string(leadingNumber(userVersion)) + ";").c_str());
    } catch (const Vsql::SQLiteException&) {
        m_statement->Finalize();
        // After some errors, such as a full disk, SQLite may already have rolled back, and then
        // this ROLLBACK fails. That second error is swallowed so that the first one, rethrown
        // below, is what the user is told.
        try {
            m_statement->ExecuteSql("ROLLBACK;");
        } catch (const Vsql::SQLiteException&) {
        }
        throw;
    }
    m_statement->ExecuteSql("ROLLBACK;");
}

// The settings table must exist. A table without a version row counts as version 1, so
// openDatabase() does not try to update a row that is not there.
int DatabaseManager::storedSchemaVersion()
{
    m_statement->Prepare(selectRows(AppSettingsTable, {QStringLiteral("app_value")}, {QStringLiteral("app_key")},
                                    {}, -1)
                             .toUtf8()
                             .constData());
    m_statement->BindString(1, VersionKey.toStdString());
    const int version = m_statement->FetchRow() ? leadingNumber(m_statement->GetColumnString(0)) : 1;
    m_statement->Finalize();
    return version;
}

// Tells the user once for each run of failures: fail, fail, success, fail emits twice. A failure
// the caller reports itself also starts the run, so the next one stays silent. lastWriteError() is
// updated on every failure, told or not.
void DatabaseManager::reportWrite(bool written, const QString& error, bool callerTellsUser)
{
    bool tell = false;
    {
        QMutexLocker locker(&m_mutex);
        if (written) {
            m_writeFailureReported = false;
            return;
        }
        m_lastWriteError = error;
        tell = !m_writeFailureReported && !callerTellsUser;
        m_writeFailureReported = true;
    }
    if (tell)
        emit writeFailed(error);
}

// Both values change under one lock and the signals follow, so a slot on isOpenChanged already
// reads the matching openError().
void DatabaseManager::updateState(bool open, const QString& error)
{
    bool openChanged = false;
    bool errorChanged = false;
    {
        QMutexLocker locker(&m_mutex);
        openChanged = m_isOpen != open;
        errorChanged = m_openError != error;
        m_isOpen = open;
        m_openError = error;
    }
    if (openChanged)
        emit isOpenChanged(open);
    if (errorChanged)
        emit openErrorChanged(error);
}

// Creates the settings table with its version row if the table is missing. The 1 returned then
// equals what was just written, and openDatabase() has no update to make.
int DatabaseManager::readSchemaVersion()
{
    if (!tableExists(AppSettingsTable)) {
        createTable(AppSettingsTable, m_appSettingsColumns.values());
        DbColumnMap columns = m_appSettingsColumns;
        columns.remove(QStringLiteral("id"));
        columns[QStringLiteral("app_key")].value = VersionKey;
        columns[QStringLiteral("app_value")].value = SchemaVersion;
        insertRow(AppSettingsTable, columns.values());
        return 1;
    }
    return storedSchemaVersion();
}

// Each table is looked for separately, so a file that has only some of them gets the others. The
// index is read last because its query needs the thumbnails table.
void DatabaseManager::createMissingTables()
{
    if (!tableExists(SandboxingTable)) {
        createTable(SandboxingTable, m_sandboxingColumns.values());
        createIndex(SandboxingTable, {m_sandboxingColumns[QStringLiteral("sandbox_key")]},
                    QStringLiteral("index_sandbox"), true);
    }
    if (!tableExists(ThumbnailTable)) {
        createTable(ThumbnailTable, m_thumbnailColumns.values());
        createIndex(ThumbnailTable, {m_thumbnailColumns[QStringLiteral("thumb_key")]},
                    QStringLiteral("index_thumbnails"), true);
    }
    readThumbnailIndex();
}

// Files of earlier versions have no thumb_shown; it is added with the first
// thumbnail stored, so that opening leaves such a file as it is. Their rows
// count as shown before any other.
void DatabaseManager::ensureShownColumn()
{
    if (m_hasShownColumn)
        return;
    ensureColumns(ThumbnailTable, m_thumbnailColumns.values());
    // Asked of the table and not simply set to true, so that a column that could not be added is
    // tried again at the next store.
    m_hasShownColumn = hasShownColumn();
}

bool DatabaseManager::hasShownColumn()
{
    bool present = false;
    try {
        m_statement->Prepare("SELECT count(*) FROM pragma_table_info('thumbnails') WHERE name='thumb_shown';");
        present = m_statement->FetchRow() && m_statement->GetColumnInt64(0) > 0;
        m_statement->Finalize();
    } catch (const Vsql::SQLiteException& exception) {
        handleException(exception, __FILE__, __LINE__);
    }
    return present;
}

// Keys, types and sizes only: the pictures' own pages are not read.
void DatabaseManager::readThumbnailIndex()
{
    QHash<uint, StoredThumbnail> index;
    int count = 0;
    qint64 bytes = 0;
    m_shownStamp = 0;
    try {
        m_statement->Prepare("SELECT thumb_key, thumb_type, length(thumb_data) FROM thumbnails;");
        while (m_statement->FetchRow()) {
            const StoredThumbnail stored {int(m_statement->GetColumnInt64(1)), m_statement->GetColumnInt64(2)};
            index.insert(uint(m_statement->GetColumnInt64(0)), stored);
            // Only this type is counted, because the bounds in makeRoom() apply to it alone;
            // thumbnails of other types are indexed but not dropped there.
            if (stored.type == TT_CameraMedia) {
                ++count;
                bytes += stored.bytes;
            }
        }
        m_statement->Finalize();
        m_hasShownColumn = hasShownColumn();
        // Without the column the query would fail, and numbering starts from 0. With it numbering
        // goes on from the highest stored value: after 41 the next stamp is 42.
        if (m_hasShownColumn) {
            m_statement->Prepare("SELECT max(thumb_shown) FROM thumbnails;");
            if (m_statement->FetchRow())
                m_shownStamp = m_statement->GetColumnInt64(0);
            m_statement->Finalize();
        }
    } catch (const Vsql::SQLiteException& exception) {
        handleException(exception, __FILE__, __LINE__);
    }
    // The index is built in local variables and exchanged here in one step, so hasThumbnail()
    // neither sees it half filled nor waits for the query.
    QMutexLocker locker(&m_indexMutex);
    m_thumbnailIndex = index;
    m_cameraThumbnailCount = count;
    m_cameraThumbnailBytes = bytes;
}

// Call once the row is written. A replaced entry is first taken out of the totals: a camera
// picture of 300 bytes replaced by one of 500 leaves the count as it was and adds 200 bytes.
void DatabaseManager::indexStored(uint key, int type, qint64 bytes)
{
    QMutexLocker locker(&m_indexMutex);
    const auto old = m_thumbnailIndex.constFind(key);
    if (old != m_thumbnailIndex.constEnd() && old->type == TT_CameraMedia) {
        --m_cameraThumbnailCount;
        m_cameraThumbnailBytes -= old->bytes;
    }
    m_thumbnailIndex.insert(key, {type, bytes});
    if (type == TT_CameraMedia) {
        ++m_cameraThumbnailCount;
        m_cameraThumbnailBytes += bytes;
    }
}

void DatabaseManager::indexRemoved(uint key)
{
    QMutexLocker locker(&m_indexMutex);
    const auto old = m_thumbnailIndex.constFind(key);
    // Removing a key that was never stored is normal, as saveThumbnail() removes before every
    // insert.
    if (old == m_thumbnailIndex.constEnd())
        return;
    if (old->type == TT_CameraMedia) {
        --m_cameraThumbnailCount;
        m_cameraThumbnailBytes -= old->bytes;
    }
    m_thumbnailIndex.erase(old);
}

// Can be called when nothing is open. The handler goes first, because it was given the connection
// and the statement that are released after it.
void DatabaseManager::closeDatabase()
{
    {
        QMutexLocker locker(&m_mutex);
        delete m_storageHandler;
        if (m_database) {
            m_statement->Finalize();
            try {
                m_database->Close();
            } catch (const Vsql::SQLiteException& exception) {
                handleException(exception, __FILE__, __LINE__);
            }
            releaseConnection();
        }
        QMutexLocker indexLocker(&m_indexMutex);
        m_thumbnailIndex.clear();
        m_cameraThumbnailCount = 0;
        m_cameraThumbnailBytes = 0;
    }
    // The last open error is passed back in, so closing does not wipe out the reason why a file
    // was not taken.
    updateState(false, openError());
}

// A closed database or a null item gives false without any signal. The error text is fetched under
// the same lock as the write, before another thread's call can replace it.
bool DatabaseManager::saveStorageItem(AbstractDatabaseStorageItemInterface* item, bool callerTellsUser)
{
    bool written = false;
    QString error;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_storageHandler || !item)
            return false;
        written = m_storageHandler->saveItem(item);
        error = m_storageHandler->lastError();
    }
    reportWrite(written, error, callerTellsUser);
    return written;
}

bool DatabaseManager::removeStorageItem(AbstractDatabaseStorageItemInterface* item)
{
    bool written = false;
    QString error;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_storageHandler || !item)
            return false;
        written = m_storageHandler->removeItem(item);
        error = m_storageHandler->lastError();
    }
    // Only failures are reported: a successful removal does not end a run of failures, as a
    // successful save does.
    if (!written)
        reportWrite(false, error);
    return written;
}

// An empty list is returned for a closed database too, so a caller that must tell the two apart
// asks isOpen().
QList<AbstractDatabaseStorageItemInterface*>
DatabaseManager::loadStorageItems(AbstractDatabaseStorageItemInterface* prototype)
{
    QMutexLocker locker(&m_mutex);
    if (!m_storageHandler || !prototype)
        return {};
    return m_storageHandler->loadItems(prototype);
}

void DatabaseManager::saveThumbnail(uint key, const QImage& image, int type)
{
    if (!isOpen())
        return;
    // The old row goes first, so that the key keeps a single row. This takes and releases the lock
    // itself, and the encoding after it runs unlocked, so other threads need not wait for it.
    removeThumbnail(key);
    const QByteArray bytes = pngOf(image);
    bool written = false;
    QString error;
    {
        QMutexLocker locker(&m_mutex);
        // Asked again under the lock, since the database may have been closed after isOpen()
        // answered.
        if (!m_storageHandler)
            return;
        written = insertThumbnailRow(key, bytes, type);
        error = lastError();
        if (written)
            indexStored(key, type, bytes.size());
    }
    reportWrite(written, error);
}

void DatabaseManager::saveThumbnails(const QVector<QPair<uint, QImage>>& thumbnails, int type)
{
    if (!isOpen() || thumbnails.isEmpty())
        return;
    QVector<QByteArray> encoded;
    encoded.reserve(thumbnails.size());
    for (const auto& thumbnail : thumbnails)
        encoded.append(pngOf(thumbnail.second));
    bool written = true;
    QString error;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_storageHandler)
            return;
        // One transaction for all: a disk that syncs at every commit is
        // asked once, not twice for each picture.
        written = runWithBindings(QStringLiteral("BEGIN"), {});
        for (int i = 0; written && i < thumbnails.size(); ++i) {
            const uint key = thumbnails.at(i).first;
            written = deleteThumbnailRow(key) && insertThumbnailRow(key, encoded.at(i), type);
        }
        if (written)
            written = runWithBindings(QStringLiteral("COMMIT"), {});
        if (!written) {
            // Read before the ROLLBACK, which is one more call on the same connection and may
            // replace the last error.
            error = lastError();
            runWithBindings(QStringLiteral("ROLLBACK"), {});
        }
        // Done only after the commit, so a rollback leaves the index correct without further work.
        for (int i = 0; written && i < thumbnails.size(); ++i)
            indexStored(thumbnails.at(i).first, type, encoded.at(i).size());
    }
    reportWrite(written, error);
}

// Writes pictures that are already encoded, together with the keys shown lately, in one
// transaction. The epoch in the batch must still be the current one: if a clear has raised it from
// 3 to 4, a batch made at 3 is dropped silently, so cleared pictures do not come back.
void DatabaseManager::saveThumbnailBatch(const ThumbnailBatch& batch)
{
    if (!isOpen() || (batch.pictures.isEmpty() && batch.shown.isEmpty()))
        return;
    bool written = true;
    QString error;
    {
        QMutexLocker locker(&m_mutex);
        // Checked under the lock: a clear cannot come between this and the
        // writes.
        if (!m_storageHandler || batch.epoch != thumbnailEpoch())
            return;
        QVector<uint> dropped;
        // markShown() writes thumb_shown without adding it, so a batch that has only shown keys
        // depends on this call.
        ensureShownColumn();
        written = runWithBindings(QStringLiteral("BEGIN"), {});
        for (int i = 0; written && i < batch.pictures.size(); ++i) {
            const uint key = batch.pictures.at(i).first;
            written = deleteThumbnailRow(key) && insertThumbnailRow(key, batch.pictures.at(i).second, batch.type);
        }
        // Stamps are given in list order, so the last key counts as the most recently shown, ahead
        // of the pictures stored above.
        for (int i = 0; written && i < batch.shown.size(); ++i)
            written = markShown(batch.shown.at(i));
        if (written) {
            // The index is updated before the commit here because makeRoom() judges by its totals,
            // which must include the new pictures.
            for (const auto& picture : batch.pictures)
                indexStored(picture.first, batch.type, picture.second.size());
            written = makeRoom(&dropped);
        }
        if (written)
            written = runWithBindings(QStringLiteral("COMMIT"), {});
        if (!written) {
            error = lastError();
            runWithBindings(QStringLiteral("ROLLBACK"), {});
            // The index went ahead of the rolled back rows: read it again.
            readThumbnailIndex();
        }
    }
    reportWrite(written, error);
}

// The column must already exist; saveThumbnailBatch() sees to that.
bool DatabaseManager::markShown(uint key)
{
    DbColumn stamp = m_thumbnailColumns[QStringLiteral("thumb_shown")];
    stamp.value = ++m_shownStamp;
    DbColumn where = m_thumbnailColumns[QStringLiteral("thumb_key")];
    where.value = static_cast<qint64>(key);
    return updateRows(ThumbnailTable, {stamp}, {where});
}

// Drops the camera pictures shown longest ago once either bound is passed; a total equal to the
// bound still fits. Runs inside the caller's transaction, so on false the caller rolls back and
// reads the index again.
bool DatabaseManager::makeRoom(QVector<uint>* dropped)
{
    int count = 0;
    qint64 bytes = 0;
    int maxCount = 0;
    qint64 maxBytes = 0;
    {
        QMutexLocker locker(&m_indexMutex);
        count = m_cameraThumbnailCount;
        bytes = m_cameraThumbnailBytes;
        maxCount = m_maxCameraThumbnails;
        maxBytes = m_maxCameraThumbnailBytes;
    }
    if (count <= maxCount && bytes <= maxBytes)
        return true;
    // Goes down to nine tenths, so that the next few pictures do not each cause another clearing.
    // With a bound of 1000, the 1001st picture brings the count to 900 by dropping 101. The
    // division is whole: a bound below 10 leaves no slack.
    const int keepCount = maxCount - maxCount / 10;
    const qint64 keepBytes = maxBytes - maxBytes / 10;
    try {
        m_statement->Prepare(QStringLiteral("SELECT thumb_key, length(thumb_data) FROM thumbnails WHERE thumb_type=%1 "
                                            "ORDER BY thumb_shown;")
                                 .arg(int(TT_CameraMedia))
                                 .toUtf8()
                                 .constData());
        // The totals are tested before a row is fetched, so reading stops as soon as enough is
        // marked. SQLite sorts NULL first, so rows without a stamp are the first to go.
        while ((count > keepCount || bytes > keepBytes) && m_statement->FetchRow()) {
            dropped->append(uint(m_statement->GetColumnInt64(0)));
            --count;
            bytes -= m_statement->GetColumnInt64(1);
        }
        m_statement->Finalize();
    } catch (const Vsql::SQLiteException& exception) {
        handleException(exception, __FILE__, __LINE__);
        return false;
    }
    // The keys were collected and the query finished beforehand, so no row is deleted under a
    // running select.
    for (const uint key : qAsConst(*dropped)) {
        if (!deleteThumbnailRow(key))
            return false;
        indexRemoved(key);
    }
    return true;
}

// Takes the index lock only, so it does not wait for a write in progress.
int DatabaseManager::cameraThumbnailCount() const
{
    QMutexLocker locker(&m_indexMutex);
    return m_cameraThumbnailCount;
}

qint64 DatabaseManager::cameraThumbnailBytes() const
{
    QMutexLocker locker(&m_indexMutex);
    return m_cameraThumbnailBytes;
}

// Nothing is dropped here; the new bounds take effect with the next batch.
void DatabaseManager::setCameraThumbnailBounds(int pictures, qint64 bytes)
{
    QMutexLocker locker(&m_indexMutex);
    m_maxCameraThumbnails = pictures;
    m_maxCameraThumbnailBytes = bytes;
}

// A null image gives an empty array, which the save methods still store as a row.
QByteArray DatabaseManager::pngOf(const QImage& image)
{
    QByteArray bytes;
    if (!image.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        image.save(&buffer, "PNG");
    }
    return bytes;
}

bool DatabaseManager::insertThumbnailRow(uint key, const QByteArray& bytes, int type)
{
    ensureShownColumn();
    DbColumnMap columns = m_thumbnailColumns;
    columns[QStringLiteral("thumb_key")].value = static_cast<qint64>(key);
    columns[QStringLiteral("thumb_data")].value = bytes;
    columns[QStringLiteral("thumb_type")].value = type;
    // A newly stored picture counts as just shown, which puts it last in line for removal.
    columns[QStringLiteral("thumb_shown")].value = ++m_shownStamp;
    return insertRow(ThumbnailTable, columns.values()) >= 0;
}

// The save methods also call this for keys that have no row yet, so their insert relies on getting
// true when nothing matched.
bool DatabaseManager::deleteThumbnailRow(uint key)
{
    DbColumn where = m_thumbnailColumns[QStringLiteral("thumb_key")];
    where.value = static_cast<qint64>(key);
    return deleteRows(ThumbnailTable, {where});
}

void DatabaseManager::removeThumbnail(uint key)
{
    bool written = false;
    QString error;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_storageHandler)
            return;
        written = deleteThumbnailRow(key);
        error = lastError();
        // The key stays in the index when the delete fails, because its row is then still in the
        // table.
        if (written)
            indexRemoved(key);
    }
    if (!written)
        reportWrite(false, error);
}

void DatabaseManager::clearThumbnails(int type)
{
    bool written = false;
    QString error;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_storageHandler)
            return;
        DbColumn where = m_thumbnailColumns[QStringLiteral("thumb_type")];
        where.value = type;
        // Raised under the lock and before the delete, so a batch waiting for the lock finds its
        // epoch outdated. The epoch is shared by all types: clearing one type also discards
        // waiting batches of the others.
        m_thumbnailEpoch.fetchAndAddOrdered(1);
        written = deleteRows(ThumbnailTable, {where});
        error = lastError();
        if (written) {
            compactFile();
            // The rows were deleted by type and their keys are not known here, so the index is
            // built anew.
            readThumbnailIndex();
        }
    }
    if (!written)
        reportWrite(false, error);
    emit thumbnailsCleared(type);
}

// The pages the deleted rows held go back to the file system; what stays
// (cameras, presets, the other type's thumbnails) is small, so this is quick.
void DatabaseManager::compactFile()
{
    // VACUUM cannot run inside a transaction, so this must not be called between BEGIN and COMMIT.
    // A failure costs only disk space, as the rows are already gone, and is not reported as a
    // failed write.
    try {
        m_statement->ExecuteSql("VACUUM;");
    } catch (const Vsql::SQLiteException& exception) {
        handleException(exception, __FILE__, __LINE__);
    }
}

QImage DatabaseManager::loadThumbnail(uint key)
{
    QByteArray bytes;
    if (!readThumbnailRow(key, &bytes))
        return QImage();
    // The row may come from an imported file: read as any outside picture.
    const QImage image = ThumbnailImage::decode(bytes, QSize(ThumbnailImage::StoredBoxSide, ThumbnailImage::StoredBoxSide));
    // A missing row has returned above without a warning; this is for a row whose bytes make no
    // picture, an empty one included.
    if (image.isNull())
        qWarning() << "Error loading image data for key " << key;
    return image;
}

// Gives the stored bytes undecoded. Empty can mean no row or a row stored from a null image;
// hasThumbnail() tells them apart.
QByteArray DatabaseManager::loadThumbnailData(uint key)
{
    QByteArray bytes;
    readThumbnailRow(key, &bytes);
    return bytes;
}

// Answers from the index without a query, so it does not wait for m_mutex while another thread
// writes.
bool DatabaseManager::hasThumbnail(uint key) const
{
    QMutexLocker locker(&m_indexMutex);
    return m_thumbnailIndex.contains(key);
}

bool DatabaseManager::readThumbnailRow(uint key, QByteArray* data)
{
    QMutexLocker locker(&m_mutex);
    if (!m_storageHandler)
        return false;
    bool found = false;
    try {
        // Without the data only the key is read, not the picture's pages.
        const QStringList columns = data ? QStringList{QStringLiteral("thumb_data"), QStringLiteral("thumb_type")}
                                         : QStringList{QStringLiteral("thumb_key")};
        m_statement->Prepare(selectRows(ThumbnailTable, columns, {QStringLiteral("thumb_key")}, {}, -1).toUtf8().constData());
        m_statement->BindInt64(1, static_cast<qint64>(key));
        found = m_statement->FetchRow();
        // The blob's memory belongs to the statement and is valid only until it moves on or is
        // finalized, so the bytes are copied first.
        if (found && data)
            *data = QByteArray(static_cast<const char*>(m_statement->GetColumnBlob(0)), m_statement->GetColumnBytes(0));
        m_statement->Finalize();
    } catch (const Vsql::SQLiteException& exception) {
        handleException(exception, __FILE__, __LINE__);
    }
    return found;
}

// The answer can be outdated as soon as the lock is released, which is why the methods that write
// look at m_storageHandler again under their own lock.
bool DatabaseManager::isOpen() const
{
    QMutexLocker locker(&m_mutex);
    return m_isOpen;
}

QString DatabaseManager::openError() const
{
    QMutexLocker locker(&m_mutex);
    return m_openError;
}

QString DatabaseManager::databasePath() const
{
    QMutexLocker locker(&m_mutex);
    return m_databasePath;
}

QString DatabaseManager::importMessage() const
{
    QMutexLocker locker(&m_mutex);
    return m_importMessage;
}

// Keeps the text of the latest failure even after later writes succeed, so it does not show that
// writing fails now.
QString DatabaseManager::lastWriteError() const
{
    QMutexLocker locker(&m_mutex);
    return m_lastWriteError;
}
