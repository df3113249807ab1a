#include "camera/sortedcameralistmodel.h"

#include "camera/abstractcamera.h"
#include "camera/cameralistmodel.h"

SortedCameraListModel::SortedCameraListModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    m_sortType = ST_Name;
    m_sortAscending = true;
    sort(0, Qt::AscendingOrder);
    setDynamicSortFilter(true);
    connect(this, &SortedCameraListModel::searchPatternChanged, this, &SortedCameraListModel::invalidate);
    const auto resort = [this] { sort(0, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder); };
    connect(this, &SortedCameraListModel::sortTypeChanged, this, resort);
    connect(this, &SortedCameraListModel::sortAscendingChanged, this, resort);
}

AbstractCamera* SortedCameraListModel::get(int idx) const
{
    const QModelIndex proxyIndex = index(idx, 0);
    return proxyIndex.isValid() ? cameraAt(mapToSource(proxyIndex).row()) : nullptr;
}

QStringList SortedCameraListModel::getNames() const
{
    QStringList names;
    for (int row = 0; row < rowCount(); ++row) {
        if (const AbstractCamera* camera = get(row))
            names.append(camera->name());
    }
    return names;
}

bool SortedCameraListModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_searchPattern.isEmpty())
        return true;
    const QModelIndex source = sourceModel() ? sourceModel()->index(sourceRow, 0, sourceParent) : QModelIndex();
    const AbstractCamera* camera = source.isValid() ? cameraAt(source.row()) : nullptr;
    return camera && camera->name().indexOf(m_searchPattern, 0, Qt::CaseInsensitive) >= 0;
}

bool SortedCameraListModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const AbstractCamera* a = cameraAt(left.row());
    const AbstractCamera* b = cameraAt(right.row());
    return a && b && QString::localeAwareCompare(a->name(), b->name()) < 0;
}

AbstractCamera* SortedCameraListModel::cameraAt(int sourceRow) const
{
    const auto* cameras = qobject_cast<const CameraListModel*>(sourceModel());
    return cameras ? cameras->cameraAt(sourceRow) : nullptr;
}
