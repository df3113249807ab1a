#pragma once

// A camera whose connection the test moves by hand and that remembers what
// it was asked to do.

#include "camera/abstractipcamera.h"
#include "drivers/hero4/goprohero5camera.h"

#include <QStringList>

class ScriptedCamera : public AbstractIPCamera
{
public:
    ScriptedCamera(const QString& name, CameraModel::ModelId modelId, QObject* parent)
        : AbstractIPCamera(name, modelId, parent)
    {
        update_requiresPairing(true);
    }

    static void install()
    {
        registerDriver<ScriptedCamera>(GoProHero4Camera::modelIds());
        registerDriver<ScriptedCamera>(GoProHero5Camera::modelIds());
    }

    void moveTo(ConnectionState state) { update_connectionState(state); }

    void sendHttpRequest(const QString&, int, const CommandCallback&, const QVariantMap&) override {}
    void sendCommand(const QString&, const CommandCallback&) override {}
    void setCameraMode(int, const CommandCallback&) override {}
    void startRecording(const CommandCallback&) override {}
    void stopRecording(const CommandCallback&) override {}
    void tagMoment(const CommandCallback&) override {}
    void powerOffCamera(const CommandCallback&) override {}
    void startLivePreview(const CommandCallback&, bool) override {}
    void stopLivePreview(const CommandCallback&) override {}
    void refreshMediaItems(const CommandCallback&, bool) override {}
    void deleteMediaItem(MediaItem*, const CommandCallback&) override {}
    QString livePreviewUrl() override { return QString(); }
    void pairCameraInternal(const PairingCallback& callback, bool, ProgressObject* progress,
                            const QVariantMap& parameters) override
    {
        calls << "pair " + parameters.value("pin", "<none>").toString();
        pairingCallback = callback;
        if (progress)
            emit progress->finished();
    }
    void showSettings() override { calls << "settings"; }
    void connectToCamera() override
    {
        calls << "connect";
        if (connectMovesToConnecting)
            moveTo(CS_Connecting);
    }
    void disconnectFromCamera() override
    {
        calls << "disconnect";
        moveTo(CS_Disconnected);
    }
    void requestStatusUpdate() override {}
    void startMediaDownload(MediaDownloadItem*) override {}
    QString getConnectionErrorString() override { return "camera unreachable"; }

    QStringList calls;
    PairingCallback pairingCallback;
    bool connectMovesToConnecting = true;
};
