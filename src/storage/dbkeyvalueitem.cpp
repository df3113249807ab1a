/*
 * Turns a label and its value into a map with two keys for storage, and back again.
 */
#include "storage/dbkeyvalueitem.h"

namespace {

const QString NameKey = QStringLiteral("name");
const QString DataKey = QStringLiteral("data");

} // namespace

DbKeyValueItem::DbKeyValueItem(int storageType, QObject* parent)
    : KeyValueItem(QString(), QVariant(), parent)
    , AbstractDatabaseStorageItemInterface(storageType)
{
}

// A key missing from the map leaves the present label or value as it is.
void DbKeyValueItem::loadFromStorage(const QVariantMap& map)
{
    if (map.contains(NameKey))
        update_label(map.value(NameKey).toString());
    if (map.contains(DataKey))
        update_value(map.value(DataKey));
}

QVariantMap DbKeyValueItem::saveToStorage()
{
    return {{NameKey, label()}, {DataKey, value()}};
}

// Ignores the data and sets only the storage type, so loadFromStorage must follow to fill the
// item.
AbstractDatabaseStorageItemInterface* DbKeyValueItem::createFromStorage(const QVariant& data)
{
    Q_UNUSED(data)
    return new DbKeyValueItem(storageType());
}

DbKeyValueItem* DbKeyValueItem::storageObject()
{
    return this;
}
