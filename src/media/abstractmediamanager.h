#pragma once

#include "camera/abstractcamera.h"
#include "camera/appconstants.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/abstractthumbnaildownloader.h"
#include "media/cameramedialist.h"
#include "media/mediadownloaditem.h"
#include "qmlmodels/propertyhelpers.h"

#include <QImage>
#include <QPointer>

#include <functional>

class CameraDeleteRules;
class CardFacts;
class CameraDownloadRunner;
class MediaThumbnails;
class QNetworkAccessManager;

// The per-camera engine behind a camera's media list, and the face its
// driver and pages call: it turns the camera's list reply into items of the
// camera's mediaItems (with thumbnails from the cache or the camera), drives
// this camera's entries of the download queue (CameraDownloadRunner), and
// decides what may be deleted from the camera (CameraDeleteRules). The
// camera-specific parts are the virtual operations.
class AbstractMediaManager : public QObject
{
    Q_OBJECT
    LV_READONLY_PROPERTY(int, cameraPort)

public:
    // Thumbnails are kept no larger than the media grid shows them.
    static constexpr int ThumbnailMaxSize = 160;

    AbstractMediaManager(AbstractCamera* camera, QObject* parent, QNetworkAccessManager* networkAccessManager);
    ~AbstractMediaManager() override;

    AbstractCamera *servedCamera() const { return camera.data(); }

    // What the size a list gives for a file is: the file's own, or a figure
    // that only goes into the item's key (a group photo's share of the
    // group's total, a RAW twin's borrowed size of its photo).
    enum class ListedSize { Own, KeyOnly };

    // Creates an item for a file of the list, appended to the camera's
    // mediaItems; with loadThumbnail its icon comes from the thumbnail cache
    // or the camera when its row is near the screen (see MediaThumbnails).
    AbstractFileDirMediaItem *createMediaItem(const QString &filename, const QString &directory, qint64 fileSize,
                                              const QDateTime &dateTime, bool loadThumbnail,
                                              ListedSize listedSize = ListedSize::Own);
    // The same for a file dated in local time at an instant given in
    // milliseconds since the epoch; the date itself is made only when asked.
    AbstractFileDirMediaItem *createMediaItem(const QString &filename, const QString &directory, qint64 fileSize,
                                              qint64 epochMSecs, bool loadThumbnail,
                                              ListedSize listedSize = ListedSize::Own);
    void fetchThumbnail(AbstractFileDirMediaItem *item);
    void removeMediaItem(uint key);
    AbstractFileDirMediaItem* itemForKey(uint key) const { return m_list.item(key); }
    int itemCount() const { return m_list.size(); }
    const CameraMediaList& mediaList() const { return m_list; }

    // Starts the transfer of a queued entry unless this camera is already
    // transferring one; the entry then waits for its turn.
    void startMediaDownload(MediaDownloadItem *item);
    // The entry being transferred, null when idle.
    MediaDownloadItem* currentDownload() const;
    // Nothing is being transferred or committed to the disk.
    bool downloadsIdle() const;
    CameraDownloadRunner* downloads() const { return m_downloads; }
    CameraDeleteRules* deleteRules() const { return m_deleteRules; }

    // How the delete rules reach the camera: a fresh reading of its card's
    // list, and the delete of one file by folder and name. The driver sets
    // them; without them nothing is deleted.
    struct CameraFileAccess
    {
        std::function<void(const CommandCallback &callback)> readList;
        std::function<void(const QString &directory, const QString &filename, const CommandCallback &callback)>
            deleteFile;
    };
    void setFileAccess(const CameraFileAccess &access) { m_fileAccess = access; }
    const CameraFileAccess &fileAccess() const { return m_fileAccess; }
    // Reads what a list reply says of the card, off the interface thread;
    // false, with why, for a reply that is no list. Null where this camera's
    // list cannot be read so.
    using CardReader = bool (*)(const QByteArray &reply, CardFacts *facts, QString *error);
    virtual CardReader cardReader() const { return nullptr; }
    // The delete of one file the user chose (the camera's deleteMediaItem),
    // under the same rules as the media browser's.
    void deleteFromCamera(MediaItem *item, const CommandCallback &callback);

    // What is known of a photo's RAW twin: whether the camera has one is
    // known (listed or not), still being asked (its probe, or the list being
    // read, has not answered yet), or was asked and never answered.
    enum class TwinKnowledge { Known, Pending, Unanswered };
    virtual TwinKnowledge rawTwinKnowledge(MediaItem *photo) const;
    // Whether the camera may have a RAW twin of this photo that is not
    // listed: deleting the photo could take the twin's only copy with it.
    bool rawTwinUnknown(MediaItem *photo) const { return rawTwinKnowledge(photo) != TwinKnowledge::Known; }
    // Runs then once the camera has said of every photo of the list whether
    // it has a RAW twin; from the event loop in any case.
    virtual void whenRawTwinsKnown(const std::function<void()> &then);
    static QString rawTwinName(const QString& photoName) { return CameraMediaList::rawTwinName(photoName); }

    // A transfer that receives nothing for this long ends as failed and the
    // next entry starts.
    int transferInactivityTimeout() const;
    void setTransferInactivityTimeout(int ms);
    // The free space a download of no known size leaves on the disk: such a
    // transfer fails where the disk would keep less.
    qint64 diskReserve() const;
    void setDiskReserve(qint64 bytes);

    AbstractThumbnailDownloader *currentThumbnailDownloader() const { return thumbnailDownloader.data(); }
    // The picture of a listed file as its thumbnail will be, for the photo
    // library's note of a downloaded one.
    std::function<QImage()> pictureSourceOf(MediaItem* media) const;

public Q_SLOTS:
    virtual void clear();
    virtual AppConstants::CommandResult parseMediaList(const QByteArray &json, CommandCallback callback,
                                                       bool loadThumbnails) = 0;
    // The camera's reply to its list request, read from its first "{" (as a
    // whole when it holds none); callback gets the result with the reply
    // once the list is complete, which for a long list is some turns of the
    // event loop later.
    void parseListReply(const QByteArray &reply, const CommandCallback &callback, bool loadThumbnails);
    virtual AbstractFileDirMediaItem *createItem(qint64 fileSize, const QDateTime &dateTime) = 0;
    // A camera's item class dated by an instant; by default through the
    // local date of it.
    virtual AbstractFileDirMediaItem *createItemAt(qint64 fileSize, qint64 epochMSecs);
    virtual QString thumbnailUrl(AbstractFileDirMediaItem *item) = 0;
    virtual AbstractThumbnailDownloader *createThumbnailDownloader();
    // Starts the next pending queue entry of this camera.
    void downloadNextMediaInternal();

protected:
    // Items created between these two reach the camera's list in one
    // insertion, so a large card does not insert (and sort) row by row.
    void beginItemBatch();
    void endItemBatch();
    // Deletes the items of an open batch instead.
    void discardItemBatch();
    // Room in the key table for this many more items.
    void reserveItems(int count);
    QString cameraIp() const;
    CameraMediaList& list() { return m_list; }

    QPointer<AbstractCamera> camera;
    QPointer<AbstractThumbnailDownloader> thumbnailDownloader;
    QNetworkAccessManager *networkAccessManager;
    // What is fetched next and which pictures are held; the manager's child.
    MediaThumbnails *thumbnails;

private:
    AbstractFileDirMediaItem* listItem(AbstractFileDirMediaItem* item, const QString& filename,
                                       const QString& directory, bool loadThumbnail, ListedSize listedSize);
    void storeThumbnail(uint key, const QByteArray& data);

    CameraMediaList m_list;
    QString batchIp;
    CameraDeleteRules* m_deleteRules;
    CameraDownloadRunner* m_downloads;
    CameraFileAccess m_fileAccess;
};
