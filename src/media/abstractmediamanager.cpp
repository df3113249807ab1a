#include "media/abstractmediamanager.h"

#include "camera/abstractipcamera.h"
#include "media/boundedfile.h"
#include "media/downloaddisk.h"
#include "media/mediadownloadmanager.h"
#include "media/mediafilenames.h"
#include "media/mediaitemmodel.h"
#include "media/mediathumbnails.h"
#include "media/thumbnaildownloader.h"
#include "platform/ios/freefilename.h"
#include "platform/ios/newfileevent.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Finished copies whose syncs may wait on the disk at once; past this the
// next transfer waits too, so a slow disk holds up the queue, not memory.
// The followers count against it, and on a machine busy with other work
// the syncs and the interface's turns come late: with fewer the transfers
// ran dry of followers between two of the interface's turns.
constexpr int MaxCommittingCopies = 96;

// A JPEG ends with its end-of-image marker; one cut short lacks it. Some
// writers pad the file after it with zero bytes.
bool endsAsJpeg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 4)
        return false;
    const QByteArray head = file.read(2);
    const qint64 tailSize = qMin<qint64>(file.size(), 4096);
    if (!file.seek(file.size() - tailSize))
        return false;
    QByteArray tail = file.read(tailSize);
    while (tail.endsWith('\0'))
        tail.chop(1);
    return head == QByteArray("\xFF\xD8", 2) && tail.endsWith(QByteArray("\xFF\xD9", 2));
}

// The most a download may write: the file's exact size where the list gives
// it, else its group's total, else a size the RAW probe learnt; -1 for none.
qint64 sizeLimitOf(const AbstractFileDirMediaItem *media)
{
    if (media->listedExactSize() >= 0)
        return media->listedExactSize();
    if (media->listedSizeBound() >= 0)
        return media->listedSizeBound();
    return media->ownSize() > 0 ? media->ownSize() : -1;
}

// The download folders whose abandoned partial files this run removed.
QSet<QString> &sweptFolders()
{
    static QSet<QString> folders;
    return folders;
}

// The same as they were named, so that each next download into a swept
// folder does not resolve its canonical path again.
QSet<QString> &sweptFolderNames()
{
    static QSet<QString> names;
    return names;
}

} // namespace

AbstractMediaManager::AbstractMediaManager(AbstractCamera *camera, QObject *parent,
                                           QNetworkAccessManager *networkAccessManager)
    : QObject(parent)
    , m_cameraPort(80)
    , camera(camera)
    , networkAccessManager(networkAccessManager)
    , thumbnails(new MediaThumbnails(this))
{
}

AbstractMediaManager::~AbstractMediaManager()
{
    discardAhead();
    // A copy being synced is on the disk once its worker ends; its entry
    // shows it, but the camera may no longer be asked to delete its original.
    DownloadDisk::waitForAll();
    for (const std::shared_ptr<CommittingCopy> &copy : std::exchange(committingCopies, {}))
        settleCopy(*copy, false);
    releaseKeyedItems();
    // The transfers end unreported; their files go here.
    for (Transfer &follower : std::exchange(followers, {})) {
        unwatch(&follower);
        QFile::remove(follower.partialPath);
    }
    withdrawn.clear();
    delete std::exchange(transfers, nullptr);
    MediaDownloadItem *running = currentItem;
    disconnect(cancelConnection);
    disconnect(removedConnection);
    discardPartialFile();
    if (running) {
        running->update_errorMessage(tr("The camera was removed during the download."));
        running->update_downloadStatus(MediaDownloadItem::DS_Failed);
    }
    // Nothing can start this camera's waiting entries any more. While the
    // camera itself is being destroyed its entries already show no camera.
    MediaDownloadManager *queue = MediaDownloadManager::existingInstance();
    if (!queue)
        return;
    const QList<MediaDownloadItem *> entries = queue->items();
    for (MediaDownloadItem *entry : entries) {
        if (entry->downloadStatus() == MediaDownloadItem::DS_Pending
            && (!entry->ptrCamera() || entry->ptrCamera() == camera.data()))
            emit entry->cancelDownload();
    }
}

void AbstractMediaManager::setTransferInactivityTimeout(int ms)
{
    m_transferInactivityTimeout = ms;
    if (transfers)
        transfers->setInactivityTimeout(ms);
}

void AbstractMediaManager::clear()
{
    releaseKeyedItems();
    mediaItemsByKey.clear();
    discardItemBatch();
    thumbnails->clear();
    if (thumbnailDownloader)
        thumbnailDownloader->cancelFetching();
}

AbstractThumbnailDownloader *AbstractMediaManager::createThumbnailDownloader()
{
    return new ThumbnailDownloader(this);
}

// ---- the media list

AbstractFileDirMediaItem *AbstractMediaManager::createMediaItem(const QString &filename, const QString &directory,
                                                                qint64 fileSize, const QDateTime &dateTime,
                                                                bool loadThumbnail, ListedSize listedSize)
{
    return listItem(createItem(fileSize, dateTime), filename, directory, loadThumbnail, listedSize);
}

AbstractFileDirMediaItem *AbstractMediaManager::createMediaItem(const QString &filename, const QString &directory,
                                                                qint64 fileSize, qint64 epochMSecs,
                                                                bool loadThumbnail, ListedSize listedSize)
{
    return listItem(createItemAt(fileSize, epochMSecs), filename, directory, loadThumbnail, listedSize);
}

void AbstractMediaManager::parseListReply(const QByteArray &reply, const CommandCallback &callback, bool loadThumbnails)
{
    const int brace = reply.indexOf('{');
    parseMediaList(
        brace < 0 ? reply : reply.mid(brace),
        [callback, reply](AppConstants::CommandResult result, const QString &message, const QByteArray &) {
            if (callback)
                callback(result, message, reply);
        },
        loadThumbnails);
}

AbstractFileDirMediaItem *AbstractMediaManager::createItemAt(qint64 fileSize, qint64 epochMSecs)
{
    return createItem(fileSize, QDateTime::fromMSecsSinceEpoch(epochMSecs));
}

AbstractFileDirMediaItem *AbstractMediaManager::listItem(AbstractFileDirMediaItem *item, const QString &filename,
                                                         const QString &directory, bool loadThumbnail,
                                                         ListedSize listedSize)
{
    // Before the name, which shows the size.
    // A size of 0 is also what a list that left it out reads as.
    if (listedSize == ListedSize::KeyOnly)
        item->update_ownSize(0);
    else if (item->fileSize() > 0)
        item->setListedExactSize(item->fileSize());
    item->update_filename(filename);
    item->update_directory(directory);
    item->update_ip(cameraIp());
    item->update_port(cameraPort());
    if (batching)
        batchItems.append(item);
    else if (camera)
        camera->mediaItems()->append(item);
    else
        item->deleteLater();
    keyItem(item->hashKey(), item);
    // The picture comes from the database or the camera once the item is
    // on screen or near it, or when its turn comes among the others.
    if (loadThumbnail)
        thumbnails->want(item);
    return item;
}

void AbstractMediaManager::keyItem(uint key, AbstractFileDirMediaItem *item)
{
    if (item->m_keyTable == this)
        forgetKeyedItem(item);
    // A later file of the same key takes the place; the earlier one is no
    // longer found by it.
    AbstractFileDirMediaItem *previous = mediaItemsByKey.insert(key, item);
    if (previous && previous != item) {
        previous->m_keyTable = nullptr;
        unindexRawFile(previous);
    }
    item->m_keyTable = this;
    item->m_tableKey = key;
    indexRawFile(item);
}

void AbstractMediaManager::forgetKeyedItem(AbstractFileDirMediaItem *item)
{
    mediaItemsByKey.remove(item->m_tableKey, item);
    unindexRawFile(item);
    item->m_keyTable = nullptr;
}

void AbstractMediaManager::releaseKeyedItems()
{
    mediaItemsByKey.forEach([](AbstractFileDirMediaItem *item) { item->m_keyTable = nullptr; });
    rawFilesByName.clear();
}

// A photo's twin is looked up by name for every ticked photo, which on a
// card of 100,000 files must not walk the list each time.
QString AbstractMediaManager::rawFileName(const QString &directory, const QString &filename)
{
    return (directory + QLatin1Char('/') + filename).toLower();
}

void AbstractMediaManager::indexRawFile(AbstractFileDirMediaItem *item)
{
    if (item->filename().endsWith(QLatin1String(".GPR"), Qt::CaseInsensitive))
        rawFilesByName.insert(rawFileName(item->directory(), item->filename()), item);
}

void AbstractMediaManager::unindexRawFile(AbstractFileDirMediaItem *item)
{
    if (!item->filename().endsWith(QLatin1String(".GPR"), Qt::CaseInsensitive))
        return;
    const auto found = rawFilesByName.constFind(rawFileName(item->directory(), item->filename()));
    if (found != rawFilesByName.constEnd() && found.value() == item)
        rawFilesByName.erase(found);
}

void AbstractMediaManager::reserveItems(int count)
{
    if (count > 0)
        mediaItemsByKey.reserve(mediaItemsByKey.size() + count);
}

QString AbstractMediaManager::cameraIp() const
{
    if (batching)
        return batchIp;
    const auto *ipCamera = qobject_cast<AbstractIPCamera *>(camera.data());
    return ipCamera ? ipCamera->ip() : QString();
}

void AbstractMediaManager::beginItemBatch()
{
    batchIp = cameraIp();
    batching = true;
}

void AbstractMediaManager::endItemBatch()
{
    batching = false;
    const QList<MediaItem *> items = std::exchange(batchItems, {});
    if (!camera) {
        qDeleteAll(items);
        return;
    }
    MediaItemModel *list = camera->mediaItems();
    list->insertItems(list->count(), items);
}

void AbstractMediaManager::discardItemBatch()
{
    batching = false;
    qDeleteAll(std::exchange(batchItems, {}));
}

void AbstractMediaManager::fetchThumbnail(AbstractFileDirMediaItem *item)
{
    if (!item)
        return;
    if (!thumbnailDownloader) {
        thumbnailDownloader = createThumbnailDownloader();
        connect(thumbnailDownloader.data(), &AbstractThumbnailDownloader::thumbnailFinished, this,
                &AbstractMediaManager::storeThumbnail);
    }
    thumbnailDownloader->fetch(thumbnailUrl(item), item->hashKey());
}

void AbstractMediaManager::storeThumbnail(uint key, const QByteArray &data)
{
    thumbnails->received(key, data);
}

void AbstractMediaManager::removeMediaItem(uint key)
{
    if (AbstractFileDirMediaItem *item = mediaItemsByKey.remove(key)) {
        unindexRawFile(item);
        item->m_keyTable = nullptr;
    }
}

// ---- downloads

void AbstractMediaManager::startMediaDownload(MediaDownloadItem *item)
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
bool AbstractMediaManager::busy() const
{
    return current.id != 0 || !followers.isEmpty() || !withdrawn.isEmpty();
}

CameraFileTransfers *AbstractMediaManager::fileTransfers()
{
    if (transfers)
        return transfers;
    transfers = new CameraFileTransfers(this);
    transfers->setInactivityTimeout(m_transferInactivityTimeout);
    transfers->began = [this](quint64 id) { transferBegan(id); };
    transfers->progressed = [this](quint64 id, qint64 received, qint64 total) {
        transferProgress(id, received, total);
    };
    transfers->ended = [this](const CameraFileTransfers::End &end) { transferEnded(end); };
    return transfers;
}

// Why an entry cannot be downloaded into its folder, empty when it can:
// then media, name and folder are set, the folder exists and was swept.
// folderProblem tells a problem of the folder rather than of the entry.
QString AbstractMediaManager::targetProblem(MediaDownloadItem *item, Target *target, bool *folderProblem)
{
    *folderProblem = false;
    target->media = qobject_cast<AbstractFileDirMediaItem *>(item->media());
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
QString AbstractMediaManager::prepareTransfer(MediaDownloadItem *item, Transfer *transfer,
                                              CameraFileTransfers::Job *job, bool *folderProblem)
{
    Target target;
    *folderProblem = false;
    const QString problem = takeAheadTarget(item, &target) ? QString() : targetProblem(item, &target, folderProblem);
    if (!problem.isEmpty())
        return problem;
    AbstractFileDirMediaItem *media = target.media;
    const DownloadDisk::Placement placement = placementFor(item, target);
    auto *file = new BoundedFile(sizeLimitOf(media), m_diskReserve);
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
    transfer->listedExact = media->listedExactSize();
    transfer->listedBound = media->listedSizeBound();
    transfer->knownNotEmpty = transfer->listedExact > 0 || transfer->listedBound >= 0 || media->ownSize() > 0;
    transfer->jpegExpected = target.name.suffix.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0
        || target.name.suffix.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
    job->id = transfer->id;
    job->url = media->getUrl();
    job->file = file;
    // As an instant: a local time would ask the time zone for every file.
    job->fileTime = media->epochMSecs() != 0 ? QDateTime::fromMSecsSinceEpoch(media->epochMSecs(), Qt::UTC)
                                             : media->dateTime();
    return QString();
}

bool AbstractMediaManager::startTransfer(MediaDownloadItem *item)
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
void AbstractMediaManager::beginTransfer(const Transfer &transfer)
{
    MediaDownloadItem *item = transfer.entry;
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
void AbstractMediaManager::prepareNext()
{
    placeAhead();
    handOnFollowers();
}

// The next entries' transfers begin on the transfers' thread one after the
// other, each the moment the one before it ends. Only an entry whose file
// was made ahead is handed on, as making one here would hold up the
// interface. A slow disk still holds up the queue: the followers and the
// copies being committed stay within the committing copies' limit.
void AbstractMediaManager::handOnFollowers()
{
    if (current.id == 0 || !camera)
        return;
    const int room = qMin(FollowersHandedOn - int(followers.size()),
                          MaxCommittingCopies - 1 - int(committingCopies.size()) - int(followers.size()));
    if (room <= 0)
        return;
    const QList<MediaDownloadItem *> upcoming = nextPendingEntries(int(followers.size()) + room);
    QList<CameraFileTransfers::Job> jobs;
    for (int i = int(followers.size()); i < upcoming.size(); ++i) {
        MediaDownloadItem *next = upcoming.at(i);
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
void AbstractMediaManager::watch(Transfer *follower)
{
    MediaDownloadItem *entry = follower->entry;
    const auto check = [this] { checkFollowers(); };
    follower->watch = { connect(entry, &MediaDownloadItem::downloadStatusChanged, this, check),
                        connect(entry, &MediaDownloadItem::targetPathChanged, this, check),
                        connect(entry, &MediaDownloadItem::mediaChanged, this, check),
                        connect(entry, &QObject::destroyed, this, check) };
}

void AbstractMediaManager::unwatch(Transfer *follower)
{
    for (const QMetaObject::Connection &connection : std::exchange(follower->watch, {}))
        disconnect(connection);
}

// The followers must be the next pending entries in queue order; from the
// first that is not on, they are called back.
void AbstractMediaManager::checkFollowers()
{
    if (followers.isEmpty())
        return;
    const QList<MediaDownloadItem *> expected = nextPendingEntries(int(followers.size()));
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
void AbstractMediaManager::transferBegan(quint64 id)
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

bool AbstractMediaManager::stillAsAsked(const Transfer &transfer) const
{
    MediaDownloadItem *entry = transfer.entry;
    return entry && camera && entry->downloadStatus() == MediaDownloadItem::DS_Pending
        && entry->media() == transfer.target.media && entry->targetPath() == transfer.targetPath;
}

bool AbstractMediaManager::stillNext(const Transfer &transfer)
{
    return stillAsAsked(transfer) && nextPendingEntry() == transfer.entry;
}

// Its file goes at once, open or not, so that the entry's next file can
// have the same name; the transfer's end is awaited before the queue goes on.
void AbstractMediaManager::withdraw(const Transfer &transfer)
{
    QFile::remove(transfer.partialPath);
    withdrawn.insert(transfer.id);
    cancelTransfer(transfer.id);
}

void AbstractMediaManager::cancelTransfer(quint64 id)
{
    if (transfers)
        transfers->cancel(id);
}

// The entry whose partial file was made ahead was looked at then: its name
// stands, and its folder was made and swept.
bool AbstractMediaManager::takeAheadTarget(MediaDownloadItem *item, Target *target) const
{
    const int index = aheadIndexOf(item);
    if (index < 0)
        return false;
    *target = ahead.at(index).target;
    return true;
}

// The file made ahead for the entry, if it still asks for what it asked
// for then; -1 if none.
int AbstractMediaManager::aheadIndexOf(const MediaDownloadItem *item) const
{
    for (int i = 0; i < ahead.size(); ++i) {
        const AheadFile &file = ahead.at(i);
        if (file.entry == item && file.target.media == item->media() && file.targetPath == item->targetPath())
            return i;
    }
    return -1;
}

// The partial file of the entry whose turn it is: the one made ahead for
// it (whose target it was given), once made, else one made now.
DownloadDisk::Placement AbstractMediaManager::placementFor(MediaDownloadItem *item, const Target &target)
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
void AbstractMediaManager::placeAhead()
{
    QList<MediaDownloadItem *> upcoming = nextPendingEntries(FilesPlacedAhead);
    // The followers have their files.
    for (const Transfer &follower : std::as_const(followers))
        upcoming.removeOne(follower.entry.data());
    for (int i = ahead.size() - 1; i >= 0; --i) {
        MediaDownloadItem *entry = ahead.at(i).entry.data();
        if (!entry || !upcoming.contains(entry) || aheadIndexOf(entry) != i)
            DownloadDisk::discardLater(ahead.takeAt(i).placement);
    }
    for (MediaDownloadItem *next : upcoming) {
        Target target;
        bool folderProblem = false;
        if (aheadIndexOf(next) >= 0 || !targetProblem(next, &target, &folderProblem).isEmpty())
            continue;
        const QFuture<DownloadDisk::Placement> placement =
            DownloadDisk::placeLater(target.folder, target.name.baseName, target.name.suffix);
        // Once made, its entry may be handed on to follow. The watcher goes
        // later, as it may be let go from within its own signal.
        auto *watcher = new QFutureWatcher<DownloadDisk::Placement>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this] { handOnFollowers(); });
        watcher->setFuture(placement);
        const std::shared_ptr<QFutureWatcherBase> made(watcher, [](QFutureWatcherBase *w) { w->deleteLater(); });
        ahead.append({ next, next->targetPath(), target, placement, made });
    }
}

// Files made ahead for entries whose turn did not come (cancelled, removed,
// or the queue ended) are removed.
void AbstractMediaManager::discardAhead()
{
    for (const AheadFile &file : std::exchange(ahead, {}))
        DownloadDisk::discardLater(file.placement);
}

// Partial files that a folder holds before this run's first download into
// it were left by a run that ended mid-download (killed, or the machine went
// down); left there they would only push the next download of their file to
// another name. Later on every partial file there belongs to a transfer of
// this run, which removes its own, so a folder is swept once: by its
// canonical path, as one folder may be reached by more than one. A partial
// file's name is always "<name>.<suffix>.part".
void AbstractMediaManager::removeAbandonedPartialFiles(const QString &folder)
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
    const QStringList partials = dir.entryList({ QStringLiteral("?*.?*") + PartialFileSuffix },
                                               QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString &name : partials) {
        if (!QFile::remove(dir.filePath(name)))
            qDebug().noquote() << "An abandoned partial download cannot be removed:" << dir.filePath(name);
    }
}

void AbstractMediaManager::failBeforeTransfer(MediaDownloadItem *item, const QString &message)
{
    qDebug().noquote() << "Media download error:" << message;
    item->update_errorMessage(message);
    item->update_downloadStatus(MediaDownloadItem::DS_Failed);
    downloadNextMediaInternal();
}

// One dialog per folder problem, not one per entry that meets it.
void AbstractMediaManager::reportTargetFolderProblem(const QString &message)
{
    if (message == lastReportedFolderProblem || !camera)
        return;
    lastReportedFolderProblem = message;
    emit camera->showMessageDialog(tr("Download"), message);
}

void AbstractMediaManager::transferProgress(quint64 id, qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesTotal < 1 || id != current.id || !currentItem)
        return;
    currentItem->update_downloadProgress(int(double(bytesReceived) / double(bytesTotal) * 100.0));
}

// The body must match the reply's length and the list's exact size; an empty
// reply (a 204, a length of 0, headers then a close) is no copy of a file
// known not to be empty (a photo of a group, a listed size above 0, a RAW
// twin whose probe saw its bytes). Where the list gives no exact size a JPEG
// must end as one: a reply with a length too short for the photo, or one
// that ended by a close part way, leaves it without its end.
QString AbstractMediaManager::bodyProblem(const CameraFileTransfers::End &end) const
{
    const qint64 size = end.size;
    const qint64 length = end.replyLength;
    const qint64 listedExact = current.listedExact;
    const qint64 listedBound = current.listedBound;
    if (size == 0 && current.knownNotEmpty)
        return tr("The camera sent no bytes of this file (HTTP status %1), which is not empty on the card.")
            .arg(end.replyStatus);
    if (listedExact >= 0 && length >= 0 && length != listedExact)
        return changedOnCameraMessage(length);
    for (const qint64 expected : { length, listedExact }) {
        if (expected >= 0 && size < expected)
            return tr("The download ended after %1 of %2 bytes.").arg(size).arg(expected);
        if (expected >= 0 && size > expected)
            return tr("The camera sent %1 bytes for a file of %2 bytes.").arg(size).arg(expected);
    }
    if (listedBound >= 0 && size > listedBound)
        return tr("The camera sent %1 bytes for a photo of a group of %2 bytes.").arg(size).arg(listedBound);
    if (current.jpegExpected && listedExact < 0 && !endsAsJpeg(current.partialPath))
        return tr("The photo arrived cut short: it lacks the end of its picture.");
    return QString();
}

// A card swapped or reformatted after the list was read holds other files
// under the same names.
QString AbstractMediaManager::changedOnCameraMessage(qint64 sentSize) const
{
    return tr("The file changed on the camera: the media list gave %1 bytes, the camera now sends %2. The card may "
              "have been changed; refresh the media list and download the file again.")
        .arg(current.listedExact)
        .arg(sentSize);
}

QString AbstractMediaManager::refusalMessage(const CameraFileTransfers::End &end) const
{
    const qint64 listedExact = current.listedExact;
    switch (end.refusal) {
    case BoundedFile::Refusal::PastLimit:
        if (listedExact >= 0 && end.replyLength > listedExact)
            return changedOnCameraMessage(end.replyLength);
        if (listedExact < 0 && current.listedBound >= 0)
            return tr("The camera sent more than the %1 bytes the media list gives for this photo's whole group.")
                .arg(current.listedBound);
        return tr("The camera sent more than the file's %1 bytes.").arg(end.limit);
    case BoundedFile::Refusal::DiskReserve:
        return tr("The camera sent %1 bytes of a file of no known size; the download stopped before the disk "
                  "would keep less than %2 MB free.")
            .arg(end.written)
            .arg(end.diskReserve / (1024 * 1024));
    case BoundedFile::Refusal::None:
        break;
    }
    return end.errorMessage;
}

// A transfer called back ends with its file removed; any other ends the
// running one. A full disk stops the next downloads as well, so the user
// hears of it as of the folder's other problems, not only in the entry's
// status.
void AbstractMediaManager::transferEnded(const CameraFileTransfers::End &end)
{
    if (withdrawn.remove(end.id)) {
        downloadNextMediaInternal();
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
    const bool vouched = end.replyLength >= 0 || current.listedExact >= 0;
    QPointer<MediaDownloadItem> item = currentItem;
    disconnect(cancelConnection);
    disconnect(removedConnection);
    currentItem = nullptr;
    current = {};
    if (problem.isEmpty())
        commitCopy(item, std::move(job), vouched, end.size);
    else if (item)
        endWithoutCopy(item, end.result, problem);
    downloadNextMediaInternal();
}

void AbstractMediaManager::endWithoutCopy(MediaDownloadItem *item, AbstractDownloader::DownloadResult result,
                                          const QString &problem)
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
QString AbstractMediaManager::endProblem(const CameraFileTransfers::End &end, DownloadDisk::Job *job)
{
    if (end.result == AbstractDownloader::DownloadResult_Canceled) {
        discardPartialFile();
        return tr("Download canceled.");
    }
    if (end.result != AbstractDownloader::DownloadResult_Ok) {
        const QString message = refusalMessage(end);
        discardPartialFile();
        return message.isEmpty() ? tr("The download failed.") : message;
    }
    if (!end.descriptor) {
        discardPartialFile();
        return tr("The file could not be written: %1").arg(end.writeError);
    }
    const QString wrongBody = bodyProblem(end);
    if (!wrongBody.isEmpty()) {
        discardPartialFile();
        return wrongBody;
    }
    *job = { end.descriptor->take(), current.partialPath, current.target.folder, current.target.name.baseName,
             current.target.name.suffix };
    current.partialPath.clear();
    return QString();
}

void AbstractMediaManager::commitCopy(MediaDownloadItem *item, DownloadDisk::Job job, bool vouched, qint64 size)
{
    auto copy = std::make_shared<CommittingCopy>();
    copy->item = item;
    copy->vouched = vouched;
    copy->size = size;
    copy->folder = job.folder;
    copy->outcome = DownloadDisk::commit(std::move(job), this, [this, copy] {
        copy->committed = true;
        settleCommittedCopies();
    });
    committingCopies.append(copy);
}

// Entries end in the order of their transfers, as they did when each was
// committed before the next began: a script marks a photo for deletion once
// its RAW twin, fetched ahead of it, has ended.
void AbstractMediaManager::settleCommittedCopies()
{
    while (!committingCopies.isEmpty() && committingCopies.first()->committed) {
        const std::shared_ptr<CommittingCopy> copy = committingCopies.takeFirst();
        settleCopy(*copy, true);
    }
    downloadNextMediaInternal();
}

// The copy is verified when a length the camera gave vouches for its body
// and it is lasting on the disk; only then may the camera's original go,
// which a camera being removed is no longer asked for.
void AbstractMediaManager::settleCopy(const CommittingCopy &committed, bool cameraMayDelete)
{
    const DownloadDisk::Outcome &outcome = *committed.outcome;
    MediaDownloadItem *item = committed.item;
    if (!item)
        return;
    if (!outcome.writeError.isEmpty() || outcome.path.isEmpty()) {
        const QString problem = !outcome.writeError.isEmpty()
                                    ? tr("The file could not be written: %1").arg(outcome.writeError)
                                    : tr("The downloaded file could not be renamed in %1.").arg(committed.folder);
        endWithoutCopy(item, AbstractDownloader::DownloadResult_Error, problem);
        return;
    }
    FinishedCopy copy;
    copy.path = outcome.path;
    copy.verified = committed.vouched && outcome.folderSynced;
    if (!committed.vouched)
        copy.unverifiedReason = tr("The camera sent it without its length, so the copy cannot be verified.");
    else if (!outcome.folderSynced)
        copy.unverifiedReason = tr("The download folder %1 could not be synced to the disk.").arg(committed.folder);
    // Only a file written whole shows the folder sound again; a full disk
    // still lets each next download begin.
    lastReportedFolderProblem.clear();
    item->update_downloadedFilePath(copy.path);
    learnOwnSize(item->media(), committed.size);
    MediaItem *media = item->media();
    if (copy.verified)
        verifiedCopies.insert(copyIdentity(media));
    std::function<QImage()> icon = thumbnails->pictureSourceOf(media);
    item->update_copyVerified(copy.verified);
    QPointer<MediaDownloadItem> guarded = item;
    item->update_downloadStatus(MediaDownloadItem::DS_Finished);
    auto *saveToLibrary = new NewFileEvent(NewFileEvent::NFA_SaveToGallery, copy.path, false, QVariant());
    saveToLibrary->setThumbnailSource(std::move(icon));
    saveToLibrary->setOrigin(item);
    QCoreApplication::postEvent(QCoreApplication::instance(), saveToLibrary);
    if (!cameraMayDelete)
        return;
    if (guarded && guarded->deleteMediaFromCameraAfterDownload())
        deleteAfterDownload(guarded, copy);
    if (copy.verified)
        releaseHeldDeletes();
}

bool AbstractMediaManager::idle() const
{
    return !currentItem && committingCopies.isEmpty();
}

// ---- the camera's originals

// A camera file by its place and what the list said of it, so a file of the
// same name on another card is another file.
QString AbstractMediaManager::copyIdentity(MediaItem *media)
{
    const auto *file = qobject_cast<AbstractFileDirMediaItem *>(media);
    if (!file)
        return QString();
    return QStringLiteral("%1/%2\n%3\n%4")
        .arg(file->directory(), file->filename())
        .arg(media->epochMSecs())
        .arg(media->fileSize());
}

bool AbstractMediaManager::hasVerifiedCopy(MediaItem *media) const
{
    const QString identity = copyIdentity(media);
    return !identity.isEmpty() && verifiedCopies.contains(identity);
}

AbstractFileDirMediaItem *AbstractMediaManager::listedRawTwin(MediaItem *media) const
{
    const auto *photo = qobject_cast<AbstractFileDirMediaItem *>(media);
    if (!photo || !camera)
        return nullptr;
    const QString twinName = rawTwinName(photo->filename());
    if (twinName.isEmpty())
        return nullptr;
    return rawFilesByName.value(rawFileName(photo->directory(), twinName));
}

QString AbstractMediaManager::rawTwinName(const QString &photoName)
{
    if (!photoName.endsWith(QLatin1String(".JPG"), Qt::CaseInsensitive))
        return QString();
    return photoName.left(photoName.size() - 4) + QStringLiteral(".GPR");
}

AbstractFileDirMediaItem *AbstractMediaManager::rawTwinWithoutCopy(MediaItem *photo) const
{
    AbstractFileDirMediaItem *twin = listedRawTwin(photo);
    return twin && !hasVerifiedCopy(twin) ? twin : nullptr;
}

AbstractMediaManager::TwinKnowledge AbstractMediaManager::rawTwinKnowledge(MediaItem *) const
{
    return TwinKnowledge::Known;
}

void AbstractMediaManager::whenRawTwinsKnown(const std::function<void()> &then)
{
    if (then)
        QTimer::singleShot(0, this, then);
}

bool AbstractMediaManager::mayDeleteFromCamera(MediaItem *media, QString *why) const
{
    QString reason;
    if (!hasVerifiedCopy(media)) {
        reason = tr("No verified copy of it is on this computer.");
    } else if (const TwinKnowledge twin = rawTwinKnowledge(media); twin != TwinKnowledge::Known) {
        reason = twin == TwinKnowledge::Pending
                     ? tr("The camera has not said yet whether it has a RAW twin, which the camera would delete with it.")
                     : tr("The camera did not answer whether it has a RAW twin, which the camera would delete with it.");
    } else if (AbstractFileDirMediaItem *twin = listedRawTwin(media)) {
        if (!hasVerifiedCopy(twin))
            reason = tr("Its RAW twin %1 has no verified copy yet, and the camera deletes the two together.")
                         .arg(twin->filename());
    }
    if (why)
        *why = reason;
    return reason.isEmpty();
}

void AbstractMediaManager::deleteAfterDownload(MediaDownloadItem *item, const FinishedCopy &copy)
{
    QString why = copy.unverifiedReason;
    if (why.isEmpty())
        mayDeleteFromCamera(item->media(), &why);
    if (!camera || !why.isEmpty()) {
        keepOnCamera(item, why);
        // Held until the camera has said whether a twin exists; it may go then.
        if (copy.unverifiedReason.isEmpty() && rawTwinKnowledge(item->media()) == TwinKnowledge::Pending
            && !releaseAwaitsTwins) {
            releaseAwaitsTwins = true;
            whenRawTwinsKnown([this] {
                releaseAwaitsTwins = false;
                releaseHeldDeletes();
                if (idle())
                    reportKeptOnCamera();
            });
        }
        return;
    }
    item->update_keptOnCameraReason(QString());
    deleteFromCamera(item->media());
}

void AbstractMediaManager::keepOnCamera(MediaDownloadItem *item, const QString &why)
{
    item->update_keptOnCameraReason(why);
    heldDeletes.append({ item, false, item->media() ? item->media()->getReadablename(false) : QString() });
    // An entry cleared from the queue takes no delete with it: the user hears
    // that its file stays, at once when the queue is idle.
    connect(item, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (idle())
                reportKeptOnCamera();
        });
    });
}

// A photo held back for its RAW twin goes once the twin has its copy too,
// or once the camera has said there is none.
void AbstractMediaManager::releaseHeldDeletes()
{
    const QList<HeldDelete> held = std::exchange(heldDeletes, {});
    for (const HeldDelete &entry : held) {
        QString why;
        if (!entry.entry || !entry.entry->copyVerified() || !camera || !mayDeleteFromCamera(entry.entry->media(), &why)) {
            if (entry.entry && entry.entry->copyVerified() && !why.isEmpty())
                entry.entry->update_keptOnCameraReason(why);
            heldDeletes.append(entry);
            continue;
        }
        entry.entry->update_keptOnCameraReason(QString());
        deleteFromCamera(entry.entry->media());
    }
}

void AbstractMediaManager::deleteFromCamera(MediaItem *media)
{
    cameraDeletes.append(media);
    sendNextCameraDelete();
}

// An item a new reading of the list replaced before its turn stays on the
// camera, listed again by that reading.
void AbstractMediaManager::sendNextCameraDelete()
{
    while (!cameraDeleteSent && !cameraDeletes.isEmpty()) {
        const QPointer<MediaItem> media = cameraDeletes.takeFirst();
        if (!media || !camera)
            continue;
        cameraDeleteSent = true;
        QPointer<AbstractMediaManager> self(this);
        camera->deleteMediaItem(media, [self](AppConstants::CommandResult, const QString &, const QByteArray &) {
            if (!self)
                return;
            self->cameraDeleteSent = false;
            self->sendNextCameraDelete();
        });
    }
}

// Once this camera's queue has run out: one dialog for the files whose
// delete after download was held back since the last one.
void AbstractMediaManager::reportKeptOnCamera()
{
    QStringList lines;
    for (HeldDelete &entry : heldDeletes) {
        if (!entry.entry) {
            lines.append(tr("%1: Its entry left the download queue before its delete could be sent, so it stays on "
                            "the camera.")
                             .arg(entry.name));
            continue;
        }
        // A photo whose twin is still being asked for may yet go: it is told
        // once the camera has answered.
        if (entry.reported || !entry.entry->media() || rawTwinKnowledge(entry.entry->media()) == TwinKnowledge::Pending)
            continue;
        entry.reported = true;
        lines.append(tr("%1: %2").arg(entry.entry->media()->getReadablename(false), entry.entry->keptOnCameraReason()));
    }
    // Only a photo waiting for its twin's copy can still go later.
    heldDeletes.erase(std::remove_if(heldDeletes.begin(), heldDeletes.end(),
                                     [](const HeldDelete &held) { return !held.entry || !held.entry->copyVerified(); }),
                      heldDeletes.end());
    if (lines.isEmpty() || !camera)
        return;
    constexpr int MaxNamed = 10;
    const int more = lines.size() - MaxNamed;
    if (more > 0) {
        lines = lines.mid(0, MaxNamed);
        lines.append(tr("and %1 more.").arg(more));
    }
    emit camera->showMessageDialog(tr("Download"),
                                   tr("These files stay on the camera, although their downloads asked to delete them:")
                                       + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
}

// A group photo or a RAW twin shows its real size once a copy of it is
// whole: in the queue's entry and in the camera's list.
void AbstractMediaManager::learnOwnSize(MediaItem *media, qint64 size)
{
    if (!media)
        return;
    if (AbstractFileDirMediaItem *listed = mediaItemsByKey.value(media->hashKey()))
        listed->update_ownSize(size);
    media->update_ownSize(size);
}

void AbstractMediaManager::discardPartialFile()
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
MediaDownloadItem *AbstractMediaManager::nextPendingEntry()
{
    MediaDownloadManager *queue = MediaDownloadManager::existingInstance();
    if (!queue || !camera)
        return nullptr;
    watchQueue(queue);
    const QList<MediaDownloadItem *> &entries = queue->items();
    const int from = pendingWalkStart ? queue->indexOf(pendingWalkStart) : -1;
    for (int row = qMax(from, 0); row < entries.size(); ++row) {
        MediaDownloadItem *entry = entries.at(row);
        pendingWalkStart = entry;
        if (entry->ptrCamera() == camera.data() && entry->downloadStatus() == MediaDownloadItem::DS_Pending)
            return entry;
    }
    return nullptr;
}

// The camera's pending entries from the next one on, in queue order.
QList<MediaDownloadItem *> AbstractMediaManager::nextPendingEntries(int count)
{
    QList<MediaDownloadItem *> found;
    MediaDownloadItem *first = nextPendingEntry();
    if (!first)
        return found;
    const QList<MediaDownloadItem *> &entries = watchedQueue->items();
    for (int row = watchedQueue->indexOf(first); row < entries.size() && found.size() < count; ++row) {
        MediaDownloadItem *entry = entries.at(row);
        if (entry->ptrCamera() == camera.data() && entry->downloadStatus() == MediaDownloadItem::DS_Pending)
            found << entry;
    }
    return found;
}

void AbstractMediaManager::watchQueue(MediaDownloadManager *queue)
{
    if (watchedQueue == queue)
        return;
    watchedQueue = queue;
    pendingWalkStart.clear();
    const auto restart = [this] {
        pendingWalkStart.clear();
        checkFollowers();
    };
    connect(queue, &QAbstractItemModel::rowsInserted, this, [this, queue](const QModelIndex &, int first) {
        if (pendingWalkStart && first <= queue->indexOf(pendingWalkStart))
            pendingWalkStart.clear();
        checkFollowers();
    });
    connect(queue, &QAbstractItemModel::rowsRemoved, this, [this] { checkFollowers(); });
    connect(queue, &QAbstractItemModel::rowsMoved, this, restart);
    connect(queue, &QAbstractItemModel::layoutChanged, this, restart);
    connect(queue, &QAbstractItemModel::modelReset, this, restart);
}

void AbstractMediaManager::downloadNextMediaInternal()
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
        if (!camera || busy() || committingCopies.size() >= MaxCommittingCopies)
            break;
        if (!MediaDownloadManager::existingInstance())
            break;
        MediaDownloadItem *next = nextPendingEntry();
        if (!next) {
            discardAhead();
            if (committingCopies.isEmpty())
                reportKeptOnCamera();
            break;
        }
        QPointer<MediaDownloadItem> guarded = next;
        camera->startMediaDownload(next);
        // Started, or the camera did not hand it here: either way stop.
        if (currentItem || !guarded || guarded->downloadStatus() == MediaDownloadItem::DS_Pending)
            break;
    }
    startingNext = false;
}
