#pragma once

#include "storage/abstractdatabasestorageiteminterface.h"

#include <QObject>

// Base of the stored items that are plain objects (the cameras).
class AbstractDatabaseStorageItem : public QObject, public AbstractDatabaseStorageItemInterface
{
    Q_OBJECT
    Q_INTERFACES(AbstractDatabaseStorageItemInterface)

public:
    AbstractDatabaseStorageItem(int storageType, QObject* parent = nullptr);
};
