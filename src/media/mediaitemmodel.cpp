#include "media/mediaitemmodel.h"

#include <QPixmap>

MediaItemModel::MediaItemModel(QObject *parent)
    : ObjectListModel<MediaItem>(parent)
    , m_defaultIcon(QImage(QStringLiteral(":/images/busy_black.png"))
                        .scaled(IconSize, IconSize, Qt::KeepAspectRatio, Qt::FastTransformation))
{
}

QVariant MediaItemModel::data(const QModelIndex &index, int role) const
{
    MediaItem *item = index.isValid() ? at(index.row()) : nullptr;
    if (item && role == Qt::DisplayRole)
        return item->readableName();
    if (item && role == Qt::DecorationRole) {
        if (item->icon().isNull())
            return m_defaultIcon;
        return QPixmap::fromImage(item->icon())
            .scaled(IconSize, IconSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    }
    return ObjectListModel<MediaItem>::data(index, role);
}

void MediaItemModel::remove(MediaItem *item)
{
    if (!item)
        return;
    int row = items().indexOf(item);
    if (row < 0) {
        const uint key = item->hashKey();
        for (int i = 0; i < items().count() && row < 0; ++i) {
            if (items().at(i)->hashKey() == key)
                row = i;
        }
    }
    ObjectListModel<MediaItem>::remove(row);
}
