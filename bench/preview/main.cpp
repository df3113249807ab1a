// Plays an 848x480 H.264+AAC stream over UDP on loopback, at 30 and at 25
// frames a second, into the live preview: the decoder and the video item in
// a real Qt Quick window. Beside it the ffmpeg command-line tool decodes the
// same live stream with the same probe limits and converts it to RGB on one
// thread, and ffplay shows it in a window of the same size under the same X
// server. For each rate it prints
// - the time from the datagram carrying a picture's first packet to the
//   frame swap after the video item took that picture,
// - the time to the first picture for joins at several phases of the
//   key-frame interval, beside the floor (the wait for the next key frame),
// - the number of pictures waiting between decoder and screen over the run,
// - the CPU per decoded frame of our decoder and of the ffmpeg tool,
// - the CPU of the whole process (decoder, sound, render thread, Mesa's
//   rasteriser) against ffplay's whole process over the same stretch,
// - the joins again with a busy loop on every core,
// and the targets as the last lines.
//
// The stream is encoded to a file first and sent by the bench's own pacer
// (Pacer), each picture one frame interval after the one before, as a
// camera's encoder sends it; the sender's picture gaps are printed. Not the
// ffmpeg tool with -re: its pacing loop sleeps 10 ms whenever nothing is
// due, so a 30 fps stream left in steps of 20 and 40 ms (picture gaps median
// 40.8 ms, p10 20.5, p90 43.4). A picture whose PES has no length ends only
// with the next picture's first packet, so that jitter was charged to the
// decoder.
//
// Without a display (and without QT_QPA_PLATFORM) it starts its own Xvfb:
// the xcb platform with OpenGL (Mesa) renders and swaps as on a desktop,
// where the offscreen platform's swap copies nothing to any screen.
//
// bench_preview [--seconds N] [--phases N]; the default runs two minutes a rate.

#include "../../tests/common/testcamera.h"

#include "livepreview/abstractlivestreamdecoder.h"
#include "livepreview/audiooutputinterface.h"
#include "livepreview/ffmpegavdecoder.h"
#include "livepreview/ffmpeglivestreamdecoder.h"
#include "livepreview/sgvideoview.h"

#include "benchfigures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The decoder's own probe limits (ffmpeglivestreamdecoder.cpp), given to the
// ffmpeg tool too.
constexpr const char* probeSize = "65536";
constexpr const char* analyzeDuration = "1000000";

class SilentOutput : public AudioOutputInterface
{
public:
    using AudioOutputInterface::AudioOutputInterface;
    int bufferedBytes() const override { return 0; }
    int sampleRate() const override { return 44100; }
    QAudioFormat format() const override { return nominalFormat(); }
    bool isAvailable() const override { return true; }
    void start() override {}
    void stop() override {}
    void pause() override {}
    void reset() override {}
};

qint64 nowNs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.nsecsElapsed();
}

// The calling thread's CPU time.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec
        + usage.ru_stime.tv_usec / 1e6;
}

// CPU seconds of this process's threads by name, from the scheduler's
// nanosecond run times. FFmpeg's helper threads (the UDP reader's fifo,
// codec threads) carry the name of the thread that made them.
QHash<QString, double> threadCpuByName()
{
    QHash<QString, double> result;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + "/comm"));
        QFile schedstat(tasks.filePath(tid + "/schedstat"));
        if (!comm.open(QIODevice::ReadOnly) || !schedstat.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromUtf8(comm.readAll()).trimmed();
        const double ns = schedstat.readAll().split(' ').value(0).toDouble();
        result[name] += ns / 1e9;
    }
    return result;
}

// Page faults of this process's threads by thread id, with their names.
QHash<QString, std::pair<QString, long>> threadFaults()
{
    QHash<QString, std::pair<QString, long>> result;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(tid + "/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        // After the name: state, ppid, pgrp, session, tty, tpgid, flags, minflt, cminflt, majflt.
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 10)
            continue;
        result.insert(tid, {QString::fromUtf8(line.mid(open + 1, close - open - 1)),
                            fields[7].toLong() + fields[9].toLong()});
    }
    return result;
}

// Faults between two samples, by the part of the preview the thread belongs to.
struct FaultsByPart
{
    long decoder = 0;    // the stream reader, the decode thread, FFmpeg's helpers
    long render = 0;     // the scene graph's render thread
    long rasteriser = 0; // Mesa's rasteriser threads
    long other = 0;
};

FaultsByPart faultsBetween(const QHash<QString, std::pair<QString, long>>& before,
                           const QHash<QString, std::pair<QString, long>>& after)
{
    FaultsByPart parts;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const long faults = it->second - before.value(it.key(), {it->first, 0}).second;
        const QString& name = it->first;
        if (name.startsWith(QLatin1String("FFMPEG")))
            parts.decoder += faults;
        else if (name.startsWith(QLatin1String("QSGRenderThread")))
            parts.render += faults;
        else if (name.startsWith(QLatin1String("llvmpipe")))
            parts.rasteriser += faults;
        else
            parts.other += faults;
    }
    return parts;
}

// The bench's own threads (sender, relay, the reader of the ffmpeg tool's
// log) are left out: they stand for the camera and for the measuring.
struct ThreadCpu
{
    double decoder = 0; // the stream reader and the decode thread, with their helpers
    double screen = 0;  // interface thread, render thread, Mesa's rasteriser threads
    double whole() const { return decoder + screen; }
};

ThreadCpu threadCpu()
{
    ThreadCpu cpu;
    const QHash<QString, double> byName = threadCpuByName();
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("FFMPEG")))
            cpu.decoder += it.value();
        else if (it.key() != QLatin1String("relay") && it.key() != QLatin1String("sender")
                 && it.key() != QLatin1String("toollog"))
            cpu.screen += it.value();
    }
    return cpu;
}

int boundUdpSocket(quint16* port)
{
    // Close-on-exec, or the ffmpeg processes would keep the ports bound.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    timeval timeout{0, 200000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return fd;
}

quint16 freeUdpPort()
{
    quint16 port = 0;
    close(boundUdpSocket(&port));
    return port;
}

// A child process (the ffmpeg tool, ffplay, a busy loop), started with posix_spawn: until its exec
// it shares the bench's memory (vfork), where fork would mark every page of
// the bench copy-on-write. Each page the bench then wrote would fault once
// more, thousands in the first join after a tool started, which a user's
// application, starting no process before its preview, does not pay.
class Child
{
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    // The ffmpeg tool with these arguments; its standard error goes to errorFd if given.
    bool start(const QStringList& arguments, int errorFd = -1)
    {
        return startProgram(QStringLiteral("ffmpeg"), arguments, errorFd);
    }
    bool startProgram(const QString& program, const QStringList& arguments, int errorFd = -1)
    {
        std::vector<QByteArray> storage{program.toLocal8Bit()};
        for (const QString& argument : arguments)
            storage.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& argument : storage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (errorFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
        const int failed = posix_spawnp(&m_pid, storage.front().constData(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed)
            m_pid = 0;
        return m_pid > 0;
    }
    bool running()
    {
        if (m_pid <= 0)
            return false;
        if (waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_pid = 0;
        return m_pid > 0;
    }
    // Waits for the end; true when it exited with status 0.
    bool finish()
    {
        if (m_pid > 0 && waitpid(m_pid, &m_status, 0) == m_pid)
            m_pid = 0;
        return m_pid == 0 && WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0;
    }
    // CPU seconds the running process has used, all its threads; -1 once it ended.
    double cpuSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
        if (m_pid <= 0 || !stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray line = stat.readAll();
        // After the name: state is field 3, utime and stime fields 14 and 15.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return -1;
        return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, &m_status, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    int m_status = -1;
};

// Sends a transport stream file to a UDP port as a camera does: each picture
// leaves as it is encoded, one frame interval after the one before, each
// sound frame at its own time. The file's packets go in 1316-byte datagrams
// (seven packets), and each picture or sound frame (with the tables written
// just before it) starts a datagram of its own, so that its first packet
// arrives the moment it is sent. The send time is the frame's decode time
// in the stream, kept on CLOCK_MONOTONIC with absolute sleeps on a thread of
// its own (not the ffmpeg tool with -re: see the head comment).
class Pacer
{
public:
    Pacer() = default;
    Pacer(const Pacer&) = delete;
    Pacer& operator=(const Pacer&) = delete;
    ~Pacer() { stop(); }

    bool start(const QString& file, quint16 port)
    {
        QFile input(file);
        if (!input.open(QIODevice::ReadOnly))
            return false;
        m_stream = input.readAll();
        cutIntoFrames();
        if (m_frames.empty())
            return false;
        m_running = true;
        m_thread = std::thread([this, port] {
            pthread_setname_np(pthread_self(), "sender");
            // The camera is another device: its pace does not depend on what
            // the preview's threads do on the bench's cores. Where allowed
            // the sender runs at real-time priority; its work is a few
            // datagrams a frame.
            sched_param priority{};
            priority.sched_priority = 1;
            m_realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0;
            send(port);
            m_running = false;
        });
        return true;
    }
    bool running() const { return m_running; }
    bool realTime() const { return m_realTime; }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // The gaps between consecutive pictures' first datagrams as they left,
    // for the pictures sent in [from, to], in milliseconds.
    std::vector<double> pictureGaps(qint64 from, qint64 to)
    {
        QMutexLocker lock(&m_mutex);
        std::vector<double> gaps;
        for (size_t i = 1; i < m_pictureSent.size(); ++i) {
            if (m_pictureSent[i - 1] >= from && m_pictureSent[i] <= to)
                gaps.push_back(double(m_pictureSent[i] - m_pictureSent[i - 1]) / 1e6);
        }
        return gaps;
    }

private:
    struct Frame
    {
        int firstPacket = 0;
        int packets = 0;
        qint64 time = 0; // 90 kHz
        bool picture = false;
    };

    static constexpr int packetSize = 188;
    static constexpr int packetsPerDatagram = 7;

    // A packet starting a PES: its decode time (or presentation time) and
    // whether it carries video. False for any other packet.
    static bool pesStart(const uint8_t* ts, qint64* time, bool* video)
    {
        if (ts[0] != 0x47 || !(ts[1] & 0x40) || !(ts[3] & 0x10))
            return false;
        const int payload = (ts[3] & 0x20) ? 5 + ts[4] : 4;
        if (payload + 19 > packetSize)
            return false;
        const uint8_t* pes = ts + payload;
        if (pes[0] != 0 || pes[1] != 0 || pes[2] != 1)
            return false;
        const int flags = pes[7] >> 6;
        if (!(flags & 2))
            return false;
        const uint8_t* p = pes + (flags == 3 ? 14 : 9);
        *time = (qint64(p[0] & 0x0e) << 29) | (qint64(p[1]) << 22) | (qint64(p[2] & 0xfe) << 14) | (qint64(p[3]) << 7)
            | (p[4] >> 1);
        *video = (pes[3] & 0xf0) == 0xe0;
        return true;
    }

    // Splits the file into frames: a PES from its first packet to the next
    // frame, with the table packets just before it.
    void cutIntoFrames()
    {
        const auto* data = reinterpret_cast<const uint8_t*>(m_stream.constData());
        const int packets = int(m_stream.size() / packetSize);
        bool previousWasTable = false;
        for (int i = 0; i < packets; ++i) {
            const uint8_t* ts = data + qint64(i) * packetSize;
            qint64 time = 0;
            bool video = false;
            const bool start = pesStart(ts, &time, &video);
            const bool table = !start && ts[0] == 0x47 && (ts[1] & 0x40);
            if (m_frames.empty() || ((start || table) && !previousWasTable))
                m_frames.push_back(Frame{i, 0, m_frames.empty() ? -1 : m_frames.back().time, false});
            Frame& frame = m_frames.back();
            ++frame.packets;
            if (start) {
                frame.time = time;
                frame.picture = video;
            }
            previousWasTable = table;
        }
        // Table packets before the first PES take its time; no frame leaves
        // before the one before it.
        for (size_t i = m_frames.size(); i-- > 0;) {
            if (m_frames[i].time < 0 && i + 1 < m_frames.size())
                m_frames[i].time = m_frames[i + 1].time;
        }
        for (size_t i = 1; i < m_frames.size(); ++i)
            m_frames[i].time = std::max(m_frames[i].time, m_frames[i - 1].time);
    }

    void send(quint16 port)
    {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        target.sin_port = htons(port);
        timespec origin{};
        clock_gettime(CLOCK_MONOTONIC, &origin);
        const qint64 originNs = qint64(origin.tv_sec) * 1000000000LL + origin.tv_nsec + 10000000;
        const qint64 firstTime = m_frames.front().time;
        for (const Frame& frame : m_frames) {
            if (m_stop)
                break;
            const qint64 dueNs = originNs + (frame.time - firstTime) * 100000 / 9;
            const timespec due{time_t(dueNs / 1000000000LL), long(dueNs % 1000000000LL)};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
            }
            for (int sent = 0; sent < frame.packets; sent += packetsPerDatagram) {
                const int count = std::min(packetsPerDatagram, frame.packets - sent);
                sendto(fd, m_stream.constData() + qint64(frame.firstPacket + sent) * packetSize,
                       size_t(count) * packetSize, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
                if (sent == 0 && frame.picture) {
                    const qint64 now = nowNs();
                    QMutexLocker lock(&m_mutex);
                    m_pictureSent.push_back(now);
                }
            }
        }
        close(fd);
    }

    QByteArray m_stream;
    std::vector<Frame> m_frames;
    std::atomic_bool m_running{false};
    std::atomic_bool m_realTime{false};
    std::atomic_bool m_stop{false};
    std::thread m_thread;
    QMutex m_mutex;
    std::vector<qint64> m_pictureSent;
};

// Forwards the sender's datagrams to our decoder, to the ffmpeg tool and to ffplay, and
// notes when each video picture's first packet arrived (by its PTS) and when
// each key frame's did.
class Relay
{
public:
    Relay()
    {
        m_in = boundUdpSocket(&m_inPort);
        m_decoderPort = freeUdpPort();
        m_referencePort = freeUdpPort();
        m_latencyPort = freeUdpPort();
        m_playerPort = freeUdpPort();
        quint16 unused;
        m_send = boundUdpSocket(&unused);
        m_thread = std::thread([this] {
            pthread_setname_np(pthread_self(), "relay");
            run();
        });
    }
    ~Relay()
    {
        m_stop = true;
        m_thread.join();
        close(m_in);
        close(m_send);
    }
    quint16 inPort() const { return m_inPort; }
    quint16 decoderPort() const { return m_decoderPort; }
    quint16 referencePort() const { return m_referencePort; }
    quint16 latencyPort() const { return m_latencyPort; }
    quint16 playerPort() const { return m_playerPort; }
    qint64 arrival(qint64 pts)
    {
        QMutexLocker lock(&m_mutex);
        return m_arrivals.value(pts, -1);
    }
    // The first key frame whose first packet arrived at or after `after`, or -1.
    qint64 keyFrameAfter(qint64 after)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = std::lower_bound(m_keyFrames.cbegin(), m_keyFrames.cend(), after);
        return it == m_keyFrames.cend() ? -1 : *it;
    }
    qint64 lastKeyFrame()
    {
        QMutexLocker lock(&m_mutex);
        return m_keyFrames.empty() ? -1 : m_keyFrames.back();
    }

private:
    void run()
    {
        sockaddr_in targets[4]{};
        const quint16 ports[4] = {m_decoderPort, m_referencePort, m_latencyPort, m_playerPort};
        for (int i = 0; i < 4; ++i) {
            targets[i].sin_family = AF_INET;
            targets[i].sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            targets[i].sin_port = htons(ports[i]);
        }
        char buffer[65536];
        while (!m_stop) {
            const ssize_t n = recv(m_in, buffer, sizeof buffer, 0);
            if (n <= 0)
                continue;
            const qint64 arrival = nowNs();
            for (const sockaddr_in& target : targets)
                sendto(m_send, buffer, size_t(n), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
            for (ssize_t offset = 0; offset + 188 <= n; offset += 188)
                notePicture(reinterpret_cast<const uint8_t*>(buffer + offset), arrival);
        }
    }

    void notePicture(const uint8_t* ts, qint64 arrival)
    {
        if (ts[0] != 0x47 || !(ts[1] & 0x40))
            return;
        int payload = 4;
        // The muxer marks a key frame's first packet as a random access point.
        const bool key = (ts[3] & 0x20) && ts[4] > 0 && (ts[5] & 0x40);
        if (ts[3] & 0x20)
            payload += 1 + ts[4];
        if (!(ts[3] & 0x10) || payload + 14 > 188)
            return;
        const uint8_t* pes = ts + payload;
        if (pes[0] != 0 || pes[1] != 0 || pes[2] != 1 || (pes[3] & 0xf0) != 0xe0 || !(pes[7] & 0x80))
            return;
        const uint8_t* p = pes + 9;
        const qint64 pts = (qint64(p[0] & 0x0e) << 29) | (qint64(p[1]) << 22) | (qint64(p[2] & 0xfe) << 14)
            | (qint64(p[3]) << 7) | (p[4] >> 1);
        QMutexLocker lock(&m_mutex);
        m_arrivals.insert(pts, arrival);
        if (key)
            m_keyFrames.push_back(arrival);
    }

    int m_in = -1;
    int m_send = -1;
    quint16 m_inPort = 0;
    quint16 m_decoderPort = 0;
    quint16 m_referencePort = 0;
    quint16 m_latencyPort = 0;
    quint16 m_playerPort = 0;
    std::atomic_bool m_stop{false};
    std::thread m_thread;
    QMutex m_mutex;
    QHash<qint64, qint64> m_arrivals;
    std::vector<qint64> m_keyFrames;
};

// The ffmpeg tool decoding the live stream with the decoder's probe limits
// and low-delay flags, converting to RGB and logging each picture with its
// stream time (showinfo): the time its line is read is when the tool had
// the picture. A thread of its own reads the log, so that the interface
// thread's pace does not delay the reading.
class ToolLatency
{
public:
    explicit ToolLatency(quint16 port)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        const QString url = QStringLiteral("udp://127.0.0.1:%1?fifo_size=10000&buffer_size=1024000").arg(port);
        m_tool.start({"-hide_banner", "-nostats", "-loglevel", "info", "-nostdin", "-probesize", probeSize,
                      "-analyzeduration", analyzeDuration, "-fflags", "noparse", "-flags", "low_delay", "-flags2",
                      "chunks", "-threads", "1", "-copyts", "-i", url, "-an", "-filter_threads", "1", "-vf",
                      "format=bgra,showinfo", "-f", "null", "-"},
                     fds[1]);
        close(fds[1]);
        m_fd = fds[0];
        m_thread = std::thread([this] {
            pthread_setname_np(pthread_self(), "toollog");
            read();
        });
    }
    ~ToolLatency() { stop(); }
    void stop()
    {
        m_tool.stop();
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }
    // PTS and the time the tool logged that picture.
    std::vector<std::pair<qint64, qint64>> pictures()
    {
        QMutexLocker lock(&m_mutex);
        return m_pictures;
    }

private:
    void read()
    {
        std::string pending;
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return;
            const qint64 now = nowNs();
            pending.append(buffer, size_t(n));
            size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                const size_t at = line.find(" pts:");
                long long pts = 0;
                if (line.find("showinfo") != std::string::npos && at != std::string::npos
                    && std::sscanf(line.c_str() + at, " pts:%lld", &pts) == 1) {
                    QMutexLocker lock(&m_mutex);
                    m_pictures.emplace_back(pts, now);
                }
            }
        }
    }

    Child m_tool;
    int m_fd = -1;
    std::thread m_thread;
    QMutex m_mutex;
    std::vector<std::pair<qint64, qint64>> m_pictures;
};

// ffplay showing the live stream in a window of the preview's size under the
// same X server, with the low-delay flags; its sound goes to SDL's file
// output (/dev/null, see main), which takes it at the pace a sound card does.
class Player
{
public:
    bool start(quint16 port)
    {
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        const bool started = m_player.startProgram(
            QStringLiteral("ffplay"),
            {"-hide_banner", "-loglevel", "fatal", "-nostats", "-fflags", "nobuffer", "-flags", "low_delay",
             "-probesize", probeSize, "-analyzeduration", analyzeDuration, "-x", "1280", "-y", "720",
             "-window_title", "reference",
             QStringLiteral("udp://127.0.0.1:%1?fifo_size=10000&buffer_size=1024000").arg(port)},
            quiet);
        close(quiet);
        return started;
    }
    double cpuSeconds() const { return m_player.cpuSeconds(); }
    void stop() { m_player.stop(); }

private:
    Child m_player;
};

// A busy loop on every core, as other programs on a loaded machine; they end with it.
class BusyCores
{
public:
    BusyCores()
    {
        const long cores = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
        for (long i = 0; i < cores; ++i) {
            m_loops.push_back(std::make_unique<Child>());
            m_loops.back()->startProgram(QStringLiteral("sh"), {"-c", "while :; do :; done"});
        }
    }
    int count() const { return int(m_loops.size()); }

private:
    std::vector<std::unique_ptr<Child>> m_loops;
};

bool runFfmpeg(const QStringList& args)
{
    Child process;
    return process.start(QStringList{"-hide_banner", "-loglevel", "error", "-nostdin"} + args) && process.finish();
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5))];
}

void spinFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the interface thread's event loop until done() holds, looking every
// two milliseconds unless told otherwise. The thread waits in its event loop as the application's
// does: a loop that slept half a millisecond between looks left each paint
// request the video item posted waiting out the sleep, and woke the bench's
// two cores 2000 times a second beside the render and rasteriser threads.
// Every time measured is taken where it happens (relay, decode and render
// threads), not by these looks.
template <typename Predicate>
bool spinUntil(Predicate done, int timeoutMs, int lookMs = 2)
{
    if (done())
        return true;
    const qint64 end = nowNs() + qint64(timeoutMs) * 1000000;
    bool met = false;
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        met = done();
        if (met || nowNs() > end)
            loop.quit();
    });
    look.start(lookMs);
    loop.exec();
    return met;
}

// Starts an X server of our own for a machine without a display.
pid_t startXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1366x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char number[32] = {};
    ssize_t got = 0;
    while (got < ssize_t(sizeof number) - 1) {
        const ssize_t n = read(fds[0], number + got, sizeof number - 1 - size_t(got));
        if (n <= 0 || std::memchr(number + got, '\n', size_t(n)))
            break;
        got += n;
    }
    close(fds[0]);
    const int display = std::atoi(number);
    if (pid < 0 || number[0] < '0' || number[0] > '9') {
        std::fprintf(stderr, "bench_preview: could not start Xvfb\n");
        return 0;
    }
    setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
    return pid;
}

class PreviewCamera : public TestCamera
{
public:
    PreviewCamera() : TestCamera(QStringLiteral("Bench"), CameraModel::GoPro_Hero_4, nullptr, Driver::GoProHero4) {}
};

// What the render thread saw: each picture the item took, by its stream time,
// with the frame swap that brought it to the screen; and at each
// synchronisation, the number of pictures waiting for the item.
struct ScreenLog
{
    QMutex mutex;
    std::vector<double> pending;
    std::vector<std::pair<double, qint64>> swapped; // picture time, swap time
    std::vector<std::pair<qint64, int>> waiting;    // time, pictures waiting
    QHash<qint64, qint64> decoded;                  // PTS, time it was queued for the item
    QHash<qint64, qint64> synchronised;             // PTS, time the item took it
    // The frame being drawn on the render thread: when its drawing began and ended.
    qint64 renderBegan = -1;
    qint64 renderEnded = -1;
    qint64 renderCpuBegan = 0; // the render thread's CPU time, ns
    qint64 renderCpu = 0;
    QHash<qint64, std::pair<qint64, qint64>> drawn; // PTS, the drawing of the frame that swapped it
    QHash<qint64, qint64> drawingCpu;               // PTS, the render thread's CPU time in that drawing
    // Swaps that brought a picture: the interface thread looks into the log
    // only when this changed, so that it holds the lock the render thread
    // takes at each frame as seldom as it can.
    std::atomic_int pictureSwaps{0};
    void clear()
    {
        QMutexLocker lock(&mutex);
        pending.clear();
        drawn.clear();
        drawingCpu.clear();
        swapped.clear();
        waiting.clear();
        decoded.clear();
        synchronised.clear();
    }
};

struct Phase
{
    double phase = 0;
    double floorMs = -1;
    double firstMs = -1;
    // From the key frame's first packet: the first picture queued, taken by the item.
    double decodedMs = -1;
    double takenMs = -1;
    // From the item's taking the picture: the drawing of its frame began, ended.
    double drawBeganMs = -1;
    double drawEndedMs = -1;
    double drawCpuMs = -1; // the render thread's CPU time in that drawing
    // Pages this process touched for the first time during the join.
    long pageFaults = -1;
    // Of them, those from the key frame's first packet on (the ones that can
    // delay the first picture), by part.
    FaultsByPart faultsAfterKeyFrame;
};

struct RateResult
{
    int fps = 0;
    std::vector<Phase> phases;
    std::vector<double> latencies;
    // Where a shown picture's time went: until the next picture's first
    // packet (the demuxer knows a picture without PES length has ended only
    // then), on to the item's queue, to the scene graph's synchronisation,
    // to the frame swap.
    std::vector<double> untilNextPicture, toQueue, toSynchronisation, toSwap;
    // Of toSwap: to the drawing's start, the drawing, the swap after it.
    std::vector<double> toDrawing, drawing, drawingCpu, swapAfterDrawing;
    // First packet to the decoded RGB picture: ours (queued for the item)
    // and the ffmpeg tool's.
    std::vector<double> ourDecodeLatency, toolDecodeLatency;
    // Between the pictures' first datagrams as the sender sent them.
    std::vector<double> senderGaps;
    bool senderRealTime = false;
    double latencyFirstTenth = -1;
    double latencyLastTenth = -1;
    int waitingFirstTenth = 0;
    int waitingLastTenth = 0;
    int waitingMax = 0;
    long framesQueued = 0;
    long framesShown = 0;
    long ffmpegFrames = 0;
    double decoderCpu = 0;
    double screenCpu = 0;
    double ffmpegCpu = 0;
    // Whole processes over the same stretch of the run: ours (the decoder and
    // the screen side) and ffplay's; -1 where ffplay did not run.
    double wholeSeconds = 0;
    double wholeCpu = 0;
    double playerCpu = -1;
    // The joins with every core also busy.
    std::vector<Phase> loadedPhases;
    bool ok = false;
};

class Bench
{
public:
    Bench(int seconds, int phases) : m_seconds(seconds), m_phases(phases)
    {
        m_window.setColor(Qt::black);
        m_window.resize(1280, 720);
        m_view = new SGVideoView(m_window.contentItem());
        m_view->setSize(QSizeF(1280, 720));
        m_camera.setDecoderForTest(&m_decoder);
        m_view->set_camera(&m_camera);
        m_view->set_videoActive(true);
        QObject::connect(m_view, &SGVideoView::frameShown, m_view, [this](double timestamp) {
            const qint64 now = nowNs();
            QMutexLocker lock(&m_log.mutex);
            m_log.synchronised.insert(qRound64(timestamp * 90000.0), now);
            m_log.pending.push_back(timestamp);
        }, Qt::DirectConnection);
        QObject::connect(&m_window, &QQuickWindow::frameSwapped, m_view, [this] {
            const qint64 now = nowNs();
            QMutexLocker lock(&m_log.mutex);
            for (double timestamp : m_log.pending) {
                m_log.swapped.emplace_back(timestamp, now);
                m_log.drawn.insert(qRound64(timestamp * 90000.0), {m_log.renderBegan, m_log.renderEnded});
                m_log.drawingCpu.insert(qRound64(timestamp * 90000.0), m_log.renderCpu);
            }
            if (!m_log.pending.empty())
                ++m_log.pictureSwaps;
            m_log.pending.clear();
        }, Qt::DirectConnection);
        QObject::connect(&m_window, &QQuickWindow::beforeRendering, m_view, [this] {
            const qint64 now = nowNs();
            const qint64 cpu = threadCpuNs();
            QMutexLocker lock(&m_log.mutex);
            m_log.renderBegan = now;
            m_log.renderCpuBegan = cpu;
        }, Qt::DirectConnection);
        QObject::connect(&m_window, &QQuickWindow::afterRendering, m_view, [this] {
            const qint64 now = nowNs();
            const qint64 cpu = threadCpuNs();
            QMutexLocker lock(&m_log.mutex);
            m_log.renderEnded = now;
            m_log.renderCpu = cpu - m_log.renderCpuBegan;
        }, Qt::DirectConnection);
        QObject::connect(&m_window, &QQuickWindow::beforeSynchronizing, m_view, [this] {
            int waiting = 0;
            {
                QMutexLocker queueLock(&m_decoder.queueMutex());
                waiting = m_decoder.frameQueue().size();
            }
            QMutexLocker lock(&m_log.mutex);
            m_log.waiting.emplace_back(nowNs(), waiting);
        }, Qt::DirectConnection);
        QObject::connect(&m_decoder, &AbstractLiveStreamDecoder::liveFrameQueued, m_view,
                         [this] {
                             const qint64 now = nowNs();
                             ++m_framesQueued;
                             double timestamp = -1;
                             {
                                 QMutexLocker queueLock(&m_decoder.queueMutex());
                                 if (!m_decoder.frameQueue().isEmpty() && m_decoder.frameQueue().constLast())
                                     timestamp = m_decoder.frameQueue().constLast()->timestamp;
                             }
                             if (timestamp < 0)
                                 return;
                             QMutexLocker lock(&m_log.mutex);
                             m_log.decoded.insert(qRound64(timestamp * 90000.0), now);
                         }, Qt::DirectConnection);
        QObject::connect(&m_decoder, &AbstractLiveStreamDecoder::fileProcessingError, m_view,
                         [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); });
        m_window.show();
    }

    ~Bench()
    {
        m_decoder.stopDecoding();
        m_decoder.wait();
    }

    QString describeRendering()
    {
        spinUntil([this] { return m_window.isExposed(); }, 10000);
        spinFor(200);
        QString loop = QString::fromLatin1(qgetenv("QSG_RENDER_LOOP"));
        if (loop.isEmpty())
            loop = m_window.openglContext() && m_window.openglContext()->thread() != QThread::currentThread()
                ? QStringLiteral("threaded")
                : QStringLiteral("basic");
        const QSGRendererInterface* renderer = m_window.rendererInterface();
        const bool openGl = renderer && renderer->graphicsApi() == QSGRendererInterface::OpenGL;
        return QStringLiteral("platform %1, %2 scene graph, %3 render loop, window 1280x720")
            .arg(QGuiApplication::platformName(), openGl ? QStringLiteral("OpenGL") : QStringLiteral("software"),
                 loop);
    }

    QString makeStream(const QTemporaryDir& dir, int fps)
    {
        const QString file = dir.filePath(QStringLiteral("stream%1.ts").arg(fps));
        // The joins come first, then the measured run, then the joins under
        // load; a margin for the start.
        const QString duration = QString::number(m_seconds + m_phases * 6 + 12);
        const bool made = runFfmpeg(
            {"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=848x480:rate=%1:duration=%2").arg(fps).arg(duration),
             "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + duration, "-threads", "2",
             "-c:v", "libx264", "-preset", "veryfast", "-tune", "zerolatency", "-g", QString::number(fps),
             "-pix_fmt", "yuv420p", "-b:v", "2M", "-c:a", "aac", "-b:a", "128k", "-ac", "2", "-pes_payload_size",
             "0", "-f", "mpegts", "-y", file});
        return made ? file : QString();
    }

    RateResult run(const QString& file, int fps)
    {
        RateResult result;
        result.fps = fps;
        m_decoder.setSourceUrl(QStringLiteral("udp://127.0.0.1:%1?fifo_size=10000").arg(m_relay.decoderPort()));
        Pacer sender;
        const bool started = sender.start(file, m_relay.inPort());
        if (!started)
            return result;
        // The camera's stream runs before the preview joins it. The window has
        // been shown and has drawn its first frames (the video item black) by
        // now, as a user's window has long before a preview starts; nothing
        // else is readied for the first join.
        spinFor(1500);

        for (int i = 0; i < m_phases; ++i)
            result.phases.push_back(join(double(i) / m_phases));

        measureSteadyRun(sender, result);
        {
            BusyCores busy;
            spinFor(1000);
            for (int i = 0; i < m_phases; ++i)
                result.loadedPhases.push_back(join(double(i) / m_phases));
        }
        sender.stop();
        return result;
    }

private:
    // Joins the running stream at a phase of its key-frame interval (a second)
    // and waits for the first picture on the screen.
    Phase join(double phase)
    {
        Phase result;
        result.phase = phase;
        const qint64 interval = 1000000000LL;
        const qint64 before = nowNs();
        if (!spinUntil([&] { return m_relay.keyFrameAfter(before) >= 0; }, 3000))
            return result;
        const qint64 target = m_relay.keyFrameAfter(before) + qint64(phase * double(interval)) + 5000000;
        spinUntil([&] { return nowNs() >= target - 3000000; }, 2000);
        while (nowNs() < target)
            QThread::usleep(200);
        m_log.clear();
        rusage usageBefore{};
        getrusage(RUSAGE_SELF, &usageBefore);
        const qint64 joined = nowNs();
        m_decoder.startDecoding();
        qint64 firstSwap = -1;
        qint64 firstPts = -1;
        QHash<QString, std::pair<QString, long>> faultsAtKeyFrame;
        int swapsLookedAt = m_log.pictureSwaps;
        spinUntil(
            [&] {
                if (faultsAtKeyFrame.isEmpty() && m_relay.keyFrameAfter(joined) >= 0)
                    faultsAtKeyFrame = threadFaults();
                if (m_log.pictureSwaps == swapsLookedAt)
                    return false;
                swapsLookedAt = m_log.pictureSwaps;
                QMutexLocker lock(&m_log.mutex);
                for (const auto& [timestamp, swap] : m_log.swapped) {
                    if (m_relay.arrival(qRound64(timestamp * 90000.0)) >= joined) {
                        firstSwap = swap;
                        firstPts = qRound64(timestamp * 90000.0);
                        return true;
                    }
                }
                return false;
            },
            5000);
        rusage usageAfter{};
        getrusage(RUSAGE_SELF, &usageAfter);
        result.faultsAfterKeyFrame = faultsBetween(faultsAtKeyFrame, threadFaults());
        result.pageFaults = usageAfter.ru_minflt - usageBefore.ru_minflt + usageAfter.ru_majflt - usageBefore.ru_majflt;
        const qint64 keyFrame = m_relay.keyFrameAfter(joined);
        if (keyFrame >= 0)
            result.floorMs = double(keyFrame - joined) / 1e6;
        if (firstSwap >= 0)
            result.firstMs = double(firstSwap - joined) / 1e6;
        {
            QMutexLocker lock(&m_log.mutex);
            const qint64 queued = m_log.decoded.value(firstPts, -1);
            const qint64 taken = m_log.synchronised.value(firstPts, -1);
            if (keyFrame >= 0 && queued >= 0 && taken >= 0) {
                result.decodedMs = double(queued - keyFrame) / 1e6;
                result.takenMs = double(taken - keyFrame) / 1e6;
            }
            const std::pair<qint64, qint64> drawn = m_log.drawn.value(firstPts, {-1, -1});
            if (taken >= 0 && drawn.first >= taken && drawn.second >= drawn.first) {
                result.drawBeganMs = double(drawn.first - taken) / 1e6;
                result.drawEndedMs = double(drawn.second - taken) / 1e6;
                result.drawCpuMs = double(m_log.drawingCpu.value(firstPts, -1000000)) / 1e6;
            }
        }
        stopDecoder();
        return result;
    }

    void stopDecoder()
    {
        m_decoder.stopDecoding();
        spinUntil([this] { return !m_decoder.isRunning(); }, 10000);
        spinFor(200);
        QMutexLocker lock(&m_decoder.queueMutex());
        m_decoder.frameQueue().clear();
    }

    void measureSteadyRun(Pacer& sender, RateResult& result)
    {
        QTemporaryDir dir;
        const QString progress = dir.filePath(QStringLiteral("progress"));
        Child reference;
        // The decoder's open options, and one thread for decoding and for the
        // conversion to 32-bit RGB (bgra is the decoder's RGB32 on this machine),
        // as the decode thread does it. Its log stays quiet
        // as the decoder's: a join between key frames makes the H.264 decoder
        // complain about every slice until the next one.
        const bool referenceStarted = reference.start(
            {"-hide_banner", "-loglevel", "fatal", "-nostdin", "-probesize", probeSize, "-analyzeduration",
             analyzeDuration, "-fflags", "noparse", "-flags", "low_delay", "-flags2", "chunks", "-threads", "1",
             "-i", QStringLiteral("udp://127.0.0.1:%1?fifo_size=10000&buffer_size=1024000").arg(m_relay.referencePort()),
             "-filter_threads", "1", "-pix_fmt", "bgra", "-sws_flags", "bilinear", "-ar", "44100", "-ac", "2",
             "-sample_fmt", "s16", "-progress", progress, "-f", "null", "-"});
        if (!referenceStarted)
            return;

        ToolLatency toolLatency(m_relay.latencyPort());
        Player player;
        const bool playerStarted = player.start(m_relay.playerPort());
        m_log.clear();
        m_framesQueued = 0;
        const ThreadCpu cpuBefore = threadCpu();
        const qint64 started = nowNs();
        m_decoder.startDecoding();
        const qint64 end = started + qint64(m_seconds) * 1000000000LL;
        // The whole processes are compared once both show the stream, so that
        // neither's start is counted; the interface thread looks seldom, as
        // the application's sleeps between repaints.
        const qint64 wholeFrom = started + std::min<qint64>(3000000000LL, (end - started) / 4);
        spinUntil([&] { return nowNs() >= wholeFrom || !sender.running(); }, m_seconds * 1000 + 60000, 50);
        const ThreadCpu wholeBefore = threadCpu();
        const double playerBefore = player.cpuSeconds();
        const qint64 wholeStarted = nowNs();
        spinUntil([&] { return nowNs() >= end || !sender.running(); }, m_seconds * 1000 + 60000, 50);
        const ThreadCpu cpuAfter = threadCpu();
        const double playerAfter = player.cpuSeconds();
        result.wholeSeconds = double(nowNs() - wholeStarted) / 1e9;
        result.wholeCpu = cpuAfter.whole() - wholeBefore.whole();
        result.playerCpu = playerStarted && playerBefore >= 0 && playerAfter >= playerBefore ? playerAfter - playerBefore : -1;
        player.stop();
        result.senderGaps = sender.pictureGaps(started, end);
        result.senderRealTime = sender.realTime();
        result.framesQueued = m_framesQueued;
        result.decoderCpu = cpuAfter.decoder - cpuBefore.decoder;
        result.screenCpu = cpuAfter.screen - cpuBefore.screen;

        const double childrenBefore = cpuSeconds(RUSAGE_CHILDREN);
        reference.stop();
        result.ffmpegCpu = cpuSeconds(RUSAGE_CHILDREN) - childrenBefore;
        QFile progressFile(progress);
        if (progressFile.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : progressFile.readAll().split('\n')) {
                if (line.startsWith("frame="))
                    result.ffmpegFrames = line.mid(6).trimmed().toLong();
            }
        }
        stopDecoder();
        toolLatency.stop();
        for (const auto& [pts, logged] : toolLatency.pictures()) {
            const qint64 arrival = m_relay.arrival(pts);
            if (arrival >= started && logged <= end)
                result.toolDecodeLatency.push_back(double(logged - arrival) / 1e6);
        }

        QMutexLocker lock(&m_log.mutex);
        for (auto it = m_log.decoded.cbegin(); it != m_log.decoded.cend(); ++it) {
            const qint64 arrival = m_relay.arrival(it.key());
            if (arrival >= started && it.value() <= end)
                result.ourDecodeLatency.push_back(double(it.value() - arrival) / 1e6);
        }
        std::vector<std::pair<qint64, double>> byTime; // swap time, latency
        const qint64 frameTicks = 90000 / result.fps;
        for (const auto& [timestamp, swap] : m_log.swapped) {
            const qint64 pts = qRound64(timestamp * 90000.0);
            const qint64 arrival = m_relay.arrival(pts);
            if (arrival < started || swap > end)
                continue;
            byTime.emplace_back(swap, double(swap - arrival) / 1e6);
            const qint64 next = m_relay.arrival(pts + frameTicks);
            const qint64 queued = m_log.decoded.value(pts, -1);
            const qint64 taken = m_log.synchronised.value(pts, -1);
            if (next > arrival && queued >= next && taken >= queued && swap >= taken) {
                result.untilNextPicture.push_back(double(next - arrival) / 1e6);
                result.toQueue.push_back(double(queued - next) / 1e6);
                result.toSynchronisation.push_back(double(taken - queued) / 1e6);
                result.toSwap.push_back(double(swap - taken) / 1e6);
                const std::pair<qint64, qint64> drawn = m_log.drawn.value(pts, {-1, -1});
                if (drawn.first >= taken && drawn.second >= drawn.first && swap >= drawn.second) {
                    result.toDrawing.push_back(double(drawn.first - taken) / 1e6);
                    result.drawing.push_back(double(drawn.second - drawn.first) / 1e6);
                    result.drawingCpu.push_back(double(m_log.drawingCpu.value(pts)) / 1e6);
                    result.swapAfterDrawing.push_back(double(swap - drawn.second) / 1e6);
                }
            }
        }
        result.framesShown = long(byTime.size());
        for (const auto& entry : byTime)
            result.latencies.push_back(entry.second);
        const size_t tenth = byTime.size() / 10;
        if (tenth > 0) {
            std::vector<double> first, last;
            for (size_t i = 0; i < tenth; ++i) {
                first.push_back(byTime[i].second);
                last.push_back(byTime[byTime.size() - 1 - i].second);
            }
            result.latencyFirstTenth = percentile(first, 0.5);
            result.latencyLastTenth = percentile(last, 0.5);
        }
        // The pictures waiting when the screen comes for one, from the first
        // picture on; compared between the first and the last tenth of the run.
        std::vector<double> waiting;
        const qint64 firstShown = byTime.empty() ? end : byTime.front().first;
        for (const auto& [when, count] : m_log.waiting) {
            if (when >= firstShown && when <= end)
                waiting.push_back(count);
        }
        const size_t waitTenth = waiting.size() / 10;
        if (waitTenth > 0) {
            result.waitingFirstTenth = int(percentile({waiting.begin(), waiting.begin() + long(waitTenth)}, 0.5));
            result.waitingLastTenth = int(percentile({waiting.end() - long(waitTenth), waiting.end()}, 0.5));
            result.waitingMax = int(*std::max_element(waiting.begin(), waiting.end()));
        }
        result.ok = !result.latencies.empty() && result.ffmpegFrames > 0 && result.framesQueued > 0;
    }

    const int m_seconds;
    const int m_phases;
    QQuickWindow m_window;
    SGVideoView* m_view = nullptr;
    PreviewCamera m_camera;
    FFMPEGLiveStreamDecoder m_decoder;
    Relay m_relay;
    ScreenLog m_log;
    std::atomic_long m_framesQueued{0};
};

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

void printJoins(const std::vector<Phase>& phases)
{
    for (const Phase& phase : phases)
        std::printf("  join at %.1f of the key-frame interval: floor %.1f ms, first frame %.1f ms, excess %.1f ms "
                    "(after the key frame's first packet: queued %.1f ms, taken %.1f ms, then drawn from %.1f to "
                    "%.1f ms (%.1f ms CPU) and swapped; %ld page faults, after the key frame decoder %ld, render thread %ld, "
                    "rasteriser %ld, other %ld)\n",
                    phase.phase, phase.floorMs, phase.firstMs, phase.firstMs - phase.floorMs, phase.decodedMs,
                    phase.takenMs, phase.drawBeganMs, phase.drawEndedMs, phase.drawCpuMs, phase.pageFaults,
                    phase.faultsAfterKeyFrame.decoder, phase.faultsAfterKeyFrame.render,
                    phase.faultsAfterKeyFrame.rasteriser, phase.faultsAfterKeyFrame.other);
}

struct WorstJoin
{
    double excessMs = -1;
    bool allJoined = true;
};

WorstJoin worstJoin(const std::vector<RateResult>& results, std::vector<Phase> RateResult::*phases)
{
    WorstJoin worst;
    for (const RateResult& r : results) {
        for (const Phase& phase : r.*phases) {
            worst.allJoined = worst.allJoined && phase.firstMs >= 0 && phase.floorMs >= 0;
            worst.excessMs = std::max(worst.excessMs, phase.firstMs - phase.floorMs);
        }
    }
    return worst;
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = 120;
    int phases = 5;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::max(5, std::atoi(argv[++i]));
        else if (arg == "--phases" && i + 1 < argc)
            phases = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: bench_preview [--seconds N (120)] [--phases N (5)]\n");
            return 2;
        }
    }
    pid_t xvfb = 0;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        xvfb = startXvfb();
        if (!xvfb)
            return 1;
    }
    // The decoder's log lines would mix into the figures.
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    // ffplay's sound (see Player).
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", "/dev/null");
    int status = 0;
    {
        QGuiApplication app(argc, argv);
        // As the application does it.
        SGVideoView::preferPromptRepaints();
        FFMPEGAVDecoder::setAudioOutputFactory([](QObject* parent) { return new SilentOutput(parent); });
        QTemporaryDir dir;
        Bench bench(seconds, phases);
        std::printf("conditions: %s; %d s a rate, %d joins a rate; load average at start %s\n",
                    qPrintable(bench.describeRendering()), seconds, phases, qPrintable(loadAverage()));
        std::fflush(stdout);

        std::vector<RateResult> results;
        for (const int fps : {30, 25}) {
            const QString file = bench.makeStream(dir, fps);
            if (file.isEmpty()) {
                std::fprintf(stderr, "bench_preview: could not make the test stream with ffmpeg\n");
                status = 1;
                break;
            }
            results.push_back(bench.run(file, fps));
            const RateResult& r = results.back();
            std::printf("%d fps:\n", fps);
            printJoins(r.phases);
            std::printf("  render latency: median %.2f ms, p95 %.2f ms (median of the first tenth %.2f, of the last %.2f)\n",
                        percentile(r.latencies, 0.5), percentile(r.latencies, 0.95), r.latencyFirstTenth,
                        r.latencyLastTenth);
            std::printf("  of it (medians of %zu pictures): next picture's first packet %.2f ms, then decoded and "
                        "queued %.2f ms, taken by the item %.2f ms, swapped %.2f ms\n",
                        r.toQueue.size(), percentile(r.untilNextPicture, 0.5), percentile(r.toQueue, 0.5),
                        percentile(r.toSynchronisation, 0.5), percentile(r.toSwap, 0.5));
            std::printf("  of the last (medians): drawing began %.2f ms after the item took the picture, took %.2f ms "
                        "(%.2f ms CPU), the swap %.2f ms\n",
                        percentile(r.toDrawing, 0.5), percentile(r.drawing, 0.5), percentile(r.drawingCpu, 0.5),
                        percentile(r.swapAfterDrawing, 0.5));
            std::printf("  the sender's picture gaps: median %.2f ms, p10 %.2f, p90 %.2f (%zu gaps; %s priority)\n",
                        percentile(r.senderGaps, 0.5), percentile(r.senderGaps, 0.1), percentile(r.senderGaps, 0.9),
                        r.senderGaps.size(), r.senderRealTime ? "real-time" : "normal");
            std::printf("  first packet to the decoded RGB picture (medians): ours %.2f ms (%zu pictures), the ffmpeg "
                        "tool's with low-delay flags %.2f ms (%zu pictures)\n",
                        percentile(r.ourDecodeLatency, 0.5), r.ourDecodeLatency.size(),
                        percentile(r.toolDecodeLatency, 0.5), r.toolDecodeLatency.size());
            std::printf("  pictures waiting for the screen: median %d in the first tenth, %d in the last, at most %d\n",
                        r.waitingFirstTenth, r.waitingLastTenth, r.waitingMax);
            std::printf("  frames: decoded %ld, shown %ld; ffmpeg decoded %ld\n", r.framesQueued, r.framesShown,
                        r.ffmpegFrames);
            std::printf("  CPU per decoded frame: decoder %.3f ms, ffmpeg %.3f ms; screen side %.3f ms a shown frame\n",
                        1000 * r.decoderCpu / std::max(1L, r.framesQueued),
                        1000 * r.ffmpegCpu / std::max(1L, r.ffmpegFrames),
                        1000 * r.screenCpu / std::max(1L, r.framesShown));
            std::printf("  whole process on the screen over the same %.1f s: ours %.3f CPU s a second, ffplay's %.3f\n",
                        r.wholeSeconds, r.wholeCpu / std::max(1e-9, r.wholeSeconds),
                        r.playerCpu / std::max(1e-9, r.wholeSeconds));
            std::printf("  with every core also busy (load average %s):\n", qPrintable(loadAverage()));
            printJoins(r.loadedPhases);
            std::fflush(stdout);
            if (!r.ok)
                status = 1;
        }
        if (results.size() == 2) {
            double ourCpu = 0, ffmpegCpu = 0, wholeCpu = 0, playerCpu = 0;
            long ourFrames = 0, ffmpegFrames = 0;
            bool playerRan = true;
            for (const RateResult& r : results) {
                ourCpu += r.decoderCpu;
                ourFrames += r.framesQueued;
                ffmpegCpu += r.ffmpegCpu;
                ffmpegFrames += r.ffmpegFrames;
                wholeCpu += r.wholeCpu;
                playerCpu += r.playerCpu;
                playerRan = playerRan && r.playerCpu > 0;
            }
            const double decoderRatio = (ourCpu / std::max(1L, ourFrames)) / std::max(1e-9, ffmpegCpu / std::max(1L, ffmpegFrames));
            const double ratio = playerRan ? wholeCpu / playerCpu : -1;
            const WorstJoin quiet = worstJoin(results, &RateResult::phases);
            const WorstJoin loaded = worstJoin(results, &RateResult::loadedPhases);
            for (const RateResult& r : results) {
                const double median = percentile(r.latencies, 0.5);
                const double bound = 1000.0 / r.fps + 15;
                std::printf("render_latency_median_ms_%dfps: %.2f (at most %.1f: %s)\n", r.fps, median, bound,
                            verdict(median >= 0 && median <= bound));
            }
            for (const RateResult& r : results) {
                const int growth = r.waitingLastTenth - r.waitingFirstTenth;
                std::printf("backlog_growth_%dfps: %d (0: %s)\n", r.fps, growth, verdict(r.ok && growth <= 0));
            }
            std::printf("first_frame_excess_ms: %.1f (worst join, at most 60: %s)\n", quiet.excessMs,
                        verdict(quiet.allJoined && quiet.excessMs <= 60));
            std::printf("first_frame_excess_ms_loaded: %.1f (worst join with every core busy, at most 150: %s)\n",
                        loaded.excessMs, verdict(loaded.allJoined && loaded.excessMs <= 150));
            std::printf("conditions: load average %s at the end\n", qPrintable(loadAverage()));
            std::printf("cpu_ratio: %.3f (whole process against ffplay's on the same screen, at most 1.0: %s); "
                        "decoder only against the ffmpeg tool %.3f\n",
                        ratio, verdict(playerRan && ratio <= 1.0), decoderRatio);
        }
    }
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return status;
}
