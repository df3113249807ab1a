#include "media/cameradownloadrunner.h"

#include "camera/abstractcamera.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/abstractmediamanager.h"
#include "media/boundedfile.h"
#include "media/cameradeleterules.h"
#include "media/downloaddisk.h"
#include "media/mediadownloadmanager.h"
#include "media/mediafilenames.h"
#include "media/mediathumbnails.h"
#include "platform/ios/newfileevent.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>

#include <utility>

namespace {

// Finished copies whose syncs may wait on the disk at once; past this the
// next transfer waits too, so a slow disk holds up the queue, not memory.
// The followers count against it, and on a machine busy with other work
// the syncs and the interface's turns come late: with fewer the transfers
// ran dry of followers between two of the interface's turns.
constexpr int MaxCommittingCopies = 96;

// The download folders whose abandoned partial files this run removed.
QSet<QString>& sweptFolders()
{
    static QSet<QString> folders;
    return folders;
}

// The same as they were named, so that each next download into a swept
// folder does not resolve its canonical path again.
QSet<QString>& sweptFolderNames()
{
    static QSet<QString> names;
    return names;
}

} // namespace

CameraDownloadRunner::CameraDownloadRunner(AbstractMediaManager* manager)
    : QObject(manager)
    , m_manager(manager)
{}

CameraDownloadRunner::~CameraDownloadRunner()
{
    discardAhead();
    // A copy being synced settles once its worker ends, without this runner
    // and without a delete of its original: nobody waits for the disk here.
    for (const std::shared_ptr<CommittingCopy>& copy : std::exchange(committingCopies, {}))
        disconnect(copy->cancelWatch);
    // The transfers end unreported; their files go here.
    for (Transfer& follower : std::exchange(followers, {})) {
        unwatch(&follower);
        QFile::remove(follower.partialPath);
    }
    withdrawn.clear();
    delete std::exchange(transfers, nullptr);
    MediaDownloadItem* running = currentItem;
    disconnect(cancelConnection);
    disconnect(removedConnection);
    discardPartialFile();
    if (running) {
        running->update_errorMessage(tr("The camera was removed during the download."));
        running->update_downloadStatus(MediaDownloadItem::DS_Failed);
    }
    // Nothing can start this camera's waiting entries any more. While the
    // camera itself is being destroyed its entries already show no camera.
    MediaDownloadManager* queue = MediaDownloadManager::existingInstance();
    if (!queue)
        return;
    const QList<MediaDownloadItem*> entries = queue->items();
    AbstractCamera* served = camera();
    for (MediaDownloadItem* entry : entries) {
        if (entry->downloadStatus() == MediaDownloadItem::DS_Pending
            && (!entry->ptrCamera() || entry->ptrCamera() == served))
            emit entry->cancelDownload();
    }
}

AbstractCamera* CameraDownloadRunner::camera() const
{
    return m_manager->servedCamera();
}

void CameraDownloadRunner::setInactivityTimeout(int ms)
{
    m_inactivityTimeout = ms;
    if (transfers)
        transfers->setInactivityTimeout(ms);
}

void CameraDownloadRunner::start(MediaDownloadItem* item)
{
    if (!item || item->downloadStatus() != MediaDownloadItem::DS_Pending)
        return;
    if (busy()) {
        // Queued behind a running transfer: it may be the one that comes next.
        if (current.id != 0)
            prepareNext();
        return;
    }
    startTransfer(item);
}

// A transfer runs or is on its way; nothing else may start meanwhile.
bool CameraDownloadRunner::busy() const
{
    return current.id != 0 || !followers.isEmpty() || !withdrawn.isEmpty();
}

CameraFileTransfers* CameraDownloadRunner::fileTransfers()
{
    if (transfers)
        return transfers;
    transfers = new CameraFileTransfers(this);
    transfers->setInactivityTimeout(m_inactivityTimeout);
    transfers->began = [this](quint64 id) { transferBegan(id); };
    transfers->progressed = [this](quint64 id, qint64 received, qint64 total) {
        transferProgress(id, received, total);
    };
    transfers->ended = [this](const CameraFileTransfers::End& end) { transferEnded(end); };
    return transfers;
}

// Why an entry cannot be downloaded into its folder, empty when it can:
// then media, name and folder are set, the folder exists and was swept.
// folderProblem tells a problem of the folder rather than of the entry.
QString CameraDownloadRunner::targetProblem(MediaDownloadItem* item, Target* target, bool* folderProblem)
{
    *folderProblem = false;
    target->media = qobject_cast<AbstractFileDirMediaItem*>(item->media());
    if (!target->media)
        return tr("The entry holds no camera file.");
    target->name = LocalMediaName::fromCameraName(target->media->filename());
    if (!target->name.valid)
        return tr("The camera's file name \"%1\" cannot be used for a local file.")
            .arg(target->media->filename().toHtmlEscaped());
    if (item->targetPath().isEmpty())
        return tr("No download folder is set.");
    target->folder = QDir::cleanPath(item->targetPath());
    // The running transfer's folder stands and was swept.
    if (current.id != 0 && target->folder == current.target.folder)
        return QString();
    if (!QDir().mkpath(target->folder)) {
        *folderProblem = true;
        return tr("The download folder %1 cannot be created.").arg(target->folder);
    }
    removeAbandonedPartialFiles(target->folder);
    return QString();
}

// The entry's transfer with its partial file open, or why it cannot be
// had; folderProblem tells a problem of the folder rather than of the entry.
QString CameraDownloadRunner::prepareTransfer(MediaDownloadItem* item, Transfer* transfer,
                                              CameraFileTransfers::Job* job, bool* folderProblem)
{
    Target target;
    *folderProblem = false;
    const QString problem = takeAheadTarget(item, &target) ? QString() : targetProblem(item, &target, folderProblem);
    if (!problem.isEmpty())
        return problem;
    AbstractFileDirMediaItem* media = target.media;
    const DownloadDisk::Placement placement = placementFor(item, target);
    auto* file = new BoundedFile(CopyCheck::sizeLimitOf(media), m_diskReserve);
    if (placement.placed())
        file->setFileName(placement.partialPath);
    if (!placement.placed() || !file->open(QIODevice::ReadWrite)) {
        const QString message = tr("The file cannot be created in %1: %2")
                                    .arg(target.folder, placement.placed() ? file->errorString() : placement.error);
        delete file;
        if (placement.placed())
            QFile::remove(placement.partialPath);
        *folderProblem = true;
        return message;
    }
    transfer->id = ++lastTransferId;
    transfer->entry = item;
    transfer->targetPath = item->targetPath();
    transfer->partialPath = placement.partialPath;
    transfer->target = target;
    transfer->check = CopyCheck::of(media, target.name.suffix);
    job->id = transfer->id;
    job->url = media->getUrl();
    job->file = file;
    // As an instant: a local time would ask the time zone for every file.
    job->fileTime =
        media->epochMSecs() != 0 ? QDateTime::fromMSecsSinceEpoch(media->epochMSecs(), Qt::UTC) : media->dateTime();
    return QString();
}

bool CameraDownloadRunner::startTransfer(MediaDownloadItem* item)
{
    Transfer transfer;
    CameraFileTransfers::Job job;
    bool folderProblem = false;
    const QString problem = prepareTransfer(item, &transfer, &job, &folderProblem);
    if (!problem.isEmpty()) {
        if (folderProblem)
            reportTargetFolderProblem(problem);
        failBeforeTransfer(item, problem);
        return false;
    }
    fileTransfers()->start(job);
    beginTransfer(transfer);
    if (current.id == transfer.id)
        prepareNext();
    return true;
}

// The transfer is the entry's: it shows it, and a cancel or removal of the
// entry ends it. A listener of the status may cancel the entry at once.
void CameraDownloadRunner::beginTransfer(const Transfer& transfer)
{
    MediaDownloadItem* item = transfer.entry;
    current = transfer;
    currentItem = item;
    item->update_errorMessage(QString());
    item->update_downloadedFilePath(transfer.partialPath.left(transfer.partialPath.size() - PartialFileSuffix.size()));
    const quint64 id = transfer.id;
    cancelConnection = connect(item, &MediaDownloadItem::cancelDownload, this, [this, id] { cancelTransfer(id); });
    removedConnection = connect(item, &QObject::destroyed, this, [this, id] { cancelTransfer(id); });
    item->update_downloadStatus(MediaDownloadItem::DS_Downloading);
}

// While a transfer runs, the entries that come next get their files, and
// the first few of them are handed on to follow it.
void CameraDownloadRunner::prepareNext()
{
    placeAhead();
    handOnFollowers();
}

// The next entries' transfers begin on the transfers' thread one after the
// other, each the moment the one before it ends. Only an entry whose file
// was made ahead is handed on, as making one here would hold up the
// interface. A slow disk still holds up the queue: the followers and the
// copies being committed stay within the committing copies' limit.
void CameraDownloadRunner::handOnFollowers()
{
    if (current.id == 0 || !camera())
        return;
    const int room = qMin(FollowersHandedOn - int(followers.size()),
                          MaxCommittingCopies - 1 - int(committingCopies.size()) - int(followers.size()));
    if (room <= 0)
        return;
    const QList<MediaDownloadItem*> upcoming = nextPendingEntries(int(followers.size()) + room);
    QList<CameraFileTransfers::Job> jobs;
    for (int i = int(followers.size()); i < upcoming.size(); ++i) {
        MediaDownloadItem* next = upcoming.at(i);
        const int index = aheadIndexOf(next);
        if (index < 0 || !ahead.at(index).placement.isFinished())
            break;
        Transfer transfer;
        CameraFileTransfers::Job job;
        bool folderProblem = false;
        // One that cannot be had is left to its turn, which tells why.
        if (!prepareTransfer(next, &transfer, &job, &folderProblem).isEmpty())
            break;
        watch(&transfer);
        followers.append(transfer);
        jobs.append(job);
    }
    if (!jobs.isEmpty())
        transfers->follow(jobs);
}

// A follower whose entry is cancelled, removed, given another folder or
// overtaken in the queue is called back before it begins, so no request
// for it reaches the camera.
void CameraDownloadRunner::watch(Transfer* follower)
{
    MediaDownloadItem* entry = follower->entry;
    const auto check = [this] { checkFollowers(); };
    follower->watch = {connect(entry, &MediaDownloadItem::downloadStatusChanged, this, check),
                       connect(entry, &MediaDownloadItem::targetPathChanged, this, check),
                       connect(entry, &MediaDownloadItem::mediaChanged, this, check),
                       connect(entry, &QObject::destroyed, this, check)};
}

void CameraDownloadRunner::unwatch(Transfer* follower)
{
    for (const QMetaObject::Connection& connection : std::exchange(follower->watch, {}))
        disconnect(connection);
}

// The followers must be the next pending entries in queue order; from the
// first that is not on, they are called back.
void CameraDownloadRunner::checkFollowers()
{
    if (followers.isEmpty())
        return;
    const QList<MediaDownloadItem*> expected = nextPendingEntries(int(followers.size()));
    int kept = 0;
    while (kept < followers.size() && kept < expected.size() && followers.at(kept).entry == expected.at(kept)
           && stillAsAsked(followers.at(kept)))
        ++kept;
    while (followers.size() > kept) {
        Transfer follower = followers.takeLast();
        unwatch(&follower);
        withdraw(follower);
    }
}

// The first follower began. Its entry may have left its turn meanwhile:
// then its transfer is called back and the entry whose turn it is starts
// once that has ended.
void CameraDownloadRunner::transferBegan(quint64 id)
{
    if (id == 0 || followers.isEmpty() || followers.first().id != id)
        return;
    Transfer next = followers.takeFirst();
    unwatch(&next);
    if (!stillNext(next)) {
        withdraw(next);
        checkFollowers();
        return;
    }
    beginTransfer(next);
    if (current.id == next.id)
        prepareNext();
}

bool CameraDownloadRunner::stillAsAsked(const Transfer& transfer) const
{
    MediaDownloadItem* entry = transfer.entry;
    return entry && camera() && entry->downloadStatus() == MediaDownloadItem::DS_Pending
        && entry->media() == transfer.target.media && entry->targetPath() == transfer.targetPath;
}

bool CameraDownloadRunner::stillNext(const Transfer& transfer)
{
    return stillAsAsked(transfer) && nextPendingEntry() == transfer.entry;
}

// Its file goes at once, open or not, so that the entry's next file can
// have the same name; the transfer's end is awaited before the queue goes on.
void CameraDownloadRunner::withdraw(const Transfer& transfer)
{
    QFile::remove(transfer.partialPath);
    withdrawn.insert(transfer.id);
    cancelTransfer(transfer.id);
}

void CameraDownloadRunner::cancelTransfer(quint64 id)
{
    if (transfers)
        transfers->cancel(id);
}

// The entry whose partial file was made ahead was looked at then: its name
// stands, and its folder was made and swept.
bool CameraDownloadRunner::takeAheadTarget(MediaDownloadItem* item, Target* target) const
{
    const int index = aheadIndexOf(item);
    if (index < 0)
        return false;
    *target = ahead.at(index).target;
    return true;
}

// The file made ahead for the entry, if it still asks for what it asked
// for then; -1 if none.
int CameraDownloadRunner::aheadIndexOf(const MediaDownloadItem* item) const
{
    for (int i = 0; i < ahead.size(); ++i) {
        const AheadFile& file = ahead.at(i);
        if (file.entry == item && file.target.media == item->media() && file.targetPath == item->targetPath())
            return i;
    }
    return -1;
}

// The partial file of the entry whose turn it is: the one made ahead for
// it (whose target it was given), once made, else one made now.
DownloadDisk::Placement CameraDownloadRunner::placementFor(MediaDownloadItem* item, const Target& target)
{
    const int index = aheadIndexOf(item);
    if (index >= 0) {
        const DownloadDisk::Placement placement = ahead.takeAt(index).placement.result();
        if (placement.placed())
            return placement;
    }
    return DownloadDisk::place(target.folder, target.name.baseName, target.name.suffix);
}

// While a transfer runs, the partial files of the entries that come next
// are made on a worker: making a file can take longer than a small photo's
// transfer on a file system that is busy or has just freed many files, and
// a worker that shares its core with other work falls behind now and then.
// Files of entries that are no longer among those next go.
void CameraDownloadRunner::placeAhead()
{
    QList<MediaDownloadItem*> upcoming = nextPendingEntries(FilesPlacedAhead);
    // The followers have their files.
    for (const Transfer& follower : std::as_const(followers))
        upcoming.removeOne(follower.entry.data());
    for (int i = ahead.size() - 1; i >= 0; --i) {
        MediaDownloadItem* entry = ahead.at(i).entry.data();
        if (!entry || !upcoming.contains(entry) || aheadIndexOf(entry) != i)
            DownloadDisk::discardLater(ahead.takeAt(i).placement);
    }
    for (MediaDownloadItem* next : upcoming) {
        Target target;
        bool folderProblem = false;
        if (aheadIndexOf(next) >= 0 || !targetProblem(next, &target, &folderProblem).isEmpty())
            continue;
        const QFuture<DownloadDisk::Placement> placement =
            DownloadDisk::placeLater(target.folder, target.name.baseName, target.name.suffix);
        // Once made, its entry may be handed on to follow. The watcher goes
        // later, as it may be let go from within its own signal.
        auto* watcher = new QFutureWatcher<DownloadDisk::Placement>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this] { handOnFollowers(); });
        watcher->setFuture(placement);
        const std::shared_ptr<QFutureWatcherBase> made(watcher, [](QFutureWatcherBase* w) { w->deleteLater(); });
        ahead.append({next, next->targetPath(), target, placement, made});
    }
}

// Files made ahead for entries whose turn did not come (cancelled, removed,
// or the queue ended) are removed.
void CameraDownloadRunner::discardAhead()
{
    for (const AheadFile& file : std::exchange(ahead, {}))
        DownloadDisk::discardLater(file.placement);
}

// Partial files that a folder holds before this run's first download into
// it were left by a run that ended mid-download (killed, or the machine went
// down); left there they would only push the next download of their file to
// another name. Later on every partial file there belongs to a transfer of
// this run, which removes its own, so a folder is swept once: by its
// canonical path, as one folder may be reached by more than one. A partial
// file's name is always "<name>.<suffix>.lumivanta.part": partial files
// of other programs in the folder are theirs.
void CameraDownloadRunner::removeAbandonedPartialFiles(const QString& folder)
{
    if (sweptFolderNames().contains(folder))
        return;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return;
    sweptFolderNames().insert(folder);
    if (sweptFolders().contains(canonicalFolder))
        return;
    sweptFolders().insert(canonicalFolder);
    const QDir dir(canonicalFolder);
    const QStringList partials = dir.entryList({QStringLiteral("?*.?*") + PartialFileSuffix},
                                                QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString& name : partials) {
        if (!QFile::remove(dir.filePath(name)))
            qDebug().noquote() << "An abandoned partial download cannot be removed:" << dir.filePath(name);
    }
}

void CameraDownloadRunner::failBeforeTransfer(MediaDownloadItem* item, const QString& message)
{
    qDebug().noquote() << "Media download error:" << message;
    item->update_errorMessage(message);
    item->update_downloadStatus(MediaDownloadItem::DS_Failed);
    startNext();
}

// One dialog per folder problem, not one per entry that meets it.
void CameraDownloadRunner::reportTargetFolderProblem(const QString& message)
{
    if (message == lastReportedFolderProblem || !camera())
        return;
    lastReportedFolderProblem = message;
    emit camera()->showMessageDialog(tr("Download"), message);
}

void CameraDownloadRunner::transferProgress(quint64 id, qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesTotal < 1 || id != current.id || !currentItem)
        return;
    currentItem->update_downloadProgress(int(double(bytesReceived) / double(bytesTotal) * 100.0));
}

// A transfer called back ends with its file removed; any other ends the
// running one. A full disk stops the next downloads as well, so the user
// hears of it as of the folder's other problems, not only in the entry's
// status.
void CameraDownloadRunner::transferEnded(const CameraFileTransfers::End& end)
{
    if (withdrawn.remove(end.id)) {
        startNext();
        return;
    }
    if (end.id == 0 || end.id != current.id)
        return;
    if (end.diskRefused)
        reportTargetFolderProblem(
            tr("Files cannot be written in the download folder %1; the disk may be full.").arg(current.target.folder));
    DownloadDisk::Job job;
    const QString problem = endProblem(end, &job);
    // A mismatch of either length failed the download above.
    const bool vouched = current.check.vouches(end);
    QPointer<MediaDownloadItem> item = currentItem;
    disconnect(cancelConnection);
    disconnect(removedConnection);
    currentItem = nullptr;
    current = {};
    if (problem.isEmpty())
        commitCopy(item, std::move(job), vouched, end.size);
    else if (item)
        endWithoutCopy(item, end.result, problem);
    startNext();
}

void CameraDownloadRunner::endWithoutCopy(MediaDownloadItem* item, AbstractDownloader::DownloadResult result,
                                          const QString& problem)
{
    item->update_downloadedFilePath(QString());
    if (result == AbstractDownloader::DownloadResult_Canceled) {
        item->update_downloadStatus(MediaDownloadItem::DS_Canceled);
        return;
    }
    qDebug().noquote() << "Media download error:" << problem;
    item->update_errorMessage(problem);
    item->update_downloadStatus(MediaDownloadItem::DS_Failed);
}

// What became of the partial file. A whole body leaves it in job for the
// syncs and the rename, which run while the next transfer goes on; the entry
// stays in its transfer until they are done. Returns the problem that failed
// the download, empty for a whole body.
QString CameraDownloadRunner::endProblem(const CameraFileTransfers::End& end, DownloadDisk::Job* job)
{
    if (end.result == AbstractDownloader::DownloadResult_Canceled) {
        discardPartialFile();
        return tr("Download canceled.");
    }
    if (end.result != AbstractDownloader::DownloadResult_Ok) {
        const QString message = current.check.refusalMessage(end);
        discardPartialFile();
        return message.isEmpty() ? tr("The download failed.") : message;
    }
    if (!end.descriptor) {
        discardPartialFile();
        return tr("The file could not be written: %1").arg(end.writeError);
    }
    const QString wrongBody = current.check.bodyProblem(end, current.partialPath);
    if (!wrongBody.isEmpty()) {
        discardPartialFile();
        return wrongBody;
    }
    *job = {end.descriptor->take(), current.partialPath, current.target.folder, current.target.name.baseName,
            current.target.name.suffix};
    current.partialPath.clear();
    return QString();
}

void CameraDownloadRunner::commitCopy(MediaDownloadItem* item, DownloadDisk::Job job, bool vouched, qint64 size)
{
    auto copy = std::make_shared<CommittingCopy>();
    copy->item = item;
    copy->vouched = vouched;
    copy->size = size;
    copy->folder = job.folder;
    // A cancel now keeps the camera's original; the copy is whole already
    // and is kept too.
    copy->cancelWatch = connect(item, &MediaDownloadItem::cancelDownload, this, [copy] { copy->canceled = true; });
    item->update_savingCopy(true);
    // The application is the context: a runner that goes meanwhile leaves
    // the copy to settle by itself.
    QPointer<CameraDownloadRunner> self(this);
    copy->outcome = DownloadDisk::commit(std::move(job), QCoreApplication::instance(), [self, copy] {
        copy->committed = true;
        if (self)
            self->settleCommittedCopies();
        else
            settleAlone(*copy);
    });
    committingCopies.append(copy);
}

// Entries end in the order of their transfers, as they did when each was
// committed before the next began: a script marks a photo for deletion once
// its RAW twin, fetched ahead of it, has ended.
void CameraDownloadRunner::settleCommittedCopies()
{
    while (!committingCopies.isEmpty() && committingCopies.first()->committed) {
        const std::shared_ptr<CommittingCopy> copy = committingCopies.takeFirst();
        settleCopy(*copy);
    }
    startNext();
}

// The copy is verified when a length the camera gave vouches for its body
// and it is lasting on the disk; only then may the camera's original go,
// which the delete rules decide.
void CameraDownloadRunner::settleCopy(CommittingCopy& committed)
{
    MediaDownloadItem* item = committed.item;
    FinishedCopy copy;
    if (!item || !publishCopy(committed, m_manager->pictureSourceOf(item->media()), &copy))
        return;
    // Only a file written whole shows the folder sound again; a full disk
    // still lets each next download begin.
    lastReportedFolderProblem.clear();
    learnOwnSize(item->media(), committed.size);
    m_manager->deleteRules()->copySettled(item, copy.verified, copy.unverifiedReason, committed.canceled);
}

// A copy whose camera went while it was saved: its entry shows it, but the
// camera is no longer asked to delete its original.
void CameraDownloadRunner::settleAlone(const CommittingCopy& committed)
{
    FinishedCopy copy;
    if (committed.item)
        publishCopy(committed, {}, &copy);
}

bool CameraDownloadRunner::publishCopy(const CommittingCopy& committed, std::function<QImage()> icon,
                                       FinishedCopy* copy)
{
    const DownloadDisk::Outcome& outcome = *committed.outcome;
    MediaDownloadItem* item = committed.item;
    item->update_savingCopy(false);
    if (!outcome.writeError.isEmpty() || outcome.path.isEmpty()) {
        const QString problem = !outcome.writeError.isEmpty()
            ? tr("The file could not be written: %1").arg(outcome.writeError)
            : tr("The downloaded file could not be renamed in %1.").arg(committed.folder);
        endWithoutCopy(item, AbstractDownloader::DownloadResult_Error, problem);
        return false;
    }
    copy->path = outcome.path;
    copy->verified = committed.vouched && outcome.folderSynced;
    if (!committed.vouched)
        copy->unverifiedReason = tr("The camera sent it without its length, so the copy cannot be verified.");
    else if (!outcome.folderSynced)
        copy->unverifiedReason = tr("The download folder %1 could not be synced to the disk.").arg(committed.folder);
    item->update_downloadedFilePath(copy->path);
    if (item->media())
        item->media()->update_ownSize(committed.size);
    item->update_copyVerified(copy->verified);
    QPointer<MediaDownloadItem> guarded = item;
    item->update_downloadStatus(MediaDownloadItem::DS_Finished);
    auto* saveToLibrary = new NewFileEvent(NewFileEvent::NFA_SaveToGallery, copy->path, false, QVariant());
    saveToLibrary->setThumbnailSource(std::move(icon));
    saveToLibrary->setOrigin(guarded);
    QCoreApplication::postEvent(QCoreApplication::instance(), saveToLibrary);
    return bool(guarded);
}

bool CameraDownloadRunner::idle() const
{
    return !currentItem && committingCopies.isEmpty();
}

// A group photo or a RAW twin shows its real size once a copy of it is
// whole: in the camera's list as in the queue's entry.
void CameraDownloadRunner::learnOwnSize(MediaItem* media, qint64 size)
{
    if (!media)
        return;
    if (AbstractFileDirMediaItem* listed = m_manager->itemForKey(media->hashKey()))
        listed->update_ownSize(size);
}

void CameraDownloadRunner::discardPartialFile()
{
    if (current.id != 0 && !current.partialPath.isEmpty())
        QFile::remove(current.partialPath);
    current.partialPath.clear();
}

// An entry leaves the pending state for good, so the walk starts at the
// entry where the last one ended: before it no entry of this camera is
// pending. An entry inserted before that one, or a reordered queue, starts
// the walk at the top again (see watchQueue). A thousand queued files each
// walked all those before them.
MediaDownloadItem* CameraDownloadRunner::nextPendingEntry()
{
    MediaDownloadManager* queue = MediaDownloadManager::existingInstance();
    if (!queue || !camera())
        return nullptr;
    watchQueue(queue);
    const QList<MediaDownloadItem*>& entries = queue->items();
    const int from = pendingWalkStart ? queue->indexOf(pendingWalkStart) : -1;
    for (int row = qMax(from, 0); row < entries.size(); ++row) {
        MediaDownloadItem* entry = entries.at(row);
        pendingWalkStart = entry;
        if (entry->ptrCamera() == camera() && entry->downloadStatus() == MediaDownloadItem::DS_Pending)
            return entry;
    }
    return nullptr;
}

// The camera's pending entries from the next one on, in queue order.
QList<MediaDownloadItem*> CameraDownloadRunner::nextPendingEntries(int count)
{
    QList<MediaDownloadItem*> found;
    MediaDownloadItem* first = nextPendingEntry();
    if (!first)
        return found;
    const QList<MediaDownloadItem*>& entries = watchedQueue->items();
    for (int row = watchedQueue->indexOf(first); row < entries.size() && found.size() < count; ++row) {
        MediaDownloadItem* entry = entries.at(row);
        if (entry->ptrCamera() == camera() && entry->downloadStatus() == MediaDownloadItem::DS_Pending)
            found << entry;
    }
    return found;
}

void CameraDownloadRunner::watchQueue(MediaDownloadManager* queue)
{
    if (watchedQueue == queue)
        return;
    watchedQueue = queue;
    pendingWalkStart.clear();
    const auto restart = [this] {
        pendingWalkStart.clear();
        checkFollowers();
    };
    connect(queue, &QAbstractItemModel::rowsInserted, this, [this, queue](const QModelIndex&, int first) {
        if (pendingWalkStart && first <= queue->indexOf(pendingWalkStart))
            pendingWalkStart.clear();
        checkFollowers();
    });
    connect(queue, &QAbstractItemModel::rowsRemoved, this, [this] { checkFollowers(); });
    connect(queue, &QAbstractItemModel::rowsMoved, this, restart);
    connect(queue, &QAbstractItemModel::layoutChanged, this, restart);
    connect(queue, &QAbstractItemModel::modelReset, this, restart);
}

void CameraDownloadRunner::startNext()
{
    // Entries that fail before their transfer starts end here again; the loop
    // below walks on instead of nesting one call per failed entry.
    if (startingNext) {
        nextRequested = true;
        return;
    }
    startingNext = true;
    for (;;) {
        nextRequested = false;
        if (!camera() || busy() || committingCopies.size() >= MaxCommittingCopies)
            break;
        if (!MediaDownloadManager::existingInstance())
            break;
        MediaDownloadItem* next = nextPendingEntry();
        if (!next) {
            discardAhead();
            if (committingCopies.isEmpty())
                m_manager->deleteRules()->queueRanOut();
            break;
        }
        QPointer<MediaDownloadItem> guarded = next;
        camera()->startMediaDownload(next);
        // Started, or the camera did not hand it here: either way stop.
        if (currentItem || !guarded || guarded->downloadStatus() == MediaDownloadItem::DS_Pending)
            break;
    }
    startingNext = false;
}
