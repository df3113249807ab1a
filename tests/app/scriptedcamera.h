#pragma once

// A camera whose connection the test moves by hand: a connect starts
// connecting, a disconnect ends it, and a pairing's progress ends at once.

#include "testcamera.h"

class ScriptedCamera : public TestCamera
{
public:
    ScriptedCamera(const QString& name, CameraModel::ModelId modelId, QObject* parent)
        : TestCamera(name, modelId, parent)
    {
        update_requiresPairing(true);
    }

    static void install()
    {
        registerDriver<ScriptedCamera>(GoProHero4Camera::modelIds());
        registerDriver<ScriptedCamera>(GoProHero5Camera::modelIds());
    }

    void pairCameraInternal(const PairingCallback& callback, bool withProgress, ProgressObject* progress,
                            const QVariantMap& parameters) override
    {
        TestCamera::pairCameraInternal(callback, withProgress, progress, parameters);
        if (progress)
            emit progress->finished();
    }
    void connectToCamera() override
    {
        TestCamera::connectToCamera();
        if (connectMovesToConnecting)
            moveTo(CS_Connecting);
    }
    void disconnectFromCamera() override
    {
        TestCamera::disconnectFromCamera();
        moveTo(CS_Disconnected);
    }
    QString getConnectionErrorString() override { return "camera unreachable"; }

    bool connectMovesToConnecting = true;
};
