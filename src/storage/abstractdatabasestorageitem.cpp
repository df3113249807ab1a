/*
 * Passes the parent to QObject and the type to the interface.
 */
#include "storage/abstractdatabasestorageitem.h"

AbstractDatabaseStorageItem::AbstractDatabaseStorageItem(int storageType, QObject* parent)
    : QObject(parent)
    , AbstractDatabaseStorageItemInterface(storageType)
{
}
