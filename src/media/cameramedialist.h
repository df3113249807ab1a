#pragma once

#include "media/mediakeytable.h"

#include <QHash>
#include <QList>
#include <QString>

class AbstractFileDirMediaItem;
class AbstractMediaManager;
class MediaItem;

// The files of one camera's card as its media manager listed them: each by
// its key, the RAW files also by folder and name, and the card the list was
// read from. The camera's mediaItems owns the items; this only finds them.
// Items made while a list is read reach the camera's list in one insertion.
class CameraMediaList
{
public:
    explicit CameraMediaList(AbstractMediaManager* manager);
    ~CameraMediaList();
    CameraMediaList(const CameraMediaList&) = delete;
    CameraMediaList& operator=(const CameraMediaList&) = delete;

    AbstractMediaManager* manager() const { return m_manager; }

    // Keys the item by its hashKey: a later file of the same key takes the
    // place of the earlier one.
    void key(AbstractFileDirMediaItem* item);
    AbstractFileDirMediaItem* item(uint key) const { return m_byKey.value(key); }
    int size() const { return m_byKey.size(); }
    void remove(uint key);
    // Room for this many more items.
    void reserve(int count);
    // Forgets every item; the items stay where they are.
    void clear();

    // The listed RAW file (".GPR") of that folder and name, in any letter case.
    AbstractFileDirMediaItem* rawFile(const QString& directory, const QString& filename) const;
    // The RAW twin of a photo as listed: same folder, its ".JPG" as ".GPR".
    AbstractFileDirMediaItem* rawTwinOf(const AbstractFileDirMediaItem* photo) const;
    // The name of the RAW twin of a photo: only a ".JPG" ending, in any
    // letter case, is replaced; other names have no twin (empty result).
    static QString rawTwinName(const QString& photoName);

    // The card's own id as its list gave it; empty where the list gave none.
    QString cardId() const { return m_cardId; }
    void setCardId(const QString& id) { m_cardId = id; }

    // Appends an item to the camera's list, or to the batch being made.
    void append(MediaItem* item);
    void beginBatch() { m_batching = true; }
    bool batching() const { return m_batching; }
    void endBatch();
    // Deletes the items of an open batch instead.
    void discardBatch();

private:
    friend class AbstractFileDirMediaItem;
    // Called by an item that ends while keyed here.
    void forget(AbstractFileDirMediaItem* item);
    void release();
    static QString rawFileKey(const QString& directory, const QString& filename);
    void indexRawFile(AbstractFileDirMediaItem* item);
    void unindexRawFile(AbstractFileDirMediaItem* item);

    AbstractMediaManager* m_manager;
    MediaKeyTable m_byKey;
    // A photo's twin is looked up by name for every ticked photo, which on a
    // card of 100,000 files must not walk the list each time.
    QHash<QString, AbstractFileDirMediaItem*> m_rawFiles;
    QString m_cardId;
    bool m_batching = false;
    QList<MediaItem*> m_batch;
};
