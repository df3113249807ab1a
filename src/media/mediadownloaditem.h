#pragma once

#include "media/mediaitem.h"
#include "qmlmodels/propertyhelpers.h"

#include <QPointer>

class AbstractCamera;

// One entry of the download queue: its own copy of the camera's media item,
// the camera that serves it, the folder it goes to, and how far it got. The
// camera's media code moves it from pending through downloading to an end.
class MediaDownloadItem : public QObject
{
    Q_OBJECT
public:
    enum DownloadStatus { DS_Pending = 0, DS_Downloading = 1, DS_Canceled = 2, DS_Failed = 3, DS_Finished = 4 };
    Q_ENUM(DownloadStatus)

private:
    LV_READONLY_PROPERTY(DownloadStatus, downloadStatus)
    LV_READONLY_PROPERTY(QString, targetPath)
    LV_READONLY_PROPERTY(MediaItem *, media)
    // Held by a guarded pointer: an entry can outlive a camera that was
    // removed from the camera list, and must not point at it then.
    Q_PROPERTY(AbstractCamera *ptrCamera READ ptrCamera NOTIFY ptrCameraChanged)
    LV_READONLY_PROPERTY(int, downloadProgress)
    LV_READONLY_PROPERTY(QString, downloadedFilePath)
    LV_READONLY_PROPERTY(bool, deleteMediaFromCameraAfterDownload)
    // Why a failed download failed, for the user; empty otherwise.
    LV_READONLY_PROPERTY(QString, errorMessage)
    // The finished file is whole by what the camera said of it (its reply's
    // length or the list's exact size) and is synced to the disk with its
    // folder: only such a copy lets the camera's original go.
    LV_READONLY_PROPERTY(bool, copyVerified)
    // Why the camera's original stays although the entry asked to delete it
    // after the download; empty otherwise.
    LV_READONLY_PROPERTY(QString, keptOnCameraReason)
    // The whole body arrived, and its copy is being synced to the disk.
    LV_READONLY_PROPERTY(bool, savingCopy)
    // The delete after download waits to be sent (for its confirmation, or
    // a copy of its RAW twin); a cancel keeps the original.
    LV_READONLY_PROPERTY(bool, deleteFromCameraPending)

public:
    // Keeps a clone of media, never media itself.
    explicit MediaDownloadItem(MediaItem *media, QObject *parent = nullptr);

    AbstractCamera *ptrCamera() const;
    // The card the file was listed from, as its camera's list names it;
    // its delete after download belongs to that card.
    QString cardId() const { return m_cardId; }
    void setCardId(const QString &id) { m_cardId = id; }

    Q_INVOKABLE QString getStringForDownloadStatus(DownloadStatus status) const;
    bool hasEnded() const;

public Q_SLOTS:
    bool update_ptrCamera(AbstractCamera *ptrCamera);

Q_SIGNALS:
    void ptrCameraChanged(AbstractCamera *ptrCamera);
    // A request to cancel this download; a running transfer is cancelled by
    // the media code that listens to it.
    void cancelDownload();

private:
    void cancelIfPending();

    QPointer<AbstractCamera> m_ptrCamera;
    QString m_cardId;
};

Q_DECLARE_METATYPE(MediaDownloadItem::DownloadStatus)
