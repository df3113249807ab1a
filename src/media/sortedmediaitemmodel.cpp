#include "media/sortedmediaitemmodel.h"

#include <QSignalBlocker>

namespace {

bool byName(const MediaItem *left, const MediaItem *right)
{
    return QString::localeAwareCompare(left->readableName(), right->readableName()) < 0;
}

// Items of the wanted type first, then all others; each group by name. The
// others form one group so that the order stays consistent when photos and
// files of no known type meet.
bool typeFirstLessThan(const MediaItem *left, const MediaItem *right, MediaItem::MediaType wanted)
{
    const bool leftWanted = left->mediaType() == wanted;
    if (leftWanted != (right->mediaType() == wanted))
        return leftWanted;
    return byName(left, right);
}

} // namespace

SortedMediaItemModel::SortedMediaItemModel(QObject *parent)
    : SortedObjectListModel(parent)
    , m_sortType(ST_Date)
{
    set_sortAscending(false);
    connect(this, &SortedMediaItemModel::sortTypeChanged, this, &SortedMediaItemModel::resort);
}

void SortedMediaItemModel::sortBy(SortType sortType, bool ascending)
{
    {
        const QSignalBlocker silent(this);
        set_sortAscending(ascending);
        set_sortType(sortType);
    }
    resort();
}

MediaItem *SortedMediaItemModel::get(int idx) const
{
    return qobject_cast<MediaItem *>(objectAt(idx));
}

bool SortedMediaItemModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (searchPattern().isEmpty())
        return true;
    const MediaItem *item = sourceItem(sourceRow);
    return item && containsIgnoringCase(item->readableName(), searchPattern());
}

bool SortedMediaItemModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const MediaItem *a = sourceItem(left.row());
    const MediaItem *b = sourceItem(right.row());
    if (!a || !b)
        return false;
    switch (sortType()) {
    case ST_Date:
        if (a->epochMSecs() != b->epochMSecs())
            return a->epochMSecs() < b->epochMSecs();
        break;
    case ST_Video:
        return typeFirstLessThan(a, b, MediaItem::MT_Video);
    case ST_Image:
        return typeFirstLessThan(a, b, MediaItem::MT_Photo);
    case ST_FileSize:
        if (a->fileSize() != b->fileSize())
            return a->fileSize() < b->fileSize();
        break;
    case ST_Name:
        break;
    }
    return byName(a, b);
}

void SortedMediaItemModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    m_list = qobject_cast<MediaItemModel *>(sourceModel);
    SortedObjectListModel::setSourceModel(sourceModel);
}

MediaItem *SortedMediaItemModel::sourceItem(int sourceRow) const
{
    if (m_list && sourceModel() == m_list)
        return m_list->at(sourceRow);
    return qobject_cast<MediaItem *>(sourceObject(sourceRow));
}
