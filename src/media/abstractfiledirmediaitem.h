#pragma once

#include "media/mediaitem.h"

class AbstractMediaManager;
class CameraMediaList;

// A file on a camera's card: its folder and name there and the camera's
// address. Setting the name once, right after construction, fixes the item's
// media type and its readable name.
class AbstractFileDirMediaItem : public MediaItem
{
    Q_OBJECT
    // Setting it fixes the media type and the readable name first, then
    // announces the new name.
    Q_PROPERTY(QString filename READ filename NOTIFY filenameChanged)
    LV_LISTED_READONLY_PROPERTY(QString, directory)
    LV_LISTED_READONLY_PROPERTY(QString, ip)
    LV_LISTED_READONLY_PROPERTY(int, port)

public:
    AbstractFileDirMediaItem(qint64 fileSize, const QDateTime &dateTime, QObject *parent = nullptr);
    // Dated in local time at an instant in milliseconds since the epoch.
    AbstractFileDirMediaItem(qint64 fileSize, qint64 epochMSecs, QObject *parent = nullptr);
    // Leaves the key table of the media manager that made it.
    ~AbstractFileDirMediaItem() override;

    QString filename() const { return m_filename; }
    // The media manager that listed it; null once either has gone.
    AbstractMediaManager* mediaManager() const;

    // What the camera's list says of the file's size: its exact size, -1
    // where the list gives none (a photo of a group, a RAW twin, a size of 0,
    // which is also what a list that left it out reads as); and the
    // most the file can hold, -1 where nothing bounds it (a photo of a group
    // is bounded by the group's total). A download is checked against them.
    qint64 listedExactSize() const { return m_listedExactSize; }
    void setListedExactSize(qint64 size) { m_listedExactSize = size; }
    qint64 listedSizeBound() const { return m_listedSizeBound; }
    void setListedSizeBound(qint64 size) { m_listedSizeBound = size; }

    // Folder and file names come from the camera's media list: each is
    // percent-encoded as one path segment, so neither can reach another path
    // or query of the camera's web server.
    static QString encodedPathSegment(const QString &text);

public Q_SLOTS:
    bool update_filename(QString filename);
    // Needs a target; the camera's own item classes make one when given none.
    MediaItem *clone(MediaItem *target) override;
    uint hashKey() override;
    QString getReadablename(bool full) override;
    virtual void updateMediaType();

Q_SIGNALS:
    void filenameChanged(QString filename);

protected:
    // The readable name shows the own size, once it is known.
    void ownSizeWasSet() override;

private:
    friend class CameraMediaList;
    friend class MediaThumbnails;
    void filenameWasSet();
    void showSizeInName();

    QString m_filename;
    qint64 m_listedExactSize = -1;
    qint64 m_listedSizeBound = -1;
    // The media list whose key table holds this item, and the key it is
    // held by there: a plain pointer each way, cleared by whichever of the
    // two goes first, costs the item no guard of its own.
    CameraMediaList* m_keyTable = nullptr;
    uint m_tableKey = 0;
    // Where the item's thumbnail stands (MediaThumbnails::State); in the
    // room the key leaves, so the item does not grow for it.
    quint8 m_thumbnailState = 0;
};
