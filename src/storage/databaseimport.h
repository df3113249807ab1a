#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// Replaces the database with a waiting import file, so that a failure at any
// point leaves the user's data in at least one file:
//   1. the import file must be a sound SQLite database with the program's
//      tables, within the bounds below, holding at least one camera or preset
//      the program can read (unless the old database holds none either), or
//      it is left alone and so is the old database;
//   2. only its data comes along: the rows of the tables and columns the
//      program knows are copied into a database the program makes itself,
//      so none of the file's triggers, views or other objects ever runs;
//   3. the old database keeps a second name (a hard link) while that copy is
//      renamed over it, which is atomic;
//   4. the second name and the import file go only once the new database has
//      opened; if it does not open, the old one is put back.
// What happened is told in message(), for the user.
class DatabaseImport
{
public:
    using Renamer = std::function<bool(const QString& from, const QString& to)>;
    // Whether a stored entry's map makes an item the program can show.
    using EntryReader = std::function<bool(const QVariantMap& map)>;

    // Far above what anyone keeps, far below what would stall the start: the
    // cameras are all made at start-up, the presets when their page opens.
    static constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;
    static constexpr int MaxCameras = 1000;
    static constexpr int MaxPresets = 10000;
    static constexpr qint64 MaxCameraEntryBytes = 16 * 1024;
    static constexpr qint64 MaxPresetEntryBytes = 1024 * 1024;
    static constexpr qint64 MaxEntryBytesTogether = 32 * 1024 * 1024;

    struct Check
    {
        bool sound = false;
        QString reason; // why the file is refused, for the user
        int cameras = 0; // readable entries
        int presets = 0;
    };

    DatabaseImport(const QString& importPath, const QString& databasePath, Renamer rename = renameFile);

    bool isPending() const;
    // Checks and renames; true when the import file is now the database.
    bool replaceDatabase();
    // The imported database has opened: the old one may go.
    void commit();
    // The imported database did not open, for the reason given: the import
    // file and the old database return to their places.
    void rollback(const QString& reason = QString());

    // What the user is told of the import; empty when there was none.
    QString message() const { return m_message; }

    // The layer that owns a kind of stored item says which of its maps it can
    // read; presets are read here.
    static void registerEntryReader(int storageType, EntryReader reader);
    // The file's form, bounds and readable entries, without changing it.
    static Check check(const QString& path);
    static bool isValidDatabase(const QString& path, QString* reason);
    // Copies the known tables' rows of a checked file into a new database of
    // the program's schema at the path to; false, with the reason for the
    // user, when that cannot be done (to is then removed).
    static bool copyData(const QString& from, const QString& to, QString* reason);
    static bool renameFile(const QString& from, const QString& to);
    QString backupPath() const;
    // Where the copy is made before it takes the database's place.
    QString copyPath() const;

private:
    bool settleOldDatabase();
    bool keepBackup();
    void dropBackup();
    void refuse(const QString& reason);
    void wait(const QString& reason);

    QString m_importPath;
    QString m_databasePath;
    Renamer m_rename;
    bool m_hasBackup = false;
    QString m_message;
    Check m_check;
};
