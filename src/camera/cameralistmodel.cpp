/*
 * Serves the cameras as a flat three-column table and keeps its rows in step with camera objects
 * that can change or die at any moment. Adding a camera subscribes to its name, state and
 * destroyed signals; the handlers look the row up again by address, because row numbers shift as
 * others are removed. Explicit removal and destruction elsewhere both end in the same row removal,
 * so whichever comes second finds no row and does nothing.
 */
#include "camera/cameralistmodel.h"

#include "camera/abstractcamera.h"
#include "camera/abstractipcamera.h"

#include <QBrush>

QPointer<CameraListModel> CameraListModel::s_instance;

CameraListModel::CameraListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

CameraListModel* CameraListModel::instance(QObject* parent)
{
    // The guarded pointer reads null again once the list is destroyed, so the next call builds a
    // new one. The parent counts only in a call that creates the list.
    if (!s_instance)
        s_instance = new CameraListModel(parent);
    return s_instance;
}

int CameraListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cameras.size();
}

int CameraListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant CameraListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index, a row out of range and a camera already destroyed all give null here and
    // end as an empty value.
    const AbstractCamera* camera = index.isValid() ? cameraAt(index.row()) : nullptr;
    if (!camera)
        return QVariant();
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return camera->name();
        case 1:
            return camera->model() ? camera->model()->name() : QString();
        case 2:
            return camera->getConnectionStateString(camera->connectionState());
        }
    }
    if (role == Qt::ForegroundRole && index.column() == 2)
        return QBrush(camera->connectionState() == AbstractCamera::CS_Connected ? Qt::green : Qt::red);
    return QVariant();
}

QVariant CameraListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Model");
    case 2:
        return tr("Status");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void CameraListModel::addCamera(AbstractCamera* camera)
{
    if (!camera)
        return;
    // Only a camera without a parent is adopted; removeCamera later checks this same parent to
    // decide whether the camera is the list's to delete.
    if (!camera->parent())
        camera->setParent(this);
    beginInsertRows(QModelIndex(), m_cameras.size(), m_cameras.size());
    // The same pointer is stored twice: the guarded one for use, the plain one for comparing
    // addresses only.
    m_cameras.append(Entry {camera, camera});
    endInsertRows();
    connect(camera, &AbstractCamera::nameChanged, this, [this, camera] { refreshRow(camera); });
    connect(camera, &AbstractCamera::connectionStateChanged, this, [this, camera] { refreshRow(camera); });
    connect(camera, &QObject::destroyed, this, &CameraListModel::dropDestroyed);
}

void CameraListModel::removeCamera(AbstractCamera* camera)
{
    // The row goes first, so views drop the camera while it is still alive. A null or unlisted
    // camera gives row -1 and stops here, with no password forgotten and nothing deleted.
    if (!removeEntry(rowOf(camera)))
        return;
    if (auto* ipCamera = qobject_cast<AbstractIPCamera*>(camera))
        ipCamera->forgetWifiPassword();
    if (camera->parent() == this)
        camera->deleteLater();
}

bool CameraListModel::containsCamera(AbstractCamera* camera) const
{
    return rowOf(camera) >= 0;
}

int CameraListModel::indexOfCamera(AbstractCamera* camera) const
{
    return rowOf(camera);
}

QList<AbstractCamera*> CameraListModel::cameras() const
{
    QList<AbstractCamera*> list;
    for (const Entry& entry : m_cameras) {
        if (entry.camera)
            list.append(entry.camera);
    }
    return list;
}

QStringList CameraListModel::cameraNames(AbstractCamera* except) const
{
    QStringList names;
    for (const Entry& entry : m_cameras) {
        if (entry.camera && entry.camera != except)
            names.append(entry.camera->name());
    }
    return names;
}

AbstractCamera* CameraListModel::cameraAt(int row) const
{
    return row >= 0 && row < m_cameras.size() ? m_cameras.at(row).camera.data() : nullptr;
}

void CameraListModel::refreshRow(const QObject* camera)
{
    const int row = rowOf(camera);
    // A change signal can still come from a camera whose row was removed but whose deletion is
    // pending; it finds row -1 and is ignored.
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole, Qt::ForegroundRole});
}

// Runs from the QObject destructor, when the AbstractCamera part is already gone, so the pointer
// may be compared but not used as a camera.
void CameraListModel::dropDestroyed(const QObject* camera)
{
    removeEntry(rowOf(camera));
}

bool CameraListModel::removeEntry(int row)
{
    if (row < 0)
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_cameras.removeAt(row);
    endRemoveRows();
    return true;
}

int CameraListModel::rowOf(const QObject* camera) const
{
    // A null camera fails the loop condition at once and gives -1.
    for (int row = 0; camera && row < m_cameras.size(); ++row) {
        if (m_cameras.at(row).identity == camera)
            return row;
    }
    return -1;
}
