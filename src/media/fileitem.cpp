/*
 * Describes a local file by path, size and creation time, and derives its thumbnail key from them.
 * Setting the path also fills, through its change signal, the readable name the key uses. The key
 * is settled only once all three are set.
 */
#include "media/fileitem.h"

#include "media/displaythumbnail.h"
#include "media/mediaitem.h"

#include <QFileInfo>

FileItem::FileItem(QObject *parent)
    : QObject(parent)
{
    connect(this, &FileItem::filenameChanged, this,
            [this](const QString &filename) { update_readableName(QFileInfo(filename).fileName()); });
}

uint FileItem::hashKey() const
{
    // The name goes in without its folder, so the key does not depend on the path.
    return MediaItem::combinedKey({ m_readableName, QString::number(m_fileDate.toMSecsSinceEpoch()),
                                    QString::number(m_fileSize), QStringLiteral("LOCAL_FILE") });
}

FileItem *FileItem::fromLocalFile(const QFileInfo &info, QObject *parent)
{
    auto *item = new FileItem(parent);
    item->update_fileDate(creationTime(info));
    item->update_filename(info.absoluteFilePath());
    item->update_fileSize(info.size());
    return item;
}

QDateTime FileItem::creationTime(const QFileInfo &info)
{
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.metadataChangeTime();
}

bool FileItem::isPartialDownload(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".part"), Qt::CaseInsensitive);
}

bool FileItem::update_icon(QImage icon)
{
    // Compared after fitting, as the held picture is: the same large one given twice signals no
    // change.
    const QImage held = DisplayThumbnail::fitted(icon);
    if (m_icon == held)
        return false;
    m_icon = held;
    emit iconChanged(m_icon);
    return true;
}
