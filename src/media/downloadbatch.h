#pragma once

#include "camera/abstractcamera.h"

#include <QList>
#include <QObject>
#include <QPointer>

class MediaItem;

// Queues many files of one camera for download a slice at a time, with the
// event loop turning between slices: a thousand entries made in one go held
// the window for most of a tenth of a second. Each file goes through the
// camera's createMediaDownloadItem as one queued alone would, kept on the
// camera and into the queue's own folder, as the media browser asks. The first
// slice is queued at once, so a few files are all queued when start returns.
// The batch deletes itself once every file is queued, or its camera is gone.
class DownloadBatch : public QObject
{
    Q_OBJECT
public:
    // A slice ends with this many files, or once it has taken this long.
    static constexpr int SliceFiles = 100;
    static constexpr int SliceMs = 8;

    DownloadBatch(AbstractCamera *camera, const QList<MediaItem *> &files, const CommandCallback &callback,
                  QObject *parent = nullptr);

    void start();

Q_SIGNALS:
    // Every file is queued, in the order given.
    void queued();

private:
    void queueSlice();

    QPointer<AbstractCamera> m_camera;
    QList<QPointer<MediaItem>> m_files;
    CommandCallback m_callback;
    int m_next = 0;
};
