#pragma once

// A camera driver that records what the camera base asks of it.

#include "camera/abstractipcamera.h"
#include "drivers/hero3/goprohero3camera.h"
#include "drivers/hero4/goprohero5camera.h"

#include <QStringList>

class TestCamera : public AbstractIPCamera
{
public:
    // The driver class a test camera stands in for.
    enum class Driver { None, GoProHero3, GoProHero4, GoProHero5 };

    TestCamera(const QString& name, CameraModel::ModelId modelId, QObject* parent, Driver driver)
        : AbstractIPCamera(name, modelId, parent)
        , driver(driver)
    {
    }

    template <Driver kind>
    static AbstractCamera* construct(const QString& name, CameraModel::ModelId modelId, QObject* parent)
    {
        return new TestCamera(name, modelId, parent, kind);
    }
    // Takes the place of every real driver, for the models each serves.
    static void installAsEveryDriver()
    {
        registerDriver(GoProHero3Camera::modelIds(), &construct<Driver::GoProHero3>);
        registerDriver(GoProHero4Camera::modelIds(), &construct<Driver::GoProHero4>);
        registerDriver(GoProHero5Camera::modelIds(), &construct<Driver::GoProHero5>);
    }

    void setCapabilities(bool all)
    {
        update_hasTagMoment(all);
        update_hasPowerOff(all);
        update_hasLivePreview(all);
        update_hasMediaBrowser(all);
        update_requiresPairing(all);
    }
    void startStatusTimerForTest() { startStatusTimer(); }
    void setDecoderForTest(AbstractLiveStreamDecoder* decoder) { setLiveStreamDecoder(decoder); }
    void stopStatusTimerForTest() { stopStatusTimer(); }

    void sendHttpRequest(const QString& target, int, const CommandCallback&, const QVariantMap&) override { calls << "http " + target; }
    void sendCommand(const QString& command, const CommandCallback&) override { calls << "command " + command; }
    void setCameraMode(int index, const CommandCallback&) override { calls << QStringLiteral("mode %1").arg(index); }
    void startRecording(const CommandCallback&) override { calls << "record"; }
    void stopRecording(const CommandCallback&) override { calls << "stop"; }
    void tagMoment(const CommandCallback&) override { calls << "tag"; }
    void powerOffCamera(const CommandCallback&) override { calls << "power off"; }
    void startLivePreview(const CommandCallback&, bool) override { calls << "preview"; }
    void stopLivePreview(const CommandCallback&) override { calls << "stop preview"; }
    void refreshMediaItems(const CommandCallback&, bool) override { calls << "media"; }
    void deleteMediaItem(MediaItem*, const CommandCallback&) override { calls << "delete"; }
    QString livePreviewUrl() override { return QString(); }
    void pairCameraInternal(const PairingCallback&, bool withProgress, ProgressObject* progress, const QVariantMap& parameters) override
    {
        calls << QStringLiteral("pair %1 %2").arg(withProgress).arg(parameters.value("pin").toString());
        pairingProgress = progress;
    }
    void showSettings() override { calls << "settings"; }
    void connectToCamera() override { calls << "connect"; }
    void disconnectFromCamera() override { calls << "disconnect"; }
    void requestStatusUpdate() override { ++polls; }
    void startMediaDownload(MediaDownloadItem*) override { calls << "download"; }

    const Driver driver;
    QStringList calls;
    int polls = 0;
    QPointer<ProgressObject> pairingProgress;
};
