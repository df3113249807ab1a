#include "media/mediadownloaditem.h"

#include "camera/abstractcamera.h"

MediaDownloadItem::MediaDownloadItem(MediaItem *media, QObject *parent)
    : QObject(parent)
    , m_downloadStatus(DS_Pending)
    , m_media(media ? media->clone(nullptr) : nullptr)
{
    // The change signal names the status type as its class sees it; queued
    // connections and signal spies look it up by that name.
    qRegisterMetaType<DownloadStatus>("DownloadStatus");
    if (m_media)
        m_media->setParent(this);
    connect(this, &MediaDownloadItem::cancelDownload, this, &MediaDownloadItem::cancelIfPending);
}

QString MediaDownloadItem::getStringForDownloadStatus(DownloadStatus status) const
{
    switch (status) {
    case DS_Pending:
        return tr("Pending");
    case DS_Downloading:
        return tr("Downloading");
    case DS_Canceled:
        return tr("Canceled");
    case DS_Failed:
        return tr("Failed");
    case DS_Finished:
        return tr("Finished");
    }
    return QString();
}

bool MediaDownloadItem::hasEnded() const
{
    return m_downloadStatus == DS_Canceled || m_downloadStatus == DS_Failed || m_downloadStatus == DS_Finished;
}

AbstractCamera *MediaDownloadItem::ptrCamera() const
{
    return m_ptrCamera.data();
}

bool MediaDownloadItem::update_ptrCamera(AbstractCamera *ptrCamera)
{
    if (m_ptrCamera == ptrCamera)
        return false;
    if (m_ptrCamera)
        disconnect(m_ptrCamera, &QObject::destroyed, this, nullptr);
    m_ptrCamera = ptrCamera;
    if (ptrCamera)
        connect(ptrCamera, &QObject::destroyed, this, [this] { emit ptrCameraChanged(nullptr); });
    emit ptrCameraChanged(ptrCamera);
    return true;
}

// A transfer that has started is cancelled by the media code, and an ended
// entry keeps its status.
void MediaDownloadItem::cancelIfPending()
{
    if (m_downloadStatus == DS_Pending)
        update_downloadStatus(DS_Canceled);
}
