/*
 * Queues camera downloads, shows them as table rows and hooks the queue into the camera and
 * application manager classes through function pointers registered at application start. A request
 * enters through makeMediaDownloadItem, which hands back an entry still open for the same file or
 * makes one, lists it and has the camera start it. From then on the entry's status signal drives
 * the record of finished files, the repainted row and the caller's callback. Lookups by file key
 * use m_byKey, which append fills and openDownloadOf prunes, so a removed entry can linger there
 * until its key is looked up again.
 */
#include "media/mediadownloadmanager.h"

#include "app/abstractappmanager.h"
#include "camera/abstractcamera.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/abstractmediamanager.h"
#include "media/downloadedmedia.h"
#include "media/fileitem.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <memory>

MediaDownloadManager::MediaDownloadManager(QObject *parent)
    : ObjectListModel<MediaDownloadItem>(parent)
    , m_downloaded(new DownloadedMedia(this))
{
}

namespace {
// Turns null by itself when the queue is destroyed with its parent, so existingInstance() then
// returns null instead of a dangling pointer.
QPointer<MediaDownloadManager> g_queue;
}

// The parent counts only in the call that makes the queue; later calls get the existing one with
// its parent unchanged.
MediaDownloadManager *MediaDownloadManager::instance(QObject *parent)
{
    if (!g_queue)
        g_queue = new MediaDownloadManager(parent);
    return g_queue;
}

MediaDownloadManager *MediaDownloadManager::existingInstance()
{
    return g_queue;
}

void MediaDownloadManager::append(MediaDownloadItem *item)
{
    if (!item)
        return;
    // Filled in once, on arrival: a later change of the queue's folder does not move entries
    // already queued.
    if (item->targetPath().isEmpty())
        item->update_targetPath(targetPath());
    // The finished file is recorded before the row is announced, so a view that repaints on the
    // signal already finds the record.
    connect(item, &MediaDownloadItem::downloadStatusChanged, this, [this, item] {
        recordFinished(item);
        updateItemRow(item);
    });
    connect(item, &MediaDownloadItem::downloadProgressChanged, this, [this, item] { updateItemRow(item); });
    ObjectListModel<MediaDownloadItem>::append(item);
    // Inserting keeps older entries with the same key, such as an ended download of the file that
    // is still listed.
    if (item->media())
        m_byKey.insert(item->media()->hashKey(), item);
}

int MediaDownloadManager::openDownloadCount() const
{
    int count = 0;
    for (const MediaDownloadItem *item : items()) {
        if (!item->hasEnded())
            ++count;
    }
    return count;
}

QString MediaDownloadManager::stillDownloadingText(int count)
{
    if (count == 1)
        return tr("One file is still being downloaded.");
    return tr("%1 files are still being downloaded.").arg(count);
}

// The first such entry in queue order; entries gone from the list are
// forgotten on the way.
MediaDownloadItem *MediaDownloadManager::openDownloadOf(const AbstractCamera *camera, uint key) const
{
    MediaDownloadItem *first = nullptr;
    int firstRow = -1;
    // Entries with equal keys lie next to each other in the hash, so the walk ends at the first
    // other key.
    for (auto it = m_byKey.find(key); it != m_byKey.end() && it.key() == key;) {
        MediaDownloadItem *item = it.value();
        const int row = item ? indexOf(item) : -1;
        // Covers both an entry that was deleted, whose guarded pointer is null, and one taken off
        // the list but still alive.
        if (row < 0) {
            it = m_byKey.erase(it);
            continue;
        }
        const bool open = item->ptrCamera() == camera && !item->hasEnded() && item->media()
            && item->media()->hashKey() == key;
        // The hash does not hold equal keys in queue order, so the lowest row is kept: of open
        // entries met at rows 7 and 3, the one at row 3 is returned.
        if (open && (!first || row < firstRow)) {
            first = item;
            firstRow = row;
        }
        ++it;
    }
    return first;
}

void MediaDownloadManager::recordFinished(MediaDownloadItem *item)
{
    if (item->downloadStatus() == MediaDownloadItem::DS_Finished && item->ptrCamera() && item->media())
        m_downloaded->add(item->ptrCamera(), item->media()->hashKey());
}

int MediaDownloadManager::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant MediaDownloadManager::headerData(int section, Qt::Orientation orientation, int role) const
{
    // An empty value here leaves the rows without the numbers a table would otherwise show beside
    // them.
    if (role == Qt::DisplayRole && orientation == Qt::Vertical)
        return QVariant();
    if (role == Qt::DisplayRole) {
        switch (section) {
        case FileColumn:
            return tr("File");
        case StatusColumn:
            return tr("Status");
        case ProgressColumn:
            return tr("Progress");
        }
    }
    return ObjectListModel<MediaDownloadItem>::headerData(section, orientation, role);
}

QVariant MediaDownloadManager::data(const QModelIndex &index, int role) const
{
    // An invalid index gives a null item, which fails each test below and ends in the base class,
    // as do the progress column and other roles.
    const MediaDownloadItem *item = index.isValid() ? at(index.row()) : nullptr;
    if (item && role == Qt::DisplayRole && index.column() == FileColumn)
        return item->media() ? item->media()->getReadablename(false) : QString();
    if (item && role == Qt::DisplayRole && index.column() == StatusColumn)
        return item->getStringForDownloadStatus(item->downloadStatus());
    if (item && role == Qt::ForegroundRole && index.column() == StatusColumn) {
        switch (item->downloadStatus()) {
        case MediaDownloadItem::DS_Pending:
            return QBrush(Qt::darkYellow);
        case MediaDownloadItem::DS_Downloading:
        case MediaDownloadItem::DS_Finished:
            return QBrush(Qt::green);
        case MediaDownloadItem::DS_Canceled:
        case MediaDownloadItem::DS_Failed:
            return QBrush(Qt::red);
        }
    }
    return ObjectListModel<MediaDownloadItem>::data(index, role);
}

void MediaDownloadManager::updateItemRow(MediaDownloadItem *item)
{
    const int row = indexOf(item);
    // An entry taken off the list can still send signals, but has no row to repaint.
    if (row < 0)
        return;
    emit dataChanged(index(row, FileColumn), index(row, ProgressColumn), { Qt::DisplayRole, Qt::ForegroundRole });
}

// Pending entries first: a running transfer that ends starts its camera's
// next pending entry, which must already be cancelled by then. A finished
// entry whose delete after download is not sent yet keeps its original.
void MediaDownloadManager::cancelAllDownloads()
{
    // Guarded copies, because the slots a cancel runs may change the list or delete entries during
    // these loops. The status is read again at each entry, so one that began downloading during
    // the pending pass is caught by the next.
    const QList<QPointer<MediaDownloadItem>> snapshot(items().cbegin(), items().cend());
    for (MediaDownloadItem::DownloadStatus status : { MediaDownloadItem::DS_Pending, MediaDownloadItem::DS_Downloading }) {
        for (const QPointer<MediaDownloadItem> &item : snapshot) {
            if (item && item->downloadStatus() == status)
                emit item->cancelDownload();
        }
    }
    // Runs last, so that it also sees entries that ended during the two passes above.
    for (const QPointer<MediaDownloadItem> &item : snapshot) {
        if (item && item->hasEnded() && item->deleteFromCameraPending())
            emit item->cancelDownload();
    }
}

QSet<uint> MediaDownloadManager::openDownloadKeys(const AbstractCamera *camera) const
{
    QSet<uint> keys;
    for (MediaDownloadItem *item : items()) {
        if (item->ptrCamera() == camera && !item->hasEnded() && item->media())
            keys.insert(item->media()->hashKey());
    }
    return keys;
}

QSet<uint> MediaDownloadManager::unverifiedDownloadKeys(const AbstractCamera *camera) const
{
    QSet<uint> unverified;
    // One verified copy outweighs every other attempt, whatever their order: a file that failed
    // once and was then downloaded with a verified copy is in both sets and drops out of the
    // result.
    QSet<uint> verified;
    for (MediaDownloadItem *item : items()) {
        if (item->ptrCamera() != camera || !item->hasEnded() || !item->media())
            continue;
        (item->copyVerified() ? verified : unverified).insert(item->media()->hashKey());
    }
    return unverified.subtract(verified);
}

void MediaDownloadManager::removeEndedDownloads()
{
    // The key index is left alone here; openDownloadOf drops the stale pointers when it meets
    // them.
    removeWhere([](const MediaDownloadItem *item) { return item->hasEnded(); });
}

namespace {

// A cancelled download is an error to its caller too, and the caller hears
// of its download's end once.
void callWhenEnded(AbstractCamera* camera, MediaDownloadItem* item, const CommandCallback& callback)
{
    // Shared on the heap because the lambda's own captures are constant. The connection outlives
    // the first end, so without the flag a second end status would call back again.
    auto answered = std::make_shared<bool>(false);
    // With the camera as context, the callback is no longer called once the camera is destroyed.
    QObject::connect(item, &MediaDownloadItem::downloadStatusChanged, camera,
            [callback, answered](MediaDownloadItem::DownloadStatus status) {
                if (*answered)
                    return;
                if (status == MediaDownloadItem::DS_Finished) {
                    *answered = true;
                    callback(AppConstants::CR_Success, QString(), QByteArray());
                } else if (status == MediaDownloadItem::DS_Failed || status == MediaDownloadItem::DS_Canceled) {
                    *answered = true;
                    callback(AppConstants::CR_Error, QString(), QByteArray());
                }
            });
}

// The camera base's download operation (AbstractCamera::createMediaDownloadItem),
// kept with the queue and the item it makes.
MediaDownloadItem* makeMediaDownloadItem(AbstractCamera* camera, MediaItem* media, const CommandCallback& callback,
                                         bool deleteMediaFromCameraAfterDownload, const QString& targetPath)
{
    if (!media) {
        // A caller waiting for its download must still hear that none came.
        if (callback)
            QTimer::singleShot(0, camera, [callback] {
                // Runs from the event loop, after the caller has received the null result, and not
                // at all if the camera is gone by then.
                callback(AppConstants::CR_Error, AbstractCamera::tr("There is no media file to download."),
                         QByteArray());
            });
        return nullptr;
    }
    // A file already waiting or being downloaded is not fetched twice: its
    // entry serves this caller too.
    MediaDownloadManager* queue = MediaDownloadManager::instance();
    // The open entry keeps the folder and the delete choice it was queued with; this call's values
    // are not applied to it.
    if (MediaDownloadItem* open = queue->openDownloadOf(camera, media->hashKey())) {
        if (callback)
            callWhenEnded(camera, open, callback);
        return open;
    }
    auto* item = new MediaDownloadItem(media, nullptr);
    item->update_deleteMediaFromCameraAfterDownload(deleteMediaFromCameraAfterDownload);
    // May be empty; append() then puts in the queue's folder.
    item->update_targetPath(targetPath);
    // The card is noted now, while the list the file came from is at hand; the entry keeps the id
    // when that list changes.
    if (auto* file = qobject_cast<AbstractFileDirMediaItem*>(media)) {
        if (AbstractMediaManager* manager = file->mediaManager())
            item->setCardId(manager->mediaList().cardId());
    }
    // Connected before the start below, so that a download ending at once is still reported.
    if (callback)
        callWhenEnded(camera, item, callback);
    // Set before the entry is listed, since the lookups by camera match on it and a finish without
    // a camera is not recorded.
    item->update_ptrCamera(camera);
    queue->append(item);
    // Comes last because the camera's media code takes its work from the queue, where the entry
    // must already stand.
    camera->startMediaDownload(item);
    return item;
}

// The application manager's queue, made by it with the folder of its setting.
MediaDownloadManager* makeQueue(QObject* parent, const QString& folder)
{
    MediaDownloadManager* queue = MediaDownloadManager::instance(parent);
    queue->set_targetPath(folder);
    return queue;
}

QString stillDownloadingText(const MediaDownloadManager* queue)
{
    const int open = queue->openDownloadCount();
    // An empty text tells the caller that nothing is open and there is nothing to ask.
    return open == 0 ? QString() : MediaDownloadManager::stillDownloadingText(open);
}

void tellSavedPath(QObject* origin, const QString& path)
{
    // An origin that is not a queue entry is ignored.
    if (auto* entry = qobject_cast<MediaDownloadItem*>(origin))
        entry->update_downloadedFilePath(path);
}

uint localFileKey(const QString& path)
{
    // The item is made only to compute the key and is deleted on return.
    const std::unique_ptr<FileItem> kept(FileItem::fromLocalFile(QFileInfo(path)));
    return kept->hashKey();
}

void installCameraDownloads()
{
    AbstractCamera::setMediaDownloadMaker(&makeMediaDownloadItem);
    AbstractAppManager::MediaServices services;
    services.makeQueue = &makeQueue;
    services.stillDownloadingText = &stillDownloadingText;
    services.tellSavedPath = &tellSavedPath;
    services.localFileKey = &localFileKey;
    AbstractAppManager::setMediaServices(services);
    // The application manager's meta-object knows its mediaDownloader
    // property by name only; pages read the property through this registration.
    qRegisterMetaType<MediaDownloadManager*>();
}

} // namespace

// Qt runs this while the application object is constructed, so the hooks are in place for cameras
// and managers made after it.
Q_COREAPP_STARTUP_FUNCTION(installCameraDownloads)
