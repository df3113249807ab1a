#pragma once

#include "storage/abstractdatabasemanager.h"

#include <QImage>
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
// A file that cannot be opened leaves the manager closed: every operation is
// then a harmless no-op (loads give nothing), the file is left untouched, and
// isOpen and openError tell the interface what to show the user.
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

    void saveStorageItem(AbstractDatabaseStorageItemInterface* item);
    void removeStorageItem(AbstractDatabaseStorageItemInterface* item);
    QList<AbstractDatabaseStorageItemInterface*> loadStorageItems(AbstractDatabaseStorageItemInterface* prototype);

    void saveThumbnail(uint key, const QImage& image, int type);
    void removeThumbnail(uint key);
    void clearThumbnails(int type);
    QImage loadThumbnail(uint key);

    bool isOpen() const;
    QString openError() const;
    QString databasePath() const;

signals:
    void isOpenChanged(bool isOpen);
    void openErrorChanged(QString openError);

private:
    bool openConnection(QString* error);
    void releaseConnection();
    void postBackupExclusion();
    int readSchemaVersion();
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

    static QPointer<DatabaseManager> s_instance;
};
