/*
 * Creates the wizard's camera through the AbstractCamera factory and builds its pages.
 */
#include "app/camerasetup.h"

#include "app/wifipairinstructions.h"
#include "camera/abstractipcamera.h"

AbstractCamera* createCameraForModel(CameraModel::ModelId modelId, QObject* parent)
{
    return AbstractCamera::createCamera(QString(), modelId, parent);
}

QList<AddCameraInstruction*> createAddCameraInstructions(AbstractCamera* camera, QObject* parent)
{
    // The cast gives null for a null camera too, which then gets no pages.
    auto* ipCamera = qobject_cast<AbstractIPCamera*>(camera);
    if (!ipCamera)
        return {};
    return createWifiPairInstructions(ipCamera, parent);
}
