#pragma once

#include "camera/abstractcamera.h"
#include "camera/appconstants.h"
#include "media/cameradeletesender.h"
#include "media/cardfacts.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AbstractFileDirMediaItem;
class AbstractMediaManager;
class MediaDownloadItem;
class MediaItem;

// What may be deleted from one camera, and every delete that goes to it: the
// files the user chose (the media browser, the camera's deleteMediaItem) and
// the deletes after download (the queue, the script steps). A camera's card
// often holds the only copy of a photo, so
// - a delete after download goes only after a verified copy, and a photo
//   only once its RAW twin, which the camera deletes with it, has one too
//   or goes in the same delete;
// - right before a delete goes, a fresh reading of the camera's list
//   confirms that the file under its name is the one the decision was
//   about (same size and time, same card): the camera deletes whatever
//   holds the name now (CameraDeleteSender sends them so);
// - a delete decided on one card ends with a disconnect, another card, or
//   a new list that no longer holds the file. What stays is told, and why.
class CameraDeleteRules : public QObject
{
    Q_OBJECT
public:
    using Outcome = MediaDeleteOutcome;
    using Done = MediaDeleteCallback;

    // What a question about deleting the ticked files says: the files that
    // stay (by key, with why), and what goes along.
    struct Judgement
    {
        QHash<uint, QString> kept;
        // Of the kept: by their downloads (waiting or running, or ended
        // without a verified copy).
        int queued = 0;
        int unverified = 0;
        // A line each for photos kept for their RAW twins, and photos whose
        // twins go with them.
        QStringList forTwin;
        QStringList twinsGoing;
        // Of the files that go: those with no copy on this computer.
        int withoutCopy = 0;
    };

    explicit CameraDeleteRules(AbstractMediaManager* manager);
    ~CameraDeleteRules() override;

    // Whether a verified copy of the camera's file is on this computer, from a
    // download of this camera; media is a listed item or a queue entry's copy.
    bool hasVerifiedCopy(MediaItem* media) const;
    bool hasVerifiedCopy(const CameraFileIdentity& file) const;
    // Whether the camera's original may go after its download: it has a
    // verified copy, and so has its RAW twin where one is listed (or the
    // camera has yet to say whether there is one). why gets the reason it
    // may not, for the user.
    bool mayDeleteFromCamera(MediaItem* media, QString* why = nullptr) const;
    // The listed RAW twin of a photo when it has no verified copy: deleting
    // the photo on the camera would take the twin's only copy with it.
    AbstractFileDirMediaItem* rawTwinWithoutCopy(MediaItem* photo) const;

    // Which of the files the user chose on the camera stay there, and why;
    // fixed holds files already kept, with their reasons. Each file is
    // judged by the rules of the media manager that listed it.
    static Judgement judgeChosen(AbstractCamera* camera, const QList<MediaItem*>& items,
                                 const QHash<uint, QString>& fixed = {});
    // Deletes the files the user chose that the judgement lets go, a RAW
    // twin before its photo, and done gets every file's outcome in the
    // order given. A refused delete sends no further one of these.
    // canceled, when set, is read before each delete is sent.
    void deleteChosen(const QList<MediaItem*>& items, const QHash<uint, QString>& fixed, std::shared_ptr<bool> canceled,
                      Done done);

    // A download's copy settled on the disk: verified or not (and why not),
    // and whether its entry was cancelled while the copy was being saved.
    void copySettled(MediaDownloadItem* entry, bool verified, const QString& unverifiedReason, bool canceled);
    // This camera's queue has run out: once the deletes after download have
    // been sent too, the user hears of those that stayed.
    void queueRanOut();
    // A new list of the card was read: deletes it does not hold the file of
    // (or that were decided on another card) end.
    void listReplaced();

private:
    using Request = CameraDeleteSender::Request;
    // A delete after download held back until its RAW twin has a copy or
    // the camera has said whether there is one.
    struct Held
    {
        Request request;
        bool reported = false;
    };

    AbstractCamera* camera() const;
    bool downloadsIdle() const;
    static QString copyIdentity(MediaItem* media);
    AbstractFileDirMediaItem* listedRawTwin(MediaItem* media) const;
    QString twinProblem(MediaItem* photo) const;
    QString twinUnknownReason(MediaItem* item) const;
    static CameraDeleteRules* rulesOf(MediaItem* item);
    static QSet<uint> openDownloadKeys(AbstractCamera* camera);
    bool openDownload(uint key) const;

    Request requestFor(MediaDownloadItem* entry) const;
    void afterDownload(MediaDownloadItem* entry, const QString& unverifiedReason);
    void hold(const Request& request, const QString& why);
    void releaseHeld();
    void cancelEntry(MediaDownloadItem* entry);
    void submit(const Request& request);
    static Outcome kept(const Request& request, const QString& reason);
    void finish(const Request& request, const Outcome& outcome);
    // The last word of the rules as a confirmed file's turn comes; holdable
    // tells a delete after download that may still go later (its RAW twin
    // may get a copy, the camera has yet to say whether it has one).
    QString sendProblem(const Request& request, bool* holdable) const;
    void endAll(const QString& reason);
    void cameraStateChanged();
    void tellKept();
    bool idleForReport() const;

    AbstractMediaManager* m_manager;
    CameraDeleteSender* sender = nullptr;
    // The files with a verified copy, by their identity's key.
    QSet<QString> verifiedCopies;
    QList<Held> held;
    quint64 lastGroup = 0;
    // The deletes after download that stayed, for the next report.
    QStringList toTell;
    // A release of the held deletes waits for the camera's word on the
    // twins; one serves every photo held for it meanwhile.
    bool releaseAwaitsTwins = false;
    bool wasConnected = false;
};
