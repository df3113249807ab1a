#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class AbstractCamera;
class AbstractFileDirMediaItem;
class AbstractMediaManager;
class MediaDownloadItem;
class MediaItem;

// What may be deleted from one camera, and the deletes that follow
// downloads. A camera's card often holds the only copy of a photo, so its
// original goes only after a verified copy, and a photo only along with a
// copy of its RAW twin, which the camera deletes with it.
class CameraDeleteRules : public QObject
{
    Q_OBJECT
public:
    explicit CameraDeleteRules(AbstractMediaManager* manager);

    // Whether a verified copy of the camera's file is on this computer, from a
    // download of this camera; media is a listed item or a queue entry's copy.
    bool hasVerifiedCopy(MediaItem* media) const;
    // Whether the camera's original may be deleted: it has a verified copy,
    // and so has its RAW twin (same name, ".GPR") where the list holds one,
    // as the camera deletes the twin with its photo. why gets the reason it
    // may not, for the user.
    bool mayDeleteFromCamera(MediaItem* media, QString* why = nullptr) const;
    // The listed RAW twin of a photo when it has no verified copy: deleting
    // the photo on the camera would take the twin's only copy with it.
    AbstractFileDirMediaItem* rawTwinWithoutCopy(MediaItem* photo) const;

    // A download's copy settled on the disk: verified or not (and why not).
    void copySettled(MediaDownloadItem* entry, bool verified, const QString& unverifiedReason);
    // This camera's queue has run out: the user hears of the deletes after
    // download that were held back since the last time.
    void queueRanOut();

private:
    static QString copyIdentity(MediaItem* media);
    AbstractFileDirMediaItem* listedRawTwin(MediaItem* media) const;
    void deleteAfterDownload(MediaDownloadItem* item, const QString& unverifiedReason);
    void keepOnCamera(MediaDownloadItem* item, const QString& why);
    void releaseHeldDeletes();
    void deleteFromCamera(MediaItem* media);
    void sendNextCameraDelete();
    void reportKeptOnCamera();
    bool downloadsIdle() const;
    AbstractCamera* camera() const;

    AbstractMediaManager* m_manager;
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
    // A release of the held deletes waits for the camera's word on the
    // twins; one serves every photo held for it meanwhile.
    bool releaseAwaitsTwins = false;
};
