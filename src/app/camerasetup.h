#pragma once

#include "camera/cameramodel.h"

#include <QList>

class AbstractCamera;
class AddCameraInstruction;
class QObject;

// A new, unnamed camera of the model; null where no driver builds the model.
AbstractCamera* createCameraForModel(CameraModel::ModelId modelId, QObject* parent);

// The wizard pages that set up the new camera, the first page first; empty
// for a camera that is not reached over the network.
QList<AddCameraInstruction*> createAddCameraInstructions(AbstractCamera* camera, QObject* parent);
