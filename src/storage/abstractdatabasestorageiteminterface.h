#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>

// The value of storage_type: which kind of item a stored row holds.
enum StorageType {
    SIT_Camera = 0,
    SIT_HdrPreset = 4,
    SIT_Script = 5,
    // Which camera files were downloaded, one row per camera.
    SIT_DownloadedMedia = 6
};

// Anything kept in STORAGE_ENTRIES: it carries its row id and type and turns
// its own fields into a map and back.
class AbstractDatabaseStorageItemInterface
{
public:
    explicit AbstractDatabaseStorageItemInterface(int storageType)
        : m_storageType(storageType)
    {
    }
    virtual ~AbstractDatabaseStorageItemInterface() = default;

    virtual void loadFromStorage(const QVariantMap& map) = 0;
    virtual QVariantMap saveToStorage() = 0;
    // Called on a prototype: a new parentless item of the class the stored
    // map calls for, owned by the caller, or null.
    virtual AbstractDatabaseStorageItemInterface* createFromStorage(const QVariant& data) = 0;
    virtual AbstractDatabaseStorageItemInterface* storageObject() = 0;

    qint64 storageId() const { return m_storageId; }
    bool setStorageId(qint64 storageId)
    {
        m_storageId = storageId;
        return true;
    }
    int storageType() const { return m_storageType; }

private:
    qint64 m_storageId = -1;
    int m_storageType;
};

Q_DECLARE_INTERFACE(AbstractDatabaseStorageItemInterface, "AbstractDatabaseStorageItemInterface")
