#include "media/cameradeletesender.h"

#include "media/abstractfiledirmediaitem.h"
#include "media/abstractmediamanager.h"
#include "media/cameramedialist.h"
#include "media/mediadownloaditem.h"
#include "media/mediaitemmodel.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <algorithm>
#include <utility>

namespace {

// The RAW twin of a photo as its item keys it: the photo's size and time.
CameraFileIdentity twinOf(const CameraFileIdentity& photo)
{
    CameraFileIdentity twin = photo;
    twin.filename = CameraMediaList::rawTwinName(photo.filename);
    return twin.filename.isEmpty() ? CameraFileIdentity() : twin;
}

} // namespace

CameraDeleteSender::CameraDeleteSender(AbstractMediaManager* manager, Rules rules, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_rules(std::move(rules))
{
    readingTimer.setSingleShot(true);
    connect(&readingTimer, &QTimer::timeout, this, &CameraDeleteSender::pump);
}

CameraDeleteSender::~CameraDeleteSender()
{
    for (QList<Request>* requests : unsent() + QList<QList<Request>*>{&inFlight}) {
        for (const Request& request : qAsConst(*requests)) {
            if (request.entry)
                request.entry->update_deleteFromCameraPending(false);
        }
    }
}

QList<QList<CameraDeleteSender::Request>*> CameraDeleteSender::unsent()
{
    return {&beingConfirmed, &confirmed, &waiting, &waitingForFamily};
}

void CameraDeleteSender::submit(const Request& request)
{
    if (request.entry)
        request.entry->update_deleteFromCameraPending(true);
    waiting.append(request);
    pump();
}

CameraDeleteSender::Outcome CameraDeleteSender::outcome(const Request& request, const QString& reason,
                                                        Outcome::Kind kind) const
{
    Outcome ended;
    ended.kind = kind;
    ended.name = request.name;
    ended.reason = reason;
    return ended;
}

void CameraDeleteSender::finish(const Request& request, const Outcome& outcome)
{
    if (request.entry)
        request.entry->update_deleteFromCameraPending(false);
    if (m_rules.finish)
        m_rules.finish(request, outcome);
}

bool CameraDeleteSender::idle() const
{
    return waiting.isEmpty() && beingConfirmed.isEmpty() && confirmed.isEmpty() && inFlight.isEmpty()
        && waitingForFamily.isEmpty() && readingId == 0;
}

// The deletes waiting when a reading of the card starts are confirmed by
// it, and sent in turn. A reading may run while deletes of other files are
// still answered.
void CameraDeleteSender::pump()
{
    if (readingId != 0)
        return;
    while (!confirmed.isEmpty() && maySendNext()) {
        if (!sendNext())
            return;
    }
    if (!confirmed.isEmpty())
        return;
    if (!waiting.isEmpty()) {
        readCardWhenDue();
        return;
    }
    if (idle())
        emit becameIdle();
}

// Reading a full card's list keeps a camera busy: the deletes that come in
// quick succession (a queue of small files) wait a little for one reading.
void CameraDeleteSender::readCardWhenDue()
{
    const qint64 since = lastReadingStart.isValid() ? lastReadingStart.elapsed() : ReadingGapMs;
    if (since >= ReadingGapMs) {
        readCard();
        return;
    }
    if (!readingTimer.isActive())
        readingTimer.start(int(ReadingGapMs - since));
}

void CameraDeleteSender::readCard()
{
    const AbstractMediaManager::CameraFileAccess& access = m_manager->fileAccess();
    if (!access.readList || !m_manager->cardReader()) {
        for (const Request& request : std::exchange(waiting, {}))
            finish(request, outcome(request, tr("this camera cannot tell which file its name holds now.")));
        pump();
        return;
    }
    const quint64 reading = ++lastReadingId;
    readingId = reading;
    readingTimer.stop();
    lastReadingStart.start();
    beingConfirmed = std::exchange(waiting, {});
    QPointer<CameraDeleteSender> self(this);
    access.readList(
        [self, reading](AppConstants::CommandResult result, const QString& problem, const QByteArray& reply) {
            if (self)
                self->cardRead(reading, result, problem, reply);
        });
}

// The list is read off the interface thread: a large card's takes long.
void CameraDeleteSender::cardRead(quint64 reading, AppConstants::CommandResult result, const QString& problem,
                                  const QByteArray& reply)
{
    if (reading != readingId)
        return;
    if (result != AppConstants::CR_Success) {
        endReading(problem.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + problem);
        return;
    }
    struct Read
    {
        CardFacts facts;
        QString error;
        bool read = false;
    };
    const AbstractMediaManager::CardReader reader = m_manager->cardReader();
    auto* watcher = new QFutureWatcher<Read>(this);
    connect(watcher, &QFutureWatcher<Read>::finished, this, [this, watcher, reading] {
        watcher->deleteLater();
        if (reading != readingId)
            return;
        const Read read = watcher->result();
        if (!read.read) {
            endReading(QStringLiteral(": ") + read.error + QLatin1Char('.'));
            return;
        }
        readingId = 0;
        confirm(read.facts);
    });
    watcher->setFuture(QtConcurrent::run([reader, reply] {
        Read read;
        read.read = reader(reply, &read.facts, &read.error);
        return read;
    }));
}

// A reading that failed confirms nothing: its deletes stay, with why.
void CameraDeleteSender::endReading(const QString& why)
{
    readingId = 0;
    const QString reason =
        tr("the camera's list could not be read to confirm that its name still holds the same file%1").arg(why);
    for (const Request& request : std::exchange(beingConfirmed, {}))
        finish(request, outcome(request, reason));
    pump();
}

void CameraDeleteSender::confirm(const CardFacts& facts)
{
    m_lastFacts = std::make_shared<const CardFacts>(facts);
    confirmedAt.start();
    for (const Request& request : std::exchange(beingConfirmed, {})) {
        const CardFacts::Verdict verdict = facts.judge(request.file);
        // The delete of its photo (or twin) under way may take the file
        // along: what the reading says of it waits for that answer.
        if (familyInFlight(request.file) && verdict != CardFacts::Verdict::Same) {
            waitingForFamily.append(request);
            continue;
        }
        // A file the reading shows is there, whatever this camera deleted
        // earlier under its name.
        if (verdict == CardFacts::Verdict::Same)
            deletedFiles.remove(request.file.key());
        Outcome::Kind kind = Outcome::Kept;
        const QString problem = confirmProblem(request, facts, &kind);
        if (kind == Outcome::Deleted) {
            finish(request, outcome(request, QString(), Outcome::Deleted));
        } else if (!problem.isEmpty()) {
            if (kind == Outcome::Gone)
                forgetListed(request.file, request.key);
            finish(request, outcome(request, problem, kind));
        } else {
            confirmed.append(request);
        }
    }
    pump();
}

QString CameraDeleteSender::confirmProblem(const Request& request, const CardFacts& facts, Outcome::Kind* kind) const
{
    if (*request.canceled)
        return tr("its delete was canceled before it was sent.");
    if (!request.cardId.isEmpty() && !facts.cardId.isEmpty() && request.cardId != facts.cardId)
        return tr("the camera holds another card now.");
    switch (facts.judge(request.file)) {
    case CardFacts::Verdict::Same:
        return QString();
    case CardFacts::Verdict::Changed:
        return tr("it changed on the camera since it was listed: its name holds a file of another size or time now.");
    case CardFacts::Verdict::Gone:
        // The camera deleted a RAW twin with its photo.
        *kind = deletedFiles.contains(request.file.key()) ? Outcome::Deleted : Outcome::Gone;
        return *kind == Outcome::Deleted ? QString() : tr("it is no longer on the camera's card.");
    }
    return QString();
}

// A photo and its RAW twin are never deleted at once: the camera deletes
// the twin with the photo, and the twin's own delete would find it gone.
QString CameraDeleteSender::familyOf(const CameraFileIdentity& file)
{
    const int dot = file.filename.lastIndexOf(QLatin1Char('.'));
    return file.directory + QLatin1Char('/') + (dot < 0 ? file.filename : file.filename.left(dot)).toUpper();
}

bool CameraDeleteSender::familyInFlight(const CameraFileIdentity& file) const
{
    const QString family = familyOf(file);
    return std::any_of(inFlight.cbegin(), inFlight.cend(),
                       [&family](const Request& sending) { return familyOf(sending.file) == family; });
}

// The user's chosen files go one at a time, so that a refusal ends the rest.
bool CameraDeleteSender::maySendNext() const
{
    const Request& next = confirmed.first();
    if (inFlight.isEmpty())
        return true;
    if (next.chosen || inFlight.size() >= MaxDeletesInFlight)
        return false;
    const bool chosenSent =
        std::any_of(inFlight.cbegin(), inFlight.cend(), [](const Request& sending) { return sending.chosen; });
    return !chosenSent && !familyInFlight(next.file);
}

// False when the confirmations went stale and the card is read again.
bool CameraDeleteSender::sendNext()
{
    // A confirmation is of the card as it was then: deletes that waited long
    // behind slow ones (a camera that answers late while its card is
    // swapped) are confirmed again.
    if (confirmedAt.hasExpired(ConfirmationLifetimeMs)) {
        waiting = std::exchange(confirmed, {}) + waiting;
        readCard();
        return false;
    }
    Request request = confirmed.takeFirst();
    // Taken along by its photo's delete since the reading.
    if (deletedFiles.contains(request.file.key())) {
        finish(request, outcome(request, QString(), Outcome::Deleted));
        return true;
    }
    bool holdable = false;
    const QString problem = m_rules.lastCheck ? m_rules.lastCheck(request, &holdable) : QString();
    if (!problem.isEmpty()) {
        if (holdable && !request.chosen && request.entry && m_rules.hold) {
            request.entry->update_deleteFromCameraPending(false);
            m_rules.hold(request, problem.left(1).toUpper() + problem.mid(1));
        } else {
            finish(request, outcome(request, problem));
        }
        return true;
    }
    request.sendingId = ++lastSendingId;
    inFlight.append(request);
    QPointer<CameraDeleteSender> self(this);
    m_manager->fileAccess().deleteFile(
        request.file.directory, request.file.filename,
        [self, request](AppConstants::CommandResult result, const QString& message, const QByteArray&) {
            if (self)
                self->sent(request, result, message);
        });
    return true;
}

// A refused delete is told like a kept file; the user's other choices of
// the same delete are not sent after it.
void CameraDeleteSender::sent(const Request& request, AppConstants::CommandResult result, const QString& message)
{
    const quint64 id = request.sendingId;
    inFlight.erase(std::remove_if(inFlight.begin(), inFlight.end(),
                                  [id](const Request& sending) { return sending.sendingId == id; }),
                   inFlight.end());
    const QString family = familyOf(request.file);
    for (const Request& deferred : std::exchange(waitingForFamily, {}))
        (familyOf(deferred.file) == family ? waiting : waitingForFamily).append(deferred);
    if (result == AppConstants::CR_Success) {
        deletedFiles.insert(request.file.key());
        const CameraFileIdentity twin = twinOf(request.file);
        if (!twin.isEmpty())
            deletedFiles.insert(twin.key());
        forgetDeleted(request);
        finish(request, outcome(request, QString(), Outcome::Deleted));
    } else {
        // A delete that timed out may still have been done: the camera
        // did not say.
        Outcome refused = outcome(request,
                                  message.isEmpty() ? tr("the camera did not confirm its delete.")
                                                    : tr("the camera did not confirm its delete: %1").arg(message));
        refused.refused = true;
        finish(request, refused);
        if (request.chosen)
            endGroup(request.group, tr("it was not sent after the camera refused an earlier delete."));
    }
    pump();
}

// The file leaves the camera's list, unless the list holds another one under
// its key by now.
void CameraDeleteSender::forgetListed(const CameraFileIdentity& file, uint key)
{
    AbstractCamera* served = m_manager->servedCamera();
    if (!served)
        return;
    MediaItem* listed = m_manager->itemForKey(key);
    if (listed && CameraFileIdentity::of(listed).key() != file.key())
        return;
    m_manager->removeMediaItem(key);
    served->mediaItems()->removeItemOrKey(listed, key);
}

// The deleted file leaves the camera's list, and so does the RAW twin the
// camera deleted with it.
void CameraDeleteSender::forgetDeleted(const Request& request)
{
    forgetListed(request.file, request.key);
    const CameraFileIdentity twin = twinOf(request.file);
    AbstractFileDirMediaItem* listedTwin =
        twin.isEmpty() ? nullptr : m_manager->mediaList().rawFile(twin.directory, twin.filename);
    if (listedTwin && CameraFileIdentity::of(listedTwin).key() == twin.key())
        forgetListed(twin, listedTwin->hashKey());
}

void CameraDeleteSender::endGroup(quint64 group, const QString& reason)
{
    end([group, &reason](const Request& request) {
        return request.chosen && request.group == group ? reason : QString();
    });
}

void CameraDeleteSender::end(const std::function<QString(const Request& request)>& why)
{
    for (QList<Request>* requests : unsent()) {
        const QList<Request> before = std::exchange(*requests, {});
        for (const Request& request : before) {
            const QString reason = why(request);
            if (reason.isEmpty())
                requests->append(request);
            else
                finish(request, outcome(request, reason));
        }
    }
    pump();
}

void CameraDeleteSender::endAll(const QString& reason)
{
    readingId = 0;
    m_lastFacts.reset();
    for (QList<Request>* requests : unsent()) {
        for (const Request& request : std::exchange(*requests, {}))
            finish(request, outcome(request, reason));
    }
    pump();
}

void CameraDeleteSender::cancel(MediaDownloadItem* entry)
{
    const auto ofEntry = [entry](const Request& request) { return request.entry == entry; };
    for (QList<Request>* requests : unsent()) {
        for (const Request& request : qAsConst(*requests)) {
            if (ofEntry(request))
                *request.canceled = true;
        }
    }
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(), ofEntry), waiting.end());
    waitingForFamily.erase(std::remove_if(waitingForFamily.begin(), waitingForFamily.end(), ofEntry),
                           waitingForFamily.end());
    pump();
}
