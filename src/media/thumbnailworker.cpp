#include "media/thumbnailworker.h"

#include "media/displaythumbnail.h"
#include "storage/thumbnailimage.h"

#include <QMutexLocker>

#include <utility>

ThumbnailWorker::ThumbnailWorker(int box)
    : m_box(box)
{
}

QByteArray ThumbnailWorker::unsavedBytes(uint key) const
{
    QMutexLocker locker(&m_mutex);
    for (const auto &picture : m_batch.pictures) {
        if (picture.first == key)
            return picture.second;
    }
    return QByteArray();
}

void ThumbnailWorker::decode(uint key, const QByteArray &data, quint32 epoch)
{
    QString refusal;
    const QImage picture = ThumbnailImage::decode(data, QSize(m_box, m_box), &refusal);
    if (picture.isNull()) {
        emit decoded(key, picture, refusal);
        return;
    }
    // Handed over before the store: the window need not wait for the disk,
    // and at the size it is shown, so that the window scales nothing.
    emit decoded(key, DisplayThumbnail::fitted(picture), QString());
    if (!DatabaseManager::instance())
        return;
    const QByteArray stored = ThumbnailImage::compact(data, picture);
    int waiting = 0;
    {
        QMutexLocker locker(&m_mutex);
        // Pictures of before a clear must not be mixed with those after it.
        if (epoch != m_batch.epoch && !m_batch.pictures.isEmpty()) {
            m_batch.pictures.clear();
            m_batch.shown.clear();
        }
        m_batch.epoch = epoch;
        m_batch.pictures.append(qMakePair(key, stored));
        waiting = m_batch.pictures.size();
    }
    if (waiting >= SaveBatch)
        flush();
    else
        scheduleFlush(SaveDelayMs);
}

void ThumbnailWorker::load(uint key)
{
    QByteArray bytes = unsavedBytes(key);
    DatabaseManager *database = DatabaseManager::instance();
    if (bytes.isEmpty() && database)
        bytes = database->loadThumbnailData(key);
    // A stored row may come from an imported file: read as any outside
    // picture.
    const QImage picture = bytes.isEmpty() ? QImage() : ThumbnailImage::decode(bytes, QSize(m_box, m_box));
    emit loaded(key, DisplayThumbnail::fitted(picture));
    if (picture.isNull() || !database)
        return;
    {
        QMutexLocker locker(&m_mutex);
        if (m_batch.pictures.isEmpty())
            m_batch.epoch = database->thumbnailEpoch();
        m_batch.shown.append(key);
    }
    scheduleFlush(ShownDelayMs);
}

void ThumbnailWorker::scheduleFlush(int delayMs)
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &ThumbnailWorker::flush);
    }
    if (!m_timer->isActive() || m_timer->remainingTime() > delayMs)
        m_timer->start(delayMs);
}

void ThumbnailWorker::flush()
{
    if (m_timer)
        m_timer->stop();
    DatabaseManager::ThumbnailBatch batch;
    {
        QMutexLocker locker(&m_mutex);
        batch = m_batch;
    }
    if (DatabaseManager *database = DatabaseManager::instance())
        database->saveThumbnailBatch(batch);
    // Taken out only once stored, so that a picture is always found either
    // here or in the database.
    QMutexLocker locker(&m_mutex);
    m_batch.pictures.remove(0, qMin(batch.pictures.size(), m_batch.pictures.size()));
    m_batch.shown.remove(0, qMin(batch.shown.size(), m_batch.shown.size()));
}

void ThumbnailWorker::finish()
{
    flush();
    delete m_timer;
    m_timer = nullptr;
}
