/*
 * Orders and filters CameraModel objects by name. get reads by view row, whereas filterAcceptsRow
 * and lessThan go through sourceRow, which reads by source row. Both casts give null for an object
 * of another class, and each caller checks for it.
 */
#include "camera/sortedcameramodellist.h"

SortedCameraModelList::SortedCameraModelList(QObject* parent)
    : SortedObjectListModel(parent)
{
    m_sortType = ST_Name;
    connect(this, &SortedCameraModelList::sortTypeChanged, this, &SortedCameraModelList::resort);
}

CameraModel* SortedCameraModelList::get(int idx) const
{
    return qobject_cast<CameraModel*>(objectAt(idx));
}

QStringList SortedCameraModelList::getNames() const
{
    QStringList names;
    for (int row = 0; row < rowCount(); ++row) {
        if (const CameraModel* model = get(row))
            names.append(model->name());
    }
    return names;
}

bool SortedCameraModelList::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (searchPattern().isEmpty())
        return true;
    // The parameter hides the method of the same name, hence the this->.
    const CameraModel* model = this->sourceRow(sourceRow);
    return model && containsIgnoringCase(model->name(), searchPattern());
}

bool SortedCameraModelList::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const CameraModel* a = sourceRow(left.row());
    const CameraModel* b = sourceRow(right.row());
    // A null on either side compares as not less, so such rows count as equal.
    return a && b && QString::localeAwareCompare(a->name(), b->name()) < 0;
}

CameraModel* SortedCameraModelList::sourceRow(int row) const
{
    return qobject_cast<CameraModel*>(sourceObject(row));
}
