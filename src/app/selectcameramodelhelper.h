#pragma once

#include "camera/cameramodel.h"

#include <QObject>

// The model choice of the add-camera wizard; the selection page reports the
// chosen model, or NoModel when the user cancels.
class SelectCameraModelHelper : public QObject
{
    Q_OBJECT

public:
    explicit SelectCameraModelHelper(QObject* parent = nullptr);

    Q_INVOKABLE void deleteLater() { QObject::deleteLater(); }

signals:
    void finished(CameraModel::ModelId modelId);
};
