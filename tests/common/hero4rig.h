#pragma once

#include "camerasimulator.h"
#include "drivers/hero4/goprohero5camera.h"
#include "qmlmodels/genericfieldlist.h"
#include "testsupport.h"

#include <QtTest>

#include <functional>
#include <memory>

// The request targets that contain a text.
inline QList<QByteArray> matching(const QList<QByteArray> &targets, const QByteArray &text)
{
    QList<QByteArray> found;
    for (const QByteArray &target : targets) {
        if (target.contains(text))
            found << target;
    }
    return found;
}

// The driver the application takes for a HERO4-generation model (the HERO4
// one for the models it is made for, the HERO5 one for the later ones), a
// temporary camera at the simulator's address and HTTP port.
inline std::unique_ptr<GoProHero4Camera> driverOn(const CameraSimulator &sim, CameraModel::ModelId model)
{
    std::unique_ptr<GoProHero4Camera> camera;
    if (GoProHero4Camera::modelIds().contains(model))
        camera.reset(new GoProHero4Camera(QStringLiteral("cam"), model, nullptr));
    else
        camera.reset(new GoProHero5Camera(QStringLiteral("cam"), model, nullptr));
    camera->update_isTemporaryCamera(true);
    camera->update_ip(sim.address().toString());
    camera->update_cameraPort(sim.httpPort());
    return camera;
}

// A simulated camera on loopback and a driver pointed at it before anything
// is sent.
struct Hero4Rig
{
    CameraSimulator sim;
    std::unique_ptr<GoProHero4Camera> camera;

    bool start(const QString &selfDescriptionFile, CameraModel::ModelId model = CameraModel::GoPro_Hero_4,
               CameraSimulator::Options options = CameraSimulator::Options())
    {
        options.selfDescriptionFile = selfDescriptionFile;
        QString error;
        if (!sim.start(options, &error)) {
            qWarning().noquote() << "simulator:" << error;
            return false;
        }
        camera = driverOn(sim, model);
        camera->update_previewPort(sim.keepAlivePort());
        camera->update_pairingPort(sim.httpsPort());
        camera->update_powerOnPort(sim.wolPort());
        camera->update_updateInterval(100);
        return true;
    }

    bool connect(int timeoutMs = 5000)
    {
        camera->connectToCamera();
        return waitUntil([this] { return camera->connectionState() == AbstractCamera::CS_Connected; }, timeoutMs);
    }

    // Waits until the camera has applied one more status reply.
    bool waitForStatus(int replies = 2)
    {
        const int before = sim.requestsTo("/gp/gpControl/status").size();
        return waitUntil([=] { return sim.requestsTo("/gp/gpControl/status").size() >= before + replies; });
    }

    static QString fixture(const QString &name)
    {
        return TestSupport::dataPath(QStringLiteral("camera-replies/") + name);
    }
    static QString small() { return TestSupport::dataPath(QStringLiteral("hero4/small-self-description.json")); }
};

