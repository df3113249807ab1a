/*
 * Decides which media items hold a decoded picture and which thumbnail the camera is asked for
 * next. A changed view or a call of want queues update, which gathers the rows near the screen,
 * empties the others' icons and has the worker thread load stored pictures. Then pump requests one
 * missing thumbnail, near rows first, the rest in view order. The answer comes back through
 * received, which frees the way for the next request and passes the bytes to the worker. Between
 * these steps items travel as keys and are looked up again, since an item may be gone by then.
 */
#include "media/mediathumbnails.h"

#include "camera/abstractcamera.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/abstractmediamanager.h"
#include "media/mediaitemmodel.h"
#include "media/thumbnailworker.h"
#include "storage/databasemanager.h"
#include "storage/thumbnailimage.h"

#include <QDebug>
#include <QThread>

MediaThumbnails::MediaThumbnails(AbstractMediaManager *manager)
    : QObject(manager)
    , m_manager(manager)
{
    AbstractCamera *camera = manager->servedCamera();
    m_list = camera ? camera->mediaItems() : nullptr;
    // Without a camera there is no list: rowCount then gives 0, so nothing is near and nothing is
    // fetched.
    if (!m_list)
        return;
    connect(m_list, &MediaItemModel::shownRowsChanged, this, &MediaThumbnails::followView);
    // Without a view the list's own order counts.
    auto listOrderChanged = [this] {
        // With a view, the signals connected in followView report the order instead.
        if (!m_view)
            orderChanged();
    };
    connect(m_list, &QAbstractItemModel::rowsInserted, this, listOrderChanged);
    connect(m_list, &QAbstractItemModel::rowsRemoved, this, listOrderChanged);
    connect(m_list, &QAbstractItemModel::modelReset, this, listOrderChanged);
    // A view may have said what it shows before the manager was made.
    followView();
}

MediaThumbnails::~MediaThumbnails()
{
    stopWorker();
}

// Made on first use: most cameras' lists are never shown with thumbnails.
ThumbnailWorker *MediaThumbnails::worker()
{
    if (m_worker)
        return m_worker;
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("thumbnails"));
    // Made without a parent, because an object with a parent cannot be moved to another thread;
    // stopWorker deletes it.
    m_worker = new ThumbnailWorker(AbstractMediaManager::ThumbnailMaxSize);
    m_worker->moveToThread(m_thread);
    connect(m_worker, &ThumbnailWorker::decoded, this, &MediaThumbnails::decoded);
    connect(m_worker, &ThumbnailWorker::loaded, this, &MediaThumbnails::loaded);
    m_thread->start();
    return m_worker;
}

void MediaThumbnails::stopWorker()
{
    if (!m_worker)
        return;
    // The blocking call needs the worker's event loop still running, so it comes before quit. Only
    // after wait has returned is no code running in that thread, and the worker can be deleted
    // from here.
    QMetaObject::invokeMethod(m_worker, &ThumbnailWorker::finish, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    m_worker = nullptr;
}

MediaThumbnails::State MediaThumbnails::stateOf(const AbstractFileDirMediaItem *item)
{
    return State(item->m_thumbnailState);
}

void MediaThumbnails::setState(AbstractFileDirMediaItem *item, State state)
{
    item->m_thumbnailState = state;
}

void MediaThumbnails::want(AbstractFileDirMediaItem *item)
{
    // Unknown makes show look in the store again if the item is near when the queued update runs.
    setState(item, Unknown);
    scheduleUpdate();
}

void MediaThumbnails::clear()
{
    // Emptying m_loading makes loaded drop the answers still under way. The count m_decoding
    // stays, as decoded counts down each outstanding answer when it arrives.
    m_near.clear();
    m_nearKeys.clear();
    m_held.clear();
    m_loading.clear();
    m_farRow = 0;
    m_fetching = false;
}

// A finished download hands its thumbnail on: the bytes not yet stored are
// taken now, the store is read when the picture is asked for.
std::function<QImage()> MediaThumbnails::pictureSourceOf(MediaItem *media) const
{
    if (!media || !media->icon().isNull()) {
        const QImage icon = media ? media->icon() : QImage();
        return [icon] { return icon; };
    }
    const uint key = media->hashKey();
    const QByteArray unsaved = m_worker ? m_worker->unsavedBytes(key) : QByteArray();
    const int box = AbstractMediaManager::ThumbnailMaxSize;
    // The function captures values, neither this object nor the item, so it may be called after
    // both are gone.
    return [unsaved, key, box] {
        QByteArray bytes = unsaved;
        DatabaseManager *database = DatabaseManager::instance();
        if (bytes.isEmpty() && database && database->hasThumbnail(key))
            bytes = database->loadThumbnailData(key);
        return bytes.isEmpty() ? QImage() : ThumbnailImage::decode(bytes, QSize(box, box));
    };
}

bool MediaThumbnails::isStored(uint key) const
{
    DatabaseManager *database = DatabaseManager::instance();
    // Bytes the worker has not yet saved count as stored; otherwise a thumbnail just received
    // would be asked of the camera again.
    return (database && database->hasThumbnail(key)) || (m_worker && !m_worker->unsavedBytes(key).isEmpty());
}

// ---- the view

void MediaThumbnails::followView()
{
    QAbstractProxyModel *view = m_list ? m_list->shownView() : nullptr;
    // Only a view of this very list tells its order.
    if (view && view->sourceModel() != m_list)
        view = nullptr;
    // Signals are rewired only for another view; mere scrolling keeps m_farRow and goes straight
    // to the update.
    if (view != m_view) {
        for (const QMetaObject::Connection &connection : qAsConst(m_viewConnections))
            disconnect(connection);
        m_viewConnections.clear();
        m_view = view;
        if (view) {
            m_viewConnections << connect(view, &QAbstractItemModel::rowsInserted, this, &MediaThumbnails::orderChanged)
                              << connect(view, &QAbstractItemModel::rowsRemoved, this, &MediaThumbnails::orderChanged)
                              << connect(view, &QAbstractItemModel::layoutChanged, this, &MediaThumbnails::orderChanged)
                              << connect(view, &QAbstractItemModel::modelReset, this, &MediaThumbnails::orderChanged);
        }
        m_farRow = 0;
    }
    scheduleUpdate();
}

void MediaThumbnails::orderChanged()
{
    // Rows may have moved, so the far walk starts over. Rows with a known state cost no look-up on
    // the way.
    m_farRow = 0;
    scheduleUpdate();
}

int MediaThumbnails::rowCount() const
{
    if (m_view)
        return m_view->rowCount();
    return m_list ? m_list->count() : 0;
}

AbstractFileDirMediaItem *MediaThumbnails::itemAt(int row) const
{
    MediaItem *media = nullptr;
    if (m_view)
        media = m_list->at(m_view->mapToSource(m_view->index(row, 0)).row());
    else if (m_list)
        media = m_list->at(row);
    auto *item = qobject_cast<AbstractFileDirMediaItem *>(media);
    return item && item->mediaManager() == m_manager ? item : nullptr;
}

// The rows on screen, then those after them, then those before them.
QVector<AbstractFileDirMediaItem *> MediaThumbnails::nearItems() const
{
    QVector<AbstractFileDirMediaItem *> items;
    const int count = rowCount();
    if (count == 0 || !m_list)
        return items;
    int first = m_list->firstShownRow();
    int last = m_list->lastShownRow();
    if (!m_view || last < first) {
        first = 0;
        last = DefaultShownRows - 1;
    }
    // The range may be older than the list's present length: with 10 rows left, 20 to 25 becomes 9
    // to 9.
    first = qBound(0, first, count - 1);
    last = qBound(first, last, count - 1);
    // One screenful each way, but at least MinNearRows. With rows 100 to 159 shown in a long list
    // and a minimum of no more than 60, the order is 100 to 159, 160 to 219, then 99 down to 40.
    const int margin = qMax(MinNearRows, last - first + 1);
    auto add = [this, &items](int row) {
        if (AbstractFileDirMediaItem *item = itemAt(row))
            items.append(item);
    };
    for (int row = first; row <= last; ++row)
        add(row);
    for (int row = last + 1; row <= qMin(count - 1, last + margin); ++row)
        add(row);
    for (int row = first - 1; row >= qMax(0, first - margin); --row)
        add(row);
    return items;
}

// ---- holding pictures

void MediaThumbnails::scheduleUpdate()
{
    if (m_updatePending)
        return;
    // Many requests in one turn of the event loop end in a single update.
    m_updatePending = true;
    QMetaObject::invokeMethod(this, &MediaThumbnails::update, Qt::QueuedConnection);
}

void MediaThumbnails::update()
{
    m_updatePending = false;
    const QVector<AbstractFileDirMediaItem *> near = nearItems();
    m_near.clear();
    m_nearKeys.clear();
    for (AbstractFileDirMediaItem *item : near) {
        m_near.append(item->m_tableKey);
        m_nearKeys.insert(item->m_tableKey);
    }
    // A dropped picture leaves its item's state at Stored, so show loads it again once the row
    // comes near.
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (m_nearKeys.contains(*it)) {
            ++it;
            continue;
        }
        if (AbstractFileDirMediaItem *item = m_manager->itemForKey(*it))
            item->update_icon(QImage());
        it = m_held.erase(it);
    }
    for (AbstractFileDirMediaItem *item : near)
        show(item);
    // Runs after show, which has just marked the near items the store does not hold as Missing.
    pump();
}

// A near item shows the database's picture where it holds one; the worker
// reads and decodes it.
void MediaThumbnails::show(AbstractFileDirMediaItem *item)
{
    const uint key = item->m_tableKey;
    const State state = stateOf(item);
    // Missing and Fetching items are the business of pump, and Failed ones are left alone. A key
    // already held or loading needs no second read.
    if ((state != Unknown && state != Stored) || m_held.contains(key) || m_loading.contains(key))
        return;
    if (!isStored(key)) {
        setState(item, Missing);
        return;
    }
    m_loading.insert(key);
    ThumbnailWorker *reader = worker();
    QMetaObject::invokeMethod(reader, [reader, key] { reader->load(key); }, Qt::QueuedConnection);
}

void MediaThumbnails::loaded(uint key, const QImage &picture)
{
    if (!m_loading.remove(key))
        return;
    AbstractFileDirMediaItem *item = m_manager->itemForKey(key);
    if (!item)
        return;
    if (picture.isNull()) {
        // Gone from the store meanwhile (cleared, or made room for others).
        setState(item, Missing);
        // The pump of the update that asked for this picture has already run, so the newly missing
        // item needs another.
        schedulePump();
        return;
    }
    setState(item, Stored);
    hold(item, picture);
}

void MediaThumbnails::hold(AbstractFileDirMediaItem *item, const QImage &picture)
{
    // The view may have moved on while the picture was decoded; a picture kept here would be held
    // for a row no longer near.
    if (!m_nearKeys.contains(item->m_tableKey))
        return;
    item->update_icon(picture);
    m_held.insert(item->m_tableKey);
}

// ---- fetching

void MediaThumbnails::schedulePump()
{
    if (m_pumpPending)
        return;
    m_pumpPending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_pumpPending = false;
        pump();
    }, Qt::QueuedConnection);
}

void MediaThumbnails::pump()
{
    if (m_fetching || !m_manager->servedCamera())
        return;
    AbstractFileDirMediaItem *next = nextNear();
    if (!next)
        next = nextFar();
    if (!next)
        return;
    // Both marks are set before the request, so that even an answer given within the call finds
    // them in place.
    setState(next, Fetching);
    m_fetching = true;
    m_manager->fetchThumbnail(next);
}

AbstractFileDirMediaItem *MediaThumbnails::nextNear() const
{
    // The list m_near keeps the order of importance from nearItems; m_nearKeys serves for
    // membership tests.
    for (const uint key : m_near) {
        AbstractFileDirMediaItem *item = m_manager->itemForKey(key);
        if (item && stateOf(item) == Missing)
            return item;
    }
    return nullptr;
}

// The next row in the view's order whose thumbnail the database does not
// hold; a long run of stored ones is looked through over several turns of
// the event loop.
AbstractFileDirMediaItem *MediaThumbnails::nextFar()
{
    const int count = rowCount();
    for (int lookups = 0; m_farRow < count; ++m_farRow) {
        AbstractFileDirMediaItem *item = itemAt(m_farRow);
        if (!item)
            continue;
        if (stateOf(item) == Unknown) {
            // The walk stops without stepping past the current row. Were LookupsPerTurn 3 and all
            // rows stored but Unknown, rows 0 to 2 would be looked up and the next turn would go
            // on at row 3.
            if (lookups++ == LookupsPerTurn) {
                schedulePump();
                return nullptr;
            }
            setState(item, isStored(item->m_tableKey) ? Stored : Missing);
        }
        // m_farRow stays on the returned row; the next walk passes it, as pump has set it to
        // Fetching.
        if (stateOf(item) == Missing)
            return item;
    }
    return nullptr;
}

void MediaThumbnails::received(uint key, const QByteArray &data)
{
    // One request at a time: whatever ended, the next may go.
    m_fetching = false;
    AbstractFileDirMediaItem *item = m_manager->itemForKey(key);
    // The camera works on the next thumbnail while this one is decoded and
    // stored.
    pump();
    if (!item)
        return;
    DatabaseManager *database = DatabaseManager::instance();
    // Read on arrival, so decode gets the value of this moment however long it waits in the
    // worker's queue.
    const quint32 epoch = database ? database->thumbnailEpoch() : 0;
    ++m_decoding;
    ThumbnailWorker *decoder = worker();
    QMetaObject::invokeMethod(decoder, [decoder, key, data, epoch] { decoder->decode(key, data, epoch); },
                              Qt::QueuedConnection);
}

void MediaThumbnails::decoded(uint key, const QImage &picture, const QString &refusal)
{
    // Counted before the item is looked up, so that the answer for a vanished item still balances
    // the count made in received.
    --m_decoding;
    AbstractFileDirMediaItem *item = m_manager->itemForKey(key);
    if (!item)
        return;
    if (picture.isNull()) {
        qDebug().noquote() << "Thumbnail of" << item->filename() << "refused:" << refusal;
        // Failed rather than Missing, or pump would request the same refused thumbnail again and
        // again.
        setState(item, Failed);
        return;
    }
    setState(item, Stored);
    hold(item, picture);
}
