// The media browser of the application's own window (offscreen, software
// renderer) on a simulated camera with a large generated card; the simulator
// runs in a process of its own on loopback, so this process's memory is the
// application's alone. For a card of 10,000 and one of 100,000 files it
// prints:
//
// - first_screen_ms: from the list appearing until every cell on screen shows
//   its thumbnail, fetched from the camera with an empty thumbnail store;
//   the median of several rounds, in a laptop's and a full-HD window;
// - the camera's idle time between one thumbnail reply and the next request,
//   and its own time per reply, from the simulator's request log;
// - thumbnail_rss_mb: the growth of resident memory from the list with its
//   first screen to after scrolling once through the whole card, a screen at
//   a time, each screen waited for until its thumbnails show. The store is
//   filled for every file first, so that the pass shows what the store gives
//   back and does not wait for the camera.

#include "benchfigures.h"
#include "mediabrowserbench.h"
#include "drivers/hero4/goprohero4camera.h"
#include "media/mediaitemmodel.h"
#include "realwindow.h"
#include "storage/databasemanager.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace MediaBrowserBench;

namespace {

constexpr int FirstScreenRounds = 5;

QByteArray pngOf(QRgb colour)
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Stores a thumbnail for every listed file in one transaction, past the
// store's bound, as a file of an earlier version may hold. It goes through
// the application's own connection and lock: the list's worker thread keeps
// storing the thumbnails it fetches meanwhile, and a second connection's long
// transaction would make its writes fail as the database is locked.
void fillStore(const QList<MediaItem *> &items)
{
    DatabaseManager *database = DatabaseManager::instance();
    const QByteArray pictures[] = {pngOf(qRgb(40, 90, 140)), pngOf(qRgb(140, 90, 40)), pngOf(qRgb(40, 140, 90))};
    DatabaseManager::ThumbnailBatch batch;
    batch.epoch = database->thumbnailEpoch();
    int at = 0;
    for (MediaItem *item : items)
        batch.pictures.append(qMakePair(item->hashKey(), pictures[at++ % 3]));
    // The bound is lifted for this batch alone, so that it keeps every row;
    // the next batch of the worker makes room again, as after an old file.
    database->setCameraThumbnailBounds(std::numeric_limits<int>::max(), std::numeric_limits<qint64>::max());
    database->saveThumbnailBatch(batch);
    database->setCameraThumbnailBounds(DatabaseManager::MaxCameraThumbnails, DatabaseManager::MaxCameraThumbnailBytes);
}

struct Figures
{
    double laptopMs = -1;
    double fullHdMs = -1;
    double gapMs = -1;
    double serviceMs = -1;
    double listMb = 0;
    double afterMb = 0;
    int held = 0;
    int listed = 0;
    int sharedKeys = 0;
    bool passed = false;
};

bool runCard(QQmlApplicationEngine &engine, int files, Figures *figures)
{
    QTemporaryDir folder;
    Simulator sim;
    if (!sim.start(files, folder.path())) {
        std::fprintf(stderr, "the simulator did not start\n");
        return false;
    }
    GoProHero4Camera camera(QStringLiteral("bench"), CameraModel::GoPro_Hero_4, nullptr);
    camera.update_isTemporaryCamera(true);
    camera.update_ip(QStringLiteral("127.0.0.1"));
    camera.update_cameraPort(sim.httpPort);
    camera.update_mediaPort(sim.mediaPort);
    camera.update_connectionState(AbstractCamera::CS_Connected);
    Browser browser(engine, &camera);
    if (!browser.open()) {
        std::fprintf(stderr, "the media browser did not list the card\n");
        return false;
    }
    figures->listed = camera.mediaItems()->count();
    figures->sharedKeys = browser.findSharedKeys();

    std::vector<double> gaps, services;
    const struct {
        QSize size;
        double *result;
    } windows[] = {{QSize(1366, 768), &figures->laptopMs}, {QSize(1920, 1080), &figures->fullHdMs}};
    for (const auto &window : windows) {
        browser.resize(window.size);
        std::vector<double> rounds;
        for (int round = 0; round < FirstScreenRounds; ++round) {
            const qint64 logAt = sim.logSize();
            if (!browser.relist())
                return false;
            QElapsedTimer clock;
            clock.start();
            const bool shown = waitFor([&browser] { return browser.screenShown(); }, 30000);
            rounds.push_back(shown ? clock.nsecsElapsed() / 1e6 : 30000);
            const auto requests = sim.thumbnailRequests(logAt);
            for (size_t i = 0; i < requests.size(); ++i) {
                services.push_back(requests[i].second - requests[i].first);
                if (i > 0)
                    gaps.push_back(requests[i].first - requests[i - 1].second);
            }
        }
        *window.result = median(rounds, -1);
    }
    figures->gapMs = median(gaps, -1);
    figures->serviceMs = median(services, -1);

    figures->listMb = residentKiB() / 1024.0;
    fillStore(camera.mediaItems()->items());
    figures->passed = browser.scrollThrough();
    figures->afterMb = residentKiB() / 1024.0;
    figures->held = browser.heldIcons();
    emit AppManager::instance()->requestAllSubViewsClose();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    RealWindow window(argc, argv);
    if (!window.loadRootDocument())
        return 1;
    QQmlApplicationEngine &engine = window.engine();

    std::printf("conditions: load average %s at the start, %ld cores; offscreen, software renderer\n",
                qPrintable(loadAverage()), ::sysconf(_SC_NPROCESSORS_ONLN));
    // "--files N" measures one card size only.
    QList<int> sizes = {10000, 100000};
    const QStringList args = window.app().arguments();
    const int only = args.indexOf(QStringLiteral("--files"));
    if (only > 0 && only + 1 < args.size())
        sizes = {args.at(only + 1).toInt()};
    for (const int files : qAsConst(sizes)) {
        Figures f;
        if (!runCard(engine, files, &f))
            return 1;
        std::printf("card of %d files (%d listed; %d keys shared by two files, whose earlier file shows no thumbnail):\n",
                    files, f.listed, f.sharedKeys);
        std::printf("  first_screen_ms: %.0f in a 1366x768 window, %.0f in a 1920x1080 window (median of %d, target at most 2000)\n",
                    f.laptopMs, f.fullHdMs, FirstScreenRounds);
        std::printf("  camera idle between a thumbnail reply and the next request: median %.1f ms; its own time per reply: median %.1f ms\n",
                    f.gapMs, f.serviceMs);
        std::printf("  resident memory: %.1f MB with the list and its first screen, %.1f MB after scrolling through%s\n",
                    f.listMb, f.afterMb, f.passed ? "" : " (a screen did not show its thumbnails in time)");
        std::printf("  decoded thumbnails held after the pass: %d\n", f.held);
        std::printf("  thumbnail_rss_mb: %.1f (target at most 150)\n", f.afterMb - f.listMb);
        std::fflush(stdout);
    }
    std::printf("conditions: load average %s at the end\n", qPrintable(loadAverage()));
    return 0;
}
