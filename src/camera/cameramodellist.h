#pragma once

#include "camera/cameramodel.h"
#include "qmlmodels/objectlistmodel.h"

#include <QPointer>

// The camera models that can be added. The process-wide table owns its rows;
// a list made later shows the same row objects.
class CameraModelList : public ObjectListModel<CameraModel>
{
    Q_OBJECT
    // The add-camera wizard also offers the older HERO2/HERO3 generation.
    // The process-wide table does not offer those rows; it keeps its own for
    // the stored cameras of that generation (knownModel).
    Q_PROPERTY(bool withOlderGeneration READ withOlderGeneration WRITE set_withOlderGeneration NOTIFY
                   withOlderGenerationChanged)
public:
    explicit CameraModelList(QObject* parent = nullptr);

    static CameraModelList* instance(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;

    Q_INVOKABLE int getIndexOfModelType(CameraModel::ModelId modelId) const;
    Q_INVOKABLE CameraModel* getItemForModelType(CameraModel::ModelId modelId) const;
    // The row of any model a camera can be, offered or not.
    static CameraModel* knownModel(CameraModel::ModelId modelId);

    bool withOlderGeneration() const { return !m_olderGeneration.isEmpty(); }

public slots:
    bool set_withOlderGeneration(bool withOlderGeneration);

signals:
    void withOlderGenerationChanged(bool withOlderGeneration);

private:
    void fillModels();

    static QPointer<CameraModelList> s_instance;
    QList<CameraModel*> m_olderGeneration;
    QList<CameraModel*> m_storedOnly;
};
