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
//   PNG) arriving, from the list shown until each picture shows;
// - longest_ui_stop_ms_reply: the largest camera replies the driver takes,
//   from a simulator whose self-description is a HERO4 Black's with its
//   settings, display hints and filters copied until the reply, head and
//   all, is as long as the driver takes (4 MiB; blanks make up the last
//   copy's room), and whose status replies are padded to their limit (64
//   KiB) with status ids no camera has. From the description's request, as
//   the main page connects the camera, until the camera's page shows and
//   five status replies were applied (the first fills every select field of
//   the settings page); then, with the settings form opened from that page
//   and showing every row, over five more status replies applied to it. The
//   form's own opening, and the engine's collection of its rows once it
//   closed (run between rounds), which no reply causes, are told beside the
//   figure.
//
// "--case NAME" runs one case; "--rounds N" sets the rounds (3); "--quiet"
// leaves the busy runs out; "--trace-stops" tells each long stop as it ends.

#include "app/appfunctionitem.h"
#include "app/appfunctionitemlist.h"
#include "benchfigures.h"
#include "busycores.h"
#include "largedescription.h"
#include "mediabrowserbench.h"
#include "media/mediadownloadmanager.h"
#include "media/mediaitem.h"
#include "qmlmodels/genericfieldlist.h"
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
#include <limits>
#include <time.h>

using namespace MediaBrowserBench;

namespace {

constexpr int TickMs = 5;
constexpr int DownloadFiles = 1000;
constexpr int LargeCard = 100000;
constexpr int ScrollSteps = 10;
constexpr int StatusPolls = 5;
constexpr int CaseLimitMs = 180000;
// A form of thousands of rows takes minutes on a busy machine.
constexpr int FormLimitMs = 600000;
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

// The head of a reply the simulator sends with a body of that length.
QByteArray replyHead(qint64 bodyBytes)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(bodyBytes)
        + "\r\n\r\n";
}

// The longest body whose reply, head and all, is no longer than the limit.
qint64 bodyRoom(qint64 limit)
{
    qint64 body = limit;
    while (body + replyHead(body).size() > limit)
        body = limit - replyHead(body).size();
    return body;
}

// The largest self-description the driver takes, written to the path: a
// HERO4 Black's with its settings, display hints and filters copied as
// often as fits, and blanks after it up to the limit.
bool writeLargestDescription(const QString &path, int *copies, int *settings)
{
    QFile file(QStringLiteral(LUMIVANTA_FIXTURES "/gpControl-Hero4Black.json"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    const QJsonObject original = QJsonDocument::fromJson(text.mid(text.indexOf('{'))).object();
    const qint64 room = bodyRoom(GoProHero4Camera::MaxSelfDescriptionBytes);
    QByteArray description;
    for (int next = 1;; ++next) {
        const QJsonObject document = enlarged(original, next);
        const QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Compact);
        if (bytes.size() > room)
            break;
        description = bytes;
        *copies = next;
        *settings = 0;
        for (const QJsonValue &mode : document.value(QStringLiteral("modes")).toArray())
            *settings += mode.toObject().value(QStringLiteral("settings")).toArray().size();
    }
    description += QByteArray(int(room - description.size()), ' ');
    return !description.trimmed().isEmpty() && writeFile(path, description);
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

// The simulator of the largest replies the driver takes.
struct ReplySimulator
{
    bool start(const QString &root)
    {
        const QString description = root + QStringLiteral("/description.json");
        int copies = 0, settings = 0;
        if (!writeLargestDescription(description, &copies, &settings))
            return false;
        sim.selfDescription = description;
        const qint64 status = bodyRoom(GoProHero4Camera::MaxStatusReplyBytes);
        std::printf("reply: a self-description of %lld bytes (a HERO4 Black's settings %d times over, %d settings), "
                    "status replies of %lld bytes\n",
                    QFile(description).size(), copies + 1, settings, status);
        return sim.start(root, {QStringLiteral("--status-size"), QString::number(status)});
    }

    Simulator sim;
};

// The form of the camera's settings page, once it shows a row for each of
// the page's fields.
bool settingsFormShown(QQuickWindow *window, GoProHero4Camera &camera)
{
    QQuickItem *form = findItem(window->contentItem(), QStringLiteral("fieldList"));
    const int fields = camera.settingsPage()->count();
    if (!form || fields == 0 || form->property("count").toInt() != fields)
        return false;
    QQuickItem *last = nullptr;
    QMetaObject::invokeMethod(form, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, last), Q_ARG(int, fields - 1));
    return last != nullptr;
}

// Chooses the tile of that name on the connected camera's page, as a user
// does; false when the page has no such tile.
bool chooseTile(QQuickWindow *window, const QString &name)
{
    QQuickItem *tiles = findItem(window->contentItem(), QStringLiteral("itemsListView"));
    auto *list = tiles ? qobject_cast<AppFunctionItemList *>(tiles->property("model").value<QObject *>()) : nullptr;
    for (AppFunctionItem *tile : list ? list->items() : QList<AppFunctionItem *>()) {
        if (tile->name() == name) {
            tile->execute();
            return true;
        }
    }
    return false;
}

// The longest stop of one stretch of a round, and the CPU figure beside it.
struct Stretch
{
    double longest = -1;
    double cpu = 0;
    double ms = 0;
};

// Runs the event loop with a stop watch on until the condition holds.
Stretch watched(const std::function<bool()> &condition, int limitMs = CaseLimitMs)
{
    StopWatch watch;
    watch.start();
    QElapsedTimer clock;
    clock.start();
    const bool held = waitFor(condition, limitMs);
    Stretch stretch;
    stretch.longest = watch.stop();
    stretch.cpu = watch.longestCpuMs();
    stretch.ms = clock.nsecsElapsed() / 1e6;
    if (!held)
        stretch.longest = -1;
    return stretch;
}

// The form's own opening, and the collection of its rows' script objects
// once it closed, which no reply causes, told beside the figure.
std::vector<double> g_formRounds;
std::vector<double> g_collectRounds;

// A connect to the camera of the largest replies as the main page makes it,
// until the camera's page shows and some status replies were applied; then
// the settings form opened from that page and, once it shows every row, some
// more status replies applied to the open form.
double replyRound(QQmlApplicationEngine &engine, ReplySimulator &replies)
{
    Simulator &sim = replies.sim;
    std::unique_ptr<GoProHero4Camera> camera(
        new GoProHero4Camera(QStringLiteral("bench"), CameraModel::GoPro_Hero_4, nullptr));
    camera->update_isTemporaryCamera(true);
    camera->update_connectToWifi(false);
    camera->update_ip(QStringLiteral("127.0.0.1"));
    camera->update_cameraPort(sim.httpPort);
    camera->update_mediaPort(sim.mediaPort);
    AppManager *app = AppManager::instance();
    app->registerCamera(camera.get());
    Browser window(engine, camera.get());
    const qint64 from = sim.logSize();
    const QString statusTarget = QStringLiteral("/gp/gpControl/status");
    // Each poll waits for the one before it: the camera asks again only once
    // the last reply was applied, so a request logged after `replies` more
    // tells that they were.
    auto polled = [&sim, &statusTarget, from](size_t replies) {
        return [&sim, &statusTarget, from, replies] { return sim.requestsTo(statusTarget, from).size() >= replies + 1; };
    };

    app->connectToCameraWithProgress(camera.get());
    // The description read, the settings page built from it and the
    // camera's page shown: the status poll starts after them.
    const Stretch connect = watched([&] {
        QQuickItem *tiles = findItem(window.window()->contentItem(), QStringLiteral("itemsListView"));
        return camera->connectionState() == AbstractCamera::CS_Connected && tiles
            && tiles->property("count").toInt() > 0 && !window.dialogOpen();
    });
    Stretch first, form, status;
    if (connect.longest >= 0)
        first = watched(polled(StatusPolls));
    if (first.longest >= 0 && chooseTile(window.window(), QStringLiteral("Settings"))) {
        form = watched([&] { return settingsFormShown(window.window(), *camera); }, FormLimitMs);
        if (form.longest >= 0)
            status = watched(polled(sim.requestsTo(statusTarget, from).size() + StatusPolls));
    }
    g_cpuRounds.push_back(std::max({connect.cpu, first.cpu, status.cpu}));
    g_formRounds.push_back(form.longest);

    const std::vector<QJsonObject> descriptions = sim.requestsTo(QStringLiteral("/gp/gpControl"), from);
    const std::vector<QJsonObject> statuses = sim.requestsTo(statusTarget, from);
    qint64 smallestStatus = std::numeric_limits<qint64>::max();
    for (const QJsonObject &reply : statuses)
        smallestStatus = std::min(smallestStatus, qint64(reply.value(QStringLiteral("bytes_sent")).toDouble()));
    const qint64 description
        = descriptions.empty() ? 0 : qint64(descriptions.back().value(QStringLiteral("bytes_sent")).toDouble());
    std::printf("  reply round: connected in %.0f ms, longest stop %.0f ms; %d status replies (the first fills "
                "every select field), longest stop %.0f ms; %d more to the open form, longest stop %.0f ms; replies "
                "of %lld and %lld bytes (limits %lld and %lld)\n",
                connect.ms, connect.longest, StatusPolls, first.longest, StatusPolls, status.longest, description,
                smallestStatus, GoProHero4Camera::MaxSelfDescriptionBytes, GoProHero4Camera::MaxStatusReplyBytes);
    std::printf("  the settings form of %d rows opening: %.0f ms to its last row, longest stop %.0f ms\n",
                camera->settingsPage()->count(), form.ms, form.longest);
    // Every reply of the poll was at its limit: a shorter one would
    // measure less than the case says.
    const bool atLimits = description == GoProHero4Camera::MaxSelfDescriptionBytes
        && smallestStatus == GoProHero4Camera::MaxStatusReplyBytes;
    const bool complete = connect.longest >= 0 && first.longest >= 0 && form.longest >= 0 && status.longest >= 0;
    if (!complete || !atLimits)
        std::fprintf(stderr, "reply: %s\n",
                     connect.longest < 0 ? "the camera's page did not show"
                     : first.longest < 0 ? "the status replies did not come"
                     : form.longest < 0  ? "the settings form did not show every row"
                     : status.longest < 0 ? "the status replies to the open form did not come"
                                          : "the replies were not at their limits");

    // The form and the pages close before the disconnect empties the page.
    window.closeDialogs();
    emit app->requestAllSubViewsClose();
    waitFor([&window] { return !window.dialogOpen(); }, ScreenWaitMs);
    camera->disconnectFromCamera();
    waitFor([] { return false; }, 200);
    camera.reset();
    // The closed form's thousands of rows leave their script objects to the
    // engine's collector, which would otherwise run in the next round; its
    // time is the form's, told beside the figure with the form's opening.
    QElapsedTimer collecting;
    collecting.start();
    engine.collectGarbage();
    g_collectRounds.push_back(collecting.nsecsElapsed() / 1e6);
    return complete && atLimits ? std::max({connect.longest, first.longest, status.longest}) : -1;
}

struct Case
{
    const char *name;
    std::function<bool(std::vector<double> *rounds)> run;
};

// The rounds' figures in whole milliseconds, in their order.
QByteArray roundsText(const std::vector<double> &rounds)
{
    QStringList each;
    for (const double r : rounds)
        each << QString::number(r, 'f', 0);
    return each.join(QLatin1Char(' ')).toLatin1();
}

void report(const char *name, const char *condition, const std::vector<double> &rounds, double target)
{
    std::printf("longest_ui_stop_ms_%s%s: %.0f (load %s; rounds %s; target at most %.0f)\n", name, condition,
                median(rounds, -1), qPrintable(loadAverage()), roundsText(rounds).constData(), target);
    std::printf("  longest CPU time of the interface thread between two turns: %.0f ms (rounds %s)\n",
                median(g_cpuRounds, -1), roundsText(g_cpuRounds).constData());
    g_cpuRounds.clear();
    if (!g_formRounds.empty()) {
        std::printf("  longest stop opening the settings form, which no reply causes: %.0f ms (rounds %s)\n",
                    median(g_formRounds, -1), roundsText(g_formRounds).constData());
        std::printf("  collecting the closed form's script objects, between rounds: %.0f ms (rounds %s)\n",
                    median(g_collectRounds, -1), roundsText(g_collectRounds).constData());
        g_formRounds.clear();
        g_collectRounds.clear();
    }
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
    QTemporaryDir replyFolder;
    std::unique_ptr<ReplySimulator> replies;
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
        {"reply",
         [&](std::vector<double> *out) {
             if (!replies) {
                 replies.reset(new ReplySimulator);
                 if (!replies->start(replyFolder.path()))
                     return false;
             }
             const double longest = replyRound(engine, *replies);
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
        replies.reset();
    }
    std::printf("conditions: load average %s at the end\n", qPrintable(loadAverage()));
    return 0;
}
