// Plays a 30 s 848x480 H.264+AAC stream over UDP on loopback through the
// live preview decoder and through `ffmpeg -i stream -f null -`, and prints
// CPU use, packet-to-frame latency, time to the first frame and lost frames.

#include "livepreview/abstractlivestreamdecoder.h"
#include "livepreview/audiooutputinterface.h"
#include "livepreview/ffmpegavdecoder.h"
#include "livepreview/ffmpeglivestreamdecoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

namespace {

constexpr int streamSeconds = 30;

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

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec
        + usage.ru_stime.tv_usec / 1e6;
}

qint64 nowNs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.nsecsElapsed();
}

int boundUdpSocket(quint16* port)
{
    // Close-on-exec, or the sender process would keep the decoder's port bound.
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

// Forwards the sender's datagrams to the decoder and notes when each video
// picture (a PES packet of a video stream, by its PTS) arrived.
class Relay
{
public:
    Relay()
    {
        m_in = boundUdpSocket(&m_inPort);
        close(boundUdpSocket(&m_outPort));
        quint16 unused;
        m_send = boundUdpSocket(&unused);
        m_thread = std::thread([this] { run(); });
    }
    ~Relay()
    {
        m_stop = true;
        m_thread.join();
        close(m_in);
        close(m_send);
    }
    quint16 inPort() const { return m_inPort; }
    quint16 outPort() const { return m_outPort; }
    double cpuSeconds() const { return m_cpu; }
    QHash<qint64, qint64> arrivals()
    {
        QMutexLocker lock(&m_mutex);
        return m_arrivals;
    }

private:
    void run()
    {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        target.sin_port = htons(m_outPort);
        char buffer[65536];
        while (!m_stop) {
            const ssize_t n = recv(m_in, buffer, sizeof buffer, 0);
            if (n <= 0)
                continue;
            const qint64 arrival = nowNs();
            sendto(m_send, buffer, size_t(n), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
            for (ssize_t offset = 0; offset + 188 <= n; offset += 188)
                notePicture(reinterpret_cast<const uint8_t*>(buffer + offset), arrival);
        }
        m_cpu = threadCpuSeconds();
    }

    void notePicture(const uint8_t* ts, qint64 arrival)
    {
        if (ts[0] != 0x47 || !(ts[1] & 0x40))
            return;
        int payload = 4;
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
    }

    int m_in = -1;
    int m_send = -1;
    quint16 m_inPort = 0;
    quint16 m_outPort = 0;
    std::atomic_bool m_stop{false};
    std::atomic<double> m_cpu{0};
    std::thread m_thread;
    QMutex m_mutex;
    QHash<qint64, qint64> m_arrivals;
};

bool runFfmpeg(const QStringList& args, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-nostdin"} + args);
    return process.waitForFinished(timeoutMs) && process.exitCode() == 0;
}

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stream.ts"));
    const QString duration = QString::number(streamSeconds);
    if (!runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=848x480:rate=30:duration=" + duration, "-f", "lavfi", "-i",
                    "sine=frequency=440:sample_rate=48000:duration=" + duration, "-c:v", "libx264", "-preset",
                    "veryfast", "-tune", "zerolatency", "-g", "30", "-pix_fmt", "yuv420p", "-b:v", "2M", "-c:a",
                    "aac", "-b:a", "128k", "-ac", "2", "-pes_payload_size", "0", "-f", "mpegts", file})) {
        std::fprintf(stderr, "bench_preview: could not make the test stream with ffmpeg\n");
        return 1;
    }

    const double childBefore = cpuSeconds(RUSAGE_CHILDREN);
    if (!runFfmpeg({"-i", file, "-f", "null", "-"}))
        return 1;
    const double ffmpegCpu = cpuSeconds(RUSAGE_CHILDREN) - childBefore;

    FFMPEGAVDecoder::setAudioOutputFactory([](QObject* parent) { return new SilentOutput(parent); });
    Relay relay;
    QProcess sender;
    sender.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-nostdin", "-re", "-i", file, "-c", "copy", "-flush_packets", "1", "-muxdelay", "0", "-pes_payload_size", "0", "-f", "mpegts",
                  QStringLiteral("udp://127.0.0.1:%1?pkt_size=1316").arg(relay.inPort())});
    sender.waitForStarted();
    QThread::msleep(1500); // the camera's stream runs before the preview joins it

    FFMPEGLiveStreamDecoder decoder;
    decoder.setSourceUrl(QStringLiteral("udp://127.0.0.1:%1?fifo_size=10000").arg(relay.outPort()));
    QObject::connect(&decoder, &AbstractLiveStreamDecoder::fileProcessingError, &decoder,
                     [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); },
                     Qt::DirectConnection);
    std::vector<std::pair<qint64, double>> shown; // time in queue, picture time
    // The relay and this polling loop are the bench's own work, not the decoder's.
    const double cpuBefore = cpuSeconds(RUSAGE_SELF) - relay.cpuSeconds() - threadCpuSeconds();
    const qint64 started = nowNs();
    decoder.startDecoding();
    while (sender.state() != QProcess::NotRunning || nowNs() - started < 2000000000LL) {
        sender.waitForFinished(1);
        QMutexLocker lock(&decoder.queueMutex());
        const qint64 now = nowNs();
        for (const auto& frame : decoder.frameQueue())
            shown.emplace_back(now, frame->timestamp);
        decoder.frameQueue().clear();
        if (sender.state() == QProcess::NotRunning && nowNs() - started > 40000000000LL)
            break;
    }
    QThread::msleep(300);
    const double ourCpu = cpuSeconds(RUSAGE_SELF) - relay.cpuSeconds() - threadCpuSeconds() - cpuBefore;
    decoder.stopDecoding();

    const QHash<qint64, qint64> arrivals = relay.arrivals();
    std::vector<double> latencies;
    for (const auto& [when, timestamp] : shown) {
        const qint64 pts = qRound64(timestamp * 90000.0);
        const auto arrival = arrivals.constFind(pts);
        if (arrival != arrivals.constEnd())
            latencies.push_back(double(when - *arrival) / 1e6);
    }
    const qint64 firstPts = shown.empty() ? 0 : qRound64(shown.front().second * 90000.0);
    const qint64 expected = std::count_if(arrivals.keyBegin(), arrivals.keyEnd(),
                                          [firstPts](qint64 pts) { return pts >= firstPts; });
    const double minutes = streamSeconds / 60.0;

    std::printf("ffmpeg_cpu_s_per_min: %.3f\n", ffmpegCpu / minutes);
    std::printf("decoder_cpu_s_per_min: %.3f\n", ourCpu / minutes);
    std::printf("cpu_ratio: %.3f\n", ourCpu / std::max(ffmpegCpu, 1e-6));
    std::printf("latency_median_ms: %.2f\n", percentile(latencies, 0.5));
    std::printf("latency_p95_ms: %.2f\n", percentile(latencies, 0.95));
    std::printf("first_frame_ms: %.1f\n", shown.empty() ? -1.0 : double(shown.front().first - started) / 1e6);
    std::printf("dropped_frames: %lld\n", static_cast<long long>(expected - qint64(shown.size())));
    std::printf("frames_shown: %zu\n", shown.size());
    return 0;
}
