#pragma once

#include "camera/cameramodel.h"
#include "qmlmodels/objectlistmodel.h"

#include <QPointer>

// The camera models that can be added. The process-wide table owns its rows;
// a list made later shows the same row objects.
class CameraModelList : public ObjectListModel<CameraModel>
{
    Q_OBJECT
public:
    explicit CameraModelList(QObject* parent = nullptr);

    static CameraModelList* instance(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;

    Q_INVOKABLE int getIndexOfModelType(CameraModel::ModelId modelId) const;
    Q_INVOKABLE CameraModel* getItemForModelType(CameraModel::ModelId modelId) const;

private:
    void fillModels();

    static QPointer<CameraModelList> s_instance;
};
