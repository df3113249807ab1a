#pragma once

#include "storage/abstractdatabasemanager.h"

class AbstractDatabaseStorageItemInterface;

// Keeps the table STORAGE_ENTRIES: one row per stored item, its field map
// streamed into storage_data. Called only by the database manager, under its
// lock.
class DatabaseStorageItemHandler : public AbstractDatabaseManager
{
    Q_OBJECT

public:
    DatabaseStorageItemHandler(int databaseVersion, Vsql::SQLiteDatabase* database,
                               Vsql::SQLiteStatement* statement, QObject* parent = nullptr);

    // Both false when the row could not be written.
    bool saveItem(AbstractDatabaseStorageItemInterface* item);
    bool removeItem(AbstractDatabaseStorageItemInterface* item);
    QList<AbstractDatabaseStorageItemInterface*> loadItems(AbstractDatabaseStorageItemInterface* prototype);

    // The stored form of an item's map; other builds must read it, so the
    // stream format is fixed rather than taken from the running Qt.
    static QByteArray encodeMap(const QVariantMap& map);
    static bool decodeMap(const QByteArray& bytes, QVariantMap* map);

private:
    DbColumnMap m_columns;
};
