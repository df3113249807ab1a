#pragma once

#include "camera/abstractdownloader.h"
#include "media/boundedfile.h"
#include "media/camerafiletransfers.h"
#include "media/copycheck.h"
#include "media/downloaddisk.h"
#include "media/mediadownloaditem.h"
#include "media/mediafilenames.h"

#include <QFuture>
#include <QFutureWatcherBase>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

class AbstractCamera;
class AbstractFileDirMediaItem;
class AbstractMediaManager;
class MediaDownloadManager;

// Runs one camera's entries of the download queue, one transfer at a time.
//
// A download is written to a partial file beside its final name and renamed
// only once the transfer ended without error, the file was flushed, synced and
// closed without error and its size matches the reply's Content-Length and,
// where the list gave it, the file's own size; a failed or cancelled download
// removes its partial file. A body that runs past that size, or past its
// group's total for a photo of a group, ends at once. The copy is verified
// when a length the camera gave (the reply's or the list's) vouches for it
// and the file and its folder are synced; only then may the camera's
// original go, which the manager's delete rules decide. The syncs and the
// rename wait on the disk, so they run on a worker (DownloadDisk) while the
// next transfer begins; the entry stays in its transfer until they are done.
// The transfers themselves run on a thread of their own (CameraFileTransfers),
// the next entry's handed on while one runs, so that it begins the moment the
// last one ends.
class CameraDownloadRunner : public QObject
{
    Q_OBJECT
public:
    // Partial files made while a transfer runs, for the entries next in
    // turn: making one file can take longer than a small photo's transfer.
    static constexpr int FilesPlacedAhead = 72;
    // Of those, the transfers handed on to begin one after the other
    // without the interface thread. Small photos come one every quarter of
    // a millisecond, and on a busy machine the interface's next turn can be
    // several milliseconds away.
    static constexpr int FollowersHandedOn = 48;

    explicit CameraDownloadRunner(AbstractMediaManager* manager);
    // A running download ends as failed (its partial file removed); the
    // camera's pending entries, which nothing can start any more, as cancelled.
    ~CameraDownloadRunner() override;

    // Starts the transfer of a queued entry unless this camera is already
    // transferring one; the entry then waits for its turn.
    void start(MediaDownloadItem* item);
    // Starts the next pending queue entry of this camera.
    void startNext();
    // The entry being transferred, null when idle.
    MediaDownloadItem* currentDownload() const { return currentItem.data(); }
    // Nothing is being transferred or committed to the disk.
    bool idle() const;

    // A transfer that receives nothing for this long ends as failed and the
    // next entry starts.
    int inactivityTimeout() const { return m_inactivityTimeout; }
    void setInactivityTimeout(int ms);
    // The free space a download of no known size leaves on the disk.
    qint64 diskReserve() const { return m_diskReserve; }
    void setDiskReserve(qint64 bytes) { m_diskReserve = bytes; }

    // Partial files that a folder holds before this run's first download
    // into it and that this program made (by their name) were left by a
    // run that ended mid-download; they are removed then.
    static void removeAbandonedPartialFiles(const QString& folder);

private:
    // Where an entry's download goes.
    struct Target
    {
        AbstractFileDirMediaItem* media = nullptr;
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
        // What the list said of the file, which its body must match.
        CopyCheck check;
        // Of a follower: what calls it back when its entry changes.
        QList<QMetaObject::Connection> watch;
    };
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
        // The entry was cancelled while its copy was being saved.
        bool canceled = false;
        QMetaObject::Connection cancelWatch;
    };
    // A finished download's file, and whether it is a verified copy.
    struct FinishedCopy
    {
        QString path;
        bool verified = false;
        // Why it is not verified, for the user.
        QString unverifiedReason;
    };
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

    AbstractCamera* camera() const;
    QString targetProblem(MediaDownloadItem* item, Target* target, bool* folderProblem);
    bool takeAheadTarget(MediaDownloadItem* item, Target* target) const;
    CameraFileTransfers* fileTransfers();
    QString prepareTransfer(MediaDownloadItem* item, Transfer* transfer, CameraFileTransfers::Job* job,
                            bool* folderProblem);
    bool startTransfer(MediaDownloadItem* item);
    void beginTransfer(const Transfer& transfer);
    void handOnFollowers();
    void prepareNext();
    void watch(Transfer* follower);
    void unwatch(Transfer* follower);
    void checkFollowers();
    bool stillAsAsked(const Transfer& transfer) const;
    void transferBegan(quint64 id);
    bool stillNext(const Transfer& transfer);
    void withdraw(const Transfer& transfer);
    void cancelTransfer(quint64 id);
    bool busy() const;
    DownloadDisk::Placement placementFor(MediaDownloadItem* item, const Target& target);
    int aheadIndexOf(const MediaDownloadItem* item) const;
    void placeAhead();
    void discardAhead();
    MediaDownloadItem* nextPendingEntry();
    QList<MediaDownloadItem*> nextPendingEntries(int count);
    void watchQueue(MediaDownloadManager* queue);
    void failBeforeTransfer(MediaDownloadItem* item, const QString& message);
    void transferProgress(quint64 id, qint64 bytesReceived, qint64 bytesTotal);
    void transferEnded(const CameraFileTransfers::End& end);
    QString endProblem(const CameraFileTransfers::End& end, DownloadDisk::Job* job);
    static void endWithoutCopy(MediaDownloadItem* item, AbstractDownloader::DownloadResult result,
                               const QString& problem);
    void commitCopy(MediaDownloadItem* item, DownloadDisk::Job job, bool vouched, qint64 size);
    void settleCommittedCopies();
    void settleCopy(CommittingCopy& committed);
    static void settleAlone(const CommittingCopy& committed);
    // Shows the disk's outcome on the entry; false when the entry has no
    // copy after all, or went on hearing of it.
    static bool publishCopy(const CommittingCopy& committed, std::function<QImage()> icon, FinishedCopy* copy);
    void learnOwnSize(MediaItem* media, qint64 size);
    void discardPartialFile();
    void reportTargetFolderProblem(const QString& message);

    AbstractMediaManager* m_manager;
    QPointer<MediaDownloadItem> currentItem;
    QMetaObject::Connection cancelConnection;
    QMetaObject::Connection removedConnection;
    // Made on the first download.
    CameraFileTransfers* transfers = nullptr;
    quint64 lastTransferId = 0;
    // The running transfer (id 0 for none), and those handed on to follow
    // it in turn, which are their entries' only once they have begun.
    Transfer current;
    QList<Transfer> followers;
    // Transfers called back whose end has not come yet.
    QSet<quint64> withdrawn;
    QList<std::shared_ptr<CommittingCopy>> committingCopies;
    QList<AheadFile> ahead;
    int m_inactivityTimeout = 30000;
    qint64 m_diskReserve = BoundedFile::DefaultDiskReserve;
    // Where nextPendingEntry's walk of the queue begins, in watchedQueue.
    QPointer<MediaDownloadItem> pendingWalkStart;
    QPointer<MediaDownloadManager> watchedQueue;
    bool startingNext = false;
    bool nextRequested = false;
    QString lastReportedFolderProblem;
};
