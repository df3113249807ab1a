#pragma once

#include "camera/abstractcamera.h"
#include "camera/abstractdownloader.h"
#include "camera/appconstants.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/abstractthumbnaildownloader.h"
#include "media/boundedfile.h"
#include "media/camerafiletransfers.h"
#include "media/downloaddisk.h"
#include "media/mediafilenames.h"
#include "media/mediadownloaditem.h"
#include "media/mediakeytable.h"
#include "qmlmodels/propertyhelpers.h"

#include <QFutureWatcherBase>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

class MediaDownloadManager;
class MediaThumbnails;
class QNetworkAccessManager;

// The per-camera engine behind a camera's media list: it turns the camera's
// list reply into items of the camera's mediaItems (with thumbnails from the
// cache or the camera), drives this camera's entries of the download queue
// one at a time, and forgets items the camera deleted. The camera-specific
// parts are the virtual operations.
//
// A download is written to "<name>.part" beside its final name and renamed
// only once the transfer ended without error, the file was flushed, synced and
// closed without error and its size matches the reply's Content-Length and,
// where the list gave it, the file's own size; a failed or cancelled download
// removes its partial file. A body that runs past that size, or past its
// group's total for a photo of a group, ends at once. The copy is verified
// when a length the camera gave (the reply's or the list's) vouches for it
// and the file and its folder are synced; only then may the camera's
// original go. The syncs and the rename wait on the disk, so they run on a
// worker (DownloadDisk) while the next transfer begins; the entry stays in
// its transfer until they are done. The transfers themselves run on a thread
// of their own (CameraFileTransfers), the next entry's handed on while one
// runs, so that it begins the moment the last one ends.
class AbstractMediaManager : public QObject
{
    Q_OBJECT
    LV_READONLY_PROPERTY(int, cameraPort)

public:
    // Thumbnails are kept no larger than the media grid shows them.
    static constexpr int ThumbnailMaxSize = 160;
    // Partial files made while a transfer runs, for the entries next in
    // turn: making one file can take longer than a small photo's transfer.
    static constexpr int FilesPlacedAhead = 72;
    // Of those, the transfers handed on to begin one after the other
    // without the interface thread. Small photos come one every quarter of
    // a millisecond, and on a busy machine the interface's next turn can be
    // several milliseconds away.
    static constexpr int FollowersHandedOn = 48;

    AbstractMediaManager(AbstractCamera *camera, QObject *parent, QNetworkAccessManager *networkAccessManager);
    // A running download ends as failed (its partial file removed); the
    // camera's pending entries, which nothing can start any more, as cancelled.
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
    AbstractFileDirMediaItem *itemForKey(uint key) const { return mediaItemsByKey.value(key); }
    int itemCount() const { return mediaItemsByKey.size(); }

    // Starts the transfer of a queued entry unless this camera is already
    // transferring one; the entry then waits for its turn.
    void startMediaDownload(MediaDownloadItem *item);
    // The entry being transferred, null when idle.
    MediaDownloadItem *currentDownload() const { return currentItem.data(); }

    // Whether a verified copy of the camera's file is on this computer, from a
    // download of this manager; media is a listed item or a queue entry's copy.
    bool hasVerifiedCopy(MediaItem *media) const;
    // Whether the camera's original may be deleted: it has a verified copy,
    // and so has its RAW twin (same name, ".GPR") where the list holds one,
    // as the camera deletes the twin with its photo. why gets the reason it
    // may not, for the user.
    bool mayDeleteFromCamera(MediaItem *media, QString *why = nullptr) const;
    // The listed RAW twin of a photo when it has no verified copy: deleting
    // the photo on the camera would take the twin's only copy with it.
    AbstractFileDirMediaItem *rawTwinWithoutCopy(MediaItem *photo) const;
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
    // The name of the RAW twin of a photo: only a ".JPG" ending, in any
    // letter case, is replaced; other names have no twin (empty result).
    static QString rawTwinName(const QString &photoName);

    // A transfer that receives nothing for this long ends as failed and the
    // next entry starts.
    int transferInactivityTimeout() const { return m_transferInactivityTimeout; }
    void setTransferInactivityTimeout(int ms);

    // The free space a download of no known size leaves on the disk: such a
    // transfer fails where the disk would keep less.
    qint64 diskReserve() const { return m_diskReserve; }
    void setDiskReserve(qint64 bytes) { m_diskReserve = bytes; }

    AbstractThumbnailDownloader *currentThumbnailDownloader() const { return thumbnailDownloader.data(); }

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
    // The key of a listed RAW file in rawFilesByName.
    static QString rawFileName(const QString &directory, const QString &filename);

    QPointer<AbstractCamera> camera;
    QPointer<AbstractThumbnailDownloader> thumbnailDownloader;
    QNetworkAccessManager *networkAccessManager;
    // What is fetched next and which pictures are held; the manager's child.
    MediaThumbnails *thumbnails;

private:
    friend class AbstractFileDirMediaItem;
    void keyItem(uint key, AbstractFileDirMediaItem *item);
    // Called by an item that ends while the table holds it.
    void forgetKeyedItem(AbstractFileDirMediaItem *item);
    void releaseKeyedItems();

    AbstractFileDirMediaItem *listItem(AbstractFileDirMediaItem *item, const QString &filename,
                                       const QString &directory, bool loadThumbnail, ListedSize listedSize);
    // Where an entry's download goes.
    struct Target
    {
        AbstractFileDirMediaItem *media = nullptr;
        LocalMediaName name;
        QString folder;
    };
    // A transfer of an entry, from the moment it is handed to the
    // transfers to its end.
    struct Transfer
    {
        quint64 id = 0;
        QPointer<MediaDownloadItem> entry;
        Target target;
        // The entry's folder as it was asked for.
        QString targetPath;
        QString partialPath;
        // What the list said of the file (see AbstractFileDirMediaItem), and
        // whether it is a JPEG, whose end shows whether it arrived whole.
        qint64 listedExact = -1;
        qint64 listedBound = -1;
        bool knownNotEmpty = false;
        bool jpegExpected = false;
        // Of a follower: what calls it back when its entry changes.
        QList<QMetaObject::Connection> watch;
    };
    QString targetProblem(MediaDownloadItem *item, Target *target, bool *folderProblem);
    bool takeAheadTarget(MediaDownloadItem *item, Target *target) const;
    CameraFileTransfers *fileTransfers();
    QString prepareTransfer(MediaDownloadItem *item, Transfer *transfer, CameraFileTransfers::Job *job,
                            bool *folderProblem);
    bool startTransfer(MediaDownloadItem *item);
    void beginTransfer(const Transfer &transfer);
    void handOnFollowers();
    void prepareNext();
    void watch(Transfer *follower);
    void unwatch(Transfer *follower);
    void checkFollowers();
    bool stillAsAsked(const Transfer &transfer) const;
    void transferBegan(quint64 id);
    bool stillNext(const Transfer &transfer);
    void withdraw(const Transfer &transfer);
    void cancelTransfer(quint64 id);
    bool busy() const;
    DownloadDisk::Placement placementFor(MediaDownloadItem *item, const Target &target);
    int aheadIndexOf(const MediaDownloadItem *item) const;
    void placeAhead();
    void discardAhead();
    MediaDownloadItem *nextPendingEntry();
    QList<MediaDownloadItem *> nextPendingEntries(int count);
    void watchQueue(MediaDownloadManager *queue);
    static void removeAbandonedPartialFiles(const QString &folder);
    void failBeforeTransfer(MediaDownloadItem *item, const QString &message);
    void transferProgress(quint64 id, qint64 bytesReceived, qint64 bytesTotal);
    void transferEnded(const CameraFileTransfers::End &end);
    // A finished download's file, and whether it is a verified copy.
    struct FinishedCopy
    {
        QString path;
        bool verified = false;
        // Why it is not verified, for the user.
        QString unverifiedReason;
    };

    QString bodyProblem(const CameraFileTransfers::End &end) const;
    QString changedOnCameraMessage(qint64 sentSize) const;
    QString refusalMessage(const CameraFileTransfers::End &end) const;
    // A whole body whose file is being synced and renamed on a worker.
    struct CommittingCopy
    {
        QPointer<MediaDownloadItem> item;
        bool vouched = false;
        // The file's length as its transfer left it.
        qint64 size = -1;
        QString folder;
        std::shared_ptr<DownloadDisk::Outcome> outcome;
        // Its worker has handed the outcome back.
        bool committed = false;
    };
    QString endProblem(const CameraFileTransfers::End &end, DownloadDisk::Job *job);
    void endWithoutCopy(MediaDownloadItem *item, AbstractDownloader::DownloadResult result, const QString &problem);
    void commitCopy(MediaDownloadItem *item, DownloadDisk::Job job, bool vouched, qint64 size);
    void settleCommittedCopies();
    void settleCopy(const CommittingCopy &committed, bool cameraMayDelete);
    // Nothing is being transferred or committed to the disk.
    bool idle() const;
    static QString copyIdentity(MediaItem *media);
    AbstractFileDirMediaItem *listedRawTwin(MediaItem *media) const;
    void indexRawFile(AbstractFileDirMediaItem *item);
    void unindexRawFile(AbstractFileDirMediaItem *item);
    void deleteAfterDownload(MediaDownloadItem *item, const FinishedCopy &copy);
    void keepOnCamera(MediaDownloadItem *item, const QString &why);
    void releaseHeldDeletes();
    void deleteFromCamera(MediaItem *media);
    void sendNextCameraDelete();
    void reportKeptOnCamera();
    void learnOwnSize(MediaItem *media, qint64 size);
    void discardPartialFile();
    void storeThumbnail(uint key, const QByteArray &data);
    void reportTargetFolderProblem(const QString &message);

    // The camera's mediaItems owns the items; an item that ends by any road
    // takes itself out of here (see AbstractFileDirMediaItem::m_keyTable).
    MediaKeyTable mediaItemsByKey;
    // The listed RAW files by folder and name, in lower case.
    QHash<QString, AbstractFileDirMediaItem *> rawFilesByName;
    bool batching = false;
    QString batchIp;
    QList<MediaItem *> batchItems;
    QPointer<MediaDownloadItem> currentItem;
    QMetaObject::Connection cancelConnection;
    QMetaObject::Connection removedConnection;
    // Made on the first download.
    CameraFileTransfers *transfers = nullptr;
    quint64 lastTransferId = 0;
    // The running transfer (id 0 for none), and those handed on to follow
    // it in turn, which are their entries' only once they have begun.
    Transfer current;
    QList<Transfer> followers;
    // Transfers called back whose end has not come yet.
    QSet<quint64> withdrawn;
    // The files with a verified copy, by copyIdentity.
    QSet<QString> verifiedCopies;
    // Entries whose delete after download was held back: sent once allowed
    // (a RAW twin copied later), told to the user when the queue is idle.
    struct HeldDelete
    {
        QPointer<MediaDownloadItem> entry;
        bool reported = false;
        // Its file, for the report once the entry has left the queue.
        QString name;
    };
    QList<HeldDelete> heldDeletes;
    // The originals to delete, sent one at a time in the order their copies
    // settled: a camera deletes a photo's RAW twin with the photo, so a
    // twin's delete overtaken by its photo's would find its file gone.
    QList<QPointer<MediaItem>> cameraDeletes;
    bool cameraDeleteSent = false;
    QList<std::shared_ptr<CommittingCopy>> committingCopies;
    // The partial files being made for the entries expected next, in the
    // order they were begun.
    struct AheadFile
    {
        QPointer<MediaDownloadItem> entry;
        // The entry's folder as it was asked for, and where that led.
        QString targetPath;
        Target target;
        QFuture<DownloadDisk::Placement> placement;
        std::shared_ptr<QFutureWatcherBase> made;
    };
    QList<AheadFile> ahead;
    // A release of the held deletes waits for the camera's word on the
    // twins; one serves every photo held for it meanwhile.
    bool releaseAwaitsTwins = false;
    int m_transferInactivityTimeout = 30000;
    qint64 m_diskReserve = BoundedFile::DefaultDiskReserve;
    // Where nextPendingEntry's walk of the queue begins, in watchedQueue.
    QPointer<MediaDownloadItem> pendingWalkStart;
    QPointer<MediaDownloadManager> watchedQueue;
    bool startingNext = false;
    bool nextRequested = false;
    QString lastReportedFolderProblem;
};
