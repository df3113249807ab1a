/*
 * Stores items as rows of one table. Saving streams an item's field map into the data column;
 * loading selects the rows of the prototype's type, decodes each blob and has the prototype make
 * an item for it. The constructor fills m_columns with the column definitions, and the other
 * methods put their values into copies of them. A storage id below 1 marks an item that has no row
 * yet, so the id alone decides between insert and update.
 */
#include "storage/databasestorageitemhandler.h"

#include "external/sqlite/VsqlStatement.h"
#include "storage/abstractdatabasestorageiteminterface.h"

#include <QDataStream>
#include <QDebug>

#include <new>

namespace {

// These names are part of the database file. With another table name the constructor would find no
// table, create an empty one and leave the stored rows behind under the old name.
const QString Table = QStringLiteral("STORAGE_ENTRIES");
const QString IdColumn = QStringLiteral("storage_id");
const QString TypeColumn = QStringLiteral("storage_type");
const QString DataColumn = QStringLiteral("storage_data");

// Qt 5.11's stream version, which every stored database was written with.
constexpr int StorageStreamVersion = 17;

} // namespace

// The columns are defined before the table check because table, index and column repair are all
// built from m_columns.
DatabaseStorageItemHandler::DatabaseStorageItemHandler(int databaseVersion, Vsql::SQLiteDatabase* database,
                                                       Vsql::SQLiteStatement* statement, QObject* parent)
    : AbstractDatabaseManager(database, statement, parent)
{
    Q_UNUSED(databaseVersion)
    addColumnDefinition(m_columns, IdColumn, DCT_Int64, true);
    addColumnDefinition(m_columns, TypeColumn, DCT_Int, false);
    addColumnDefinition(m_columns, DataColumn, DCT_Blob, false);
    if (!tableExists(Table)) {
        createTable(Table, m_columns.values());
        createIndex(Table, {m_columns[TypeColumn]}, QStringLiteral("index_storage_type"), false);
    }
    // Runs for an existing table too, whose columns may differ from the definitions above.
    ensureColumns(Table, m_columns.values());
}

QByteArray DatabaseStorageItemHandler::encodeMap(const QVariantMap& map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(StorageStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    stream << map;
    return bytes;
}

// An encoded empty map still holds its count and decodes to true; a blob of zero bytes has no
// count to read and gives false.
bool DatabaseStorageItemHandler::decodeMap(const QByteArray& bytes, QVariantMap* map)
{
    QDataStream stream(bytes);
    stream.setVersion(StorageStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    // A damaged blob can hold a list count no memory can meet; Qt's reader
    // reserves it before it finds the data missing and throws.
    try {
        stream >> *map;
    } catch (const std::bad_alloc&) {
        qWarning() << "A stored entry claims more memory than there is; it is damaged";
        map->clear();
        return false;
    }
    if (stream.status() == QDataStream::Ok)
        return true;
    map->clear();
    return false;
}

bool DatabaseStorageItemHandler::saveItem(AbstractDatabaseStorageItemInterface* item)
{
    // A copy, so that one item's values never linger in the shared definitions.
    DbColumnMap columns = m_columns;
    columns[IdColumn].value = item->storageId();
    columns[TypeColumn].value = item->storageType();
    columns[DataColumn].value = encodeMap(item->saveToStorage());
    if (item->storageId() < 1) {
        // The id below 1 must not be written as a key. After an insert that returns 7 the item
        // carries id 7, and its next save updates that row.
        columns.remove(IdColumn);
        const qint64 rowId = insertRow(Table, columns.values());
        if (rowId > 0)
            item->setStorageId(rowId);
        return rowId > 0;
    }
    // Taken before the removal: operator[] on a removed key would add an empty column instead.
    const DbColumn where = columns[IdColumn];
    columns.remove(IdColumn);
    return updateRows(Table, columns.values(), {where});
}

// Only the row goes; the item object lives on with its old storage id.
bool DatabaseStorageItemHandler::removeItem(AbstractDatabaseStorageItemInterface* item)
{
    DbColumn where = m_columns[IdColumn];
    where.value = item->storageId();
    return deleteRows(Table, {where});
}

// The items are returned without an owner being set here. After a database exception the list
// holds those read so far.
QList<AbstractDatabaseStorageItemInterface*>
DatabaseStorageItemHandler::loadItems(AbstractDatabaseStorageItemInterface* prototype)
{
    QList<AbstractDatabaseStorageItemInterface*> items;
    if (!m_statement)
        return items;
    try {
        m_statement->Prepare(selectRows(Table, {IdColumn, DataColumn}, {TypeColumn}, {}, -1).toUtf8().constData());
        // Bind positions count from 1, the result columns read below from 0.
        m_statement->BindInt(1, prototype->storageType());
        while (m_statement->FetchRow()) {
            const qint64 storageId = m_statement->GetColumnInt64(0);
            // QByteArray copies the bytes, which SQLite keeps valid only until the next row is
            // fetched.
            const QByteArray bytes(static_cast<const char*>(m_statement->GetColumnBlob(1)),
                                   m_statement->GetColumnBytes(1));
            QVariantMap map;
            // An unreadable row is left as it is: loading it would make an
            // empty item whose next save overwrites what is still there.
            if (!decodeMap(bytes, &map)) {
                qWarning() << "DB: unreadable data in storage entry" << storageId;
                continue;
            }
            AbstractDatabaseStorageItemInterface* item = prototype->createFromStorage(QVariant(map));
            if (!item) {
                qWarning() << "DB: storage object is nullptr";
                continue;
            }
            item->setStorageId(storageId);
            item->loadFromStorage(map);
            items.append(item);
        }
        m_statement->Finalize();
    } catch (const Vsql::SQLiteException& exception) {
        handleException(exception, __FILE__, __LINE__);
    }
    return items;
}
