#include "media/sortedmediaitemmodel.h"

#include <QSignalBlocker>

namespace {

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The locale-aware order of two names, first without asking the locale
// where the answer cannot depend on it: equal names, and names of one length
// that differ only in digits, such as the photos of one burst. Every
// collation orders the digits 0 to 9 as numbers and never ignores them, so
// the first differing digit decides as it would there.
int compareNames(const QString &left, const QString &right)
{
    if (left.size() == right.size()) {
        const QChar *a = left.constData();
        const QChar *b = right.constData();
        const int size = left.size();
        int at = 0;
        while (at < size && a[at] == b[at])
            ++at;
        if (at == size)
            return 0;
        bool digitsOnly = true;
        for (int i = at; i < size && digitsOnly; ++i)
            digitsOnly = a[i] == b[i] || (isDigit(a[i]) && isDigit(b[i]));
        if (digitsOnly)
            return a[at].unicode() - b[at].unicode();
    }
    return QString::localeAwareCompare(left, right);
}

bool byName(const MediaItem *left, const MediaItem *right)
{
    return compareNames(left->readableName(), right->readableName()) < 0;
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
