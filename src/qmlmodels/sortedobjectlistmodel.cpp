/*
 * Keeps a proxy view sorted and filtered and finds the object behind a view row. A new search
 * pattern invalidates the proxy directly, while a new direction goes through resort(). Objects
 * come from the source model's Qt::UserRole in column 0.
 */
#include "qmlmodels/sortedobjectlistmodel.h"

#include "qmlmodels/objectlistmodelbase.h"

SortedObjectListModel::SortedObjectListModel(QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_sortAscending(true)
{
    // The proxy keeps the source order until sort() names a column, so this call switches sorting
    // on.
    sort(0, Qt::AscendingOrder);
    connect(this, &SortedObjectListModel::searchPatternChanged, this,
            &SortedObjectListModel::invalidate);
    connect(this, &SortedObjectListModel::sortAscendingChanged, this, &SortedObjectListModel::resort);
}

bool SortedObjectListModel::nameLessThan(const QString &left, const QString &right)
{
    int order = QString::localeAwareCompare(left.toCaseFolded(), right.toCaseFolded());
    if (order == 0)
        order = QString::localeAwareCompare(left, right);
    return order < 0;
}

bool SortedObjectListModel::containsIgnoringCase(const QString &text, const QString &pattern)
{
    // An empty pattern is found at position 0 and so matches any text.
    return text.indexOf(pattern, 0, Qt::CaseInsensitive) >= 0;
}

void SortedObjectListModel::resort()
{
    const Qt::SortOrder order = m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // sort() does nothing when column and order stay, as after a change of
    // the sort type; the order must still be computed again then.
    if (sortColumn() == 0 && sortOrder() == order)
        invalidate();
    else
        sort(0, order);
}

QObject *SortedObjectListModel::objectAt(int idx) const
{
    if (idx < 0 || idx >= rowCount())
        return nullptr;
    // View rows and source rows differ once the view is sorted or filtered, so idx must be mapped
    // before sourceObject() takes it.
    const QModelIndex source = mapToSource(index(idx, 0));
    return ObjectListModelBase::handOverToQml(sourceObject(source.row()));
}

QObject *SortedObjectListModel::sourceObject(int sourceRow) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source || sourceRow < 0 || sourceRow >= source->rowCount())
        return nullptr;
    return source->index(sourceRow, 0).data(Qt::UserRole).value<QObject *>();
}
