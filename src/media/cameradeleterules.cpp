#include "media/cameradeleterules.h"

#include "camera/abstractcamera.h"
#include "media/abstractfiledirmediaitem.h"
#include "media/abstractmediamanager.h"
#include "media/cameramedialist.h"
#include "media/mediadownloaditem.h"

#include <QTimer>

#include <algorithm>
#include <utility>

CameraDeleteRules::CameraDeleteRules(AbstractMediaManager* manager)
    : QObject(manager)
    , m_manager(manager)
{}

AbstractCamera* CameraDeleteRules::camera() const
{
    return m_manager->servedCamera();
}

bool CameraDeleteRules::downloadsIdle() const
{
    return m_manager->downloadsIdle();
}

void CameraDeleteRules::copySettled(MediaDownloadItem* entry, bool verified, const QString& unverifiedReason)
{
    if (verified)
        verifiedCopies.insert(copyIdentity(entry->media()));
    if (entry->deleteMediaFromCameraAfterDownload())
        deleteAfterDownload(entry, unverifiedReason);
    if (verified)
        releaseHeldDeletes();
}

void CameraDeleteRules::queueRanOut()
{
    reportKeptOnCamera();
}

// A camera file by its place and what the list said of it, so a file of the
// same name on another card is another file.
QString CameraDeleteRules::copyIdentity(MediaItem* media)
{
    const auto* file = qobject_cast<AbstractFileDirMediaItem*>(media);
    if (!file)
        return QString();
    return QStringLiteral("%1/%2\n%3\n%4") .arg(file->directory(), file->filename()).arg(media->epochMSecs()).arg(media->fileSize());
}

bool CameraDeleteRules::hasVerifiedCopy(MediaItem* media) const
{
    const QString identity = copyIdentity(media);
    return !identity.isEmpty() && verifiedCopies.contains(identity);
}

AbstractFileDirMediaItem* CameraDeleteRules::listedRawTwin(MediaItem* media) const
{
    return m_manager->mediaList().rawTwinOf(qobject_cast<AbstractFileDirMediaItem*>(media));
}

AbstractFileDirMediaItem* CameraDeleteRules::rawTwinWithoutCopy(MediaItem* photo) const
{
    AbstractFileDirMediaItem* twin = listedRawTwin(photo);
    return twin && !hasVerifiedCopy(twin) ? twin : nullptr;
}

bool CameraDeleteRules::mayDeleteFromCamera(MediaItem* media, QString* why) const
{
    QString reason;
    if (!hasVerifiedCopy(media)) {
        reason = tr("No verified copy of it is on this computer.");
    } else if (const AbstractMediaManager::TwinKnowledge twin = m_manager->rawTwinKnowledge(media);
               twin != AbstractMediaManager::TwinKnowledge::Known) {
        reason = twin == AbstractMediaManager::TwinKnowledge::Pending
            ? tr("The camera has not said yet whether it has a RAW twin, which the camera would delete with it.")
            : tr("The camera did not answer whether it has a RAW twin, which the camera would delete with it.");
    } else if (AbstractFileDirMediaItem* twin = listedRawTwin(media)) {
        if (!hasVerifiedCopy(twin))
            reason = tr("Its RAW twin %1 has no verified copy yet, and the camera deletes the two together.")
                         .arg(twin->filename());
    }
    if (why)
        *why = reason;
    return reason.isEmpty();
}

void CameraDeleteRules::deleteAfterDownload(MediaDownloadItem* item, const QString& unverifiedReason)
{
    QString why = unverifiedReason;
    if (why.isEmpty())
        mayDeleteFromCamera(item->media(), &why);
    if (!camera() || !why.isEmpty()) {
        keepOnCamera(item, why);
        // Held until the camera has said whether a twin exists; it may go then.
        if (unverifiedReason.isEmpty()
            && m_manager->rawTwinKnowledge(item->media()) == AbstractMediaManager::TwinKnowledge::Pending
            && !releaseAwaitsTwins) {
            releaseAwaitsTwins = true;
            m_manager->whenRawTwinsKnown([this] {
                releaseAwaitsTwins = false;
                releaseHeldDeletes();
                if (downloadsIdle())
                    reportKeptOnCamera();
            });
        }
        return;
    }
    item->update_keptOnCameraReason(QString());
    deleteFromCamera(item->media());
}

void CameraDeleteRules::keepOnCamera(MediaDownloadItem* item, const QString& why)
{
    item->update_keptOnCameraReason(why);
    heldDeletes.append({item, false, item->media() ? item->media()->getReadablename(false) : QString()});
    // An entry cleared from the queue takes no delete with it: the user hears
    // that its file stays, at once when the queue is idle.
    connect(item, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (downloadsIdle())
                reportKeptOnCamera();
        });
    });
}

// A photo held back for its RAW twin goes once the twin has its copy too,
// or once the camera has said there is none.
void CameraDeleteRules::releaseHeldDeletes()
{
    const QList<HeldDelete> held = std::exchange(heldDeletes, {});
    for (const HeldDelete& entry : held) {
        QString why;
        if (!entry.entry || !entry.entry->copyVerified() || !camera()
            || !mayDeleteFromCamera(entry.entry->media(), &why)) {
            if (entry.entry && entry.entry->copyVerified() && !why.isEmpty())
                entry.entry->update_keptOnCameraReason(why);
            heldDeletes.append(entry);
            continue;
        }
        entry.entry->update_keptOnCameraReason(QString());
        deleteFromCamera(entry.entry->media());
    }
}

void CameraDeleteRules::deleteFromCamera(MediaItem* media)
{
    cameraDeletes.append(media);
    sendNextCameraDelete();
}

// An item a new reading of the list replaced before its turn stays on the
// camera, listed again by that reading.
void CameraDeleteRules::sendNextCameraDelete()
{
    while (!cameraDeleteSent && !cameraDeletes.isEmpty()) {
        const QPointer<MediaItem> media = cameraDeletes.takeFirst();
        if (!media || !camera())
            continue;
        cameraDeleteSent = true;
        QPointer<CameraDeleteRules> self(this);
        camera()->deleteMediaItem(media, [self](AppConstants::CommandResult, const QString&, const QByteArray&) {
            if (!self)
                return;
            self->cameraDeleteSent = false;
            self->sendNextCameraDelete();
        });
    }
}

// Once this camera's queue has run out: one dialog for the files whose
// delete after download was held back since the last one.
void CameraDeleteRules::reportKeptOnCamera()
{
    QStringList lines;
    for (HeldDelete& entry : heldDeletes) {
        if (!entry.entry) {
            lines.append(tr("%1: Its entry left the download queue before its delete could be sent, so it stays on "
                            "the camera.")
                             .arg(entry.name));
            continue;
        }
        // A photo whose twin is still being asked for may yet go: it is told
        // once the camera has answered.
        if (entry.reported || !entry.entry->media()
            || m_manager->rawTwinKnowledge(entry.entry->media()) == AbstractMediaManager::TwinKnowledge::Pending)
            continue;
        entry.reported = true;
        lines.append(tr("%1: %2").arg(entry.entry->media()->getReadablename(false), entry.entry->keptOnCameraReason()));
    }
    // Only a photo waiting for its twin's copy can still go later.
    heldDeletes.erase(std::remove_if(heldDeletes.begin(), heldDeletes.end(),
                                     [](const HeldDelete& held) { return !held.entry || !held.entry->copyVerified(); }),
                      heldDeletes.end());
    if (lines.isEmpty() || !camera())
        return;
    constexpr int MaxNamed = 10;
    const int more = lines.size() - MaxNamed;
    if (more > 0) {
        lines = lines.mid(0, MaxNamed);
        lines.append(tr("and %1 more.").arg(more));
    }
    emit camera()->showMessageDialog(
        tr("Download"),
        tr("These files stay on the camera, although their downloads asked to delete them:") + QLatin1Char('\n')
            + lines.join(QLatin1Char('\n')));
}
