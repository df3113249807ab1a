#pragma once

#include "camera/abstractcamera.h"
#include "camera/appconstants.h"
#include "media/cardfacts.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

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
//   holds the name now. One reading serves the deletes waiting for it;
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

    // How long a reading of the card confirms the deletes it found sound:
    // each delete takes the camera some tens of milliseconds, a card swap
    // some seconds, and one reading still serves dozens of deletes.
    static constexpr qint64 ConfirmationLifetimeMs = 1000;

    // Deletes after download of different files the camera is asked at
    // once: a camera answers a delete in some milliseconds, and one waiting
    // for the next would leave a queue of small files waiting for them.
    static constexpr int MaxDeletesInFlight = 4;
    // The least time from the start of one reading of the card to the next.
    static constexpr qint64 ReadingGapMs = 150;

    explicit CameraDeleteRules(AbstractMediaManager *manager);
    ~CameraDeleteRules() override;

    // Whether a verified copy of the camera's file is on this computer, from a
    // download of this camera; media is a listed item or a queue entry's copy.
    bool hasVerifiedCopy(MediaItem *media) const;
    bool hasVerifiedCopy(const CameraFileIdentity &file) const;
    // Whether the camera's original may go after its download: it has a
    // verified copy, and so has its RAW twin where one is listed (or the
    // camera has yet to say whether there is one). why gets the reason it
    // may not, for the user.
    bool mayDeleteFromCamera(MediaItem *media, QString *why = nullptr) const;
    // The listed RAW twin of a photo when it has no verified copy: deleting
    // the photo on the camera would take the twin's only copy with it.
    AbstractFileDirMediaItem *rawTwinWithoutCopy(MediaItem *photo) const;

    // Which of the files the user chose on the camera stay there, and why;
    // fixed holds files already kept, with their reasons. Each file is
    // judged by the rules of the media manager that listed it.
    static Judgement judgeChosen(AbstractCamera *camera, const QList<MediaItem *> &items,
                                 const QHash<uint, QString> &fixed = {});
    // Deletes the files the user chose that the judgement lets go, a RAW
    // twin before its photo, and done gets every file's outcome in the
    // order given. A refused delete sends no further one of these.
    // canceled, when set, is read before each delete is sent.
    void deleteChosen(const QList<MediaItem *> &items, const QHash<uint, QString> &fixed,
                      std::shared_ptr<bool> canceled, Done done);

    // A download's copy settled on the disk: verified or not (and why not),
    // and whether its entry was cancelled while the copy was being saved.
    void copySettled(MediaDownloadItem *entry, bool verified, const QString &unverifiedReason, bool canceled);
    // This camera's queue has run out: once the deletes after download have
    // been sent too, the user hears of those that stayed.
    void queueRanOut();
    // A new list of the card was read: deletes it does not hold the file of
    // (or that were decided on another card) end.
    void listReplaced();

private:
    enum class Road { Chosen, AfterDownload };
    // One file's delete, from its decision to its end.
    struct Request
    {
        CameraFileIdentity file;
        uint key = 0;
        QString name;
        Road road = Road::Chosen;
        QString cardId;
        QPointer<MediaDownloadItem> entry;
        std::shared_ptr<bool> canceled;
        // The deletes the user chose together; a refused one ends the rest.
        quint64 group = 0;
        std::function<void(const Outcome &)> done;
        // Its place among the deletes sent.
        quint64 sendingId = 0;
    };
    // A delete after download held back until its RAW twin has a copy or
    // the camera has said whether there is one.
    struct Held
    {
        Request request;
        bool reported = false;
    };

    AbstractCamera *camera() const;
    bool downloadsIdle() const;
    static QString copyIdentity(MediaItem *media);
    AbstractFileDirMediaItem *listedRawTwin(MediaItem *media) const;
    QString twinProblem(MediaItem *photo) const;
    QString twinUnknownReason(MediaItem *item) const;
    static CameraDeleteRules *rulesOf(MediaItem *item);
    static QSet<uint> openDownloadKeys(AbstractCamera *camera);
    bool openDownload(uint key) const;

    Request requestFor(MediaDownloadItem *entry) const;
    void afterDownload(MediaDownloadItem *entry, const QString &unverifiedReason);
    void hold(const Request &request, const QString &why);
    void releaseHeld();
    void cancelEntry(MediaDownloadItem *entry);
    void submit(const Request &request);
    void finish(const Request &request, const Outcome &outcome);
    Outcome kept(const Request &request, const QString &reason, Outcome::Kind kind = Outcome::Kept) const;

    void pump();
    void readCardWhenDue();
    void readCard();
    void cardRead(quint64 reading, AppConstants::CommandResult result, const QString &problem,
                  const QByteArray &reply);
    void confirm(const CardFacts &facts);
    QString confirmProblem(const Request &request, const CardFacts &facts, Outcome::Kind *kind) const;
    // holdable tells a delete after download that may still go later (its
    // RAW twin may get a copy, the camera has yet to say whether it has one).
    QString sendProblem(const Request &request, bool *holdable) const;
    static QString familyOf(const CameraFileIdentity &file);
    bool familyInFlight(const CameraFileIdentity &file) const;
    bool maySendNext() const;
    bool sendNext();
    void sent(const Request &request, AppConstants::CommandResult result, const QString &message);
    void forgetListed(const CameraFileIdentity &file, uint key);
    void forgetDeleted(const Request &request);
    void endGroup(quint64 group, const QString &reason);
    void endAll(const QString &reason);
    void cameraStateChanged();
    void tellKept();
    bool idleForReport() const;

    AbstractMediaManager *m_manager;
    // The files with a verified copy, by their identity's key.
    QSet<QString> verifiedCopies;
    // Files this camera deleted, and RAW twins it deleted with their photos.
    QSet<QString> deletedFiles;
    QList<Held> held;
    // Deletes waiting for the next reading of the card; those it confirmed,
    // sent in the order they came, never a photo's beside its twin's: a
    // camera deletes a photo's RAW twin with the photo, so a twin's delete
    // overtaken by its photo's would find its file gone.
    QList<Request> waiting;
    QList<Request> beingConfirmed;
    QList<Request> confirmed;
    // The reading that confirmed them, and when it did.
    std::shared_ptr<const CardFacts> lastFacts;
    QElapsedTimer confirmedAt;
    QElapsedTimer lastReadingStart;
    QTimer readingTimer;
    quint64 readingId = 0;
    quint64 lastReadingId = 0;
    // The deletes sent and not answered yet, and those a reading found
    // changed while the delete of their photo or twin was: they are read
    // again once it has been answered.
    QList<Request> inFlight;
    QList<Request> waitingForFamily;
    quint64 lastSendingId = 0;
    quint64 lastGroup = 0;
    // The deletes after download that stayed, for the next report.
    QStringList toTell;
    // A release of the held deletes waits for the camera's word on the
    // twins; one serves every photo held for it meanwhile.
    bool releaseAwaitsTwins = false;
    bool wasConnected = false;
};
