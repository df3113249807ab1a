/*
 * Remembers downloaded file keys per camera as a set for lookup beside a list that keeps their
 * order of arrival. The first lookup or addition loads the stored rows; an addition marks its
 * record dirty and starts a timer, whose end writes the dirty records. The destructor writes
 * whatever the timer has not.
 */
#include "media/downloadedmedia.h"

#include "camera/abstractcamera.h"
#include "storage/databasemanager.h"
#include "storage/dbkeyvalueitem.h"

DownloadedMedia::DownloadedMedia(QObject *parent)
    : QObject(parent)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(SaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &DownloadedMedia::save);
}

DownloadedMedia::~DownloadedMedia()
{
    save();
}

QString DownloadedMedia::cameraKey(const AbstractCamera *camera)
{
    if (!camera)
        return QString();
    if (camera->storageId() >= 0)
        return QStringLiteral("id:%1").arg(camera->storageId());
    return QStringLiteral("name:%1").arg(camera->name());
}

bool DownloadedMedia::contains(const AbstractCamera *camera, uint key)
{
    if (!camera)
        return false;
    return recordOf(cameraKey(camera)).keys.contains(key);
}

void DownloadedMedia::add(const AbstractCamera *camera, uint key)
{
    if (!camera)
        return;
    Record &record = recordOf(cameraKey(camera));
    if (record.keys.contains(key))
        return;
    record.keys.insert(key);
    record.order.append(key);
    // The oldest keys sit at the front: key number 100001 pushes out the first, from the set as
    // well as the list, or contains would still find it.
    if (record.order.size() > MaxKeysPerCamera) {
        const int drop = record.order.size() - MaxKeysPerCamera;
        for (int i = 0; i < drop; ++i)
            record.keys.remove(record.order.at(i));
        record.order.remove(0, drop);
    }
    record.dirty = true;
    // A running timer is left alone: additions at 0, 200 and 400 ms share one write at about 500
    // ms, and a steady stream cannot keep putting it off.
    if (!m_saveTimer.isActive())
        m_saveTimer.start();
}

void DownloadedMedia::save()
{
    m_saveTimer.stop();
    DatabaseManager *database = DatabaseManager::instance();
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        Record &record = *it.value();
        if (!record.dirty)
            continue;
        record.dirty = false;
        if (!database)
            continue;
        if (!record.row) {
            record.row.reset(new DbKeyValueItem(SIT_DownloadedMedia));
            record.row->update_label(it.key());
        }
        // Written oldest first, so that after a reload the limit still drops the oldest.
        QVariantList keys;
        keys.reserve(record.order.size());
        for (uint key : qAsConst(record.order))
            keys.append(qlonglong(key));
        record.row->update_value(keys);
        // A failed write is told by the database itself; the record stays
        // in memory for this run.
        database->saveStorageItem(record.row.get());
    }
}

DownloadedMedia::Record &DownloadedMedia::recordOf(const QString &camera)
{
    // Loading comes first: loadStored skips a camera that already has a record, so an empty one
    // made earlier would hide its stored keys.
    loadStored();
    std::shared_ptr<Record> &record = m_records[camera];
    if (!record)
        record = std::make_shared<Record>();
    return *record;
}

void DownloadedMedia::loadStored()
{
    if (m_loaded)
        return;
    m_loaded = true;
    DatabaseManager *database = DatabaseManager::instance();
    if (!database)
        return;
    DbKeyValueItem prototype(SIT_DownloadedMedia);
    const QList<AbstractDatabaseStorageItemInterface *> stored = database->loadStorageItems(&prototype);
    for (AbstractDatabaseStorageItemInterface *entry : stored) {
        // Takes ownership of the entry, so the rows skipped below are freed too.
        std::unique_ptr<DbKeyValueItem> row(dynamic_cast<DbKeyValueItem *>(entry));
        if (!row) {
            delete entry;
            continue;
        }
        const QString camera = row->label();
        if (camera.isEmpty() || m_records.contains(camera))
            continue;
        auto record = std::make_shared<Record>();
        // Numbers outside a key's range are no key of ours.
        const QVariantList keys = row->value().toList();
        for (const QVariant &value : keys) {
            bool ok = false;
            const qlonglong key = value.toLongLong(&ok);
            // -1, 4294967296 and a repeated key are all skipped, which keeps set and list equal in
            // size.
            if (!ok || key < 0 || key > qlonglong(0xffffffffu) || record->keys.contains(uint(key)))
                continue;
            record->keys.insert(uint(key));
            record->order.append(uint(key));
        }
        record->row = std::move(row);
        m_records.insert(camera, record);
    }
}
