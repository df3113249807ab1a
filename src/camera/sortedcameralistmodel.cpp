/*
 * Sorts and filters the rows of a CameraListModel by camera name. Rows of this view are mapped to
 * source rows before cameraAt fetches the camera, while filterAcceptsRow and lessThan are given
 * source rows from the start. When the source is no CameraListModel, cameraAt yields null and the
 * callers cope with that.
 */
#include "camera/sortedcameralistmodel.h"

#include "camera/abstractcamera.h"
#include "camera/cameralistmodel.h"
#include "qmlmodels/objectlistmodelbase.h"

SortedCameraListModel::SortedCameraListModel(QObject* parent)
    : SortedObjectListModel(parent)
{
    // Assigned directly, so no sortTypeChanged is emitted during construction.
    m_sortType = ST_Name;
    connect(this, &SortedCameraListModel::sortTypeChanged, this, &SortedCameraListModel::resort);
}

AbstractCamera* SortedCameraListModel::get(int idx) const
{
    const QModelIndex proxyIndex = index(idx, 0);
    if (!proxyIndex.isValid())
        return nullptr;
    // A configured camera has no parent; QML must never take it over.
    AbstractCamera* camera = cameraAt(mapToSource(proxyIndex).row());
    ObjectListModelBase::handOverToQml(camera);
    return camera;
}

// Names come in the view's order and only for rows that pass the filter. A row without a camera is
// skipped, so list positions match view rows only when every row has one.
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
    if (searchPattern().isEmpty())
        return true;
    const QModelIndex source = sourceModel() ? sourceModel()->index(sourceRow, 0, sourceParent) : QModelIndex();
    const AbstractCamera* camera = source.isValid() ? cameraAt(source.row()) : nullptr;
    return camera && containsIgnoringCase(camera->name(), searchPattern());
}

// With a missing camera the answer is false in both directions, so the sort treats such a row as
// equal to its neighbours.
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
