/*
 * The default constructor delegates with NoModel and CB_NoModel, so a model made without arguments
 * carries -1 for both rather than a real number.
 */
#include "camera/cameramodel.h"

CameraModel::CameraModel(QObject* parent)
    : CameraModel(QString(), NoModel, CB_NoModel, QString(), parent)
{
}

CameraModel::CameraModel(const QString& name, ModelId modelId, CameraBrand cameraBrand, const QString& iconPath,
                         QObject* parent)
    : QObject(parent)
{
    m_name = name;
    m_modelId = modelId;
    m_cameraBrand = cameraBrand;
    m_iconPath = iconPath;
}
