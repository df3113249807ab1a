// Reading a camera's self-description into its model and settings page,
// against a bare JSON parse of the same bytes; then one status reply.
#include "drivers/hero4/goprohero5camera.h"
#include "qmlmodels/genericfieldlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Microseconds per run, the best of several rounds.
double measure(int runs, const std::function<void()> &prepare, const std::function<void()> &run)
{
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        qint64 total = 0;
        for (int i = 0; i < runs; ++i) {
            prepare();
            QElapsedTimer clock;
            clock.start();
            run();
            total += clock.nsecsElapsed();
        }
        best = qMin(best, double(total) / runs / 1000.0);
    }
    return best;
}

// A status reply naming every setting of the description, with values that
// alternate between two of its options.
QByteArray statusReply(const QJsonObject &description, bool second)
{
    QJsonObject settings;
    for (const QJsonValue &mode : description.value("modes").toArray()) {
        for (const QJsonValue &setting : mode.toObject().value("settings").toArray()) {
            const QJsonArray options = setting.toObject().value("options").toArray();
            if (options.isEmpty())
                continue;
            const int pick = second && options.size() > 1 ? 1 : 0;
            settings.insert(setting.toObject().value("id").toVariant().toString(),
                            options.at(pick).toObject().value("value"));
        }
    }
    QJsonObject status;
    for (int id = 1; id <= 80; ++id)
        status.insert(QString::number(id), id == 10 ? 0 : id);
    const QJsonObject reply{{"status", status}, {"settings", settings}};
    return "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n" + QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char **argv)
{
    // The camera reads the settings store; keep it away from the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    QCoreApplication app(argc, argv);
    QFile file(QStringLiteral(LUMIVANTA_FIXTURES "/gpControl-HERO5Black.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const QByteArray reply = "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n" + bytes;
    const int runs = 20;

    const double parse = measure(runs, [] {}, [&] { QJsonDocument::fromJson(bytes); });

    GoProHero5Camera camera(QStringLiteral("bench"), CameraModel::GoPro_Hero_5, nullptr);
    camera.update_isTemporaryCamera(true);
    auto disconnected = [&] {
        camera.disconnectFromCamera();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        camera.update_connectionState(AbstractCamera::CS_Connecting);
    };
    const double model = measure(runs, disconnected, [&] {
        camera.handleStatusReply(reply, GoProHero4Camera::StatusRequest::SelfDescription);
    });

    const QJsonObject description = QJsonDocument::fromJson(bytes).object();
    const QByteArray first = statusReply(description, false);
    const QByteArray second = statusReply(description, true);
    bool flip = false;
    const double changed = measure(200, [] {}, [&] {
        camera.handleStatusReply((flip = !flip) ? first : second, GoProHero4Camera::StatusRequest::Status);
    });
    const double same = measure(200, [] {}, [&] {
        camera.handleStatusReply(first, GoProHero4Camera::StatusRequest::Status);
    });

    std::printf("self-description: %d bytes, %d modes, %d fields\n", int(bytes.size()),
                camera.cameraModes()->count(), camera.settingsPage()->count());
    std::printf("bare JSON parse: %.1f us\n", parse);
    std::printf("model and page: %.1f us\n", model);
    std::printf("status reply, every setting changed: %.1f us\n", changed);
    std::printf("status reply, nothing changed: %.1f us\n", same);
    std::printf("ratio: %.2f\n", model / parse);
    return 0;
}
