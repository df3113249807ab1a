#pragma once

#include "storage/abstractdatabasemanager.h"

#include <QAtomicInteger>
#include <QHash>
#include <QImage>
#include <QPair>
#include <QVector>
#include <QMutex>
#include <QPointer>

class AbstractDatabaseStorageItemInterface;
class DatabaseStorageItemHandler;

// The value of thumb_type.
enum ThumbnailType {
    TT_CameraMedia = 0,
    TT_LocalFile = 1
};

// The process-wide owner of "main.db": schema, thumbnail cache and the entry
// point for stored items. Every operation on the open file holds one lock.
//
// A file that cannot be opened, cannot be written, belongs to another program
// or was written by a newer version leaves the manager closed: every
// operation is then a harmless no-op that writes nothing (loads give nothing),
// the file is left untouched, and isOpen and openError tell the interface what
// to show the user. A write that fails later is told once through writeFailed.
class QEvent;

class DatabaseManager : public AbstractDatabaseManager
{
    Q_OBJECT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(QString openError READ openError NOTIFY openErrorChanged)

public:
    static void initDatabase(const QString& folder, const QString& fileName);
    static DatabaseManager* instance();
    static QString importDatabasePath(const QString& folder);
    // Makes the event that hands the database file to the platform, to keep
    // it out of device backups (posted to the application object). The
    // platform's event lives above this layer (platform/), which installs the
    // maker at start-up; without one, nothing is posted.
    using BackupExclusionMaker = QEvent* (*)(const QString& filePath);
    static void setBackupExclusionMaker(BackupExclusionMaker maker);

    explicit DatabaseManager(const QString& databasePath, QObject* parent = nullptr);
    ~DatabaseManager() override;

    // Makes a database of the program's schema and nothing else at the path,
    // and closes it; false, with the reason, when it cannot be made.
    static bool makeEmptyDatabase(const QString& path, QString* error);

    void openDatabase(const QString& databasePath);
    void closeDatabase();

    // False when the item could not be stored. A caller that tells the user
    // itself passes callerTellsUser, and writeFailed stays silent.
    bool saveStorageItem(AbstractDatabaseStorageItemInterface* item, bool callerTellsUser = false);
    bool removeStorageItem(AbstractDatabaseStorageItemInterface* item);
    QList<AbstractDatabaseStorageItemInterface*> loadStorageItems(AbstractDatabaseStorageItemInterface* prototype);

    // The camera's thumbnails kept at most: the least recently shown go
    // first once either bound is passed, down to nine tenths of it, so that
    // not every later save has to make room again.
    static constexpr int MaxCameraThumbnails = 20000;
    static constexpr qint64 MaxCameraThumbnailBytes = qint64(200) * 1024 * 1024;

    // Pictures ready to store: bytes as kept (the encoded picture), and keys
    // that were shown since the last batch, so that they are kept longest.
    struct ThumbnailBatch
    {
        QVector<QPair<uint, QByteArray>> pictures;
        QVector<uint> shown;
        int type = TT_CameraMedia;
        // thumbnailEpoch() when the pictures were taken: a clear since then
        // drops them.
        quint32 epoch = 0;
    };

    void saveThumbnail(uint key, const QImage& image, int type);
    // Saves each (key, picture) as saveThumbnail does, all in one
    // transaction: all or, when a write fails, none.
    void saveThumbnails(const QVector<QPair<uint, QImage>>& thumbnails, int type);
    void removeThumbnail(uint key);
    void clearThumbnails(int type);
    QImage loadThumbnail(uint key);
    // The stored bytes of the key's picture; empty when none is stored.
    QByteArray loadThumbnailData(uint key);
    // Whether a thumbnail is stored under the key. Answered from memory, so
    // it never waits for a write of another thread.
    bool hasThumbnail(uint key) const;
    // One transaction: the pictures (each replacing its key's row), the
    // shown keys' order, and room made within the bounds. Runs on any thread.
    void saveThumbnailBatch(const ThumbnailBatch& batch);
    // Counts up at every clearThumbnails.
    quint32 thumbnailEpoch() const { return m_thumbnailEpoch.loadAcquire(); }
    // The camera's thumbnails stored, and their bytes.
    int cameraThumbnailCount() const;
    qint64 cameraThumbnailBytes() const;
    // Other bounds than the defaults, for a test of the bound.
    void setCameraThumbnailBounds(int pictures, qint64 bytes);

    bool isOpen() const;
    QString openError() const;
    QString databasePath() const;
    // Why the last write failed.
    QString lastWriteError() const;
    // What became of an import file at start-up, for the user; empty when
    // there was none.
    QString importMessage() const;

signals:
    void isOpenChanged(bool isOpen);
    void openErrorChanged(QString openError);
    // The first write that failed on the open database since it opened or
    // since the last write that succeeded.
    void writeFailed(const QString& error);
    // Every stored thumbnail of the type is gone: pictures still waiting to
    // be saved must not bring theirs back.
    void thumbnailsCleared(int type);

private:
    DatabaseManager(const QString& databasePath, bool excludeFromBackup);
    void defineColumns();
    bool openConnection(QString* error);
    void releaseConnection();
    void postBackupExclusion();
    QString refusalReason();
    static QString failureText(const Vsql::SQLiteException& exception);
    static QString failureText(int resultCode, const QString& description);
    void probeWriting();
    static QByteArray pngOf(const QImage& image);
    bool insertThumbnailRow(uint key, const QByteArray& bytes, int type);
    bool markShown(uint key);
    // Deletes the least recently shown camera thumbnails when a bound is
    // passed; the keys deleted go into dropped.
    bool makeRoom(QVector<uint>* dropped);
    void readThumbnailIndex();
    void ensureShownColumn();
    bool hasShownColumn();
    void indexStored(uint key, int type, qint64 bytes);
    void indexRemoved(uint key);
    void compactFile();
    bool deleteThumbnailRow(uint key);
    // The stored bytes of the key's thumbnail into data (when given); false
    // when no row has the key.
    bool readThumbnailRow(uint key, QByteArray* data);
    int storedSchemaVersion();
    int readSchemaVersion();
    // Only a stored row ends a run of failures: a delete that matched
    // nothing succeeds even on a full disk.
    void reportWrite(bool written, const QString& error, bool callerTellsUser = false);
    void createMissingTables();
    void updateState(bool open, const QString& error);

    mutable QMutex m_mutex;
    DbColumnMap m_appSettingsColumns;
    DbColumnMap m_sandboxingColumns;
    DbColumnMap m_thumbnailColumns;
    QPointer<DatabaseStorageItemHandler> m_storageHandler;
    QString m_databasePath;
    QString m_openError;
    bool m_isOpen = false;
    bool m_excludeFromBackup = true;
    bool m_writeFailureReported = false;
    QString m_lastWriteError;
    QString m_importMessage;

    struct StoredThumbnail
    {
        int type = TT_CameraMedia;
        qint64 bytes = 0;
    };
    // What the thumbnails table holds, changed only under m_mutex after the
    // statement succeeded and read under m_indexMutex alone.
    mutable QMutex m_indexMutex;
    QHash<uint, StoredThumbnail> m_thumbnailIndex;
    int m_cameraThumbnailCount = 0;
    qint64 m_cameraThumbnailBytes = 0;
    int m_maxCameraThumbnails = MaxCameraThumbnails;
    qint64 m_maxCameraThumbnailBytes = MaxCameraThumbnailBytes;
    // The order in which thumbnails were last shown (thumb_shown).
    qint64 m_shownStamp = 0;
    bool m_hasShownColumn = false;
    QAtomicInteger<quint32> m_thumbnailEpoch;

    static QPointer<DatabaseManager> s_instance;
};
