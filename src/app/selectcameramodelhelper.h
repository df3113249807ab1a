#pragma once

#include "camera/cameramodel.h"
#include "qmlmodels/propertyhelpers.h"

#include <QObject>

// The model choice of the add-camera wizard; the selection page reports the
// chosen model, or NoModel when the user cancels.
class SelectCameraModelHelper : public QObject
{
    Q_OBJECT
    // The uniqueWindowId of the selection page, which closes once a model is chosen.
    LV_WRITABLE_PROPERTY(int, windowId)

public:
    explicit SelectCameraModelHelper(QObject* parent = nullptr);

    Q_INVOKABLE void deleteLater() { QObject::deleteLater(); }

signals:
    void finished(CameraModel::ModelId modelId);
};
