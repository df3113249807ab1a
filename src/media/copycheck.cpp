#include "media/copycheck.h"

#include "media/abstractfiledirmediaitem.h"

#include <QFile>

namespace {

// A JPEG ends with its end-of-image marker; one cut short lacks it. Some
// writers pad the file after it with zero bytes.
bool endsAsJpeg(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 4)
        return false;
    const QByteArray head = file.read(2);
    const qint64 tailSize = qMin<qint64>(file.size(), 4096);
    if (!file.seek(file.size() - tailSize))
        return false;
    QByteArray tail = file.read(tailSize);
    while (tail.endsWith('\0'))
        tail.chop(1);
    return head == QByteArray("\xFF\xD8", 2) && tail.endsWith(QByteArray("\xFF\xD9", 2));
}

// The most a download may write: the file's exact size where the list gives
// it, else its group's total, else a size the RAW probe learnt; -1 for none.
} // namespace

qint64 CopyCheck::sizeLimitOf(const AbstractFileDirMediaItem* media)
{
    if (media->listedExactSize() >= 0)
        return media->listedExactSize();
    if (media->listedSizeBound() >= 0)
        return media->listedSizeBound();
    return media->ownSize() > 0 ? media->ownSize() : -1;
}

CopyCheck CopyCheck::of(const AbstractFileDirMediaItem* media, const QString& suffix)
{
    CopyCheck check;
    check.listedExact = media->listedExactSize();
    check.listedBound = media->listedSizeBound();
    check.knownNotEmpty = check.listedExact > 0 || check.listedBound >= 0 || media->ownSize() > 0;
    check.jpegExpected = suffix.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0
                                        || suffix.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
    return check;
}

// The body must match the reply's length and the list's exact size; an empty
// reply (a 204, a length of 0, headers then a close) is no copy of a file
// known not to be empty (a photo of a group, a listed size above 0, a RAW
// twin whose probe saw its bytes). Where the list gives no exact size a JPEG
// must end as one: a reply with a length too short for the photo, or one
// that ended by a close part way, leaves it without its end.
QString CopyCheck::bodyProblem(const CameraFileTransfers::End& end, const QString& path) const
{
    const qint64 size = end.size;
    const qint64 length = end.replyLength;
    if (size == 0 && knownNotEmpty)
        return tr("The camera sent no bytes of this file (HTTP status %1), which is not empty on the card.")
            .arg(end.replyStatus);
    if (listedExact >= 0 && length >= 0 && length != listedExact)
        return changedOnCameraMessage(length);
    for (const qint64 expected : {length, listedExact}) {
        if (expected >= 0 && size < expected)
            return tr("The download ended after %1 of %2 bytes.").arg(size).arg(expected);
        if (expected >= 0 && size > expected)
            return tr("The camera sent %1 bytes for a file of %2 bytes.").arg(size).arg(expected);
    }
    if (listedBound >= 0 && size > listedBound)
        return tr("The camera sent %1 bytes for a photo of a group of %2 bytes.").arg(size).arg(listedBound);
    if (jpegExpected && listedExact < 0 && !endsAsJpeg(path))
        return tr("The photo arrived cut short: it lacks the end of its picture.");
    return QString();
}

// A card swapped or reformatted after the list was read holds other files
// under the same names.
QString CopyCheck::changedOnCameraMessage(qint64 sentSize) const
{
    return tr("The file changed on the camera: the media list gave %1 bytes, the camera now sends %2. The card may "
              "have been changed; refresh the media list and download the file again.")
        .arg(listedExact)
        .arg(sentSize);
}

QString CopyCheck::refusalMessage(const CameraFileTransfers::End& end) const
{
    switch (end.refusal) {
    case BoundedFile::Refusal::PastLimit:
        if (listedExact >= 0 && end.replyLength > listedExact)
            return changedOnCameraMessage(end.replyLength);
        if (listedExact < 0 && listedBound >= 0)
            return tr("The camera sent more than the %1 bytes the media list gives for this photo's whole group.")
                .arg(listedBound);
        return tr("The camera sent more than the file's %1 bytes.").arg(end.limit);
    case BoundedFile::Refusal::DiskReserve:
        return tr("The camera sent %1 bytes of a file of no known size; the download stopped before the disk "
                  "would keep less than %2 MB free.")
            .arg(end.written)
            .arg(end.diskReserve / (1024 * 1024));
    case BoundedFile::Refusal::None:
        break;
    }
    return end.errorMessage;
}
