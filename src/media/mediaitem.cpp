#include "media/mediaitem.h"

#include "media/displaythumbnail.h"

#include <QDebug>
#include <QTextStream>

MediaItem::MediaItem(const QString &readableName, MediaType mediaType, qint64 fileSize, const QDateTime &dateTime,
                     QObject *parent)
    : QObject(parent)
    , m_readableName(readableName)
    , m_mediaType(mediaType)
    , m_fileSize(fileSize)
    , m_dateTime(dateTime)
    , m_supportsUrlCopy(true)
{
    // The change signal names the type as its class sees it; queued
    // connections and signal spies look it up by that name.
    qRegisterMetaType<MediaType>("MediaType");
}

uint MediaItem::combinedKey(const QStringList &parts)
{
    quint32 key = 0;
    for (const QString &part : parts) {
        quint32 textHash = 0;
        for (const QChar c : part)
            textHash = 31 * textHash + c.unicode();
        key ^= (key << 6) + (key >> 2) + textHash + 2654435769u;
    }
    return key;
}

bool MediaItem::update_icon(QImage icon)
{
    const QImage held = DisplayThumbnail::fitted(icon);
    if (m_icon == held)
        return false;
    m_icon = held;
    emit iconChanged(m_icon);
    return true;
}

MediaItem *MediaItem::clone(MediaItem *target)
{
    if (!target) {
        qDebug() << "MediaItem::clone is nullptr";
        return target;
    }
    target->update_dateTime(m_dateTime);
    target->update_fileSize(m_fileSize);
    target->update_mediaType(m_mediaType);
    target->update_readableName(m_readableName);
    target->update_duration(m_duration);
    target->update_icon(m_icon);
    return target;
}

uint MediaItem::hashKey()
{
    return combinedKey({ m_readableName, QString::number(m_dateTime.toMSecsSinceEpoch()),
                         QString::number(m_fileSize), QString::number(int(m_mediaType)) });
}

QString MediaItem::getReadablename(bool full)
{
    Q_UNUSED(full)
    return m_readableName;
}

QString MediaItem::getInformationText()
{
    QString text;
    QTextStream stream(&text);
    stream << tr("Name") << ": " << getReadablename(false) << "\n";
    stream << tr("Date") << ": " << m_dateTime.toString(Qt::TextDate) << "\n";
    stream << tr("Size") << ": " << m_fileSize / 1048576 << "MB\n";
    if (m_mediaType == MT_Video) {
        auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
        stream << tr("Duration") << ": "
               << QStringLiteral("%1:%2:%3.%4")
                      .arg(twoDigits(m_duration / 3600), twoDigits((m_duration % 3600) / 60),
                           twoDigits(m_duration % 60), QStringLiteral("%1").arg(0, 3, 10, QLatin1Char('0')));
    }
    stream.flush();
    return text;
}
