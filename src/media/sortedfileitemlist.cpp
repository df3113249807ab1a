#include "media/sortedfileitemlist.h"

#include <QFileInfo>
#include <QSignalBlocker>

namespace {

// -1, 0 or 1 as the platform's collation orders the two texts.
int compareTexts(const QString &left, const QString &right)
{
    const int order = QString::localeAwareCompare(left, right);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

template <class T>
int compareValues(const T &left, const T &right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}

QString suffixOf(const FileItem *item)
{
    return QFileInfo(item->filename()).suffix();
}

} // namespace

SortedFileItemList::SortedFileItemList(QObject *parent)
    : SortedObjectListModel(parent)
    , m_sortType(ST_Name)
{
    qRegisterMetaType<SortType>("SortType");
    connect(this, &SortedFileItemList::sortTypeChanged, this, &SortedFileItemList::resort);
}

void SortedFileItemList::sortBy(SortType sortType, bool ascending)
{
    {
        const QSignalBlocker silent(this);
        set_sortAscending(ascending);
        set_sortType(sortType);
    }
    resort();
    // Sorting again starts from the order of the last sort; files equal in
    // every key must stand in the order they were listed.
    invalidate();
}

FileItem *SortedFileItemList::get(int idx) const
{
    return qobject_cast<FileItem *>(objectAt(idx));
}

bool SortedFileItemList::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (searchPattern().isEmpty())
        return true;
    const FileItem *item = sourceItem(sourceRow);
    return item && containsIgnoringCase(item->readableName(), searchPattern());
}

// Each key falls through to the next when the two files are equal in it; files
// equal in every key are not less, so the stable sort keeps the listing order.
bool SortedFileItemList::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const FileItem *a = sourceItem(left.row());
    const FileItem *b = sourceItem(right.row());
    if (!a || !b)
        return false;
    int order = 0;
    switch (sortType()) {
    case ST_Date:
        order = compareValues(a->fileDate(), b->fileDate());
        if (order == 0)
            order = compareValues(a->fileSize(), b->fileSize());
        if (order == 0)
            order = compareTexts(suffixOf(a), suffixOf(b));
        break;
    case ST_Size:
        order = compareValues(a->fileSize(), b->fileSize());
        if (order == 0)
            order = compareTexts(suffixOf(a), suffixOf(b));
        break;
    case ST_Type:
        order = compareTexts(suffixOf(a), suffixOf(b));
        break;
    case ST_Name:
    default:
        order = compareTexts(a->readableName(), b->readableName());
        break;
    }
    return order < 0;
}

FileItem *SortedFileItemList::sourceItem(int sourceRow) const
{
    return qobject_cast<FileItem *>(sourceObject(sourceRow));
}
