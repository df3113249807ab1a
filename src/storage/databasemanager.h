#pragma once

#include "storage/abstractdatabasemanager.h"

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
class DatabaseManager : public AbstractDatabaseManager
{
    Q_OBJECT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(QString openError READ openError NOTIFY openErrorChanged)

public:
    static void initDatabase(const QString& folder, const QString& fileName);
    static DatabaseManager* instance();
    static QString importDatabasePath(const QString& folder);

    explicit DatabaseManager(const QString& databasePath, QObject* parent = nullptr);
    ~DatabaseManager() override;

    void openDatabase(const QString& databasePath);
    void closeDatabase();

    // False when the item could not be stored. A caller that tells the user
    // itself passes callerTellsUser, and writeFailed stays silent.
    bool saveStorageItem(AbstractDatabaseStorageItemInterface* item, bool callerTellsUser = false);
    bool removeStorageItem(AbstractDatabaseStorageItemInterface* item);
    QList<AbstractDatabaseStorageItemInterface*> loadStorageItems(AbstractDatabaseStorageItemInterface* prototype);

    void saveThumbnail(uint key, const QImage& image, int type);
    // Saves each (key, picture) as saveThumbnail does, all in one
    // transaction: all or, when a write fails, none.
    void saveThumbnails(const QVector<QPair<uint, QImage>>& thumbnails, int type);
    void removeThumbnail(uint key);
    void clearThumbnails(int type);
    QImage loadThumbnail(uint key);
    // Whether a thumbnail is stored under the key, without reading it.
    bool hasThumbnail(uint key);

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
    bool openConnection(QString* error);
    void releaseConnection();
    void postBackupExclusion();
    QString refusalReason();
    static QString failureText(const Vsql::SQLiteException& exception);
    static QString failureText(int resultCode, const QString& description);
    void probeWriting();
    static QByteArray pngOf(const QImage& image);
    bool insertThumbnailRow(uint key, const QByteArray& bytes, int type);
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
    bool m_writeFailureReported = false;
    QString m_lastWriteError;
    QString m_importMessage;

    static QPointer<DatabaseManager> s_instance;
};
