/*
 * Walks the file list with an index kept between calls, each slice posting the next through the
 * event loop until the list ends. A short list finishes inside start, so queued must be connected
 * before it.
 */
#include "media/downloadbatch.h"

#include "media/mediaitem.h"

#include <QElapsedTimer>

DownloadBatch::DownloadBatch(AbstractCamera *camera, const QList<MediaItem *> &files, const CommandCallback &callback,
                             QObject *parent)
    : QObject(parent)
    , m_camera(camera)
    , m_files(files.cbegin(), files.cend())
    , m_callback(callback)
{
}

void DownloadBatch::start()
{
    queueSlice();
}

void DownloadBatch::queueSlice()
{
    QElapsedTimer clock;
    clock.start();
    const int end = qMin(m_files.size(), m_next + SliceFiles);
    while (m_camera && m_next < end && clock.elapsed() < SliceMs) {
        // A file the list dropped meanwhile (a refresh) is no longer there to fetch.
        if (MediaItem *file = m_files.at(m_next))
            m_camera->createMediaDownloadItem(file, m_callback, false, QString());
        // Dropped files count too: 250 files end slices at 100, 200 and 250 unless time cuts one
        // short.
        ++m_next;
    }
    if (m_camera && m_next < m_files.size()) {
        QMetaObject::invokeMethod(this, &DownloadBatch::queueSlice, Qt::QueuedConnection);
        return;
    }
    // A camera gone midway ends the batch without the signal.
    if (m_camera)
        emit queued();
    deleteLater();
}
