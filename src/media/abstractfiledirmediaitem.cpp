#include "media/abstractfiledirmediaitem.h"

#include <QDebug>

AbstractFileDirMediaItem::AbstractFileDirMediaItem(qint64 fileSize, const QDateTime &dateTime, QObject *parent)
    : MediaItem(QString(), MT_Unkown, fileSize, dateTime, parent)
    , m_port(80)
{
    update_supportsUrlCopy(true);
    connect(this, &AbstractFileDirMediaItem::filenameChanged, this, &AbstractFileDirMediaItem::filenameWasSet);
}

QString AbstractFileDirMediaItem::encodedPathSegment(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

MediaItem *AbstractFileDirMediaItem::clone(MediaItem *target)
{
    auto *item = qobject_cast<AbstractFileDirMediaItem *>(target);
    if (!item) {
        qDebug() << "FileDirMediaItem::clone is nullptr";
        return target;
    }
    MediaItem::clone(item);
    item->update_filename(m_filename);
    item->update_directory(m_directory);
    item->update_ip(m_ip);
    item->update_port(m_port);
    return item;
}

uint AbstractFileDirMediaItem::hashKey()
{
    return combinedKey({ m_filename, m_directory, QString::number(dateTime().toMSecsSinceEpoch()),
                         QString::number(fileSize()), QString::number(int(mediaType())) });
}

QString AbstractFileDirMediaItem::getReadablename(bool full)
{
    return full ? readableName() : m_filename;
}

void AbstractFileDirMediaItem::updateMediaType()
{
    const QString name = m_filename.toLower();
    if (name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".gpr")))
        update_mediaType(MT_Photo);
    else if (name.endsWith(QLatin1String(".mp4")) || name.endsWith(QLatin1String(".lrv"))
             || name.endsWith(QLatin1String(".thm")))
        update_mediaType(MT_Video);
}

void AbstractFileDirMediaItem::filenameWasSet()
{
    updateMediaType();
    if (fileSize() <= 0) {
        update_readableName(m_filename);
        return;
    }
    const float megabytes = float(fileSize()) * (1.0f / 1048576.0f);
    update_readableName(QStringLiteral("%1 (%2 MB)").arg(m_filename).arg(double(megabytes), 0, 'f', 2));
}
