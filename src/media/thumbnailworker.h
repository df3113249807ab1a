#pragma once

#include "storage/databasemanager.h"

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QTimer>

// Decodes, scales and encodes the thumbnails of one camera's list and stores
// them, on a thread of its own: a large picture takes the better part of a
// second to decode, and a batch of writes waits for the disk, neither of which
// the window or the downloads may wait for. Pictures reach the database
// together in one transaction every half second.
//
// Its slots are called queued from the owner's thread; the pictures go back
// through its signals.
class ThumbnailWorker : public QObject
{
    Q_OBJECT
public:
    // Fetched pictures reach the database together, at most this long
    // after the first of them or once there are this many.
    static constexpr int SaveDelayMs = 500;
    static constexpr int SaveBatch = 64;
    // Which stored pictures were shown is written less often: it only
    // orders what a full store drops first.
    static constexpr int ShownDelayMs = 5000;

    // Pictures are decoded to fit into a square of side box.
    explicit ThumbnailWorker(int box);

    // Called from any thread: the bytes of a picture decoded but not yet
    // stored; empty when there is none.
    QByteArray unsavedBytes(uint key) const;

public Q_SLOTS:
    // The camera's reply for key; epoch is the database's thumbnail epoch
    // when it arrived.
    void decode(uint key, const QByteArray &data, quint32 epoch);
    // The stored picture of key, which is being shown.
    void load(uint key);
    // Stores what waits, now.
    void flush();
    // Stores what waits and stops its timer; the last call before the
    // thread ends.
    void finish();

Q_SIGNALS:
    // Pictures come fitted to the grid's box (DisplayThumbnail).
    // A null picture with the reason when the reply held no usable one.
    void decoded(uint key, const QImage &picture, const QString &refusal);
    // A null picture when none is stored.
    void loaded(uint key, const QImage &picture);

private:
    void scheduleFlush(int delayMs);

    const int m_box;
    QTimer *m_timer = nullptr;
    mutable QMutex m_mutex;
    DatabaseManager::ThumbnailBatch m_batch;
};
