/*
 * Joins a labelled value to the storage interface, through which the item handler saves, creates
 * and fills it.
 */
#pragma once

#include "qmlmodels/keyvalueitem.h"
#include "storage/abstractdatabasestorageiteminterface.h"

// A named stored value: the exposure-series presets and the scripts.
class DbKeyValueItem : public KeyValueItem, public AbstractDatabaseStorageItemInterface
{
    Q_OBJECT
    Q_INTERFACES(AbstractDatabaseStorageItemInterface)

public:
    DbKeyValueItem(int storageType, QObject* parent = nullptr);

    void loadFromStorage(const QVariantMap& map) override;
    QVariantMap saveToStorage() override;
    // The prototype's own label and value do not pass to the new item, only its type.
    AbstractDatabaseStorageItemInterface* createFromStorage(const QVariant& data) override;
    DbKeyValueItem* storageObject() override;
};
