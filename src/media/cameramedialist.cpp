/*
 * Finds listed items by hash key and RAW files also by path, without owning them, while new items
 * wait in a batch it does own until endBatch() gives them to the served camera's list. A keyed
 * item carries a pointer back here and the key it was filed under, and key(), forget(), remove()
 * and release() keep these in step with both indexes.
 */
#include "media/cameramedialist.h"

#include "camera/abstractcamera.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/abstractmediamanager.h"
#include "media/mediaitemmodel.h"

#include <utility>

CameraMediaList::CameraMediaList(AbstractMediaManager* manager)
    : m_manager(manager)
{}

CameraMediaList::~CameraMediaList()
{
    // Batched items that are keyed here take themselves out through forget() as they are deleted,
    // so release() then walks only items that still exist.
    discardBatch();
    release();
}

void CameraMediaList::key(AbstractFileDirMediaItem* item)
{
    // The old entry is dropped by the stored m_tableKey, since hashKey() may have changed since
    // the item was filed.
    if (item->m_keyTable == this)
        forget(item);
    const uint key = item->hashKey();
    AbstractFileDirMediaItem* previous = m_byKey.insert(key, item);
    if (previous && previous != item) {
        previous->m_keyTable = nullptr;
        unindexRawFile(previous);
    }
    item->m_keyTable = this;
    item->m_tableKey = key;
    indexRawFile(item);
}

void CameraMediaList::forget(AbstractFileDirMediaItem* item)
{
    m_byKey.remove(item->m_tableKey, item);
    unindexRawFile(item);
    item->m_keyTable = nullptr;
}

void CameraMediaList::remove(uint key)
{
    if (AbstractFileDirMediaItem* item = m_byKey.remove(key)) {
        unindexRawFile(item);
        item->m_keyTable = nullptr;
    }
}

void CameraMediaList::reserve(int count)
{
    if (count > 0)
        m_byKey.reserve(m_byKey.size() + count);
}

void CameraMediaList::clear()
{
    // Must come before the table is emptied, because the back pointers are reached through it.
    release();
    m_byKey.clear();
    discardBatch();
    m_cardId.clear();
}

void CameraMediaList::release()
{
    m_byKey.forEach([](AbstractFileDirMediaItem* item) { item->m_keyTable = nullptr; });
    m_rawFiles.clear();
}

QString CameraMediaList::rawFileKey(const QString& directory, const QString& filename)
{
    return (directory + QLatin1Char('/') + filename).toLower();
}

void CameraMediaList::indexRawFile(AbstractFileDirMediaItem* item)
{
    if (item->filename().endsWith(QLatin1String(".GPR"), Qt::CaseInsensitive))
        m_rawFiles.insert(rawFileKey(item->directory(), item->filename()), item);
}

void CameraMediaList::unindexRawFile(AbstractFileDirMediaItem* item)
{
    if (!item->filename().endsWith(QLatin1String(".GPR"), Qt::CaseInsensitive))
        return;
    const auto found = m_rawFiles.constFind(rawFileKey(item->directory(), item->filename()));
    // A later file of the same path may have taken the entry over, and it must survive the removal
    // of the earlier one.
    if (found != m_rawFiles.constEnd() && found.value() == item)
        m_rawFiles.erase(found);
}

AbstractFileDirMediaItem* CameraMediaList::rawFile(const QString& directory, const QString& filename) const
{
    return m_rawFiles.value(rawFileKey(directory, filename));
}

AbstractFileDirMediaItem* CameraMediaList::rawTwinOf(const AbstractFileDirMediaItem* photo) const
{
    const QString twin = photo ? rawTwinName(photo->filename()) : QString();
    return twin.isEmpty() ? nullptr : rawFile(photo->directory(), twin);
}

QString CameraMediaList::rawTwinName(const QString& photoName)
{
    if (!photoName.endsWith(QLatin1String(".JPG"), Qt::CaseInsensitive))
        return QString();
    // Both endings have four characters: "A001.JPG" is cut to "A001" and becomes "A001.GPR".
    return photoName.left(photoName.size() - 4) + QStringLiteral(".GPR");
}

void CameraMediaList::append(MediaItem* item)
{
    if (m_batching) {
        m_batch.append(item);
        return;
    }
    if (AbstractCamera* camera = m_manager->servedCamera())
        camera->mediaItems()->append(item);
    else
        item->deleteLater();
}

void CameraMediaList::endBatch()
{
    // The batch is closed and emptied first, so an append() made during the insertion goes
    // straight to the camera's list.
    m_batching = false;
    const QList<MediaItem*> items = std::exchange(m_batch, {});
    AbstractCamera* camera = m_manager->servedCamera();
    if (!camera) {
        qDeleteAll(items);
        return;
    }
    MediaItemModel* list = camera->mediaItems();
    list->insertItems(list->count(), items);
}

void CameraMediaList::discardBatch()
{
    m_batching = false;
    qDeleteAll(std::exchange(m_batch, {}));
}
