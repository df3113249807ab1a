#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QStringList>

class AbstractCamera;

// The configured cameras of the process: one row per camera, columns name,
// model and connection state. A camera added without a parent becomes the
// list's child, so it goes with its row or with the list; a camera with an
// owner of its own is only referenced. A camera destroyed elsewhere leaves the
// list at once.
class CameraListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CameraListModel(QObject* parent = nullptr);

    static CameraListModel* instance(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void addCamera(AbstractCamera* camera);
    // Removes the camera's row and, when the list owns it, deletes it later;
    // its stored Wifi password is forgotten with it.
    void removeCamera(AbstractCamera* camera);
    bool containsCamera(AbstractCamera* camera) const;
    int indexOfCamera(AbstractCamera* camera) const;
    QList<AbstractCamera*> cameras() const;
    QStringList cameraNames(AbstractCamera* except) const;

    // The camera of a row; null outside the list.
    AbstractCamera* cameraAt(int row) const;

private:
    struct Entry {
        QPointer<AbstractCamera> camera;
        // Identifies the row while the camera is being destroyed and the
        // guarded pointer already reads null.
        const QObject* identity;
    };

    void refreshRow(const QObject* camera);
    void dropDestroyed(const QObject* camera);
    bool removeEntry(int row);
    int rowOf(const QObject* camera) const;

    QList<Entry> m_cameras;
    static QPointer<CameraListModel> s_instance;
};
