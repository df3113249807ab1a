// Downloads a large file from a loopback HTTP server through HttpDownloader
// and through curl, and prints the throughput of both, their ratio and how
// far the process's memory grows while the file grows.

#include "camera/httpdownloader.h"
#include "queuerun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr qint64 FileSize = 200LL * 1024 * 1024;

// Serves FileSize bytes to every GET, one thread per connection, so the
// server never waits for the client under test.
class BlockingServer
{
public:
    BlockingServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_fd, 16);
        socklen_t length = sizeof(address);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { acceptLoop(); });
    }
    ~BlockingServer()
    {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
    }
    quint16 port() const { return m_port; }

private:
    void acceptLoop()
    {
        while (!m_stop) {
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                return;
            std::thread(serve, client).detach();
        }
    }
    static void serve(int client)
    {
        char request[4096];
        size_t used = 0;
        while (used < sizeof(request) - 1) {
            const ssize_t n = ::recv(client, request + used, sizeof(request) - 1 - used, 0);
            if (n <= 0)
                break;
            used += size_t(n);
            request[used] = 0;
            if (std::strstr(request, "\r\n\r\n"))
                break;
        }
        const QByteArray header = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
            + QByteArray::number(FileSize) + "\r\nConnection: close\r\n\r\n";
        ::send(client, header.constData(), size_t(header.size()), MSG_NOSIGNAL);
        static const QByteArray chunk(1024 * 1024, 'g');
        for (qint64 sent = 0; sent < FileSize;) {
            const ssize_t n = ::send(client, chunk.constData(), size_t(qMin<qint64>(chunk.size(), FileSize - sent)), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        ::close(client);
    }

    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
};

qint64 residentKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

struct Run {
    double seconds = 0;
    bool ok = false;
    qint64 rssGrowthKiB = 0;
};

Run runOurs(const QString& url, const QString& path)
{
    QFile file(path);
    QFile::remove(path);
    HttpDownloader downloader(nullptr);
    downloader.set_timeout(10000);
    Run run;
    const qint64 baseline = residentKiB();
    qint64 peak = baseline;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = qMax(peak, residentKiB()); });
    sampler.start(20);
    QEventLoop loop;
    QObject::connect(&downloader, &HttpDownloader::downloadFinished, &loop,
                     [&](QIODevice*, AbstractDownloader::DownloadResult result, const QString& message) {
                         run.ok = result == AbstractDownloader::DownloadResult_Ok;
                         if (!run.ok)
                             std::fprintf(stderr, "download failed: %s\n", qPrintable(message));
                         loop.quit();
                     });
    QElapsedTimer clock;
    clock.start();
    downloader.download(url, false, &file);
    loop.exec();
    file.close();
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.ok = run.ok && QFile(path).size() == FileSize;
    run.rssGrowthKiB = qMax(peak, residentKiB()) - baseline;
    return run;
}

Run runCurl(const QString& url, const QString& path)
{
    QFile::remove(path);
    Run run;
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    curl.start("curl", {"--silent", "--show-error", "--noproxy", "*", "--output", path, url});
    curl.waitForFinished(-1);
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.ok = curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0 && QFile(path).size() == FileSize;
    return run;
}

double megabytesPerSecond(const Run& run)
{
    return FileSize / (1024.0 * 1024.0) / run.seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    BlockingServer server;
    QTemporaryDir dir;
    const QString url = QStringLiteral("http://127.0.0.1:%1/videos/DCIM/100GOPRO/GOPR0001.MP4").arg(server.port());
    const QString ourFile = dir.filePath("ours.MP4");
    const QString curlFile = dir.filePath("curl.MP4");

    // Best of three each, interleaved, so both see the same page cache and load.
    Run ours, curl;
    qint64 growth = 0;
    for (int round = 0; round < 3; ++round) {
        const Run o = runOurs(url, ourFile);
        const Run c = runCurl(url, curlFile);
        if (!o.ok || !c.ok) {
            std::printf("download failed (ours %s, curl %s)\n", o.ok ? "ok" : "failed", c.ok ? "ok" : "failed");
            return 1;
        }
        growth = qMax(growth, o.rssGrowthKiB);
        if (round == 0 || o.seconds < ours.seconds)
            ours = o;
        if (round == 0 || c.seconds < curl.seconds)
            curl = c;
        QFile::remove(ourFile);
        QFile::remove(curlFile);
    }
    const bool flat = growth < 64 * 1024;
    std::printf("file: %lld MB over loopback, best of 3\n", FileSize / (1024 * 1024));
    std::printf("HttpDownloader: %.1f MB/s\n", megabytesPerSecond(ours));
    std::printf("curl: %.1f MB/s\n", megabytesPerSecond(curl));
    std::printf("peak memory growth during download: %.1f MB (%s)\n", growth / 1024.0, flat ? "flat" : "NOT flat");
    std::printf("ratio: %.2f\n", megabytesPerSecond(ours) / megabytesPerSecond(curl));

    // The whole download queue against the simulator's file server.
    const QueueRunResult queue = runQueueBenchmark(FileSize, 3);
    if (!queue.ok) {
        std::printf("queue run failed: %s\n", qPrintable(queue.problem));
        return 1;
    }
    std::printf("download queue (.part, verified, renamed): %.1f MB/s\n", queue.oursMegabytesPerSecond);
    std::printf("curl from the simulator: %.1f MB/s\n", queue.curlMegabytesPerSecond);
    std::printf("queue_ratio: %.2f\n", queue.oursMegabytesPerSecond / queue.curlMegabytesPerSecond);
    return flat ? 0 : 2;
}
