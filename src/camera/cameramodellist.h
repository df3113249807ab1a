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
    // Those rows belong to this list only: the process-wide table has none,
    // so such a camera has no model row.
    Q_PROPERTY(bool withOlderGeneration READ withOlderGeneration WRITE set_withOlderGeneration NOTIFY
                   withOlderGenerationChanged)
public:
    explicit CameraModelList(QObject* parent = nullptr);

    static CameraModelList* instance(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;

    Q_INVOKABLE int getIndexOfModelType(CameraModel::ModelId modelId) const;
    Q_INVOKABLE CameraModel* getItemForModelType(CameraModel::ModelId modelId) const;

    bool withOlderGeneration() const { return !m_olderGeneration.isEmpty(); }

public slots:
    bool set_withOlderGeneration(bool withOlderGeneration);

signals:
    void withOlderGenerationChanged(bool withOlderGeneration);

private:
    void fillModels();

    static QPointer<CameraModelList> s_instance;
    QList<CameraModel*> m_olderGeneration;
};
