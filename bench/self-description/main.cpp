// Reading a camera's self-description into its model and settings page,
// against a bare JSON parse of the same bytes; then status replies. The real
// HERO5 Black description, one ten times as large and one of about 4 MB (its
// settings, display hints and filters copied under new ids) show whether a
// reply's cost grows in step with the description: `status_growth` is that
// growth for replies timed one after the other, printed beside the growth
// with the caches flushed before each reply. First come the longest stops
// of the interface thread: a connect to a camera with a description of about
// 3.4 MB (read on a worker), beside the same read in one piece, and status
// replies at their size limit.
#include "drivers/hero4/goprohero5camera.h"
#include "qmlmodels/genericfieldlist.h"
#include "benchfigures.h"
#include "largedescription.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

qint64 threadCpuNanoseconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Microseconds of this thread's CPU time per run, the best of several rounds.
// CPU time rather than the wall clock: on a shared machine the wall clock also
// counts the time other programs had the core (valgrind cannot run this
// program here, since a library it loads uses an instruction valgrind lacks).
constexpr int rounds = 5;

double meanOfRuns(int runs, const std::function<void()> &prepare, const std::function<void()> &run)
{
    qint64 total = 0;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const qint64 start = threadCpuNanoseconds();
        run();
        total += threadCpuNanoseconds() - start;
    }
    return double(total) / runs / 1000.0;
}

double measure(int runs, const std::function<void()> &prepare, const std::function<void()> &run)
{
    double best = 1e300;
    for (int round = 0; round < rounds; ++round)
        best = qMin(best, meanOfRuns(runs, prepare, run));
    return best;
}

// Rows replaced by a reply are deleted by the event loop, which a benchmark
// without one runs between replies.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The app polls its status every half second; by then the interface thread
// has painted the page and the preview's pictures many times over, and a
// reply finds the caches holding that work, not its own data of the last
// reply. Writing a buffer far larger than a core's caches between replies
// leaves them the same way.
void leaveCachesToOtherWork()
{
    static std::vector<char> otherWork(64 << 20);
    for (size_t i = 0; i < otherWork.size(); i += 64)
        ++otherWork[i];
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

struct Figures
{
    int bytes = 0;
    int modes = 0;
    int fields = 0;
    double parse = 0;
    double model = 0;
    double firstReply = 0;
    double changed = 0;
    double changedAtPoll = 0;
    double changedWithDeletes = 0;
    double same = 0;
};

// A camera connected with one description, and two status replies that
// between them change every setting.
class DescriptionBench
{
public:
    DescriptionBench(const QByteArray &bytes, int runs, int replyRuns)
        : bytes(bytes), runs(runs), replyRuns(replyRuns),
          reply("HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n" + bytes),
          camera(QStringLiteral("bench"), CameraModel::GoPro_Hero_5, nullptr)
    {
        camera.update_isTemporaryCamera(true);
        const QJsonObject description = QJsonDocument::fromJson(bytes).object();
        first = statusReply(description, false);
        second = statusReply(description, true);
        figures.bytes = bytes.size();
        // The best of the rounds to come.
        figures.changed = figures.changedAtPoll = 1e300;
    }

    // Everything but the every-setting replies, one description after the other.
    void measureOnItsOwn()
    {
        figures.parse = measure(runs, [] {}, [&] { QJsonDocument::fromJson(bytes); });
        auto disconnected = [&] {
            camera.disconnectFromCamera();
            flushDeletes();
            camera.update_connectionState(AbstractCamera::CS_Connecting);
        };
        // The first reply after connecting fills every select field.
        figures.firstReply = measure(std::max(1, runs / 2), [&] {
            disconnected();
            camera.handleStatusReply(reply, GoProHero4Camera::StatusRequest::SelfDescription);
        }, [&] { camera.handleStatusReply(first, GoProHero4Camera::StatusRequest::Status); });
        figures.model = measure(runs, disconnected, [&] {
            camera.handleStatusReply(reply, GoProHero4Camera::StatusRequest::SelfDescription);
        });
        camera.handleStatusReply(first, GoProHero4Camera::StatusRequest::Status);
        // The same with the deletions of the rows it replaced, which the
        // event loop runs on the interface thread right after the reply.
        figures.changedWithDeletes = measure(replyRuns, flushDeletes, [&] {
            changeEverySetting();
            flushDeletes();
        });
        figures.same = measure(replyRuns, flushDeletes, [&] {
            camera.handleStatusReply(first, GoProHero4Camera::StatusRequest::Status);
        });
        figures.modes = camera.cameraModes()->count();
        figures.fields = camera.settingsPage()->count();
    }

    // One round of the every-setting replies: back to back, and as they come
    // in the app, one per poll (see leaveCachesToOtherWork).
    void measureRound()
    {
        figures.changed = qMin(figures.changed, meanOfRuns(replyRuns, flushDeletes, [&] { changeEverySetting(); }));
        const double atPoll = meanOfRuns(replyRuns, [] {
            flushDeletes();
            leaveCachesToOtherWork();
        }, [&] { changeEverySetting(); });
        figures.changedAtPoll = qMin(figures.changedAtPoll, atPoll);
    }

    Figures figures;

private:
    void changeEverySetting()
    {
        camera.handleStatusReply((flip = !flip) ? second : first, GoProHero4Camera::StatusRequest::Status);
    }

    const QByteArray bytes;
    const int runs;
    const int replyRuns;
    const QByteArray reply;
    QByteArray first;
    QByteArray second;
    bool flip = false;
    GoProHero5Camera camera;
};

// Only the every-setting replies, many times over, for a profiler to watch.
void repeatChangedReplies(const QByteArray &bytes, int replies)
{
    const QByteArray reply = "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n" + bytes;
    GoProHero5Camera camera(QStringLiteral("bench"), CameraModel::GoPro_Hero_5, nullptr);
    camera.update_isTemporaryCamera(true);
    camera.update_connectionState(AbstractCamera::CS_Connecting);
    camera.handleStatusReply(reply, GoProHero4Camera::StatusRequest::SelfDescription);
    const QJsonObject description = QJsonDocument::fromJson(bytes).object();
    const QByteArray first = statusReply(description, false);
    const QByteArray second = statusReply(description, true);
    camera.handleStatusReply(first, GoProHero4Camera::StatusRequest::Status);
    for (int i = 0; i < replies; ++i) {
        camera.handleStatusReply(i % 2 ? first : second, GoProHero4Camera::StatusRequest::Status);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
}

// The longest time the interface thread went without turning its event
// loop, measured by a timer on it, while work runs.
class StopWatch
{
public:
    StopWatch()
    {
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        longest = 0;
        clock.start();
        last = 0;
        ticks.start();
    }
    double stop()
    {
        tick();
        ticks.stop();
        return double(longest) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    }
    QTimer ticks;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

// A connect to a camera with this description, as the status poll reads it:
// parsed and read on a worker, the camera built on the interface thread.
double longestStopAtConnect(const QByteArray &bytes)
{
    const QByteArray reply = "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n" + bytes;
    GoProHero5Camera camera(QStringLiteral("bench"), CameraModel::GoPro_Hero_5, nullptr);
    camera.update_isTemporaryCamera(true);
    camera.update_connectionState(AbstractCamera::CS_Connecting);
    StopWatch watch;
    watch.start();
    QTimer::singleShot(0, [&] { camera.readSelfDescriptionInBackground(reply); });
    QElapsedTimer limit;
    limit.start();
    while (camera.connectionState() != AbstractCamera::CS_Connected && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double longest = watch.stop();
    camera.disconnectFromCamera();
    flushDeletes();
    return longest;
}

// The same description read in one piece on the interface thread, as the
// poll did before.
double stopReadingInOnePiece(const QByteArray &bytes)
{
    const QByteArray reply = "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n" + bytes;
    GoProHero5Camera camera(QStringLiteral("bench"), CameraModel::GoPro_Hero_5, nullptr);
    camera.update_isTemporaryCamera(true);
    camera.update_connectionState(AbstractCamera::CS_Connecting);
    QElapsedTimer clock;
    clock.start();
    camera.handleStatusReply(reply, GoProHero4Camera::StatusRequest::SelfDescription);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    camera.disconnectFromCamera();
    flushDeletes();
    return ms;
}

// A status reply of the real camera's values, padded with status ids the
// driver does not read to the status reply's size limit.
QByteArray statusReplyAtTheLimit(const QJsonObject &description)
{
    QByteArray reply = statusReply(description, false);
    const QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n";
    QJsonObject document = QJsonDocument::fromJson(reply.mid(head.size())).object();
    QJsonObject status = document.value("status").toObject();
    auto size = [&] { return head.size() + QJsonDocument(document).toJson(QJsonDocument::Compact).size(); };
    // Each padding entry such as "1234":1234, takes 12 bytes.
    for (int id = 1000; size() < GoProHero4Camera::MaxStatusReplyBytes - 256;) {
        const int entries = int(GoProHero4Camera::MaxStatusReplyBytes - 256 - size()) / 12 + 1;
        for (int i = 0; i < entries; ++i, ++id)
            status.insert(QString::number(id), id);
        document.insert("status", status);
    }
    return head + QJsonDocument(document).toJson(QJsonDocument::Compact);
}

// The longest of some status replies at the limit, each read at once on the
// interface thread as the poll reads it.
double longestStatusStop(const QByteArray &description, const QByteArray &status)
{
    const QByteArray reply = "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n" + description;
    GoProHero5Camera camera(QStringLiteral("bench"), CameraModel::GoPro_Hero_5, nullptr);
    camera.update_isTemporaryCamera(true);
    camera.update_connectionState(AbstractCamera::CS_Connecting);
    camera.handleStatusReply(reply, GoProHero4Camera::StatusRequest::SelfDescription);
    double longest = 0;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer clock;
        clock.start();
        camera.handleStatusReply(status, GoProHero4Camera::StatusRequest::Status);
        flushDeletes();
        longest = std::max(longest, double(clock.nsecsElapsed()) / 1e6);
    }
    camera.disconnectFromCamera();
    flushDeletes();
    return longest;
}

void printInterfaceStops(const QJsonObject &original, const QByteArray &bytes)
{
    // Copies until the compact document reaches about 3.4 MB, under the
    // description's limit.
    QByteArray described;
    for (int copies = 1; described.size() < 3400000; ++copies)
        described = QJsonDocument(enlarged(original, copies)).toJson(QJsonDocument::Compact);
    std::printf("interface-thread stops (limit 100 ms):\n");
    std::printf("  connect, %d byte description read on a worker: longest stop %.1f ms\n", int(described.size()),
                longestStopAtConnect(described));
    std::printf("  the same read in one piece on the interface thread: %.1f ms\n", stopReadingInOnePiece(described));
    const QByteArray status = statusReplyAtTheLimit(original);
    std::printf("  status reply of %d bytes (its limit %lld): longest stop %.2f ms\n", int(status.size()),
                GoProHero4Camera::MaxStatusReplyBytes, longestStatusStop(bytes, status));
}

void print(const char *name, const Figures &f)
{
    std::printf("%s: %d bytes, %d modes, %d fields\n", name, f.bytes, f.modes, f.fields);
    std::printf("  bare JSON parse: %.1f us\n", f.parse);
    std::printf("  model and page: %.1f us (%.2f of the parse)\n", f.model, f.model / f.parse);
    std::printf("  first status reply: %.1f us\n", f.firstReply);
    std::printf("  status reply, every setting changed: %.1f us back to back, %.1f us at the poll interval\n",
                f.changed, f.changedAtPoll);
    std::printf("  the same with the deletions it leaves to the event loop: %.1f us\n", f.changedWithDeletes);
    std::printf("  status reply, nothing changed: %.1f us\n", f.same);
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
    const QJsonObject original = QJsonDocument::fromJson(bytes).object();
    const QByteArray tenfold = QJsonDocument(enlarged(original, 9)).toJson(QJsonDocument::Compact);
    // bench_app serves the same tenfold description from the simulator.
    if (argc == 3 && qstrcmp(argv[1], "--write-tenfold") == 0) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        return out.open(QIODevice::WriteOnly) && out.write(tenfold) == tenfold.size() ? 0 : 1;
    }
    // Copies until the compact document reaches 4 MB.
    int copies = 9;
    QByteArray large;
    while (large.size() < 4 * 1024 * 1024)
        large = QJsonDocument(enlarged(original, ++copies)).toJson(QJsonDocument::Compact);
    // --repeat onefold|tenfold|4mb N: only the every-setting replies, for a profiler.
    if (argc == 4 && qstrcmp(argv[1], "--repeat") == 0) {
        const QByteArray which(argv[2]);
        repeatChangedReplies(which == "tenfold" ? tenfold : which == "4mb" ? large : bytes, QByteArray(argv[3]).toInt());
        return 0;
    }

    std::printf("conditions: load average %s at the start\n", qPrintable(loadAverage()));
    // --stops: only the interface-thread stops of large replies.
    printInterfaceStops(original, bytes);
    if (argc == 2 && qstrcmp(argv[1], "--stops") == 0)
        return 0;
    DescriptionBench oneBench(bytes, 20, 200);
    DescriptionBench tenBench(tenfold, 4, 40);
    DescriptionBench bigBench(large, 2, 20);
    DescriptionBench *const benches[] = {&oneBench, &tenBench, &bigBench};
    for (DescriptionBench *bench : benches)
        bench->measureOnItsOwn();
    // The growth compares the sizes, so their rounds alternate: a spell of
    // load from elsewhere on the machine then reaches every size alike.
    for (int round = 0; round < rounds; ++round) {
        for (DescriptionBench *bench : benches)
            bench->measureRound();
    }
    const Figures &one = oneBench.figures;
    const Figures &ten = tenBench.figures;
    const Figures &big = bigBench.figures;
    print("onefold (HERO5 Black)", one);
    print("tenfold", ten);
    print("4 MB", big);
    const double sizeFactor = double(copies + 1) / 10.0;
    std::printf("first_reply_growth: %.2f\n", ten.firstReply / one.firstReply);
    // Back to back, the onefold description's data stays in the caches from
    // one reply to the next and the larger ones' cannot: that growth counts
    // the cache sizes too, as a user's machine does, and is the figure. With
    // the caches flushed before each reply every size meets them as the app
    // leaves them between polls, and the growth is the reader's own.
    const double tenGrowthBackToBack = ten.changed / one.changed;
    // The large description's growth, scaled to ten copies.
    const double bigGrowthBackToBack = big.changed / one.changed / sizeFactor;
    const double tenGrowthFlushed = ten.changedAtPoll / one.changedAtPoll;
    const double bigGrowthFlushed = big.changedAtPoll / one.changedAtPoll / sizeFactor;
    std::printf("status_growth_tenfold: %.2f back to back, %.2f with the caches flushed\n", tenGrowthBackToBack,
                tenGrowthFlushed);
    std::printf("status_growth_4mb_per_tenfold: %.2f back to back, %.2f with the caches flushed (%d copies)\n",
                bigGrowthBackToBack, bigGrowthFlushed, copies + 1);
    std::printf("ratio: %.2f\n", one.model / one.parse);
    const double growth = std::max(tenGrowthBackToBack, bigGrowthBackToBack);
    std::printf("status_growth: %.2f (back to back, at most 12: %s); with the caches flushed %.2f\n", growth,
                growth <= 12 ? "met" : "MISSED", std::max(tenGrowthFlushed, bigGrowthFlushed));
    std::printf("conditions: load average %s at the end\n", qPrintable(loadAverage()));
    return 0;
}
