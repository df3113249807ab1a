/*
 * Keeps a camera's media list and passes the work on its items to helpers: thumbnails, downloads
 * and delete rules each have an object of their own. A listed file goes through listItem(), which
 * completes the item, adds it to the list and, if wanted, asks for its picture. Thumbnails are
 * requested by key and come back by key through storeThumbnail(). While a batch of items is being
 * added, the camera's address is read once and reused. Several methods at the end are defaults
 * that answer at once.
 */
#include "media/abstractmediamanager.h"

#include "camera/abstractipcamera.h"
#include "media/cameradeleterules.h"
#include "media/cameradownloadrunner.h"
#include "media/mediathumbnails.h"
#include "media/thumbnaildownloader.h"

#include <QTimer>

#include <utility>

AbstractMediaManager::AbstractMediaManager(AbstractCamera* camera, QObject* parent,
                                           QNetworkAccessManager* networkAccessManager)
    : QObject(parent)
    , m_cameraPort(80)
    , camera(camera)
    , networkAccessManager(networkAccessManager)
    , thumbnails(new MediaThumbnails(this))
    , m_list(this)
    , m_deleteRules(new CameraDeleteRules(this))
    , m_downloads(new CameraDownloadRunner(this))
{
}

// The runner and the rules ask the manager for the camera as they go.
AbstractMediaManager::~AbstractMediaManager()
{
    // Done in the body because the members, camera among them, still exist here; they are
    // destroyed only after it ends. The downloads go before the delete rules.
    delete std::exchange(m_downloads, nullptr);
    delete std::exchange(m_deleteRules, nullptr);
}

void AbstractMediaManager::clear()
{
    // The downloader is made on first need, so it may not exist yet. Media downloads are not
    // touched here.
    m_list.clear();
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
    // Anything ahead of the first brace is cut off before parsing: 'ok{"a":1}' is parsed as
    // '{"a":1}'. Without a brace the reply goes in whole, and the parser decides what to make of
    // it.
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
    // Name and folder go into hashKey(), and the name also decides the media type that goes into
    // it, so they are set before the item is handed to the list.
    item->update_filename(filename);
    item->update_directory(directory);
    item->update_ip(cameraIp());
    item->update_port(cameraPort());
    m_list.append(item);
    m_list.key(item);
    // The picture comes from the database or the camera once the item is
    // on screen or near it, or when its turn comes among the others.
    if (loadThumbnail)
        thumbnails->want(item);
    return item;
}

void AbstractMediaManager::fetchThumbnail(AbstractFileDirMediaItem *item)
{
    if (!item)
        return;
    // The connection is made together with the downloader, so one finished thumbnail is not
    // delivered several times.
    if (!thumbnailDownloader) {
        thumbnailDownloader = createThumbnailDownloader();
        connect(thumbnailDownloader.data(), &AbstractThumbnailDownloader::thumbnailFinished, this,
                &AbstractMediaManager::storeThumbnail);
    }
    // The request carries the key and not the item's pointer, so a picture that arrives after the
    // item has been deleted refers to nothing that is gone.
    thumbnailDownloader->fetch(thumbnailUrl(item), item->hashKey());
}

void AbstractMediaManager::storeThumbnail(uint key, const QByteArray &data)
{
    thumbnails->received(key, data);
}

void AbstractMediaManager::removeMediaItem(uint key)
{
    m_list.remove(key);
}

void AbstractMediaManager::reserveItems(int count)
{
    m_list.reserve(count);
}

QString AbstractMediaManager::cameraIp() const
{
    // During a batch the stored address is used, which gives the batch's items the same one and
    // saves a lookup for each. Outside a batch, a camera that is gone or is not an IP camera gives
    // an empty string.
    if (m_list.batching())
        return batchIp;
    const auto* ipCamera = qobject_cast<AbstractIPCamera*>(camera.data());
    return ipCamera ? ipCamera->ip() : QString();
}

void AbstractMediaManager::beginItemBatch()
{
    // Must come before beginBatch(): once the list is batching, cameraIp() returns batchIp itself,
    // and the address of an earlier batch would be kept.
    batchIp = cameraIp();
    m_list.beginBatch();
}

void AbstractMediaManager::endItemBatch()
{
    m_list.endBatch();
}

void AbstractMediaManager::discardItemBatch()
{
    m_list.discardBatch();
}

std::function<QImage()> AbstractMediaManager::pictureSourceOf(MediaItem* media) const
{
    return thumbnails->pictureSourceOf(media);
}

// ---- downloads

void AbstractMediaManager::startMediaDownload(MediaDownloadItem* item)
{
    m_downloads->start(item);
}

void AbstractMediaManager::downloadNextMediaInternal()
{
    m_downloads->startNext();
}

MediaDownloadItem* AbstractMediaManager::currentDownload() const
{
    return m_downloads->currentDownload();
}

bool AbstractMediaManager::downloadsIdle() const
{
    return m_downloads->idle();
}

int AbstractMediaManager::transferInactivityTimeout() const
{
    return m_downloads->inactivityTimeout();
}

void AbstractMediaManager::setTransferInactivityTimeout(int ms)
{
    m_downloads->setInactivityTimeout(ms);
}

qint64 AbstractMediaManager::diskReserve() const
{
    return m_downloads->diskReserve();
}

void AbstractMediaManager::setDiskReserve(qint64 bytes)
{
    m_downloads->setDiskReserve(bytes);
}

void AbstractMediaManager::deleteFromCamera(MediaItem *item, const CommandCallback &callback)
{
    // The rules work on lists, so the single item is wrapped in one and the first outcome is taken
    // as its own. The lambda holds a copy of the callback, which stays usable after this method
    // returns.
    m_deleteRules->deleteChosen({ item }, {}, nullptr, [callback](const QList<CameraDeleteRules::Outcome> &outcomes) {
        const CameraDeleteRules::Outcome &outcome = outcomes.first();
        if (!callback)
            return;
        // Only Deleted counts as success; other outcomes are reported as an error with the reason,
        // as in "A.JPG stays on the camera: locked". The two-argument arg() fills both places in
        // one pass, so a "%2" within a name is left alone.
        if (outcome.kind == CameraDeleteRules::Outcome::Deleted)
            callback(AppConstants::CR_Success, QString(), QByteArray());
        else
            callback(AppConstants::CR_Error, tr("%1 stays on the camera: %2").arg(outcome.name, outcome.reason),
                     QByteArray());
    });
}

// ---- RAW twins

AbstractMediaManager::TwinKnowledge AbstractMediaManager::rawTwinKnowledge(MediaItem *) const
{
    // The default does not look at the item: it reports the question as settled, so a caller has
    // nothing to wait for.
    return TwinKnowledge::Known;
}

void AbstractMediaManager::whenRawTwinsKnown(const std::function<void()> &then)
{
    // Even though the answer is known already, the call is put off to the next turn of the event
    // loop, so the caller finishes its own work before "then" runs. With this as the context, the
    // call is dropped if the manager is destroyed first.
    if (then)
        QTimer::singleShot(0, this, then);
}
