// Downloads a large file through HttpDownloader and through curl, in turns,
// and prints the medians of both: into a discarding device, into a file
// (200 MB, which stays in the page cache) and onto the disk (1 GB, written
// out before the clock stops: `file_ratio`), the throughput and the CPU
// seconds per GB, each client's start-up (a one-byte request) taken off. Then the same over a link shaped like a
// camera's Wifi, and the whole download queue against the simulator: one
// large file, then many small ones beside curl fetching them one after the
// other on one kept-alive connection and on fresh connections
// (`--small-files` runs only that part, quiet and then with every core busy;
// `--small-files --quiet` leaves the busy run out, `--small-files --busy`
// the quiet one).
//
// The loopback server runs in a process of its own, so this process's CPU
// time is the client's alone; curl's comes from wait4().

#include "camera/httpdownloader.h"
#include "benchfigures.h"
#include "busycores.h"
#include "queuerun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr qint64 LoopbackFileSize = 200LL * 1000 * 1000;
// Written out to the disk before the clock stops: the 200 MB file stays in
// the page cache and times the copy into memory only, for both clients.
constexpr qint64 DiskFileSize = 1000LL * 1000 * 1000;
constexpr int DiskRounds = 3;
constexpr qint64 ShapedFileSize = 60LL * 1000 * 1000;
constexpr int Rounds = 5;
constexpr int StartupRounds = 5;
// The camera's Wifi as a user meets it: about 20 MB/s and 5 ms there and back.
constexpr double ShapedBytesPerSecond = 20e6;
constexpr double ShapedOneWayDelay = 0.0025;
// A deeper queue than this drops packets, as a Wifi link's buffer would.
constexpr double ShapedMaxQueueDelay = 0.05;
constexpr quint16 ShapedPort = 8080;
constexpr int SmallFiles = 1000;
constexpr qint64 SmallFileSize = 22 * 1000;
constexpr int SmallFilesRounds = 5;

double megabytes(qint64 bytes)
{
    return bytes / 1e6;
}

// ---- The server: every GET gets its body as fast as the link takes it;
// "/tiny" gets one byte, for the clients' start-up, and "/large" 1 GB.

void serveConnection(int client, qint64 fileSize)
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
    request[used] = 0;
    const qint64 size = std::strstr(request, "GET /tiny") == request ? 1
        : std::strstr(request, "GET /large") == request                ? DiskFileSize
                                                                       : fileSize;
    const std::string header = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
        + std::to_string(size) + "\r\nConnection: close\r\n\r\n";
    ::send(client, header.data(), header.size(), MSG_NOSIGNAL);
    static const std::string chunk(1024 * 1024, 'g');
    for (qint64 sent = 0; sent < size;) {
        const ssize_t n = ::send(client, chunk.data(), size_t(std::min<qint64>(chunk.size(), size - sent)), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += n;
    }
    ::shutdown(client, SHUT_WR);
    ::close(client);
}

int listenOn(in_addr_t address, quint16 port, quint16* chosen)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in where {};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = address;
    where.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof(where)) != 0 || ::listen(fd, 16) != 0) {
        std::perror("bench_transport: listen");
        return -1;
    }
    socklen_t length = sizeof(where);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length);
    if (chosen)
        *chosen = ntohs(where.sin_port);
    return fd;
}

[[noreturn]] void serveForever(int listenFd, qint64 fileSize)
{
    for (;;) {
        const int client = ::accept(listenFd, nullptr, nullptr);
        if (client < 0)
            _exit(0);
        std::thread(serveConnection, client, fileSize).detach();
    }
}

// The server process; the caller ends it with kill().
pid_t startServer(int listenFd, qint64 fileSize)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        serveForever(listenFd, fileSize);
    ::close(listenFd);
    return pid;
}

// ---- The clients.

class DiscardDevice : public QIODevice
{
protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override { return length; }
};

struct Measure
{
    double seconds = 0;
    double cpu = 0;
    // Of the seconds, those spent writing the file out to the disk.
    double writing = 0;
    bool ok = false;
};

double cpuSeconds(const rusage& usage)
{
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A fresh downloader each time, as the application makes one per transfer.
Measure runOurs(const QString& url, QIODevice* device, qint64 expected)
{
    Measure measure;
    rusage before {}, after {};
    ::getrusage(RUSAGE_SELF, &before);
    QElapsedTimer clock;
    clock.start();
    {
        HttpDownloader downloader(nullptr);
        downloader.set_timeout(10000);
        QEventLoop loop;
        QObject::connect(&downloader, &HttpDownloader::downloadFinished, &loop,
                         [&](QIODevice*, AbstractDownloader::DownloadResult result, const QString& message) {
                             measure.ok = result == AbstractDownloader::DownloadResult_Ok;
                             if (!measure.ok)
                                 std::fprintf(stderr, "download failed: %s\n", qPrintable(message));
                             loop.quit();
                         });
        downloader.download(url, false, device);
        loop.exec();
        if (auto* file = qobject_cast<QFile*>(device)) {
            measure.ok = measure.ok && file->size() == expected;
            file->close();
        }
        device->close();
    }
    measure.seconds = clock.nsecsElapsed() / 1e9;
    ::getrusage(RUSAGE_SELF, &after);
    measure.cpu = cpuSeconds(after) - cpuSeconds(before);
    return measure;
}

Measure runCurl(const QString& url, const QString& output, qint64 expected)
{
    Measure measure;
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray outputBytes = output.toLocal8Bit();
    const char* args[] = {"curl", "--silent", "--show-error", "--noproxy", "*", "--output",
                          outputBytes.constData(), urlBytes.constData(), nullptr};
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char**>(args), environ) != 0) {
        std::fprintf(stderr, "curl cannot be started\n");
        return measure;
    }
    int status = 0;
    rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    measure.seconds = clock.nsecsElapsed() / 1e9;
    measure.cpu = cpuSeconds(usage);
    measure.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0
        && (output == QLatin1String("/dev/null") || QFile(output).size() == expected);
    return measure;
}

struct Startup
{
    double seconds = 0;
    double cpu = 0;
};

struct Figures
{
    std::vector<double> seconds, cpu, writing;
    double megabytesPerSecond(qint64 size, const Startup& startup) const
    {
        return megabytes(size) / std::max(1e-6, median(seconds) - startup.seconds);
    }
    double cpuPerGigabyte(qint64 size, const Startup& startup) const
    {
        return std::max(0.0, median(cpu) - startup.cpu) / (size / 1e9);
    }
    double fastestMs() const { return *std::min_element(seconds.begin(), seconds.end()) * 1e3; }
    double slowestMs() const { return *std::max_element(seconds.begin(), seconds.end()) * 1e3; }
};

bool add(Figures& figures, const Measure& measure, const char* what)
{
    if (!measure.ok) {
        std::printf("%s failed\n", what);
        return false;
    }
    figures.seconds.push_back(measure.seconds);
    figures.cpu.push_back(measure.cpu);
    figures.writing.push_back(measure.writing);
    return true;
}

// Writes what a client left in the page cache out to the disk and drops it
// from the cache, so that the next run starts alike; returns the seconds the
// writing took.
double writeOut(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    ::fdatasync(fd);
    const double seconds = clock.nsecsElapsed() / 1e9;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    return seconds;
}

// A download into a file that ends once the file is on the disk.
Measure ontoTheDisk(Measure measure, const QString& path)
{
    measure.writing = writeOut(path);
    measure.seconds += measure.writing;
    QFile::remove(path);
    return measure;
}

// Each client's start-up: a one-byte request, median of a few, alternating.
bool measureStartup(const QString& tinyUrl, Startup* ours, Startup* curl)
{
    Figures o, c;
    for (int round = 0; round < StartupRounds; ++round) {
        DiscardDevice discard;
        if (!add(o, runOurs(tinyUrl, &discard, 1), "HttpDownloader start-up request")
            || !add(c, runCurl(tinyUrl, QStringLiteral("/dev/null"), 1), "curl start-up request"))
            return false;
    }
    *ours = {median(o.seconds), median(o.cpu)};
    *curl = {median(c.seconds), median(c.cpu)};
    return true;
}

// One more download into a file, outside the timed runs since the sampling
// costs CPU of its own.
qint64 memoryGrowthKiB(const QString& url, const QString& path, qint64 size)
{
    const qint64 baseline = residentKiB();
    qint64 peak = baseline;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, residentKiB()); });
    sampler.start(20);
    QFile file(path);
    if (!runOurs(url, &file, size).ok)
        return -1;
    QFile::remove(path);
    return std::max(peak, residentKiB()) - baseline;
}

// ---- The shaped link: two private namespaces joined by a tun device in
// each, and this process relays the packets between them at the link's rate
// and delay (the kernel here has no netem).

std::atomic<bool> g_relayStop {false};

struct Packet
{
    std::chrono::steady_clock::time_point deliverAt;
    std::vector<char> bytes;
};

void relay(int from, int to)
{
    using Clock = std::chrono::steady_clock;
    std::deque<Packet> queue;
    Clock::time_point linkFree = Clock::now();
    std::vector<char> buffer(65536);
    while (!g_relayStop) {
        timespec wait {0, 100 * 1000 * 1000};
        if (!queue.empty()) {
            const auto left = std::max<Clock::duration>(Clock::duration::zero(), queue.front().deliverAt - Clock::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            wait = {time_t(ns / 1000000000), long(ns % 1000000000)};
        }
        pollfd fd {from, POLLIN, 0};
        ::ppoll(&fd, 1, &wait, nullptr);
        for (;;) {
            const ssize_t n = ::read(from, buffer.data(), buffer.size());
            if (n <= 0)
                break;
            const Clock::time_point now = Clock::now();
            const Clock::time_point start = std::max(now, linkFree);
            if (std::chrono::duration<double>(start - now).count() > ShapedMaxQueueDelay)
                continue;
            linkFree = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(n / ShapedBytesPerSecond));
            const auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ShapedOneWayDelay));
            queue.push_back({linkFree + delay, std::vector<char>(buffer.begin(), buffer.begin() + n)});
        }
        const Clock::time_point now = Clock::now();
        while (!queue.empty() && queue.front().deliverAt <= now) {
            if (::write(to, queue.front().bytes.data(), queue.front().bytes.size()) < 0 && errno != EAGAIN)
                std::perror("bench_transport: relay write");
            queue.pop_front();
        }
    }
}

bool run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// Only loopback and the tun device, and no route beyond the tun's own network.
bool isolated(const std::string& tun)
{
    const std::string check = "test -z \"$(ip -o link show | awk -F': ' '{print $2}' | grep -vx -e lo -e " + tun
        + ")\" && ! ip route show table all | grep -q -e '^default' -e ' via ' && ! ip -6 route show table all | grep -q -e '^default' -e ' via '";
    return run(check);
}

void sendFd(int socket, int fd)
{
    char byte = 0;
    iovec io {&byte, 1};
    char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message {};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &fd, sizeof(int));
    ::sendmsg(socket, &message, 0);
}

int receiveFd(int socket)
{
    char byte = 0;
    iovec io {&byte, 1};
    char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message {};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    if (::recvmsg(socket, &message, 0) <= 0)
        return -1;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (!header || header->cmsg_type != SCM_RIGHTS)
        return -1;
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(header), sizeof(int));
    return fd;
}

// A child in a namespace of its own with a tun device at ADDRESS; the tun's
// descriptor comes back to the relay. Then the child runs BODY.
template<typename Body>
pid_t startInNamespace(const std::string& tun, const std::string& address, int* tunFd, Body body)
{
    int pair[2];
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pair[0]);
        if (::unshare(CLONE_NEWNET) != 0) {
            std::perror("bench_transport: unshare");
            _exit(3);
        }
        const int fd = ::open("/dev/net/tun", O_RDWR);
        ifreq request {};
        request.ifr_flags = IFF_TUN | IFF_NO_PI;
        std::strncpy(request.ifr_name, tun.c_str(), IFNAMSIZ - 1);
        if (fd < 0 || ::ioctl(fd, TUNSETIFF, &request) != 0) {
            std::perror("bench_transport: tun");
            _exit(3);
        }
        if (!run("ip link set lo up && ip addr add " + address + "/24 dev " + tun + " && ip link set " + tun + " up")
            || !isolated(tun)) {
            std::fprintf(stderr, "bench_transport: the namespace of %s is not isolated; stopping\n", tun.c_str());
            _exit(3);
        }
        sendFd(pair[1], fd);
        ::close(fd);
        ::close(pair[1]);
        body();
        _exit(0);
    }
    ::close(pair[1]);
    *tunFd = receiveFd(pair[0]);
    ::close(pair[0]);
    return pid;
}

// Runs inside a fresh private namespace (the caller used unshare -n).
int shapedLink(const char* self)
{
    if (!isolated("lo")) {
        std::fprintf(stderr, "bench_transport: the relay's namespace is not private; stopping\n");
        return 3;
    }
    int cameraTun = -1, appTun = -1;
    const pid_t server = startInNamespace("tcam", "10.5.5.9", &cameraTun, [] {
        const int fd = listenOn(inet_addr("10.5.5.9"), ShapedPort, nullptr);
        if (fd >= 0)
            serveForever(fd, ShapedFileSize);
    });
    if (cameraTun < 0)
        return 3;
    ::fcntl(cameraTun, F_SETFL, O_NONBLOCK);
    // The client's namespace waits for the relay before it runs the rounds.
    int go[2];
    ::pipe(go);
    const pid_t client = startInNamespace("tapp", "10.5.5.100", &appTun, [&] {
        ::close(go[1]);
        char byte;
        if (::read(go[0], &byte, 1) != 1)
            _exit(3);
        const std::string url = "http://10.5.5.9:" + std::to_string(ShapedPort);
        ::execl(self, self, "--shaped-client", url.c_str(), nullptr);
        _exit(3);
    });
    ::close(go[0]);
    if (appTun < 0) {
        ::kill(server, SIGTERM);
        return 3;
    }
    ::fcntl(appTun, F_SETFL, O_NONBLOCK);
    std::thread up(relay, appTun, cameraTun);
    std::thread down(relay, cameraTun, appTun);
    (void)!::write(go[1], "g", 1);
    ::close(go[1]);
    int status = 0;
    ::waitpid(client, &status, 0);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    g_relayStop = true;
    up.join();
    down.join();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int shapedClient(int argc, char** argv)
{
    // The shaped link names the camera's real address, so never send to it
    // from anywhere but the client's own private namespace.
    if (!isolated("tapp")) {
        std::fprintf(stderr, "bench_transport: --shaped-client runs only in the shaped link's namespace; stopping\n");
        return 3;
    }
    QCoreApplication app(argc, argv);
    const QString base = QString::fromLocal8Bit(argv[2]);
    const QString url = base + QStringLiteral("/videos/DCIM/100GOPRO/GOPR0001.MP4");
    const QString tinyUrl = base + QStringLiteral("/tiny");
    QTemporaryDir dir;
    Startup oursStartup, curlStartup;
    if (!measureStartup(tinyUrl, &oursStartup, &curlStartup))
        return 1;
    Figures ours, curl;
    for (int round = 0; round < Rounds; ++round) {
        QFile file(dir.filePath(QStringLiteral("ours.MP4")));
        if (!add(ours, runOurs(url, &file, ShapedFileSize), "HttpDownloader over the shaped link")
            || !add(curl, runCurl(url, dir.filePath(QStringLiteral("curl.MP4")), ShapedFileSize), "curl over the shaped link"))
            return 1;
        QFile::remove(dir.filePath(QStringLiteral("ours.MP4")));
        QFile::remove(dir.filePath(QStringLiteral("curl.MP4")));
    }
    const double o = ours.megabytesPerSecond(ShapedFileSize, oursStartup);
    const double c = curl.megabytesPerSecond(ShapedFileSize, curlStartup);
    std::printf("shaped link: %.0f MB into a file, link %.0f MB/s, %.0f ms round trip, median of %d alternating runs\n",
                megabytes(ShapedFileSize), ShapedBytesPerSecond / 1e6, ShapedOneWayDelay * 2000, Rounds);
    std::printf("  start-up (one-byte request): HttpDownloader %.1f ms, curl %.1f ms\n", oursStartup.seconds * 1e3,
                curlStartup.seconds * 1e3);
    std::printf("  HttpDownloader: %.2f MB/s, curl: %.2f MB/s\n", o, c);
    std::printf("shaped_ratio: %.3f (target at least 0.95)\n", o / c);
    return 0;
}

} // namespace

// The download queue with many small files, beside curl in the same rounds:
// quiet, then with a busy loop on every core (suffix "_busy").
bool smallFiles(bool busy)
{
    std::unique_ptr<BusyCores> load(busy ? new BusyCores : nullptr);
    const SmallFilesResult small = runSmallFilesBenchmark(SmallFiles, SmallFileSize, SmallFilesRounds, !busy);
    load.reset();
    const char *suffix = busy ? "_busy" : "";
    if (!small.ok) {
        std::printf("small files run failed: %s\n", qPrintable(small.problem));
        return false;
    }
    std::printf("small files%s: %d of about %.0f kB (%.1f MB), queued at once on a fresh card (thumbnails listed, none "
                "stored); curl fetches them one after the other, over one kept-alive connection and each on a fresh "
                "connection; median of %d alternating rounds\n",
                busy ? " with every core busy" : "", small.files, SmallFileSize / 1e3, megabytes(small.bytes),
                SmallFilesRounds);
    std::printf("  simulator's reply to a second request on a kept-alive connection: %.2f ms\n", small.reusedConnectionMs);
    std::printf("  download queue: %.0f ms, %.2f ms per file, %.2f ms CPU per file (%.2f ms of it on the interface "
                "thread); %d thumbnails stored by its end\n",
                small.oursSeconds * 1e3, small.oursSeconds * 1e3 / small.files,
                small.oursCpuSeconds * 1e3 / small.files, small.oursInterfaceCpuSeconds * 1e3 / small.files,
                small.thumbnailsStored);
    std::printf("  curl, one kept-alive connection: %.0f ms, %.2f ms per file, %.2f ms CPU per file\n",
                small.curlKeptAliveSeconds * 1e3, small.curlKeptAliveSeconds * 1e3 / small.files,
                small.curlKeptAliveCpuSeconds * 1e3 / small.files);
    std::printf("  curl, a connection per file: %.0f ms, %.2f ms per file, %.2f ms CPU per file\n", small.curlSeconds * 1e3,
                small.curlSeconds * 1e3 / small.files, small.curlCpuSeconds * 1e3 / small.files);
    std::printf("small_files_keepalive_ratio%s: %.3f (curl's time on one kept-alive connection over ours; target at least "
                "0.5)\n",
                suffix, small.curlKeptAliveSeconds / small.oursSeconds);
    std::printf("small_files_ratio%s: %.3f (curl's time with a connection per file over ours; target at least 1.0)\n",
                suffix, small.curlSeconds / small.oursSeconds);
    if (small.oursDeletingSeconds > 0) {
        std::printf("  download queue with \"Delete after download\", until the last delete was answered: %.0f ms, %.2f "
                    "ms per file\n",
                    small.oursDeletingSeconds * 1e3, small.oursDeletingSeconds * 1e3 / small.files);
        std::printf("small_files_delete_after_ratio: %.3f (its time over the queue's without deletes; target at most "
                    "1.5)\n",
                    small.oursDeletingSeconds / small.oursSeconds);
    }
    std::fflush(stdout);
    return true;
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--shaped-link") == 0)
        return shapedLink(argv[0]);
    if (argc > 2 && std::strcmp(argv[1], "--shaped-client") == 0)
        return shapedClient(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--small-files") == 0) {
        QCoreApplication app(argc, argv);
        std::printf("conditions: load average %s at the start, %ld cores\n", qPrintable(loadAverage()),
                    ::sysconf(_SC_NPROCESSORS_ONLN));
        const bool quietOnly = argc > 2 && std::strcmp(argv[2], "--quiet") == 0;
        const bool busyOnly = argc > 2 && std::strcmp(argv[2], "--busy") == 0;
        const bool ok = (busyOnly || smallFiles(false)) && (quietOnly || smallFiles(true));
        std::printf("conditions: load average %s at the end\n", qPrintable(loadAverage()));
        return ok ? 0 : 1;
    }

    // Before Qt starts any thread: the server is a process of its own.
    quint16 port = 0;
    const int listenFd = listenOn(htonl(INADDR_LOOPBACK), 0, &port);
    if (listenFd < 0)
        return 1;
    const pid_t server = startServer(listenFd, LoopbackFileSize);
    QCoreApplication app(argc, argv);
    std::printf("conditions: load average %s at the start, %ld cores; MB = 10^6 bytes\n", qPrintable(loadAverage()),
                ::sysconf(_SC_NPROCESSORS_ONLN));
    QTemporaryDir dir;
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    const QString url = base + QStringLiteral("/videos/DCIM/100GOPRO/GOPR0001.MP4");
    const QString ourFile = dir.filePath(QStringLiteral("ours.MP4"));
    const QString curlPath = dir.filePath(QStringLiteral("curl.MP4"));

    auto stop = [&](int status) {
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
        return status;
    };
    Startup oursStartup, curlStartup;
    if (!measureStartup(base + QStringLiteral("/tiny"), &oursStartup, &curlStartup))
        return stop(1);
    // In turns, so that both see the same page cache and the same load.
    Figures oursDiscard, curlDiscard, oursFile, curlFile;
    for (int round = 0; round < Rounds; ++round) {
        DiscardDevice discard;
        QFile file(ourFile);
        const bool ok = add(oursDiscard, runOurs(url, &discard, LoopbackFileSize), "HttpDownloader into a discarding device")
            && add(curlDiscard, runCurl(url, QStringLiteral("/dev/null"), LoopbackFileSize), "curl into /dev/null")
            && add(oursFile, runOurs(url, &file, LoopbackFileSize), "HttpDownloader into a file")
            && add(curlFile, runCurl(url, curlPath, LoopbackFileSize), "curl into a file");
        QFile::remove(ourFile);
        QFile::remove(curlPath);
        if (!ok)
            return stop(1);
    }
    // In turns as well; the disk is the same for both.
    const QString largeUrl = base + QStringLiteral("/large");
    Figures oursDisk, curlDisk;
    for (int round = 0; round < DiskRounds; ++round) {
        QFile file(ourFile);
        const bool ok = add(oursDisk, ontoTheDisk(runOurs(largeUrl, &file, DiskFileSize), ourFile),
                            "HttpDownloader onto the disk")
            && add(curlDisk, ontoTheDisk(runCurl(largeUrl, curlPath, DiskFileSize), curlPath), "curl onto the disk");
        if (!ok)
            return stop(1);
    }
    const qint64 growth = memoryGrowthKiB(url, ourFile, LoopbackFileSize);
    const bool flat = growth >= 0 && growth < 64 * 1024;
    stop(0);

    const double oD = oursDiscard.megabytesPerSecond(LoopbackFileSize, oursStartup);
    const double cD = curlDiscard.megabytesPerSecond(LoopbackFileSize, curlStartup);
    const double oF = oursFile.megabytesPerSecond(LoopbackFileSize, oursStartup);
    const double cF = curlFile.megabytesPerSecond(LoopbackFileSize, curlStartup);
    const double oDisk = oursDisk.megabytesPerSecond(DiskFileSize, oursStartup);
    const double cDisk = curlDisk.megabytesPerSecond(DiskFileSize, curlStartup);
    const double oCpuD = oursDiscard.cpuPerGigabyte(LoopbackFileSize, oursStartup);
    const double cCpuD = curlDiscard.cpuPerGigabyte(LoopbackFileSize, curlStartup);
    const double oCpuF = oursFile.cpuPerGigabyte(LoopbackFileSize, oursStartup);
    const double cCpuF = curlFile.cpuPerGigabyte(LoopbackFileSize, curlStartup);
    std::printf("file: %.0f MB over loopback, median of %d alternating runs, each client's start-up taken off\n",
                megabytes(LoopbackFileSize), Rounds);
    std::printf("start-up (one-byte request, median of %d): HttpDownloader %.2f ms %.4f s CPU, curl %.2f ms %.4f s CPU\n",
                StartupRounds, oursStartup.seconds * 1e3, oursStartup.cpu, curlStartup.seconds * 1e3, curlStartup.cpu);
    std::printf("into a discarding device: HttpDownloader %.0f MB/s, curl %.0f MB/s (runs %.0f..%.0f ms, %.0f..%.0f ms)\n",
                oD, cD, oursDiscard.fastestMs(), oursDiscard.slowestMs(), curlDiscard.fastestMs(), curlDiscard.slowestMs());
    std::printf("into a file: HttpDownloader %.0f MB/s, curl %.0f MB/s (runs %.0f..%.0f ms, %.0f..%.0f ms)\n", oF, cF,
                oursFile.fastestMs(), oursFile.slowestMs(), curlFile.fastestMs(), curlFile.slowestMs());
    std::printf("onto the disk (%.0f MB, written out before the clock stops; median of %d alternating runs): "
                "HttpDownloader %.0f MB/s, curl %.0f MB/s (runs %.0f..%.0f ms, %.0f..%.0f ms)\n",
                megabytes(DiskFileSize), DiskRounds, oDisk, cDisk,
                oursDisk.fastestMs(), oursDisk.slowestMs(), curlDisk.fastestMs(), curlDisk.slowestMs());
    std::printf("  of it writing out (medians): HttpDownloader %.0f ms, curl %.0f ms\n", median(oursDisk.writing) * 1e3,
                median(curlDisk.writing) * 1e3);
    std::printf("CPU per GB into a discarding device: HttpDownloader %.3f s, curl %.3f s\n", oCpuD, cCpuD);
    std::printf("CPU per GB into a file: HttpDownloader %.3f s, curl %.3f s\n", oCpuF, cCpuF);
    std::printf("peak memory growth during download: %.1f MB (%s)\n", growth / 1024.0, flat ? "flat" : "NOT flat");
    std::printf("discard_ratio: %.3f\n", oD / cD);
    std::printf("file_ratio: %.3f (1 GB onto the disk; target at least 1.0); 200 MB into the page cache %.3f\n",
                oDisk / cDisk, oF / cF);
    std::printf("cpu_per_gb_ratio: %.2f (into a discarding device; target at most 2)\n", oCpuD / cCpuD);
    std::printf("cpu_per_gb_ratio_file: %.2f\n", oCpuF / cCpuF);
    std::fflush(stdout);

    // Over the shaped link, in namespaces of their own with no way out.
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    const std::string shaped = "unshare -n '" + std::string(self.constData()) + "' --shaped-link";
    if (std::system(shaped.c_str()) != 0)
        std::printf("shaped link: not run (no private namespace or tun device here)\n");
    std::fflush(stdout);

    // The whole download queue against the simulator's file server.
    const QueueRunResult queue = runQueueBenchmark(LoopbackFileSize, 3);
    if (!queue.ok) {
        std::printf("queue run failed: %s\n", qPrintable(queue.problem));
        return 1;
    }
    std::printf("download queue (.part, verified, renamed): %.1f MB/s\n", queue.oursMegabytesPerSecond);
    std::printf("curl from the simulator: %.1f MB/s\n", queue.curlMegabytesPerSecond);
    std::printf("queue_ratio: %.2f\n", queue.oursMegabytesPerSecond / queue.curlMegabytesPerSecond);
    std::fflush(stdout);
    if (!smallFiles(false))
        return 1;
    std::printf("conditions: load average %s at the end\n", qPrintable(loadAverage()));
    return flat ? 0 : 2;
}
