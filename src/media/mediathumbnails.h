#pragma once

#include <functional>

#include <QImage>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QVector>

class AbstractFileDirMediaItem;
class AbstractMediaManager;
class MediaItem;
class MediaItemModel;
class QAbstractProxyModel;
class QThread;
class ThumbnailWorker;

// The thumbnails of one camera's media list: which one is fetched next, and
// which decoded pictures are held.
//
// They are fetched one at a time in the order of the view that shows the
// list (MediaItemModel::showRows): the rows on screen first, then the rows
// near them, then all others in the view's order; a scroll puts the rows
// that come into view first again. A thumbnail the database holds is read
// from there and never fetched. Decoded pictures are held for the rows near
// the screen only; the others come back from the database when they scroll
// into view, so the memory does not grow with the card. Pictures are decoded,
// encoded and stored by a worker on a thread of its own (ThumbnailWorker); the
// list gets the finished picture.
class MediaThumbnails : public QObject
{
    Q_OBJECT
public:
    // Where an item's thumbnail stands.
    enum State : quint8 {
        NotWanted = 0, // listed without thumbnails
        Unknown,       // whether the database holds it is not known yet
        Stored,        // fetched, or found in the database
        Missing,       // not in the database: to be fetched
        Fetching,
        Failed         // fetched without a usable picture; not asked again for this list
    };

    // Rows near the screen on either side, held and fetched before the
    // others: a screenful, and at least this many.
    static constexpr int MinNearRows = 24;
    // Until a view says which rows it shows, its first rows count as shown.
    static constexpr int DefaultShownRows = 48;
    // Database look-ups per turn of the event loop while looking for the
    // next thumbnail to fetch among the rows far from the screen.
    static constexpr int LookupsPerTurn = 200;
    // Fetched pictures reach the database together, at most this long
    // after the first of them.
    static constexpr int SaveDelayMs = 500;

    explicit MediaThumbnails(AbstractMediaManager *manager);
    // Pictures not yet saved are saved now.
    ~MediaThumbnails() override;

    // A listed item of the manager's whose thumbnail is wanted.
    void want(AbstractFileDirMediaItem *item);
    // The reply to the fetch made under key, possibly empty.
    void received(uint key, const QByteArray &data);
    // The list is cleared: nothing fetched or held belongs to it any more.
    void clear();

    // The thumbnail a copy of a listed item shows: its own, else the stored
    // one, read and decoded only when the source is called (on any thread;
    // it keeps no hold of this object).
    std::function<QImage()> pictureSourceOf(MediaItem *media) const;
    // Until the worker has handed back what it was given, for a test.
    bool isBusy() const { return !m_loading.isEmpty() || m_decoding > 0; }

private:
    static State stateOf(const AbstractFileDirMediaItem *item);
    static void setState(AbstractFileDirMediaItem *item, State state);

    void followView();
    void orderChanged();
    void scheduleUpdate();
    void update();
    void schedulePump();
    void pump();
    int rowCount() const;
    AbstractFileDirMediaItem *itemAt(int row) const;
    QVector<AbstractFileDirMediaItem *> nearItems() const;
    void show(AbstractFileDirMediaItem *item);
    bool isStored(uint key) const;
    ThumbnailWorker *worker();
    void stopWorker();
    void decoded(uint key, const QImage &picture, const QString &refusal);
    void loaded(uint key, const QImage &picture);
    void hold(AbstractFileDirMediaItem *item, const QImage &picture);
    AbstractFileDirMediaItem *nextNear() const;
    AbstractFileDirMediaItem *nextFar();

    AbstractMediaManager *m_manager;
    QPointer<MediaItemModel> m_list;
    QPointer<QAbstractProxyModel> m_view;
    QList<QMetaObject::Connection> m_viewConnections;
    // The keys of the rows near the screen, those on screen first.
    QVector<uint> m_near;
    QSet<uint> m_nearKeys;
    // The keys of the items whose picture this holds.
    QSet<uint> m_held;
    // The first row of the view not yet looked at for a fetch.
    int m_farRow = 0;
    bool m_fetching = false;
    bool m_updatePending = false;
    bool m_pumpPending = false;
    // Keys whose stored picture the worker reads.
    QSet<uint> m_loading;
    int m_decoding = 0;
    QThread *m_thread = nullptr;
    ThumbnailWorker *m_worker = nullptr;
};
