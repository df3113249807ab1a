// The real application as a user meets it, against the simulated camera in
// the namespace harness: start-up to the first rendered frame beside a
// minimal Qt Quick Controls application, resident memory idle, connected and
// previewing, and the CPU it takes over a minute connected and left alone,
// with the real HERO5 Black description and one ten times as large.
//
// Both programs run offscreen with the software renderer, and the renderer's
// own timing log marks the first frame; the time counts from the start of
// the process. The application's phases are marked by the driver bench.qml;
// memory and CPU time are read from /proc when its line arrives.
#include "benchfigures.h"
#include "childenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString FirstFrameMark = QStringLiteral("Frame rendered");

// Milliseconds from the start of the process to its first rendered frame; it
// runs in a private network namespace of its own, so it cannot reach out.
double firstFrameMs(const QString& program, const QString& home)
{
    QProcess process;
    QProcessEnvironment env = environmentFor(home, RenderTiming::Unset);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral("unshare"), {QStringLiteral("-n"), program});
    double ms = -1;
    QByteArray seen;
    while (ms < 0 && process.waitForReadyRead(30000)) {
        seen += process.readAll();
        if (seen.contains(FirstFrameMark.toLatin1()))
            ms = clock.nsecsElapsed() / 1e6;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (ms < 0)
        std::fprintf(stderr, "%s rendered no frame; its output:\n%s\n", qPrintable(program), seen.constData());
    return ms;
}

struct Sample
{
    qint64 residentKiB = 0;
    double cpuSeconds = 0;
    qint64 at = 0;
};

qint64 parentOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    // After the command's name in brackets: state, then the parent.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

// The application's process below the harness's.
qint64 findProcess(const QString& program, qint64 ancestor)
{
    const QString wanted = QFileInfo(program).canonicalFilePath();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != wanted)
            continue;
        for (qint64 p = pid; p > 1; p = parentOf(p)) {
            if (p == ancestor)
                return pid;
        }
    }
    return 0;
}

Sample sample(qint64 pid)
{
    Sample s;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                s.residentKiB = line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // utime and stime are the 14th and 15th fields of the whole line.
        if (fields.size() > 12)
            s.cpuSeconds = (fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(::sysconf(_SC_CLK_TCK));
    }
    return s;
}

struct Phases
{
    bool ok = false;
    Sample idle, connected, idleDone, previewing;
    double idleCpuPercent() const
    {
        const double wall = (idleDone.at - connected.at) / 1e9;
        return wall > 0 ? 100.0 * (idleDone.cpuSeconds - connected.cpuSeconds) / wall : 0;
    }
};

Phases runApplication(const QString& description, int idleMs)
{
    Phases phases;
    QTemporaryDir home;
    QProcess harness;
    QProcessEnvironment env = environmentFor(home.path(), RenderTiming::Unset);
    env.insert(QStringLiteral("LUMIVANTA_AUTOMATION"), QStringLiteral(BENCH_APP_DRIVER));
    harness.setProcessEnvironment(env);
    harness.setProcessChannelMode(QProcess::MergedChannels);
    const QString camera = QStringLiteral("%1 --self-description %2 --address 10.5.5.9").arg(QStringLiteral(CAMERA_SIM), description);
    harness.start(QStringLiteral(NETNS_RUN), {QStringLiteral("--camera"), camera, QStringLiteral("--"), QStringLiteral(LUMIVANTA),
                                               QStringLiteral("--road-idle-ms=%1").arg(idleMs)});
    QElapsedTimer clock;
    clock.start();
    qint64 pid = 0;
    QByteArray pending, log;
    bool done = false;
    while (!done && harness.waitForReadyRead(idleMs + 120000)) {
        pending += harness.readAll();
        for (int end; (end = pending.indexOf('\n')) >= 0;) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            log += line + '\n';
            const int mark = line.indexOf("bench: ");
            if (mark < 0)
                continue;
            const QByteArray what = line.mid(mark + 7).trimmed();
            if (!pid)
                pid = findProcess(QStringLiteral(LUMIVANTA), harness.processId());
            Sample s = sample(pid);
            s.at = clock.nsecsElapsed();
            if (what == "idle")
                phases.idle = s;
            else if (what == "connected")
                phases.connected = s;
            else if (what == "connected idle done")
                phases.idleDone = s;
            else if (what == "previewing") {
                phases.previewing = s;
                phases.ok = pid != 0;
                done = true;
            } else if (what.startsWith("FAILED"))
                done = true;
        }
    }
    harness.waitForFinished(30000);
    if (harness.state() != QProcess::NotRunning) {
        harness.terminate();
        harness.waitForFinished(10000);
    }
    if (!phases.ok)
        std::fprintf(stderr, "the application run did not reach the preview; its output:\n%s%s\n", log.constData(),
                     pending.constData());
    return phases;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int idleMs = 60000;
    for (const QString& arg : args) {
        if (arg.startsWith(QStringLiteral("--idle-ms=")))
            idleMs = arg.mid(10).toInt();
    }
    std::printf("conditions: load average %s at the start, %ld cores; offscreen, software renderer\n",
                qPrintable(loadAverage()), ::sysconf(_SC_NPROCESSORS_ONLN));

    // Start-up: one run each to warm the caches and create the database, then
    // five in turns.
    QTemporaryDir appHome, minimalHome;
    std::vector<double> ours, minimal;
    for (int round = 0; round < 6; ++round) {
        const double o = firstFrameMs(QStringLiteral(LUMIVANTA), appHome.path());
        const double m = firstFrameMs(QStringLiteral(BENCH_APP_MINIMAL), minimalHome.path());
        if (o < 0 || m < 0)
            return 1;
        if (round > 0) {
            ours.push_back(o);
            minimal.push_back(m);
        }
    }
    std::printf("start-up to the first rendered frame (median of 5 in turns): lumivanta %.0f ms, minimal Qt Quick Controls application %.0f ms (%.2f of it)\n",
                median(ours), median(minimal), median(ours) / median(minimal));
    std::fflush(stdout);

    QTemporaryDir work;
    const QString tenfold = work.filePath(QStringLiteral("tenfold.json"));
    if (QProcess::execute(QStringLiteral(BENCH_SELF_DESCRIPTION), {QStringLiteral("--write-tenfold"), tenfold}) != 0) {
        std::fprintf(stderr, "the tenfold description could not be written\n");
        return 1;
    }
    struct Run {
        const char* name;
        QString description;
        Phases phases;
    } runs[] = {{"onefold (HERO5 Black)", QStringLiteral(HERO5_DESCRIPTION), {}}, {"tenfold", tenfold, {}}};
    for (Run& run : runs) {
        run.phases = runApplication(run.description, idleMs);
        if (!run.phases.ok)
            return 1;
        const Phases& p = run.phases;
        std::printf("%s: %lld bytes of description\n", run.name, QFileInfo(run.description).size());
        std::printf("  resident memory: idle %.1f MB, connected %.1f MB, previewing %.1f MB\n", p.idle.residentKiB / 1024.0,
                    p.connected.residentKiB / 1024.0, p.previewing.residentKiB / 1024.0);
        std::printf("  CPU connected and idle: %.2f %% of a core over %.0f s (%.2f s)\n", p.idleCpuPercent(),
                    (p.idleDone.at - p.connected.at) / 1e9, p.idleDone.cpuSeconds - p.connected.cpuSeconds);
        std::fflush(stdout);
    }
    const double one = runs[0].phases.idleCpuPercent();
    const double ten = runs[1].phases.idleCpuPercent();
    std::printf("conditions: load average %s at the end\n", qPrintable(loadAverage()));
    std::printf("idle_cpu_growth: %.2f (target at most 4)\n", one > 0 ? ten / one : 0.0);
    return 0;
}
