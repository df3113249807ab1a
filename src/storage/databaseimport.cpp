/*
 * Replaces the program's database with the contents of an import file, taking over values rather
 * than the file itself. replaceDatabase() checks the file read-only, settles the old database,
 * copies the known tables into a fresh database beside it, hard-links the old one as a backup and
 * renames the copy into place. A step that fails leaves a message for the user and the import file
 * where it was. After a true result the backup and the import file stay until commit() removes
 * them or rollback() puts the old state back.
 */
#include "storage/databaseimport.h"

#include "external/sqlite/VsqlStatement.h"
#include "storage/abstractdatabasestorageiteminterface.h"
#include "storage/databasemanager.h"
#include "storage/databasestorageitemhandler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// A file without both of these is refused; the other tables that copyData() knows are optional.
const QStringList RequiredTables = {QStringLiteral("APP_SETTINGS"), QStringLiteral("STORAGE_ENTRIES")};

QString text(const char* source)
{
    return QCoreApplication::translate("DatabaseImport", source);
}

// One decimal, in units of 1024 * 1024 bytes: 1572864 gives "1.5".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1);
}

// "1 camera", "2 cameras".
QString counted(int count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(text(count == 1 ? one : many));
}

// The map is built at the first call, so a reader can be registered even while other static
// objects are still being initialized.
QHash<int, DatabaseImport::EntryReader>& entryReaders()
{
    static QHash<int, DatabaseImport::EntryReader> readers;
    return readers;
}

// A preset is a name and its rows; a map with neither is no preset at all.
bool isReadablePreset(const QVariantMap& map)
{
    return map.contains(QStringLiteral("name")) || map.contains(QStringLiteral("data"));
}

// Presets and scripts share one built-in test. For another type without a registered reader,
// value() returns an empty one and the entry counts as unreadable.
bool isReadable(int storageType, const QVariantMap& map)
{
    if (storageType == SIT_HdrPreset || storageType == SIT_Script)
        return isReadablePreset(map);
    const DatabaseImport::EntryReader reader = entryReaders().value(storageType);
    return reader && reader(map);
}

// Like the other helpers that take a statement, this leaves it finalized, so the next one can
// prepare its own query on the same object.
QSet<QString> tableNames(Vsql::SQLiteStatement& statement)
{
    QSet<QString> names;
    statement.Prepare("SELECT name FROM sqlite_master WHERE type='table';");
    while (statement.FetchRow())
        names.insert(QString::fromStdString(statement.GetColumnString(0)));
    statement.Finalize();
    return names;
}

// SQLite answers with the single row "ok" when it finds nothing wrong, otherwise with a row for
// each problem, which become lines here.
QString quickCheck(Vsql::SQLiteStatement& statement)
{
    statement.Prepare("PRAGMA quick_check;");
    QStringList lines;
    while (statement.FetchRow())
        lines.append(QString::fromStdString(statement.GetColumnString(0)));
    statement.Finalize();
    return lines.join(QLatin1Char('\n'));
}

// A missing row means version 1, and text that does not start with a number gives 0; formProblem()
// accepts both. APP_SETTINGS must exist, or the query throws.
int storedVersion(Vsql::SQLiteStatement& statement)
{
    statement.Prepare("SELECT app_value FROM APP_SETTINGS WHERE app_key='db_version';");
    const int version = statement.FetchRow() ? int(std::strtol(statement.GetColumnString(0).c_str(), nullptr, 10)) : 1;
    statement.Finalize();
    return version;
}

// The types the program loads, compared as its loader compares them.
const char* const LoadedTypes = "storage_type IN (0, 4, 5)";

// Why the entries are more than the program takes; empty when they are not.
// Only their sizes are read here, none of their bytes.
QString boundsExceeded(Vsql::SQLiteStatement& statement)
{
    // Grouping gives at most one row per type, so the counts and sums are added up over the rows.
    // ifnull turns the NULL that max and sum give for a group without data into 0.
    statement.Prepare(QByteArray("SELECT storage_type, count(*), ifnull(max(length(storage_data)), 0), "
                                 "ifnull(sum(length(storage_data)), 0) FROM STORAGE_ENTRIES WHERE ")
                      + LoadedTypes + " GROUP BY storage_type;");
    qint64 cameras = 0;
    qint64 presets = 0;
    qint64 together = 0;
    QString reason;
    // An oversized entry ends the loop early and leaves the totals incomplete, which is why its
    // reason is returned before they are compared.
    while (reason.isEmpty() && statement.FetchRow()) {
        // Whatever is not a camera counts as a preset, so types 4 and 5 share one limit on number
        // and one on size.
        const bool camera = statement.GetColumnInt64(0) == SIT_Camera;
        (camera ? cameras : presets) += statement.GetColumnInt64(1);
        const qint64 largest = statement.GetColumnInt64(2);
        together += statement.GetColumnInt64(3);
        if (largest > (camera ? DatabaseImport::MaxCameraEntryBytes : DatabaseImport::MaxPresetEntryBytes))
            reason = text("it holds an entry of %1 KB, larger than any camera or preset").arg(largest / 1024);
    }
    statement.Finalize();
    if (!reason.isEmpty())
        return reason;
    if (cameras > DatabaseImport::MaxCameras)
        return text("it holds %1 cameras, more than the %2 that Lumivanta takes").arg(cameras).arg(DatabaseImport::MaxCameras);
    if (presets > DatabaseImport::MaxPresets)
        return text("it holds %1 presets, more than the %2 that Lumivanta takes").arg(presets).arg(DatabaseImport::MaxPresets);
    if (together > DatabaseImport::MaxEntryBytesTogether)
        return text("its entries together take %1 MB, more than any cameras and presets").arg(megabytes(together));
    return QString();
}

// Counts the entries that make an item, as the program's loaders would read
// them; with stopAtFirst, only whether there is one.
void countReadable(Vsql::SQLiteStatement& statement, DatabaseImport::Check* check, bool stopAtFirst)
{
    statement.Prepare(QByteArray("SELECT storage_type, storage_data FROM STORAGE_ENTRIES WHERE ") + LoadedTypes + ";");
    while (statement.FetchRow()) {
        const int type = int(statement.GetColumnInt64(0));
        const QByteArray bytes(static_cast<const char*>(statement.GetColumnBlob(1)), statement.GetColumnBytes(1));
        QVariantMap map;
        // An entry that cannot be decoded or read is passed over, not held against the file: it
        // lowers the counts but does not make check() fail.
        if (!DatabaseStorageItemHandler::decodeMap(bytes, &map) || !isReadable(type, map))
            continue;
        ++(type == SIT_Camera ? check->cameras : check->presets);
        if (stopAtFirst)
            break;
    }
    statement.Finalize();
}

QString sqliteReason(const Vsql::SQLiteException& exception)
{
    // The low byte of an extended result code is its primary code: 267, a corrupt virtual table,
    // is 256 + 11 and so matches SQLITE_CORRUPT, which is 11.
    switch (exception.GetResultCode() & 0xff) {
    case SQLITE_NOTADB:
        return text("it is not a database");
    case SQLITE_CORRUPT:
        return text("it is damaged (%1)").arg(QString::fromStdString(exception.GetDescription()));
    default:
        return text("it cannot be read (%1)").arg(QString::fromStdString(exception.GetDescription()));
    }
}

// A virtual table runs its module's code over the file's bytes, whatever
// name it has; the program makes none.
bool holdsVirtualTable(Vsql::SQLiteStatement& statement)
{
    // The stored CREATE statement is what tells such a table from an ordinary one, since
    // sqlite_master lists both with the type 'table'.
    statement.Prepare("SELECT count(*) FROM sqlite_master WHERE type='table' AND sql LIKE 'CREATE VIRTUAL%';");
    const bool found = statement.FetchRow() && statement.GetColumnInt64(0) > 0;
    statement.Finalize();
    return found;
}

// The form of a file that opened as a database; empty when it is sound.
QString formProblem(Vsql::SQLiteStatement& statement)
{
    // The order matters: later answers mean little if the pages are damaged, and the version and
    // size queries throw on a file that lacks the tables tested before them.
    const QString integrity = quickCheck(statement);
    // Only the first problem goes into the message, as a damaged file can report many.
    if (integrity != QLatin1String("ok"))
        return text("it is damaged (%1)").arg(integrity.section(QLatin1Char('\n'), 0, 0));
    const QSet<QString> tables = tableNames(statement);
    for (const QString& table : RequiredTables) {
        if (!tables.contains(table))
            return tables.isEmpty() ? text("it is an empty database, not one of Lumivanta")
                                    : text("it is the database of another program");
    }
    if (holdsVirtualTable(statement))
        return text("it holds a table of a kind Lumivanta never makes");
    const int version = storedVersion(statement);
    if (version > 1)
        return text("it was written by a newer version of Lumivanta (database version %1)").arg(version);
    return boundsExceeded(statement);
}

} // namespace

// A second reader for the same type replaces the first. The camera reader has to be registered
// before check() runs, or no camera is counted; one for types 4 or 5 would not be asked, as
// isReadable() settles those itself.
void DatabaseImport::registerEntryReader(int storageType, EntryReader reader)
{
    entryReaders().insert(storageType, std::move(reader));
}

// Tests what the file system can tell before SQLite opens the file. An empty reason is what makes
// the result sound, so every refusal has to set one.
DatabaseImport::Check DatabaseImport::check(const QString& path)
{
    Check check;
    const QFileInfo info(path);
    if (!info.isFile()) {
        check.reason = text("it is not a file");
        return check;
    }
    // SQLite opens a file of zero bytes as a valid database without tables, so it is caught here
    // and gets a plainer message.
    if (info.size() == 0) {
        check.reason = text("it is empty");
        return check;
    }
    if (info.size() > MaxFileBytes) {
        check.reason = text("at %1 MB it is larger than any database of Lumivanta (at most %2 MB)")
                           .arg(megabytes(info.size()), megabytes(MaxFileBytes));
        return check;
    }
    try {
        Vsql::SQLiteDatabase database(QFile::encodeName(path).constData(), SQLITE_OPEN_READONLY, nullptr);
        Vsql::SQLiteStatement statement(&database);
        check.reason = formProblem(statement);
        // The counts are filled only for a file whose form has passed, since this decodes the
        // contents of the entries.
        if (check.reason.isEmpty())
            countReadable(statement, &check, false);
    } catch (const Vsql::SQLiteException& exception) {
        check.reason = sqliteReason(exception);
    }
    check.sound = check.reason.isEmpty();
    return check;
}

namespace {

enum class ValueKind { Integer, Text, Blob };

// One column that copyTable() may carry over; the name is the same in the source and in the new
// database.
struct KnownColumn
{
    const char* name;
    ValueKind kind;
    // The value as it is written, %1 its parameter: a row id below 1 is
    // given a new one.
    const char* placeholder;
};

// The key has to be the first of the columns, because copyTable() looks for it there.
struct KnownTable
{
    const char* name;
    QVector<KnownColumn> columns;
    // The rows the program can use.
    const char* condition;
    // Whether a row needs its first column, its key: an entry without its id
    // is given a new one, a thumbnail or a sandbox value is nothing without.
    bool keyRequired;
};

// What the program reads of a file; the version row is its own, the cache of
// thumbnails only those whose keys it makes.
const QVector<KnownTable>& knownTables()
{
    // The condition "1" takes every row. The CASE has no ELSE, so a row id of 0 or -3 is written
    // as NULL, while 7 stays 7.
    static const QVector<KnownTable> tables = {
        {"STORAGE_ENTRIES",
         {{"storage_id", ValueKind::Integer, "CASE WHEN ?%1 > 0 THEN ?%1 END"},
          {"storage_type", ValueKind::Integer, "?%1"},
          {"storage_data", ValueKind::Blob, "?%1"}},
         "1",
         false},
        {"thumbnails",
         {{"thumb_key", ValueKind::Integer, "?%1"},
          {"thumb_data", ValueKind::Blob, "?%1"},
          {"thumb_type", ValueKind::Integer, "?%1"},
          {"thumb_shown", ValueKind::Integer, "?%1"}},
         "thumb_key BETWEEN 0 AND 4294967295",
         true},
        {"SANDBOXING", {{"sandbox_key", ValueKind::Text, "?%1"}, {"sandbox_value", ValueKind::Blob, "?%1"}}, "1", true},
    };
    return tables;
}

QSet<QString> columnNames(Vsql::SQLiteStatement& statement, const char* table)
{
    QSet<QString> names;
    statement.Prepare("SELECT name FROM pragma_table_info(?);");
    statement.BindString(1, table);
    while (statement.FetchRow())
        names.insert(QString::fromStdString(statement.GetColumnString(0)));
    statement.Finalize();
    return names;
}

// Each value is read as the type the program keeps it in, so nothing of the
// file's own comes along but the values.
void copyValue(Vsql::SQLiteStatement& from, int column, Vsql::SQLiteStatement& to, int parameter, ValueKind kind)
{
    // Result columns count from 0 and parameters from 1, so the caller passes i and i + 1.
    switch (kind) {
    case ValueKind::Integer:
        to.BindInt64(parameter, from.GetColumnInt64(column));
        break;
    case ValueKind::Text:
        to.BindString(parameter, from.GetColumnString(column));
        break;
    case ValueKind::Blob:
        to.BindBlob(parameter, from.GetColumnBlob(column), from.GetColumnBytes(column));
        break;
    }
}

// Copies the columns that both the file and the known list have. One missing in the file is left
// out of the INSERT, so the new table's default applies: without thumb_shown, a thumbnail is
// written with three parameters.
void copyTable(Vsql::SQLiteStatement& from, Vsql::SQLiteStatement& to, const KnownTable& table)
{
    const QSet<QString> present = columnNames(from, table.name);
    QVector<KnownColumn> columns;
    QStringList names;
    QStringList placeholders;
    for (const KnownColumn& column : table.columns) {
        if (!present.contains(QLatin1String(column.name)))
            continue;
        columns.append(column);
        names.append(QLatin1String(column.name));
        // The column is already appended, so its size is the parameter number, starting at 1. Both
        // %1 of the row id's CASE become ?1, and a single bind serves them.
        placeholders.append(QString::fromLatin1(column.placeholder).arg(columns.size()));
    }
    // This compares pointers, not text. It holds because the entries in columns are copies of the
    // table's own and keep the same name pointer.
    const bool hasKey = !columns.isEmpty() && columns.first().name == table.columns.first().name;
    // A table that cannot be used is skipped without failing the import.
    if (columns.isEmpty() || (table.keyRequired && !hasKey))
        return;
    const QString list = names.join(QStringLiteral(", "));
    const QLatin1String name(table.name);
    const QString select = QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3;").arg(list, name, table.condition);
    const QString values = placeholders.join(QStringLiteral(", "));
    // OR IGNORE drops a row that breaks a uniqueness or NOT NULL constraint and goes on. Of two
    // rows with the same key, the one read first stays.
    const QString insert = QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3);").arg(name, list, values);
    from.Prepare(select.toUtf8().constData());
    to.Prepare(insert.toUtf8().constData());
    while (from.FetchRow()) {
        for (int i = 0; i < columns.size(); ++i)
            copyValue(from, i, to, i + 1, columns.at(i).kind);
        to.Execute();
        // The statement has to be reset before it can be bound and run for the next row. Each
        // round binds every parameter again, so no value of the previous row remains.
        to.Reset();
    }
    to.Finalize();
    from.Finalize();
}

// The side files go too: a journal left under this name would be applied to the next database made
// here. Files that do not exist are passed over.
void removeDatabaseFile(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

// The tables come from makeEmptyDatabase(), so the source adds rows but no schema. On failure the
// partial copy is removed and reason, which must not be null, is filled.
bool DatabaseImport::copyData(const QString& from, const QString& to, QString* reason)
{
    // An interrupted import may have left a copy under this name.
    removeDatabaseFile(to);
    QString error;
    if (!DatabaseManager::makeEmptyDatabase(to, &error)) {
        *reason = text("a new database cannot be made for it (%1)").arg(error);
        removeDatabaseFile(to);
        return false;
    }
    try {
        Vsql::SQLiteDatabase source(QFile::encodeName(from).constData(), SQLITE_OPEN_READONLY, nullptr);
        Vsql::SQLiteStatement reading(&source);
        Vsql::SQLiteDatabase target(QFile::encodeName(to).constData(), SQLITE_OPEN_READWRITE, nullptr);
        Vsql::SQLiteStatement writing(&target);
        const QSet<QString> tables = tableNames(reading);
        // A single transaction covers all tables, so an error in a later one does not leave the
        // earlier ones committed.
        writing.ExecuteSql("BEGIN;");
        for (const KnownTable& table : knownTables()) {
            if (tables.contains(QLatin1String(table.name)))
                copyTable(reading, writing, table);
        }
        writing.ExecuteSql("COMMIT;");
        return true;
    } catch (const Vsql::SQLiteException& exception) {
        *reason = text("its data cannot be copied into a new database (%1)")
                      .arg(QString::fromStdString(exception.GetDescription()));
    }
    // Reached only after an exception, when the statements and databases of the try block have
    // already been destroyed.
    removeDatabaseFile(to);
    return false;
}

namespace {

// Whether the old database holds anything an import without a readable
// entry would take away; one that cannot be judged is taken to.
bool holdsReadableEntries(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    try {
        Vsql::SQLiteDatabase database(QFile::encodeName(path).constData(), SQLITE_OPEN_READONLY, nullptr);
        Vsql::SQLiteStatement statement(&database);
        // Without this test the missing table would make countReadable() throw, and the database
        // would be taken to hold something.
        if (!tableNames(statement).contains(QStringLiteral("STORAGE_ENTRIES")))
            return false;
        DatabaseImport::Check found;
        countReadable(statement, &found, true);
        return found.cameras + found.presets > 0;
    } catch (const Vsql::SQLiteException& exception) {
        qWarning() << "The database" << path << "cannot be read to compare it with an import:"
                   << QString::fromStdString(exception.GetDescription());
    }
    return true;
}

} // namespace

DatabaseImport::DatabaseImport(const QString& importPath, const QString& databasePath, Renamer rename)
    : m_importPath(importPath)
    , m_databasePath(databasePath)
    , m_rename(std::move(rename))
{
}

// The file's existence is the whole record of a waiting import, so one left in place is tried
// again.
bool DatabaseImport::isPending() const
{
    return QFileInfo::exists(m_importPath);
}

QString DatabaseImport::backupPath() const
{
    return m_databasePath + QStringLiteral(".before-import");
}

// Both this name and the backup's lie in the database's own directory, as a hard link and a rename
// cannot cross file systems.
QString DatabaseImport::copyPath() const
{
    return m_databasePath + QStringLiteral(".import");
}

// std::rename puts the file over an existing target in one step on POSIX systems, whereas
// QFile::rename refuses when the target exists.
bool DatabaseImport::renameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The reason may be null; for a sound file it is set to empty.
bool DatabaseImport::isValidDatabase(const QString& path, QString* reason)
{
    const Check result = check(path);
    if (reason)
        *reason = result.reason;
    return result.sound;
}

// A journal left by an interrupted write of the old database would be played
// back into the imported file once it carries the old name.
bool DatabaseImport::settleOldDatabase()
{
    if (!QFileInfo::exists(m_databasePath))
        return true;
    try {
        // Opened for writing, because SQLite must be able to change the file to play back a
        // journal.
        Vsql::SQLiteDatabase database(QFile::encodeName(m_databasePath).constData(), SQLITE_OPEN_READWRITE, nullptr);
        Vsql::SQLiteStatement statement(&database);
        // The names are not needed. SQLite looks at the file and its journal at the first read,
        // not when the database is opened.
        tableNames(statement);
    } catch (const Vsql::SQLiteException& exception) {
        // An unreadable old database does not stop the import by itself; what decides is whether a
        // journal is still there afterwards.
        qWarning() << "The old database" << m_databasePath << "could not be read:"
                   << QString::fromStdString(exception.GetDescription());
    }
    for (const char* suffix : {"-journal", "-wal"}) {
        if (QFileInfo::exists(m_databasePath + QLatin1String(suffix))) {
            qWarning() << "The old database" << m_databasePath << "has an unfinished journal; the import file"
                       << m_importPath << "waits for the next start";
            return false;
        }
    }
    return true;
}

// With no old database this succeeds but leaves m_hasBackup unset, which tells rollback() to
// delete the new file instead of restoring one.
bool DatabaseImport::keepBackup()
{
    if (!QFileInfo::exists(m_databasePath))
        return true;
    // A backup left by an interrupted import is an older copy of a database
    // that still exists, so it may go.
    const QByteArray backup = QFile::encodeName(backupPath());
    // link() fails when the new name already exists, so the old backup has to go first.
    if (QFileInfo::exists(backupPath()) && ::unlink(backup.constData()) != 0) {
        qWarning() << "Error while removing the old backup" << backupPath() << std::strerror(errno);
        return false;
    }
    // A hard link gives the old database a second name without copying its data. The later rename
    // replaces only the first name, so the database path is not without a file in between.
    if (::link(QFile::encodeName(m_databasePath).constData(), backup.constData()) != 0) {
        qWarning() << "Error while keeping a copy of" << m_databasePath << "as" << backupPath()
                   << std::strerror(errno);
        return false;
    }
    m_hasBackup = true;
    return true;
}

void DatabaseImport::refuse(const QString& reason)
{
    qWarning() << "Import file" << m_importPath << "rejected, both files are kept:" << reason;
    m_message = text("The file %1 was not imported: %2. Your cameras and presets are kept as they were, and the "
                     "file is left where it is.")
                    .arg(m_importPath, reason);
}

void DatabaseImport::wait(const QString& reason)
{
    m_message = text("The file %1 is not imported yet: %2. It is tried again at the next start.").arg(m_importPath, reason);
}

// The old database stays under its own name until the rename, so a step that fails earlier has
// only the copy or the backup to clear away. True means that commit() or rollback() must follow.
bool DatabaseImport::replaceDatabase()
{
    if (!isPending())
        return false;
    m_check = check(m_importPath);
    if (!m_check.sound) {
        refuse(m_check.reason);
        return false;
    }
    // A sound file without readable entries is still accepted when the old database has none
    // either, as nothing would be lost.
    if (m_check.cameras + m_check.presets == 0 && holdsReadableEntries(m_databasePath)) {
        refuse(text("it holds no camera or preset that Lumivanta can read"));
        return false;
    }
    // Done before the copy, so that no work is spent on an import that has to wait.
    if (!settleOldDatabase()) {
        wait(text("the current database has an unfinished write"));
        return false;
    }
    QString reason;
    if (!copyData(m_importPath, copyPath(), &reason)) {
        refuse(reason);
        return false;
    }
    if (!keepBackup()) {
        removeDatabaseFile(copyPath());
        refuse(text("a copy of the current database cannot be kept while it is replaced"));
        return false;
    }
    if (!m_rename(copyPath(), m_databasePath)) {
        qWarning() << "Error while renaming " << copyPath() << " to " << m_databasePath << "; both files are kept";
        removeDatabaseFile(copyPath());
        // The old database still has its own name here, so removing the backup takes away only the
        // second link.
        dropBackup();
        refuse(text("it cannot be moved into the place of the current database"));
        return false;
    }
    // These are the entries that check() could read, not the rows copied, so unreadable ones are
    // missing from the numbers.
    m_message = text("%1 and %2 imported from %3.")
                    .arg(counted(m_check.cameras, "camera", "cameras"), counted(m_check.presets, "preset", "presets"),
                         m_importPath);
    return true;
}

// The flag limits this to a backup made by this import. It is cleared even if the removal fails;
// the next keepBackup() then removes the leftover.
void DatabaseImport::dropBackup()
{
    if (m_hasBackup && !QFile::remove(backupPath()))
        qWarning() << "Error deleting " << backupPath();
    m_hasBackup = false;
}

// A file left in place would be imported again at the next start, over
// whatever the user changed meanwhile.
void DatabaseImport::commit()
{
    dropBackup();
    if (QFileInfo::exists(m_importPath) && !QFile::remove(m_importPath)) {
        qWarning() << "Error deleting " << m_importPath;
        // Appended, so the message about the imported cameras and presets stays in front of the
        // warning.
        m_message += QLatin1Char(' ')
            + text("The file %1 cannot be removed: remove it yourself, or it is imported again at the next "
                   "start.")
                  .arg(m_importPath);
    }
}

// Replaces the success message that replaceDatabase() left. The import file is not touched, so the
// import stays pending.
void DatabaseImport::rollback(const QString& reason)
{
    m_message = text("The file %1 was not imported: it cannot be opened (%2). Your cameras and presets are kept as "
                     "they were, and the file is left where it is.")
                    .arg(m_importPath, reason);
    if (m_hasBackup) {
        // Renaming the backup over the imported database restores the old one and uses up the
        // backup name in the same step.
        if (!m_rename(backupPath(), m_databasePath))
            qWarning() << "Error while renaming " << backupPath() << " to " << m_databasePath;
    } else {
        removeDatabaseFile(m_databasePath);
    }
    m_hasBackup = false;
}
