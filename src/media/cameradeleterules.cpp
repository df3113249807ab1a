#include "media/cameradeleterules.h"

#include "camera/abstractcamera.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/abstractmediamanager.h"
#include "media/cameradeletesender.h"
#include "media/cameramedialist.h"
#include "media/downloadedmedia.h"
#include "media/mediadownloaditem.h"
#include "media/mediadownloadmanager.h"
#include "media/mediaitemmodel.h"

#include <QTimer>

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

QString namedLines(QStringList lines)
{
    constexpr int MaxNamed = 10;
    const int more = int(lines.size()) - MaxNamed;
    if (more > 0) {
        lines = lines.mid(0, MaxNamed);
        lines.append(CameraDeleteRules::tr("and %1 more.").arg(more));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

CameraDeleteRules::CameraDeleteRules(AbstractMediaManager* manager)
    : QObject(manager)
    , m_manager(manager)
{
    CameraDeleteSender::Rules rules;
    rules.lastCheck = [this](const Request& request, bool* holdable) { return sendProblem(request, holdable); };
    rules.hold = [this](const Request& request, const QString& why) { hold(request, why); };
    rules.finish = [this](const Request& request, const Outcome& outcome) { finish(request, outcome); };
    sender = new CameraDeleteSender(manager, std::move(rules), this);
    connect(sender, &CameraDeleteSender::becameIdle, this, [this] {
        if (idleForReport())
            tellKept();
    });
    if (AbstractCamera* served = camera()) {
        wasConnected = served->connectionState() == AbstractCamera::CS_Connected;
        connect(served, &AbstractCamera::connectionStateChanged, this, &CameraDeleteRules::cameraStateChanged);
    }
}

// The camera goes: nothing more is sent, and no page is left waiting to be
// told, as the pages that asked close with it.
CameraDeleteRules::~CameraDeleteRules()
{
    for (const Held& entry : qAsConst(held)) {
        if (entry.request.entry)
            entry.request.entry->update_deleteFromCameraPending(false);
    }
    delete std::exchange(sender, nullptr);
}

AbstractCamera* CameraDeleteRules::camera() const
{
    return m_manager->servedCamera();
}

bool CameraDeleteRules::downloadsIdle() const
{
    return !m_manager->downloads() || m_manager->downloadsIdle();
}

// ---- what may go

QString CameraDeleteRules::copyIdentity(MediaItem* media)
{
    return CameraFileIdentity::of(media).key();
}

bool CameraDeleteRules::hasVerifiedCopy(MediaItem* media) const
{
    return hasVerifiedCopy(CameraFileIdentity::of(media));
}

bool CameraDeleteRules::hasVerifiedCopy(const CameraFileIdentity& file) const
{
    return !file.isEmpty() && verifiedCopies.contains(file.key());
}

AbstractFileDirMediaItem* CameraDeleteRules::listedRawTwin(MediaItem* media) const
{
    return m_manager->mediaList().rawTwinOf(qobject_cast<AbstractFileDirMediaItem*>(media));
}

AbstractFileDirMediaItem* CameraDeleteRules::rawTwinWithoutCopy(MediaItem* photo) const
{
    AbstractFileDirMediaItem* twin = listedRawTwin(photo);
    return twin && !hasVerifiedCopy(twin) ? twin : nullptr;
}

// Why a photo's RAW twin keeps it on the camera; empty when it does not.
QString CameraDeleteRules::twinProblem(MediaItem* photo) const
{
    const AbstractMediaManager::TwinKnowledge twin = m_manager->rawTwinKnowledge(photo);
    if (twin == AbstractMediaManager::TwinKnowledge::Pending)
        return tr("The camera has not said yet whether it has a RAW twin, which the camera would delete with it.");
    if (twin == AbstractMediaManager::TwinKnowledge::Unanswered)
        return tr("The camera did not answer whether it has a RAW twin, which the camera would delete with it.");
    if (AbstractFileDirMediaItem* listed = rawTwinWithoutCopy(photo))
        return tr("Its RAW twin %1 has no verified copy yet, and the camera deletes the two together.")
            .arg(listed->filename());
    return QString();
}

bool CameraDeleteRules::mayDeleteFromCamera(MediaItem* media, QString* why) const
{
    const QString reason =
        hasVerifiedCopy(media) ? twinProblem(media) : tr("No verified copy of it is on this computer.");
    if (why)
        *why = reason;
    return reason.isEmpty();
}

QString CameraDeleteRules::twinUnknownReason(MediaItem* item) const
{
    return m_manager->rawTwinKnowledge(item) == AbstractMediaManager::TwinKnowledge::Pending
        ? tr("the camera has not said yet whether it has a RAW twin, which it would delete with it.")
        : tr("the camera did not answer whether it has a RAW twin, which it would delete with it.");
}

QSet<uint> CameraDeleteRules::openDownloadKeys(AbstractCamera* camera)
{
    MediaDownloadManager* queue = MediaDownloadManager::existingInstance();
    return queue && camera ? queue->openDownloadKeys(camera) : QSet<uint>();
}

bool CameraDeleteRules::openDownload(uint key) const
{
    MediaDownloadManager* queue = MediaDownloadManager::existingInstance();
    return queue && camera() && queue->openDownloadOf(camera(), key);
}

CameraDeleteRules* CameraDeleteRules::rulesOf(MediaItem* item)
{
    auto* file = qobject_cast<AbstractFileDirMediaItem*>(item);
    AbstractMediaManager* manager = file ? file->mediaManager() : nullptr;
    return manager ? manager->deleteRules() : nullptr;
}

// A photo goes only where its RAW twin has a copy here or goes in the same
// delete, since the user ticked it too, and only once the camera has said
// whether it has one. The originals of files still in the queue, or whose
// downloads ended without a verified copy, stay.
CameraDeleteRules::Judgement CameraDeleteRules::judgeChosen(AbstractCamera* camera, const QList<MediaItem*>& items,
                                                            const QHash<uint, QString>& fixed)
{
    MediaDownloadManager* queue = MediaDownloadManager::existingInstance();
    const QSet<uint> open = openDownloadKeys(camera);
    const QSet<uint> ended = queue && camera ? queue->unverifiedDownloadKeys(camera) : QSet<uint>();
    Judgement judged;
    QSet<uint> ticked;
    for (MediaItem* item : items) {
        const uint key = item->hashKey();
        ticked.insert(key);
        if (open.contains(key)) {
            judged.kept.insert(key, tr("it is still waiting or being downloaded in the download queue."));
            ++judged.queued;
        } else if (ended.contains(key)) {
            judged.kept.insert(key, tr("its download ended without a verified copy."));
            ++judged.queued;
            ++judged.unverified;
        } else if (fixed.contains(key)) {
            judged.kept.insert(key, fixed.value(key));
        }
    }
    for (MediaItem* item : items) {
        const uint key = item->hashKey();
        CameraDeleteRules* rules = rulesOf(item);
        if (judged.kept.contains(key) || !rules)
            continue;
        if (rules->m_manager->rawTwinUnknown(item)) {
            judged.kept.insert(key, rules->twinUnknownReason(item));
            judged.forTwin.append(
                tr("%1 stays on the camera: %2").arg(item->getReadablename(false), rules->twinUnknownReason(item)));
            continue;
        }
        AbstractFileDirMediaItem* twin = rules->rawTwinWithoutCopy(item);
        if (!twin)
            continue;
        if (ticked.contains(twin->hashKey()) && !judged.kept.contains(twin->hashKey())) {
            judged.twinsGoing.append(tr("%1 goes with its RAW twin %2, which has no copy on this computer.")
                                         .arg(item->getReadablename(false), twin->filename()));
            continue;
        }
        judged.kept.insert(key, tr("its RAW twin %1 has no copy on this computer.").arg(twin->filename()));
        judged.forTwin.append(tr("%1 stays on the camera: its RAW twin %2 has no copy on this computer, and the "
                                 "camera deletes the two together.")
                                  .arg(item->getReadablename(false), twin->filename()));
    }
    DownloadedMedia* downloaded = queue ? queue->downloadedMedia() : nullptr;
    for (MediaItem* item : items) {
        CameraDeleteRules* rules = rulesOf(item);
        if (!judged.kept.contains(item->hashKey()) && !(rules && rules->hasVerifiedCopy(item))
            && !(downloaded && downloaded->contains(camera, item->hashKey())))
            ++judged.withoutCopy;
    }
    return judged;
}

void CameraDeleteRules::deleteChosen(const QList<MediaItem*>& items, const QHash<uint, QString>& fixed,
                                     std::shared_ptr<bool> canceled, Done done)
{
    QHash<uint, QString> fixedHere = fixed;
    for (MediaItem* item : items) {
        if (CameraFileIdentity::of(item).isEmpty())
            fixedHere.insert(item->hashKey(), tr("it is not a file on the camera."));
    }
    const Judgement judged = judgeChosen(camera(), items, fixedHere);
    auto outcomes = std::make_shared<QList<Outcome>>();
    QList<Request> requests;
    QHash<uint, int> places;
    for (MediaItem* item : items) {
        Outcome outcome;
        outcome.name = item->getReadablename(false);
        outcome.reason = judged.kept.value(item->hashKey());
        places.insert(item->hashKey(), int(outcomes->size()));
        outcomes->append(outcome);
    }
    const quint64 group = ++lastGroup;
    if (!canceled)
        canceled = std::make_shared<bool>(false);
    auto left = std::make_shared<int>(0);
    const auto tell = [outcomes, done] {
        if (done)
            done(*outcomes);
    };
    // A RAW twin that goes in the same delete as its photo goes first: the
    // photo's delete would take it along and leave its own delete failing.
    QList<MediaItem*> order;
    for (MediaItem* item : items) {
        if (judged.kept.contains(item->hashKey()) || order.contains(item))
            continue;
        AbstractFileDirMediaItem* twin = rawTwinWithoutCopy(item);
        if (twin && items.contains(twin) && !order.contains(twin) && !judged.kept.contains(twin->hashKey()))
            order.append(twin);
        order.append(item);
    }
    for (MediaItem* item : order) {
        Request request;
        request.file = CameraFileIdentity::of(item);
        request.key = item->hashKey();
        request.name = item->getReadablename(false);
        request.chosen = true;
        request.cardId = m_manager->mediaList().cardId();
        request.canceled = canceled;
        request.group = group;
        const int place = places.value(request.key);
        request.done = [outcomes, place, left, tell](const Outcome& outcome) {
            (*outcomes)[place] = outcome;
            if (--*left == 0)
                tell();
        };
        requests.append(request);
    }
    *left = int(requests.size());
    if (requests.isEmpty()) {
        QTimer::singleShot(0, this, tell);
        return;
    }
    for (const Request& request : requests)
        submit(request);
}

// ---- deletes after download

CameraDeleteRules::Request CameraDeleteRules::requestFor(MediaDownloadItem* entry) const
{
    Request request;
    request.file = CameraFileIdentity::of(entry->media());
    request.key = entry->media() ? entry->media()->hashKey() : 0;
    request.name = entry->media() ? entry->media()->getReadablename(false) : QString();
    request.cardId = entry->cardId();
    request.entry = entry;
    request.canceled = std::make_shared<bool>(false);
    return request;
}

void CameraDeleteRules::copySettled(MediaDownloadItem* entry, bool verified, const QString& unverifiedReason,
                                    bool canceled)
{
    if (verified)
        verifiedCopies.insert(copyIdentity(entry->media()));
    if (entry->deleteMediaFromCameraAfterDownload()) {
        if (canceled)
            entry->update_keptOnCameraReason(
                tr("It was canceled while its copy was being saved: the copy is kept, and the original stays on the "
                   "camera."));
        else
            afterDownload(entry, unverifiedReason);
    }
    if (verified)
        releaseHeld();
}

void CameraDeleteRules::afterDownload(MediaDownloadItem* entry, const QString& unverifiedReason)
{
    const Request request = requestFor(entry);
    // A cancel that comes before the delete is sent keeps the original.
    QPointer<MediaDownloadItem> guarded(entry);
    connect(entry, &MediaDownloadItem::cancelDownload, this, [this, guarded] {
        if (guarded && guarded->deleteFromCameraPending())
            cancelEntry(guarded);
    });
    QString why = unverifiedReason;
    if (why.isEmpty())
        mayDeleteFromCamera(entry->media(), &why);
    if (!camera() || !why.isEmpty()) {
        hold(request, why);
        return;
    }
    entry->update_keptOnCameraReason(QString());
    submit(request);
}

void CameraDeleteRules::hold(const Request& request, const QString& why)
{
    MediaDownloadItem* entry = request.entry;
    entry->update_keptOnCameraReason(why);
    // Only a verified copy may still let it go (once its twin has one too).
    entry->update_deleteFromCameraPending(entry->copyVerified());
    held.append({request, false});
    // An entry cleared from the queue takes no delete with it: the user hears
    // that its file stays, at once when the queue is idle.
    connect(entry, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (idleForReport())
                tellKept();
        });
    });
    // Held until the camera has said whether a twin exists; it may go then.
    if (entry->copyVerified() && entry->media()
        && m_manager->rawTwinKnowledge(entry->media()) == AbstractMediaManager::TwinKnowledge::Pending
        && !releaseAwaitsTwins) {
        releaseAwaitsTwins = true;
        m_manager->whenRawTwinsKnown([this] {
            releaseAwaitsTwins = false;
            releaseHeld();
            if (idleForReport())
                tellKept();
        });
    }
}

// A photo held back for its RAW twin goes once the twin has its copy too,
// or once the camera has said there is none.
void CameraDeleteRules::releaseHeld()
{
    const QList<Held> before = std::exchange(held, {});
    for (const Held& entry : before) {
        MediaDownloadItem* item = entry.request.entry;
        QString why;
        if (!item || !item->copyVerified() || !camera() || !mayDeleteFromCamera(item->media(), &why)) {
            if (item && item->copyVerified() && !why.isEmpty())
                item->update_keptOnCameraReason(why);
            held.append(entry);
            continue;
        }
        if (*entry.request.canceled)
            continue;
        item->update_keptOnCameraReason(QString());
        submit(entry.request);
    }
}

// The entry's delete ends unsent, held or waiting; one being confirmed or
// next in turn ends there.
void CameraDeleteRules::cancelEntry(MediaDownloadItem* entry)
{
    sender->cancel(entry);
    held.erase(
        std::remove_if(held.begin(), held.end(), [entry](const Held& kept) { return kept.request.entry == entry; }),
        held.end());
    entry->update_deleteFromCameraPending(false);
    entry->update_keptOnCameraReason(tr("Its delete was canceled before it was sent."));
}

// ---- sending

void CameraDeleteRules::submit(const Request& request)
{
    sender->submit(request);
}

CameraDeleteRules::Outcome CameraDeleteRules::kept(const Request& request, const QString& reason)
{
    Outcome outcome;
    outcome.name = request.name;
    outcome.reason = reason;
    return outcome;
}

// A delete after download that did not happen is told with the others
// once the queue has run, unless the user cancelled it.
void CameraDeleteRules::finish(const Request& request, const Outcome& outcome)
{
    if (MediaDownloadItem* entry = request.entry) {
        entry->update_deleteFromCameraPending(false);
        if (outcome.kind == Outcome::Deleted) {
            entry->update_keptOnCameraReason(QString());
        } else if (!*request.canceled) {
            const QString reason = outcome.reason.left(1).toUpper() + outcome.reason.mid(1);
            entry->update_keptOnCameraReason(reason);
            toTell.append(tr("%1: %2").arg(request.name, reason));
        }
    }
    if (request.done)
        request.done(outcome);
}

// What keeps a confirmed file on the camera as its turn comes: a download of
// it (or of its RAW twin) queued since, or a RAW twin the camera would delete
// with it that has no copy here and did not go before it.
QString CameraDeleteRules::sendProblem(const Request& request, bool* holdable) const
{
    *holdable = false;
    if (*request.canceled)
        return tr("its delete was canceled before it was sent.");
    if (!camera())
        return tr("the camera is gone.");
    const CameraFileIdentity twin = twinOf(request.file);
    AbstractFileDirMediaItem* listedTwin =
        twin.isEmpty() ? nullptr : m_manager->mediaList().rawFile(twin.directory, twin.filename);
    if (openDownload(request.key) || (listedTwin && openDownload(listedTwin->hashKey())))
        return tr("it was queued for download before its turn to be deleted.");
    if (!request.chosen && !hasVerifiedCopy(request.file))
        return tr("No verified copy of it is on this computer.");
    if (twin.isEmpty())
        return QString();
    MediaItem* item = request.entry ? request.entry->media() : m_manager->itemForKey(request.key);
    if (item && m_manager->rawTwinUnknown(item)) {
        *holdable = m_manager->rawTwinKnowledge(item) == AbstractMediaManager::TwinKnowledge::Pending;
        return twinUnknownReason(item);
    }
    const CardFacts* facts = sender->lastFacts();
    const CardFacts::File* fact = facts ? facts->find(twin.directory, twin.filename) : nullptr;
    const bool twinOnCard = listedTwin || (fact && !fact->inferred);
    if (twinOnCard && !hasVerifiedCopy(twin) && !sender->deleted(twin)) {
        *holdable = true;
        return tr("its RAW twin %1 has no copy on this computer, and the camera deletes the two together.")
            .arg(twin.filename);
    }
    return QString();
}

// Every delete not sent yet ends, held ones too.
void CameraDeleteRules::endAll(const QString& reason)
{
    for (const Held& entry : std::exchange(held, {})) {
        if (entry.request.entry && entry.request.entry->copyVerified() && !*entry.request.canceled)
            finish(entry.request, kept(entry.request, reason));
    }
    sender->endAll(reason);
}

void CameraDeleteRules::cameraStateChanged()
{
    const bool connected = camera() && camera()->connectionState() == AbstractCamera::CS_Connected;
    if (wasConnected && !connected)
        endAll(tr("the camera was disconnected before its delete was sent."));
    wasConnected = connected;
}

// A delete decided on a list this one does not hold the file of, or on
// another card, ends.
void CameraDeleteRules::listReplaced()
{
    const QString cardId = m_manager->mediaList().cardId();
    const auto ended = [this, &cardId](const Request& request) -> QString {
        if (!request.cardId.isEmpty() && !cardId.isEmpty() && request.cardId != cardId)
            return tr("the camera holds another card now.");
        MediaItem* listed = m_manager->itemForKey(request.key);
        if (!listed || CameraFileIdentity::of(listed).key() != request.file.key())
            return tr("the camera's new list no longer holds the file it was decided on.");
        return QString();
    };
    const QList<Held> before = std::exchange(held, {});
    for (const Held& entry : before) {
        const QString why =
            entry.request.entry && entry.request.entry->copyVerified() ? ended(entry.request) : QString();
        if (why.isEmpty())
            held.append(entry);
        else
            finish(entry.request, kept(entry.request, why));
    }
    sender->end(ended);
}

// ---- telling the user

void CameraDeleteRules::queueRanOut()
{
    if (idleForReport())
        tellKept();
}

bool CameraDeleteRules::idleForReport() const
{
    return downloadsIdle() && sender->idle();
}

// Once this camera's queue and its deletes have run out: one dialog for the
// files whose delete after download did not happen since the last one.
void CameraDeleteRules::tellKept()
{
    QStringList lines = std::exchange(toTell, {});
    for (Held& entry : held) {
        MediaDownloadItem* item = entry.request.entry;
        if (!item) {
            lines.append(tr("%1: Its entry left the download queue before its delete could be sent, so it stays on "
                            "the camera.")
                             .arg(entry.request.name));
            continue;
        }
        // A photo whose twin is still being asked for may yet go: it is told
        // once the camera has answered.
        if (entry.reported || !item->media()
            || m_manager->rawTwinKnowledge(item->media()) == AbstractMediaManager::TwinKnowledge::Pending)
            continue;
        entry.reported = true;
        if (!*entry.request.canceled)
            lines.append(tr("%1: %2").arg(entry.request.name, item->keptOnCameraReason()));
    }
    // Only a photo waiting for its twin's copy can still go later.
    held.erase(std::remove_if(held.begin(), held.end(),
                              [](const Held& entry) {
                                  return !entry.request.entry || !entry.request.entry->copyVerified()
                                      || *entry.request.canceled;
                              }),
               held.end());
    if (lines.isEmpty() || !camera())
        return;
    emit camera()->showMessageDialog(tr("Download"),
                                     tr("These files stay on the camera, although their downloads asked to delete "
                                        "them:")
                                         + QLatin1Char('\n') + namedLines(lines));
}
