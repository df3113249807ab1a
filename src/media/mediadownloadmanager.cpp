#include "media/mediadownloadmanager.h"

#include <QBrush>
#include <QPointer>

MediaDownloadManager::MediaDownloadManager(QObject *parent)
    : ObjectListModel<MediaDownloadItem>(parent)
{
}

namespace {
QPointer<MediaDownloadManager> g_queue;
}

MediaDownloadManager *MediaDownloadManager::instance(QObject *parent)
{
    if (!g_queue)
        g_queue = new MediaDownloadManager(parent);
    return g_queue;
}

MediaDownloadManager *MediaDownloadManager::existingInstance()
{
    return g_queue;
}

void MediaDownloadManager::append(MediaDownloadItem *item)
{
    if (!item)
        return;
    if (item->targetPath().isEmpty())
        item->update_targetPath(targetPath());
    connect(item, &MediaDownloadItem::downloadStatusChanged, this, [this, item] { updateItemRow(item); });
    connect(item, &MediaDownloadItem::downloadProgressChanged, this, [this, item] { updateItemRow(item); });
    ObjectListModel<MediaDownloadItem>::append(item);
}

int MediaDownloadManager::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant MediaDownloadManager::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Vertical)
        return QVariant();
    if (role == Qt::DisplayRole) {
        switch (section) {
        case FileColumn:
            return tr("File");
        case StatusColumn:
            return tr("Status");
        case ProgressColumn:
            return tr("Progress");
        }
    }
    return ObjectListModel<MediaDownloadItem>::headerData(section, orientation, role);
}

QVariant MediaDownloadManager::data(const QModelIndex &index, int role) const
{
    const MediaDownloadItem *item = index.isValid() ? at(index.row()) : nullptr;
    if (item && role == Qt::DisplayRole && index.column() == FileColumn)
        return item->media() ? item->media()->getReadablename(false) : QString();
    if (item && role == Qt::DisplayRole && index.column() == StatusColumn)
        return item->getStringForDownloadStatus(item->downloadStatus());
    if (item && role == Qt::ForegroundRole && index.column() == StatusColumn) {
        switch (item->downloadStatus()) {
        case MediaDownloadItem::DS_Pending:
            return QBrush(Qt::darkYellow);
        case MediaDownloadItem::DS_Downloading:
        case MediaDownloadItem::DS_Finished:
            return QBrush(Qt::green);
        case MediaDownloadItem::DS_Canceled:
        case MediaDownloadItem::DS_Failed:
            return QBrush(Qt::red);
        }
    }
    return ObjectListModel<MediaDownloadItem>::data(index, role);
}

void MediaDownloadManager::updateItemRow(MediaDownloadItem *item)
{
    const int row = items().indexOf(item);
    if (row < 0)
        return;
    emit dataChanged(index(row, FileColumn), index(row, ProgressColumn), { Qt::DisplayRole, Qt::ForegroundRole });
}

// Pending entries first: a running transfer that ends starts its camera's
// next pending entry, which must already be cancelled by then.
void MediaDownloadManager::cancelAllDownloads()
{
    const QList<QPointer<MediaDownloadItem>> snapshot(items().cbegin(), items().cend());
    for (MediaDownloadItem::DownloadStatus status : { MediaDownloadItem::DS_Pending, MediaDownloadItem::DS_Downloading }) {
        for (const QPointer<MediaDownloadItem> &item : snapshot) {
            if (item && item->downloadStatus() == status)
                emit item->cancelDownload();
        }
    }
}

QSet<uint> MediaDownloadManager::openDownloadKeys(const AbstractCamera *camera) const
{
    QSet<uint> keys;
    for (MediaDownloadItem *item : items()) {
        if (item->ptrCamera() == camera && !item->hasEnded() && item->media())
            keys.insert(item->media()->hashKey());
    }
    return keys;
}

void MediaDownloadManager::removeEndedDownloads()
{
    QList<MediaDownloadItem *> ended;
    for (MediaDownloadItem *item : items()) {
        if (item->hasEnded())
            ended.append(item);
    }
    for (MediaDownloadItem *item : qAsConst(ended))
        remove(item);
}
