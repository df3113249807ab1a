/*
 * Builds the web address of a file on the camera from an item's own ip, port, folder and name.
 */
#include "media/gopromediaitem.h"

GoProMediaItem::GoProMediaItem(qint64 fileSize, const QDateTime &dateTime, QObject *parent)
    : AbstractFileDirMediaItem(fileSize, dateTime, parent)
{
}

GoProMediaItem::GoProMediaItem(qint64 fileSize, qint64 epochMSecs, QObject *parent)
    : AbstractFileDirMediaItem(fileSize, epochMSecs, parent)
{
}

QString GoProMediaItem::fileUrl(const QString &ip, int port, const QString &directory, const QString &filename)
{
    // The encoded segments go in with one arg() call, so an escape such as "%20" in the folder is
    // not taken for a place marker when the name follows.
    return QStringLiteral("http://%1:%2/videos/DCIM/%3/%4")
        .arg(ip)
        .arg(port)
        .arg(encodedPathSegment(directory), encodedPathSegment(filename));
}

MediaItem *GoProMediaItem::clone(MediaItem *target)
{
    // The base clone then receives an item of this type.
    if (!target)
        target = new GoProMediaItem(0, QDateTime());
    return AbstractFileDirMediaItem::clone(target);
}

QString GoProMediaItem::getUrl()
{
    return fileUrl(ip(), port(), directory(), filename());
}
