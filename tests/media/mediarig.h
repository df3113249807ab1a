#pragma once

// A simulated camera on loopback with a HERO4-generation driver pointed at
// it, its card filled by the test, and helpers to list and queue its files.

#include "hero4rig.h"
#include "media/abstractmediamanager.h"
#include "media/cameradeleterules.h"
#include "media/cameradownloadrunner.h"
#include "media/gopromediamanager.h"
#include "media/mediadownloadmanager.h"
#include "media/mediaitemmodel.h"
#include "media/remotefilechecker.h"
#include "testsupport.h"

#include <QtTest>

#include <memory>

struct MediaRig
{
    CameraSimulator sim;
    std::unique_ptr<GoProHero4Camera> camera;

    bool start(CameraModel::ModelId model = CameraModel::GoPro_Hero_4)
    {
        CameraSimulator::Options options;
        options.selfDescriptionFile = TestSupport::dataPath(QStringLiteral("hero4/small-self-description.json"));
        options.stream = false;
        options.https = false;
        QString error;
        if (!sim.start(options, &error)) {
            qWarning().noquote() << "simulator:" << error;
            return false;
        }
        camera = driverOn(sim, model);
        camera->update_mediaPort(sim.mediaPort());
        return true;
    }

    AbstractMediaManager *manager() { return camera->ensureMediaManager(); }

    // The card is listed as older firmware lists it, with no photo marked
    // RAW, so each photo's twin is found by a probe, which waits this long
    // for the camera. The camera's media manager, null where none probes.
    GoProMediaManager *probeUnmarkedTwins(int probeTimeoutMs = RemoteFileChecker::TimeoutMs)
    {
        SimCard::ListStyle unmarked;
        unmarked.rawMarks = false;
        sim.card().setListStyle(unmarked);
        auto *probing = qobject_cast<GoProMediaManager *>(manager());
        if (probing)
            probing->setRemoteFileTimeout(probeTimeoutMs);
        return probing;
    }

    // Lists the card into the camera's mediaItems; the parser's result.
    int refresh(bool loadThumbnails = false)
    {
        int result = -1;
        camera->refreshMediaItems([&result](AppConstants::CommandResult r, const QString &, const QByteArray &) {
            result = int(r);
        }, loadThumbnails);
        if (!QTest::qWaitFor([&result] { return result >= 0; }, TestTime::ms(10000)))
            return -1;
        return result;
    }

    MediaItem *listed(const QString &filename) const
    {
        for (MediaItem *item : camera->mediaItems()->items()) {
            if (item->getReadablename(false) == filename)
                return item;
        }
        return nullptr;
    }

    QStringList listedNames() const
    {
        QStringList names;
        for (MediaItem *item : camera->mediaItems()->items())
            names << item->getReadablename(false);
        return names;
    }
};

// Records a download's completion callbacks.
struct Completion
{
    QList<AppConstants::CommandResult> results;
    CommandCallback callback()
    {
        return [this](AppConstants::CommandResult result, const QString &, const QByteArray &) { results << result; };
    }
};

inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

inline QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
