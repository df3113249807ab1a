#pragma once

#include <QString>

#include <functional>

// Replaces the database with a waiting import file, so that a failure at any
// point leaves the user's data in at least one file:
//   1. the import file must be a sound SQLite database with the program's
//      tables, or it is left alone;
//   2. the old database keeps a second name (a hard link) while the import
//      file is renamed over it, which is atomic;
//   3. the second name goes only once the new database has opened; if it
//      does not open, both files are put back.
class DatabaseImport
{
public:
    using Renamer = std::function<bool(const QString& from, const QString& to)>;

    DatabaseImport(const QString& importPath, const QString& databasePath, Renamer rename = renameFile);

    bool isPending() const;
    // Checks and renames; true when the import file is now the database.
    bool replaceDatabase();
    // The imported database has opened: the old one may go.
    void commit();
    // The imported database did not open: the import file and the old
    // database return to their places.
    void rollback();

    static bool isValidDatabase(const QString& path, QString* reason);
    static bool renameFile(const QString& from, const QString& to);
    QString backupPath() const;

private:
    bool settleOldDatabase();
    bool keepBackup();

    QString m_importPath;
    QString m_databasePath;
    Renamer m_rename;
    bool m_hasBackup = false;
};
