#include "storage/databaseimport.h"

#include "external/sqlite/VsqlStatement.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const QStringList RequiredTables = {QStringLiteral("APP_SETTINGS"), QStringLiteral("STORAGE_ENTRIES")};

QSet<QString> tableNames(Vsql::SQLiteStatement& statement)
{
    QSet<QString> names;
    statement.Prepare("SELECT name FROM sqlite_master WHERE type='table';");
    while (statement.FetchRow())
        names.insert(QString::fromStdString(statement.GetColumnString(0)));
    statement.Finalize();
    return names;
}

QString quickCheck(Vsql::SQLiteStatement& statement)
{
    statement.Prepare("PRAGMA quick_check;");
    QStringList lines;
    while (statement.FetchRow())
        lines.append(QString::fromStdString(statement.GetColumnString(0)));
    statement.Finalize();
    return lines.join(QLatin1Char('\n'));
}

} // namespace

DatabaseImport::DatabaseImport(const QString& importPath, const QString& databasePath, Renamer rename)
    : m_importPath(importPath)
    , m_databasePath(databasePath)
    , m_rename(std::move(rename))
{
}

bool DatabaseImport::isPending() const
{
    return QFileInfo::exists(m_importPath);
}

QString DatabaseImport::backupPath() const
{
    return m_databasePath + QStringLiteral(".before-import");
}

bool DatabaseImport::renameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool DatabaseImport::isValidDatabase(const QString& path, QString* reason)
{
    try {
        Vsql::SQLiteDatabase database(QFile::encodeName(path).constData(), SQLITE_OPEN_READONLY, nullptr);
        Vsql::SQLiteStatement statement(&database);
        const QString check = quickCheck(statement);
        if (check != QLatin1String("ok")) {
            *reason = QStringLiteral("integrity check failed: ") + check;
            return false;
        }
        const QSet<QString> tables = tableNames(statement);
        for (const QString& table : RequiredTables) {
            if (!tables.contains(table)) {
                *reason = QStringLiteral("table %1 is missing").arg(table);
                return false;
            }
        }
        return true;
    } catch (const Vsql::SQLiteException& exception) {
        *reason = QString::fromStdString(exception.GetDescription());
    }
    return false;
}

// A journal left by an interrupted write of the old database would be played
// back into the imported file once it carries the old name.
bool DatabaseImport::settleOldDatabase()
{
    if (!QFileInfo::exists(m_databasePath))
        return true;
    try {
        Vsql::SQLiteDatabase database(QFile::encodeName(m_databasePath).constData(), SQLITE_OPEN_READWRITE, nullptr);
        Vsql::SQLiteStatement statement(&database);
        tableNames(statement);
    } catch (const Vsql::SQLiteException& exception) {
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

bool DatabaseImport::keepBackup()
{
    if (!QFileInfo::exists(m_databasePath))
        return true;
    // A backup left by an interrupted import is an older copy of a database
    // that still exists, so it may go.
    const QByteArray backup = QFile::encodeName(backupPath());
    if (QFileInfo::exists(backupPath()) && ::unlink(backup.constData()) != 0) {
        qWarning() << "Error while removing the old backup" << backupPath() << std::strerror(errno);
        return false;
    }
    if (::link(QFile::encodeName(m_databasePath).constData(), backup.constData()) != 0) {
        qWarning() << "Error while keeping a copy of" << m_databasePath << "as" << backupPath()
                   << std::strerror(errno);
        return false;
    }
    m_hasBackup = true;
    return true;
}

bool DatabaseImport::replaceDatabase()
{
    if (!isPending())
        return false;
    QString reason;
    if (!isValidDatabase(m_importPath, &reason)) {
        qWarning() << "Import file" << m_importPath << "rejected, both files are kept:" << reason;
        return false;
    }
    if (!settleOldDatabase() || !keepBackup())
        return false;
    if (!m_rename(m_importPath, m_databasePath)) {
        qWarning() << "Error while renaming " << m_importPath << " to " << m_databasePath << "; both files are kept";
        commit();
        return false;
    }
    return true;
}

void DatabaseImport::commit()
{
    if (m_hasBackup && !QFile::remove(backupPath()))
        qWarning() << "Error deleting " << backupPath();
    m_hasBackup = false;
}

void DatabaseImport::rollback()
{
    if (!m_rename(m_databasePath, m_importPath)) {
        qWarning() << "Error while renaming " << m_databasePath << " to " << m_importPath;
        return;
    }
    if (m_hasBackup && !m_rename(backupPath(), m_databasePath))
        qWarning() << "Error while renaming " << backupPath() << " to " << m_databasePath;
    m_hasBackup = false;
}
