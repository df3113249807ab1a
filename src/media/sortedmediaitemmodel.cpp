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
    if (sortType() == ST_Date) {
        const qint64 leftDate = sourceDate(left.row());
        const qint64 rightDate = sourceDate(right.row());
        if (leftDate != rightDate)
            return leftDate < rightDate;
    }
    const MediaItem *a = sourceItem(left.row());
    const MediaItem *b = sourceItem(right.row());
    if (!a || !b)
        return false;
    switch (sortType()) {
    case ST_Video:
        return typeFirstLessThan(a, b, MediaItem::MT_Video);
    case ST_Image:
        return typeFirstLessThan(a, b, MediaItem::MT_Photo);
    case ST_FileSize:
        // By the sizes shown: a size not yet known sorts as the smallest.
        if (a->ownSize() != b->ownSize())
            return a->ownSize() < b->ownSize();
        break;
    case ST_Date:
    case ST_Name:
        break;
    }
    return byName(a, b);
}

void SortedMediaItemModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    if (sourceModel != this->sourceModel()) {
        for (const QMetaObject::Connection &connection : qAsConst(m_listConnections))
            disconnect(connection);
        m_listConnections.clear();
        forgetDates();
        m_list = qobject_cast<MediaItemModel *>(sourceModel);
        // Made before the view's own connections, so that the dates are
        // up to date before the view sorts for a change.
        if (m_list) {
            auto forget = [this] { forgetDates(); };
            m_listConnections << connect(m_list, &QAbstractItemModel::rowsInserted, this, forget)
                              << connect(m_list, &QAbstractItemModel::rowsRemoved, this, forget)
                              << connect(m_list, &QAbstractItemModel::rowsMoved, this, forget)
                              << connect(m_list, &QAbstractItemModel::modelReset, this, forget)
                              << connect(m_list, &QAbstractItemModel::layoutChanged, this, forget)
                              << connect(m_list, &QAbstractItemModel::dataChanged, this,
                                         &SortedMediaItemModel::refreshDates)
                              << connect(m_list, &QObject::destroyed, this, [this] {
                                     m_list = nullptr;
                                     forgetDates();
                                 });
        }
    }
    SortedObjectListModel::setSourceModel(sourceModel);
}

MediaItem *SortedMediaItemModel::sourceItem(int sourceRow) const
{
    if (m_list)
        return m_list->at(sourceRow);
    return qobject_cast<MediaItem *>(sourceObject(sourceRow));
}

qint64 SortedMediaItemModel::sourceDate(int sourceRow) const
{
    if (!m_list) {
        const MediaItem *item = sourceItem(sourceRow);
        return item ? item->epochMSecs() : 0;
    }
    if (!m_datesKnown) {
        const QList<MediaItem *> &items = m_list->items();
        m_dates.resize(items.size());
        for (int row = 0; row < items.size(); ++row)
            m_dates[row] = items.at(row)->epochMSecs();
        m_datesKnown = true;
    }
    return sourceRow >= 0 && sourceRow < m_dates.size() ? m_dates.at(sourceRow) : 0;
}

void SortedMediaItemModel::refreshDates(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!m_datesKnown || !m_list)
        return;
    const int last = qMin(bottomRight.row(), m_dates.size() - 1);
    for (int row = qMax(0, topLeft.row()); row <= last; ++row)
        m_dates[row] = m_list->at(row)->epochMSecs();
}
