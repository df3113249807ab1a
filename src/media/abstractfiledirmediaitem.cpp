#include "media/abstractfiledirmediaitem.h"

#include <QDebug>

AbstractFileDirMediaItem::AbstractFileDirMediaItem(qint64 fileSize, const QDateTime &dateTime, QObject *parent)
    : MediaItem(QString(), MT_Unkown, fileSize, dateTime, parent)
    , m_port(80)
{
    update_supportsUrlCopy(true);
}

AbstractFileDirMediaItem::AbstractFileDirMediaItem(qint64 fileSize, qint64 epochMSecs, QObject *parent)
    : MediaItem(QString(), MT_Unkown, fileSize, epochMSecs, parent)
    , m_port(80)
{
    update_supportsUrlCopy(true);
}

bool AbstractFileDirMediaItem::update_filename(QString filename)
{
    if (m_filename == filename)
        return false;
    m_filename = filename;
    // Before anyone else hears of the name, so that listeners of the name
    // already see the type and the readable name that belong to it.
    filenameWasSet();
    emit filenameChanged(m_filename);
    LV_REPORT_LISTED_CHANGE(AbstractFileDirMediaItem::filenameChanged)
    return true;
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
    uint key = addKeyPart(0, QStringView(m_filename));
    key = addKeyPart(key, QStringView(m_directory));
    key = addKeyPart(key, epochMSecs());
    key = addKeyPart(key, qint64(fileSize()));
    return addKeyPart(key, qint64(mediaType()));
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
    // Written out rather than with arg(): a name holding "%2" stays as it is.
    const float megabytes = float(fileSize()) * (1.0f / 1048576.0f);
    const QString number = QString::number(double(megabytes), 'f', 2);
    QString name;
    name.reserve(m_filename.size() + number.size() + 5);
    name += m_filename;
    name += QLatin1String(" (");
    name += number;
    name += QLatin1String(" MB)");
    update_readableName(name);
}
