#pragma once

#include "camera/abstractcamera.h"
#include "camera/appconstants.h"
#include "media/cardfacts.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class AbstractMediaManager;
class MediaDownloadItem;

// The deletes that go to one camera's card. The camera deletes whatever file
// holds a name when its delete comes, so right before a delete is sent a
// fresh reading of the card's list confirms that the name still holds the
// file the delete was decided on (same size and time, same card); one
// reading serves the deletes waiting for it. Deletes after download go a few
// at once, never a photo's beside its RAW twin's (the camera deletes the
// twin with the photo); the user's chosen files go one at a time, and a
// refusal ends the rest of them. What the delete rules decide stays theirs:
// the sender asks them last before each delete, and hands every end back.
class CameraDeleteSender : public QObject
{
    Q_OBJECT
public:
    using Outcome = MediaDeleteOutcome;

    struct Request
    {
        CameraFileIdentity file;
        uint key = 0;
        // The file, as the user knows it.
        QString name;
        // The user chose it (not a delete after download).
        bool chosen = false;
        // The card the decision was made on.
        QString cardId;
        QPointer<MediaDownloadItem> entry;
        std::shared_ptr<bool> canceled;
        // The deletes the user chose together.
        quint64 group = 0;
        std::function<void(const Outcome&)> done;
        // Its place among the deletes sent.
        quint64 sendingId = 0;
    };

    // What the delete rules answer for the sender.
    struct Rules
    {
        // Why a confirmed file stays as its turn comes; holdable: a delete
        // after download that may still go later, which hold takes back.
        std::function<QString(const Request& request, bool* holdable)> lastCheck;
        std::function<void(const Request& request, const QString& why)> hold;
        // Every request ends here, sent or not.
        std::function<void(const Request& request, const Outcome& outcome)> finish;
    };

    // Deletes after download of different files the camera is asked at
    // once: a camera answers a delete in some milliseconds, and one waiting
    // for the next would leave a queue of small files waiting for them.
    static constexpr int MaxDeletesInFlight = 4;
    // The least time from the start of one reading of the card to the next.
    static constexpr qint64 ReadingGapMs = 150;
    // How long a reading of the card confirms the deletes it found sound:
    // each delete takes the camera some tens of milliseconds, a card swap
    // some seconds, and one reading still serves dozens of deletes.
    static constexpr qint64 ConfirmationLifetimeMs = 1000;

    CameraDeleteSender(AbstractMediaManager* manager, Rules rules, QObject* parent);
    // No request is answered any more; entries stop showing a pending delete.
    ~CameraDeleteSender() override;

    void submit(const Request& request);
    // Ends every delete not sent yet for which why gives a reason.
    void end(const std::function<QString(const Request& request)>& why);
    // Every delete not sent yet ends; a reading under way is no longer
    // waited for.
    void endAll(const QString& reason);
    // The entry's delete ends unsent where it waits; one being confirmed
    // ends there, as its canceled is set.
    void cancel(MediaDownloadItem* entry);
    bool idle() const;
    // Whether this camera deleted the file (or took it along as a RAW twin
    // with its photo) since a reading last showed it.
    bool deleted(const CameraFileIdentity& file) const { return deletedFiles.contains(file.key()); }
    // What the last reading said of the card; null before one.
    const CardFacts* lastFacts() const { return m_lastFacts.get(); }

Q_SIGNALS:
    // Nothing waits, is read or is sent any more.
    void becameIdle();

private:
    Outcome outcome(const Request& request, const QString& reason, Outcome::Kind kind = Outcome::Kept) const;
    void finish(const Request& request, const Outcome& outcome);
    void pump();
    void readCardWhenDue();
    void readCard();
    void cardRead(quint64 reading, AppConstants::CommandResult result, const QString& problem, const QByteArray& reply);
    void endReading(const QString& why);
    void confirm(const CardFacts& facts);
    QString confirmProblem(const Request& request, const CardFacts& facts, Outcome::Kind* kind) const;
    static QString familyOf(const CameraFileIdentity& file);
    bool familyInFlight(const CameraFileIdentity& file) const;
    bool maySendNext() const;
    bool sendNext();
    void sent(const Request& request, AppConstants::CommandResult result, const QString& message);
    void forgetListed(const CameraFileIdentity& file, uint key);
    void forgetDeleted(const Request& request);
    void endGroup(quint64 group, const QString& reason);
    QList<QList<Request>*> unsent();

    AbstractMediaManager* m_manager;
    Rules m_rules;
    // Files this camera deleted, and RAW twins it deleted with their photos.
    QSet<QString> deletedFiles;
    // Deletes waiting for the next reading of the card; those it confirmed,
    // sent in the order they came, never a photo's beside its twin's.
    QList<Request> waiting;
    QList<Request> beingConfirmed;
    QList<Request> confirmed;
    // The deletes sent and not answered yet, and those a reading found
    // changed while the delete of their photo or twin was: they are read
    // again once it has been answered.
    QList<Request> inFlight;
    QList<Request> waitingForFamily;
    // The reading that confirmed them, and when it did.
    std::shared_ptr<const CardFacts> m_lastFacts;
    QElapsedTimer confirmedAt;
    QElapsedTimer lastReadingStart;
    QTimer readingTimer;
    quint64 readingId = 0;
    quint64 lastReadingId = 0;
    quint64 lastSendingId = 0;
};
