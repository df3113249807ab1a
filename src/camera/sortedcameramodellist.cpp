#include "camera/sortedcameramodellist.h"

#include "camera/cameramodellist.h"

SortedCameraModelList::SortedCameraModelList(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    m_searchPattern = QString();
    m_sortType = ST_Name;
    m_sortAscending = true;
    sort(0, Qt::AscendingOrder);
    connect(this, &SortedCameraModelList::searchPatternChanged, this, &SortedCameraModelList::invalidate);
    const auto resort = [this] { sort(0, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder); };
    connect(this, &SortedCameraModelList::sortTypeChanged, this, resort);
    connect(this, &SortedCameraModelList::sortAscendingChanged, this, resort);
}

CameraModel* SortedCameraModelList::get(int idx) const
{
    const QModelIndex proxyIndex = index(idx, 0);
    return proxyIndex.isValid() ? sourceRow(mapToSource(proxyIndex).row()) : nullptr;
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

bool SortedCameraModelList::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    Q_UNUSED(sourceParent)
    if (m_searchPattern.isEmpty())
        return true;
    const CameraModel* model = this->sourceRow(sourceRow);
    return model && model->name().contains(m_searchPattern, Qt::CaseInsensitive);
}

bool SortedCameraModelList::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const CameraModel* a = sourceRow(left.row());
    const CameraModel* b = sourceRow(right.row());
    return a && b && QString::localeAwareCompare(a->name(), b->name()) < 0;
}

CameraModel* SortedCameraModelList::sourceRow(int row) const
{
    const auto* list = qobject_cast<const CameraModelList*>(sourceModel());
    return list ? list->at(row) : nullptr;
}
