#include "media/abstractmediamanager.h"

#include "camera/abstractipcamera.h"
#include "camera/httpdownloader.h"
#include "media/boundedfile.h"
#include "media/mediadownloadmanager.h"
#include "media/mediafilenames.h"
#include "media/mediaitemmodel.h"
#include "media/mediathumbnails.h"
#include "media/thumbnaildownloader.h"
#include "platform/ios/newfileevent.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

QString candidatePath(const QString &folder, const QString &base, const QString &suffix, qint64 n)
{
    return n < 0 ? QStringLiteral("%1/%2.%3").arg(folder, base, suffix)
                 : QStringLiteral("%1/%2_%3.%4").arg(folder, base).arg(n).arg(suffix);
}

// Far more names than a folder of downloads ever holds; past this the folder
// is not one to write into.
constexpr qint64 MaxNameAttempts = 100000;

// The download folders whose abandoned partial files this run removed.
QSet<QString> &sweptFolders()
{
    static QSet<QString> folders;
    return folders;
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
    releaseKeyedItems();
    if (downloader) {
        downloader->disconnect(this);
        downloader->cancelDownload();
    }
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
    if (auto *http = qobject_cast<HttpDownloader *>(downloader.data()))
        http->setInactivityTimeout(ms);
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
    return new ThumbnailDownloader(this, networkAccessManager);
}

AbstractDownloader *AbstractMediaManager::createDownloader()
{
    return new HttpDownloader(this, networkAccessManager);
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
    if (listedSize == ListedSize::KeyOnly)
        item->update_ownSize(0);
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
    if (previous && previous != item)
        previous->m_keyTable = nullptr;
    item->m_keyTable = this;
    item->m_tableKey = key;
}

void AbstractMediaManager::forgetKeyedItem(AbstractFileDirMediaItem *item)
{
    mediaItemsByKey.remove(item->m_tableKey, item);
    item->m_keyTable = nullptr;
}

void AbstractMediaManager::releaseKeyedItems()
{
    mediaItemsByKey.forEach([](AbstractFileDirMediaItem *item) { item->m_keyTable = nullptr; });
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
    if (AbstractFileDirMediaItem *item = mediaItemsByKey.remove(key))
        item->m_keyTable = nullptr;
}

// ---- downloads

void AbstractMediaManager::startMediaDownload(MediaDownloadItem *item)
{
    if (!item || item->downloadStatus() != MediaDownloadItem::DS_Pending)
        return;
    if (currentItem || targetFile || (downloader && downloader->isBusy()))
        return;
    if (!downloader) {
        downloader = createDownloader();
        if (auto *http = qobject_cast<HttpDownloader *>(downloader.data()))
            http->setInactivityTimeout(m_transferInactivityTimeout);
        // One connection for the manager's life: the downloader reports only
        // the transfer this manager started, and its end also runs when the
        // entry was removed from the queue meanwhile.
        connect(downloader.data(), &AbstractDownloader::downloadFinished, this,
                &AbstractMediaManager::transferFinished);
        connect(downloader.data(), &AbstractDownloader::downloadProgress, this,
                &AbstractMediaManager::transferProgress);
    }
    startTransfer(item);
}

bool AbstractMediaManager::startTransfer(MediaDownloadItem *item)
{
    auto *media = qobject_cast<AbstractFileDirMediaItem *>(item->media());
    if (!media) {
        failBeforeTransfer(item, tr("The entry holds no camera file."));
        return false;
    }
    const LocalMediaName name = LocalMediaName::fromCameraName(media->filename());
    if (!name.valid) {
        failBeforeTransfer(item, tr("The camera's file name \"%1\" cannot be used for a local file.")
                                     .arg(media->filename().toHtmlEscaped()));
        return false;
    }
    const QString folder = QDir::cleanPath(item->targetPath());
    if (item->targetPath().isEmpty()) {
        failBeforeTransfer(item, tr("No download folder is set."));
        return false;
    }
    if (!QDir().mkpath(folder)) {
        const QString message = tr("The download folder %1 cannot be created.").arg(folder);
        reportTargetFolderProblem(message);
        failBeforeTransfer(item, message);
        return false;
    }
    removeAbandonedPartialFiles(folder);

    // The free final name whose ".part" name is free too; the partial file is
    // created exclusively, so two transfers never share one.
    auto *file = new BoundedFile(media->ownSize(), m_diskReserve);
    QString finalPath;
    for (qint64 n = -1; n < MaxNameAttempts && finalPath.isEmpty(); ++n) {
        const QString candidate = candidatePath(folder, name.baseName, name.suffix, n);
        if (QFile::exists(candidate) || QFile::exists(candidate + PartialFileSuffix))
            continue;
        file->setFileName(candidate + PartialFileSuffix);
        if (file->open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
            finalPath = candidate;
            break;
        }
        if (!QFile::exists(candidate + PartialFileSuffix))
            break;
    }
    if (finalPath.isEmpty()) {
        const QString message = tr("The file cannot be created in %1: %2").arg(folder, file->errorString());
        delete file;
        reportTargetFolderProblem(message);
        failBeforeTransfer(item, message);
        return false;
    }

    targetFile = file;
    partialPath = file->fileName();
    targetFolder = folder;
    finalBaseName = name.baseName;
    finalSuffix = name.suffix;
    announcedSize = -1;
    currentItem = item;
    item->update_errorMessage(QString());
    item->update_downloadedFilePath(finalPath);
    cancelConnection = connect(item, &MediaDownloadItem::cancelDownload, downloader.data(),
                               &AbstractDownloader::cancelDownload);
    removedConnection = connect(item, &QObject::destroyed, this, [this] {
        if (downloader)
            downloader->cancelDownload();
    });
    item->update_downloadStatus(MediaDownloadItem::DS_Downloading);
    // A listener of the status may have cancelled the entry already.
    if (currentItem == item && item->downloadStatus() == MediaDownloadItem::DS_Downloading && targetFile)
        downloader->download(media->getUrl(), false, targetFile, QByteArray(), QNetworkAccessManager::GetOperation);
    return true;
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
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty() || sweptFolders().contains(canonicalFolder))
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

// A full disk stops the next downloads as well, so the user hears of it
// as of the folder's other problems, not only in the entry's status. A write
// the disk cut short leaves no error on the file; the downloader saw it.
QString AbstractMediaManager::targetWriteProblem() const
{
    const auto *http = qobject_cast<HttpDownloader *>(downloader.data());
    const bool flushed = targetFile->flush() && targetFile->error() == QFileDevice::NoError;
    if (flushed && !(http && http->deviceRefusedBytes()))
        return QString();
    return tr("Files cannot be written in the download folder %1; the disk may be full.").arg(targetFolder);
}

void AbstractMediaManager::transferProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesTotal < 1 || !currentItem)
        return;
    announcedSize = bytesTotal;
    currentItem->update_downloadProgress(int(double(bytesReceived) / double(bytesTotal) * 100.0));
}

// The reply's announced length is what the body must match; the file's own
// size, where the list gave it (the partial file's limit), must hold too.
// Where neither is known a transfer that ended without error is whole.
QString AbstractMediaManager::sizeProblemAtEnd(qint64 size) const
{
    for (const qint64 expected : { announcedSize, targetFile->limit() }) {
        if (expected > 0 && size < expected)
            return tr("The download ended after %1 of %2 bytes.").arg(size).arg(expected);
        if (expected > 0 && size > expected)
            return tr("The camera sent %1 bytes for a file of %2 bytes.").arg(size).arg(expected);
    }
    return QString();
}

QString AbstractMediaManager::refusalMessage(BoundedFile::Refusal refusal, const QString &errorMessage) const
{
    switch (refusal) {
    case BoundedFile::Refusal::PastLimit:
        return tr("The camera sent more than the file's %1 bytes.").arg(targetFile->limit());
    case BoundedFile::Refusal::DiskReserve:
        return tr("The camera sent %1 bytes of a file of no known size; the download stopped before the disk "
                  "would keep less than %2 MB free.")
            .arg(targetFile->size())
            .arg(targetFile->diskReserve() / (1024 * 1024));
    case BoundedFile::Refusal::None:
        break;
    }
    return errorMessage;
}

void AbstractMediaManager::transferFinished(QIODevice *, AbstractDownloader::DownloadResult result,
                                            const QString &errorMessage)
{
    if (!targetFile)
        return;
    // The transfer ended at the write its file refused: the camera sent more
    // than the file holds. Any other refused write is the disk's.
    const BoundedFile::Refusal refusal = targetFile->refusal();
    const QString diskProblem = refusal == BoundedFile::Refusal::None ? targetWriteProblem() : QString();
    if (!diskProblem.isEmpty())
        reportTargetFolderProblem(diskProblem);
    QString finalPath;
    const QString message = refusalMessage(refusal, errorMessage);
    const QString problem = finishPartialFile(result, message, &finalPath);
    QPointer<MediaDownloadItem> item = currentItem;
    disconnect(cancelConnection);
    disconnect(removedConnection);
    currentItem = nullptr;
    if (item) {
        if (result == AbstractDownloader::DownloadResult_Canceled) {
            item->update_downloadedFilePath(QString());
            item->update_downloadStatus(MediaDownloadItem::DS_Canceled);
        } else if (!problem.isEmpty()) {
            qDebug().noquote() << "Media download error:" << problem;
            item->update_downloadedFilePath(QString());
            item->update_errorMessage(problem);
            item->update_downloadStatus(MediaDownloadItem::DS_Failed);
        } else {
            // Only a file written whole shows the folder sound again; a full
            // disk still lets each next download begin.
            lastReportedFolderProblem.clear();
            item->update_downloadedFilePath(finalPath);
            learnOwnSize(item->media(), QFileInfo(finalPath).size());
            MediaItem *media = item->media();
            const QImage icon = thumbnails->pictureOf(media);
            const bool deleteFromCamera = item->deleteMediaFromCameraAfterDownload();
            item->update_downloadStatus(MediaDownloadItem::DS_Finished);
            auto *saveToLibrary = new NewFileEvent(NewFileEvent::NFA_SaveToGallery, finalPath, false,
                                                   QVariant::fromValue(icon));
            saveToLibrary->setOrigin(item);
            QCoreApplication::postEvent(QCoreApplication::instance(), saveToLibrary);
            // Only a verified local copy lets the camera's original go.
            if (deleteFromCamera && camera && item && item->media())
                camera->deleteMediaItem(item->media(), [](AppConstants::CommandResult, const QString &,
                                                          const QByteArray &) {});
        }
    }
    downloadNextMediaInternal();
}

// Ends the partial file; on success it is renamed to its free final name.
// Returns the problem that failed the download, empty on success.
QString AbstractMediaManager::finishPartialFile(AbstractDownloader::DownloadResult result,
                                                const QString &errorMessage, QString *finalPath)
{
    if (result == AbstractDownloader::DownloadResult_Canceled) {
        discardPartialFile();
        return tr("Download canceled.");
    }
    if (result != AbstractDownloader::DownloadResult_Ok) {
        discardPartialFile();
        return errorMessage.isEmpty() ? tr("The download failed.") : errorMessage;
    }
    // Closing clears an error that an earlier write left, so look first.
    const bool flushed = targetFile->flush() && targetFile->error() == QFileDevice::NoError;
    QString writeError = flushed ? QString() : targetFile->errorString();
    targetFile->close();
    if (writeError.isEmpty() && targetFile->error() != QFileDevice::NoError)
        writeError = targetFile->errorString();
    if (!writeError.isEmpty()) {
        const QString message = tr("The file could not be written: %1").arg(writeError);
        discardPartialFile();
        return message;
    }
    const QString wrongSize = sizeProblemAtEnd(QFileInfo(partialPath).size());
    if (!wrongSize.isEmpty()) {
        discardPartialFile();
        return wrongSize;
    }
    // The planned name may have been taken meanwhile (by the photo library's
    // copy of an earlier download of the same name, say).
    QString renamed;
    for (qint64 n = -1; n < MaxNameAttempts && renamed.isEmpty(); ++n) {
        const QString candidate = candidatePath(targetFolder, finalBaseName, finalSuffix, n);
        if (QFile::exists(candidate) || (QFile::exists(candidate + PartialFileSuffix) && candidate + PartialFileSuffix != partialPath))
            continue;
        if (QFile::rename(partialPath, candidate))
            renamed = candidate;
        else if (!QFile::exists(candidate))
            break;
    }
    if (renamed.isEmpty()) {
        const QString message = tr("The downloaded file could not be renamed in %1.").arg(targetFolder);
        discardPartialFile();
        return message;
    }
    delete targetFile;
    targetFile = nullptr;
    partialPath.clear();
    *finalPath = renamed;
    return QString();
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
    if (!targetFile)
        return;
    targetFile->close();
    if (!partialPath.isEmpty())
        QFile::remove(partialPath);
    delete targetFile;
    targetFile = nullptr;
    partialPath.clear();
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
        if (!camera || currentItem || targetFile || (downloader && downloader->isBusy()))
            break;
        MediaDownloadManager *queue = MediaDownloadManager::existingInstance();
        if (!queue)
            break;
        MediaDownloadItem *next = nullptr;
        const QList<MediaDownloadItem *> entries = queue->items();
        for (MediaDownloadItem *entry : entries) {
            if (entry->ptrCamera() == camera.data() && entry->downloadStatus() == MediaDownloadItem::DS_Pending) {
                next = entry;
                break;
            }
        }
        if (!next)
            break;
        QPointer<MediaDownloadItem> guarded = next;
        camera->startMediaDownload(next);
        // Started, or the camera did not hand it here: either way stop.
        if (currentItem || !guarded || guarded->downloadStatus() == MediaDownloadItem::DS_Pending)
            break;
    }
    startingNext = false;
}
