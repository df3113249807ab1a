// The application's own window (its root document and pages, offscreen,
// software renderer) against the simulated camera in a process of its own on
// loopback, with a timer on the interface thread that measures how long the
// thread went without turning its event loop. For each case it prints the
// longest stop, the median of its rounds, quiet and then with every core
// kept busy by loops that it starts and stops itself:
//
// - longest_ui_stop_ms_downloads: a card of 1,000 small photos (20-24 kB)
//   the program has not seen, shown in the media browser while all of them
//   are ticked, queued with the page's "Download" and downloaded, until
//   every download has ended and every thumbnail is stored;
// - longest_ui_stop_ms_scroll: a card of 100,000 files scrolled from its top
//   to its end and back, ten steps each way a frame apart, each end waited
//   for until its screen shows its thumbnails;
// - longest_ui_stop_ms_large_thumbnail: thumbnails at the edge of what is
//   taken (a 4096x4096 PNG, a progressive JPEG of about 5 MB, an 8192x2048
//   PNG) arriving, from the list shown until each picture shows.
//
// "--case NAME" runs one case; "--rounds N" sets the rounds (3); "--quiet"
// leaves the busy runs out; "--trace-stops" tells each long stop as it ends.

#include "benchfigures.h"
#include "busycores.h"
#include "mediabrowserbench.h"
#include "media/mediadownloadmanager.h"
#include "media/mediaitem.h"
#include "realwindow.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <time.h>

using namespace MediaBrowserBench;

namespace {

constexpr int TickMs = 5;
constexpr int DownloadFiles = 1000;
constexpr int LargeCard = 100000;
constexpr int ScrollSteps = 10;
constexpr int CaseLimitMs = 180000;
// With "--trace-stops", each stop longer than this is told with the time it
// ended, to be matched with a profile taken with "perf record -k
// CLOCK_MONOTONIC".
constexpr int TracedStopMs = 25;
bool g_traceStops = false;

// The longest time between two turns of the interface thread's event loop,
// beyond the timer's own interval.
class StopWatch : public QObject
{
public:
    StopWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(TickMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const double cpu = threadCpuMs();
            m_longestMs = std::max(m_longestMs, (now - m_last) / 1e6 - TickMs);
            if (g_traceStops && (now - m_last) / 1e6 - TickMs > TracedStopMs) {
                timespec ended {};
                ::clock_gettime(CLOCK_MONOTONIC, &ended);
                std::fprintf(stderr, "stop of %.0f ms ending at %.4f s (CLOCK_MONOTONIC)\n",
                             (now - m_last) / 1e6 - TickMs, ended.tv_sec + ended.tv_nsec / 1e9);
            }
            m_longestCpuMs = std::max(m_longestCpuMs, cpu - m_lastCpu);
            m_last = now;
            m_lastCpu = cpu;
        });
    }
    void start()
    {
        m_longestMs = 0;
        m_longestCpuMs = 0;
        m_clock.start();
        m_last = 0;
        m_lastCpu = threadCpuMs();
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        return std::max(0.0, m_longestMs);
    }
    // The most CPU time the thread used between two turns: the stop as a
    // machine with a core to spare would see it.
    double longestCpuMs() const { return m_longestCpuMs; }

private:
    static double threadCpuMs()
    {
        timespec used {};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        return used.tv_sec * 1e3 + used.tv_nsec / 1e6;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    double m_lastCpu = 0;
    double m_longestMs = 0;
    double m_longestCpuMs = 0;
};

// The CPU figures of the rounds of the case that runs.
std::vector<double> g_cpuRounds;

// A card folder as the simulator serves it: DCIM/100GOPRO/...
QString cardFolder(const QString &root)
{
    const QString folder = root + QStringLiteral("/card/DCIM/100GOPRO");
    QDir().mkpath(folder);
    return folder;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Photos of scattered sizes; their content is no picture, so the simulator
// sends a small JPEG of its own as each thumbnail, as a camera does.
bool writeSmallPhotos(const QString &root)
{
    const QString folder = cardFolder(root);
    for (int i = 0; i < DownloadFiles; ++i) {
        const int size = 20000 + (i * 7919) % 4001;
        const QByteArray bytes(size, char('a' + i % 26));
        if (!writeFile(QStringLiteral("%1/GOPR%2.JPG").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0')), bytes))
            return false;
    }
    return true;
}

// A picture of that size whose fine grain spans the given number of levels:
// a little for a PNG of a few megabytes, much for a JPEG of several.
QImage noise(const QSize &size, int grain)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x + y) % 256, (x / 3) % 256, (y / 5 + int(random.bounded(grain))) % 256);
    }
    return image;
}

QByteArray encoded(const QImage &image, const char *format, int quality, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// Videos whose thumbnail (the camera's THM beside them) is as large as is
// taken.
bool writeLargeThumbnails(const QString &root)
{
    const QString folder = cardFolder(root);
    const QByteArray thumbnails[] = {encoded(noise(QSize(4096, 4096), 4), "png", -1, false),
                                     encoded(noise(QSize(4000, 3000), 256), "jpeg", 90, true),
                                     encoded(noise(QSize(8192, 2048), 4), "png", -1, false)};
    std::printf("large thumbnails: PNG 4096x4096 %.1f MB, progressive JPEG 4000x3000 %.1f MB, PNG 8192x2048 %.1f MB\n",
                thumbnails[0].size() / 1e6, thumbnails[1].size() / 1e6, thumbnails[2].size() / 1e6);
    for (int i = 0; i < 3; ++i) {
        const QString base = QStringLiteral("%1/GOPR%2").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0'));
        if (!writeFile(base + QStringLiteral(".MP4"), QByteArray(1000, 'v'))
            || !writeFile(base + QStringLiteral(".THM"), thumbnails[i]))
            return false;
    }
    return true;
}

class WindowBench
{
public:
    explicit WindowBench(QQmlApplicationEngine &engine)
        : m_engine(engine)
    {
    }

    // Connects a camera to the simulator and opens its media browser.
    bool open(Simulator &sim)
    {
        m_camera.reset(new GoProHero4Camera(QStringLiteral("bench"), CameraModel::GoPro_Hero_4, nullptr));
        m_camera->update_isTemporaryCamera(true);
        m_camera->update_ip(QStringLiteral("127.0.0.1"));
        m_camera->update_cameraPort(sim.httpPort);
        m_camera->update_mediaPort(sim.mediaPort);
        m_camera->update_connectionState(AbstractCamera::CS_Connected);
        DatabaseManager::instance()->clearThumbnails(TT_CameraMedia);
        m_browser.reset(new Browser(m_engine, m_camera.get()));
        m_browser->resize(QSize(1366, 768));
        return m_browser->open();
    }

    void close()
    {
        emit AppManager::instance()->requestAllSubViewsClose();
        waitFor([] { return false; }, 200);
        m_browser.reset();
        m_camera.reset();
    }

    Browser &browser() { return *m_browser; }
    GoProHero4Camera &camera() { return *m_camera; }

    bool allStored() const
    {
        DatabaseManager *database = DatabaseManager::instance();
        for (MediaItem *item : m_camera->mediaItems()->items()) {
            if (!database->hasThumbnail(item->hashKey()))
                return false;
        }
        return true;
    }

private:
    QQmlApplicationEngine &m_engine;
    std::unique_ptr<GoProHero4Camera> m_camera;
    std::unique_ptr<Browser> m_browser;
};

// The window on a simulator whose card is the folder "card" below root.
struct CardWindow
{
    explicit CardWindow(QQmlApplicationEngine &engine)
        : bench(engine)
    {
    }

    bool open(const QString &root)
    {
        return sim.start(root, {QStringLiteral("--media"), root + QStringLiteral("/card")}) && bench.open(sim);
    }

    // In this order: the window closes before the simulator ends.
    Simulator sim;
    WindowBench bench;
};

// The thumbnails of a fresh card during the downloads of all its files.
double downloadsRound(QQmlApplicationEngine &engine, const QString &root, double *seconds)
{
    CardWindow card(engine);
    if (!card.open(root))
        return -1;
    WindowBench &bench = card.bench;
    QTemporaryDir target;
    StopWatch watch;
    watch.start();
    QElapsedTimer clock;
    clock.start();
    MediaDownloadManager *queue = MediaDownloadManager::instance();
    queue->set_targetPath(target.path());
    if (!bench.browser().downloadAll())
        return -1;
    std::vector<MediaDownloadItem *> entries;
    auto allQueued = [&] {
        entries.clear();
        for (MediaDownloadItem *entry : queue->items()) {
            if (entry->ptrCamera() == &bench.camera())
                entries.push_back(entry);
        }
        return entries.size() == size_t(DownloadFiles);
    };
    const bool queued = waitFor(allQueued, CaseLimitMs);
    std::printf("  queueing %zu downloads: %.0f ms\n", entries.size(), clock.nsecsElapsed() / 1e6);
    // The page says that the files are queued; the user answers.
    waitFor([&bench] { return bench.browser().dialogOpen(); }, ScreenWaitMs);
    bench.browser().closeDialogs();
    const bool ended = queued
        && waitFor(
            [&] {
                for (MediaDownloadItem *entry : entries) {
                    if (!entry->hasEnded())
                        return false;
                }
                return true;
            },
            CaseLimitMs);
    *seconds = clock.nsecsElapsed() / 1e9;
    const bool stored = waitFor([&bench] { return bench.allStored(); }, CaseLimitMs);
    const double longest = watch.stop();
    g_cpuRounds.push_back(watch.longestCpuMs());
    int finished = 0;
    for (MediaDownloadItem *entry : entries)
        finished += entry->downloadStatus() == MediaDownloadItem::DS_Finished ? 1 : 0;
    if (!ended || !stored || finished != int(entries.size()))
        std::fprintf(stderr, "downloads: %d of %zu finished, thumbnails %s\n", finished, entries.size(),
                     stored ? "stored" : "not all stored");
    MediaDownloadManager::instance()->removeEndedDownloads();
    bench.close();
    return ended && stored ? longest : -1;
}

double scrollRound(WindowBench &bench)
{
    QQuickItem *grid = findItem(bench.browser().window()->contentItem(), QStringLiteral("mediaGrid"));
    if (!grid)
        return -1;
    StopWatch watch;
    watch.start();
    const qreal end = grid->property("contentHeight").toReal() - grid->height();
    bool shown = true;
    for (int pass = 0; pass < 2 && shown; ++pass) {
        for (int step = 1; step <= ScrollSteps; ++step) {
            const qreal at = end * step / ScrollSteps;
            grid->setProperty("contentY", pass == 0 ? at : end - at);
            waitFor([] { return false; }, 16);
        }
        shown = waitFor([&bench] { return bench.browser().screenShown(); }, ScreenWaitMs);
    }
    const double longest = watch.stop();
    g_cpuRounds.push_back(watch.longestCpuMs());
    return shown ? longest : -1;
}

double largeThumbnailRound(QQmlApplicationEngine &engine, const QString &root)
{
    CardWindow card(engine);
    if (!card.open(root))
        return -1;
    WindowBench &bench = card.bench;
    // From the list on: the pictures are on their way by then, and take
    // the better part of a second each to decode.
    StopWatch watch;
    watch.start();
    const bool shown = waitFor(
        [&bench] {
            for (MediaItem *item : bench.camera().mediaItems()->items()) {
                if (item->getReadablename(false).endsWith(QLatin1String(".MP4")) && item->icon().isNull())
                    return false;
            }
            return true;
        },
        CaseLimitMs);
    const double longest = watch.stop();
    g_cpuRounds.push_back(watch.longestCpuMs());
    for (MediaItem *item : bench.camera().mediaItems()->items()) {
        if (!shown && item->icon().isNull())
            std::fprintf(stderr, "no thumbnail shown for %s\n", qPrintable(item->getReadablename(false)));
    }
    bench.close();
    return shown ? longest : -1;
}

struct Case
{
    const char *name;
    std::function<bool(std::vector<double> *rounds)> run;
};

void report(const char *name, const char *condition, const std::vector<double> &rounds, double target)
{
    QStringList each;
    for (const double r : rounds)
        each << QString::number(r, 'f', 0);
    std::printf("longest_ui_stop_ms_%s%s: %.0f (load %s; rounds %s; target at most %.0f)\n", name, condition,
                median(rounds, -1), qPrintable(loadAverage()), qPrintable(each.join(QLatin1Char(' '))), target);
    QStringList cpu;
    for (const double r : g_cpuRounds)
        cpu << QString::number(r, 'f', 0);
    std::printf("  longest CPU time of the interface thread between two turns: %.0f ms (rounds %s)\n",
                median(g_cpuRounds, -1), qPrintable(cpu.join(QLatin1Char(' '))));
    g_cpuRounds.clear();
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    RealWindow window(argc, argv);
    if (!window.loadRootDocument())
        return 1;
    QQmlApplicationEngine &engine = window.engine();

    const QStringList args = window.app().arguments();
    auto option = [&args](const QString &name, const QString &fallback) {
        const int at = args.indexOf(name);
        return at > 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
    };
    const int rounds = option(QStringLiteral("--rounds"), QStringLiteral("3")).toInt();
    const QString only = option(QStringLiteral("--case"), QString());
    const bool quietOnly = args.contains(QStringLiteral("--quiet"));
    g_traceStops = args.contains(QStringLiteral("--trace-stops"));
    std::printf("conditions: load average %s at the start, %ld cores; offscreen, software renderer; a %d ms timer on "
                "the interface thread\n",
                qPrintable(loadAverage()), ::sysconf(_SC_NPROCESSORS_ONLN), TickMs);

    QTemporaryDir smallCard, largeThumbnails, largeCard;
    if (!writeSmallPhotos(smallCard.path()) || !writeLargeThumbnails(largeThumbnails.path()))
        return 1;

    std::unique_ptr<Simulator> largeSim;
    std::unique_ptr<WindowBench> scrolled;
    const std::vector<Case> cases = {
        {"downloads",
         [&](std::vector<double> *out) {
             double seconds = 0;
             const double longest = downloadsRound(engine, smallCard.path(), &seconds);
             std::printf("  downloads round: %.2f s for %d files\n", seconds, DownloadFiles);
             out->push_back(longest);
             return longest >= 0;
         }},
        {"scroll",
         [&](std::vector<double> *out) {
             if (!scrolled) {
                 largeSim.reset(new Simulator);
                 scrolled.reset(new WindowBench(engine));
                 if (!largeSim->start(LargeCard, largeCard.path()) || !scrolled->open(*largeSim))
                     return false;
             }
             DatabaseManager::instance()->clearThumbnails(TT_CameraMedia);
             const double longest = scrollRound(*scrolled);
             out->push_back(longest);
             return longest >= 0;
         }},
        {"large_thumbnail",
         [&](std::vector<double> *out) {
             const double longest = largeThumbnailRound(engine, largeThumbnails.path());
             out->push_back(longest);
             return longest >= 0;
         }},
    };
    for (const Case &c : cases) {
        if (!only.isEmpty() && only != QLatin1String(c.name))
            continue;
        for (const bool busy : {false, true}) {
            if (busy && quietOnly)
                continue;
            std::vector<double> figures;
            {
                std::unique_ptr<BusyCores> load(busy ? new BusyCores : nullptr);
                for (int round = 0; round < rounds; ++round) {
                    if (!c.run(&figures)) {
                        std::fprintf(stderr, "%s: the round did not complete\n", c.name);
                        return 1;
                    }
                }
            }
            report(c.name, busy ? "_busy" : "", figures, busy ? 100 : 50);
        }
        if (scrolled) {
            scrolled->close();
            scrolled.reset();
            largeSim.reset();
        }
    }
    std::printf("conditions: load average %s at the end\n", qPrintable(loadAverage()));
    return 0;
}
