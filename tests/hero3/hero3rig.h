#pragma once

#include "drivers/hero3/goprohero3camera.h"
#include "hero3simulator.h"
#include "testsupport.h"

#include <QtTest>

#include <functional>
#include <memory>

// The parameter "p" of a logged request as the camera reads it.
inline QByteArray parameterOf(const SimRequestRecord &request)
{
    return Hero3Simulator::decodeParameter(request.queryValue("p"));
}

// A simulated older camera on loopback and a driver pointed at it before
// anything is sent.
struct Hero3Rig
{
    Hero3Simulator sim;
    std::unique_ptr<GoProHero3Camera> camera;

    bool start(Hero3Simulator::Model model = Hero3Simulator::Hero3Black,
               Hero3Simulator::Options options = Hero3Simulator::Options())
    {
        options.model = model;
        QString error;
        if (!sim.start(options, &error)) {
            qWarning().noquote() << "simulator:" << error;
            return false;
        }
        const CameraModel::ModelId id = model == Hero3Simulator::Hero2 ? CameraModel::GoPro_Hero_2 : CameraModel::GoPro_Hero_3;
        camera.reset(new GoProHero3Camera(QStringLiteral("cam"), id, nullptr));
        camera->update_isTemporaryCamera(true);
        camera->update_ip(sim.address().toString());
        camera->setCommandPort(sim.commandPort());
        camera->update_cameraPort(sim.mediaPort());
        camera->update_updateInterval(100);
        return true;
    }

    bool connect(int timeoutMs = 5000)
    {
        camera->connectToCamera();
        return waitUntil([this] { return camera->connectionState() == AbstractCamera::CS_Connected; }, timeoutMs);
    }

    // Waits until the camera has read this many more camera status records.
    bool waitForCameraStatus(int records = 2)
    {
        const QByteArray path = sim.cameraType() < 2 ? "/camera/se" : "/camera/sx";
        const int before = sim.requestsTo(path).size();
        return waitUntil([=] { return sim.requestsTo(path).size() >= before + records; });
    }

    // Waits until the first camera status record has built the settings dialog.
    bool waitForSettings()
    {
        return waitUntil([this] { return camera->settingsFields()->count() > 0; });
    }

    // Sends one operation and waits for its callback.
    AppConstants::CommandResult run(const std::function<void(const CommandCallback &)> &operation,
                                    QString *message = nullptr)
    {
        bool done = false;
        AppConstants::CommandResult outcome = AppConstants::CR_Error;
        operation([&](AppConstants::CommandResult result, const QString &text, const QByteArray &) {
            done = true;
            outcome = result;
            if (message)
                *message = text;
        });
        if (!waitUntil([&] { return done; }, 10000))
            qWarning() << "operation did not answer";
        return outcome;
    }
};
