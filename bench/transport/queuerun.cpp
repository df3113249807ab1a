#include "queuerun.h"

#include "benchfigures.h"

#include "camerasimulator.h"
#include "drivers/hero4/goprohero4camera.h"
#include "media/abstractmediamanager.h"
#include "media/mediadownloadmanager.h"
#include "media/mediaitemmodel.h"
#include "storage/databasemanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr qint64 ListedTime = 1500000000;

struct CardFile
{
    QString folder;
    QString name;
    qint64 size = 0;
};

// The simulator serves from a thread of its own, so that the client under
// test has the main thread to itself, as curl has its own process.
class SimulatorThread : public QThread
{
public:
    // The card holds FILES, made when read, or the card folder CARD_DIR.
    explicit SimulatorThread(QVector<CardFile> files, QString cardDir = QString())
        : m_files(std::move(files)), m_cardDir(std::move(cardDir))
    {
    }
    ~SimulatorThread() override
    {
        quit();
        wait();
    }
    bool startAndWait()
    {
        start();
        m_ready.acquire();
        return m_mediaPort != 0;
    }
    quint16 mediaPort() const { return m_mediaPort; }
    quint16 httpPort() const { return m_httpPort; }
    // Puts the card's files back after a round that deleted them (the card
    // folder itself is never changed).
    void restoreCard()
    {
        QMetaObject::invokeMethod(m_context, [this] {
            QString error;
            m_sim->card().clear();
            m_sim->card().load(m_cardDir, &error);
        }, Qt::BlockingQueuedConnection);
    }
    // CPU seconds the simulator's thread has used so far.
    double cpuSeconds() const
    {
        clockid_t clock;
        timespec used {};
        if (pthread_getcpuclockid(m_handle, &clock) != 0 || clock_gettime(clock, &used) != 0)
            return 0;
        return used.tv_sec + used.tv_nsec / 1e9;
    }

protected:
    void run() override
    {
        m_handle = pthread_self();
        CameraSimulator sim;
        QObject context;
        m_sim = &sim;
        m_context = &context;
        CameraSimulator::Options options;
        options.selfDescription = "{}";
        options.https = false;
        options.stream = false;
        options.mediaDir = m_cardDir;
        QString error;
        if (sim.start(options, &error)) {
            for (const CardFile &file : qAsConst(m_files)) {
                if (m_cardDir.isEmpty())
                    sim.card().addGeneratedFile(file.folder, file.name, file.size, 1500000000);
            }
            m_mediaPort = sim.mediaPort();
            m_httpPort = sim.httpPort();
        }
        m_ready.release();
        if (m_mediaPort)
            exec();
    }

private:
    QVector<CardFile> m_files;
    QString m_cardDir;
    QSemaphore m_ready;
    CameraSimulator *m_sim = nullptr;
    QObject *m_context = nullptr;
    pthread_t m_handle {};
    quint16 m_mediaPort = 0;
    quint16 m_httpPort = 0;
};

QByteArray mediaListOf(const QVector<CardFile> &files)
{
    QJsonArray folders;
    QJsonArray listed;
    for (int i = 0; i < files.size(); ++i) {
        listed.append(QJsonObject{{"n", files[i].name}, {"s", QString::number(files[i].size)},
                                  {"mod", QString::number(ListedTime)}});
        if (i + 1 == files.size() || files[i + 1].folder != files[i].folder) {
            folders.append(QJsonObject{{"d", files[i].folder}, {"fs", listed}});
            listed = QJsonArray();
        }
    }
    return QJsonDocument(QJsonObject{{"media", folders}}).toJson(QJsonDocument::Compact);
}

// A camera of the application on the simulator's ports, its list parsed.
struct QueueRig
{
    explicit QueueRig(const SimulatorThread &server, const QVector<CardFile> &files)
        : camera(QStringLiteral("bench"), CameraModel::GoPro_Hero_4, nullptr)
    {
        camera.update_isTemporaryCamera(true);
        camera.update_ip(QStringLiteral("127.0.0.1"));
        camera.update_cameraPort(server.httpPort());
        camera.update_mediaPort(server.mediaPort());
        MediaDownloadManager::instance(&camera);
        camera.ensureMediaManager()->parseMediaList(mediaListOf(files), CommandCallback(), false);
    }
    // The card listed again with thumbnails and none of them stored, as a
    // card the program has not seen.
    void listFresh(const QVector<CardFile> &files)
    {
        if (DatabaseManager *database = DatabaseManager::instance())
            database->clearThumbnails(TT_CameraMedia);
        camera.ensureMediaManager()->clear();
        camera.mediaItems()->clear();
        camera.ensureMediaManager()->parseMediaList(mediaListOf(files), CommandCallback(), true);
    }
    GoProHero4Camera camera;
};

// CPU seconds the calling thread has used so far.
double threadCpuSeconds()
{
    timespec used{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return used.tv_sec + used.tv_nsec / 1e9;
}

double cpuSecondsOf(int who)
{
    rusage usage {};
    ::getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A running event loop, as the application's: objects deleted later go
// while it runs, not all at the end.
void waitUntilEnded(const MediaDownloadItem *item)
{
    QEventLoop loop;
    QObject::connect(item, &MediaDownloadItem::downloadStatusChanged, &loop, [&loop, item] {
        if (item->hasEnded())
            loop.quit();
    });
    if (!item->hasEnded())
        loop.exec();
}

// Reads one reply with a Content-Length body as a plain client does, a
// large receive at a time; false when the connection ends first.
bool readReply(int fd)
{
    std::string bytes;
    size_t headerEnd = std::string::npos;
    size_t length = 0;
    char buffer[65536];
    while (headerEnd == std::string::npos || bytes.size() < headerEnd + 4 + length) {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return false;
        bytes.append(buffer, size_t(n));
        if (headerEnd == std::string::npos && (headerEnd = bytes.find("\r\n\r\n")) != std::string::npos) {
            const size_t at = bytes.find("Content-Length:");
            length = at < headerEnd ? std::stoul(bytes.substr(at + 15)) : 0;
        }
    }
    return true;
}

// The mean time of the second of two requests on one kept-alive
// connection, over files of the card's scattered sizes; -1 when the
// simulator does not answer.
double reusedConnectionMs(quint16 port, const QVector<CardFile> &files)
{
    double total = 0;
    const int count = qMin(files.size(), 40);
    for (int i = 0; i < count; ++i) {
        const std::string request = "GET /videos/DCIM/" + files[i].folder.toStdString() + '/'
            + files[i].name.toStdString() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in where {};
        where.sin_family = AF_INET;
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        where.sin_port = htons(port);
        timeval limit {5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        bool answered = ::connect(fd, reinterpret_cast<sockaddr *>(&where), sizeof(where)) == 0;
        QElapsedTimer clock;
        for (int n = 0; n < 2 && answered; ++n) {
            clock.start();
            answered = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size()) && readReply(fd);
        }
        ::close(fd);
        if (!answered)
            return -1;
        total += clock.nsecsElapsed() / 1e6;
    }
    return count ? total / count : -1;
}

struct Round
{
    double seconds = 0;
    double cpuSeconds = 0;
    // Of that, the interface thread's (ours only).
    double interfaceCpuSeconds = 0;
    QString problem;
};

// Until the entry's delete after download has been sent and answered.
void waitUntilDeleted(const MediaDownloadItem *item)
{
    QEventLoop loop;
    QObject::connect(item, &MediaDownloadItem::deleteFromCameraPendingChanged, &loop, [&loop, item] {
        if (!item->deleteFromCameraPending())
            loop.quit();
    });
    if (item->deleteFromCameraPending())
        loop.exec();
}

// deleteAfter: each file's original is deleted after its download, and
// the round lasts until the last delete has been answered.
Round queueRound(QueueRig &rig, const SimulatorThread &server, const QVector<CardFile> &files, const QString &folder,
                 bool deleteAfter = false)
{
    Round round;
    const double cpuBefore = cpuSecondsOf(RUSAGE_SELF) - server.cpuSeconds();
    const double interfaceCpuBefore = threadCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    std::vector<MediaDownloadItem *> items;
    for (int i = 0; i < files.size(); ++i)
        items.push_back(rig.camera.createMediaDownloadItem(rig.camera.mediaItems()->at(i), CommandCallback(),
                                                           deleteAfter, folder));
    for (MediaDownloadItem *item : items) {
        waitUntilEnded(item);
        waitUntilDeleted(item);
    }
    round.seconds = clock.nsecsElapsed() / 1e9;
    round.cpuSeconds = cpuSecondsOf(RUSAGE_SELF) - server.cpuSeconds() - cpuBefore;
    round.interfaceCpuSeconds = threadCpuSeconds() - interfaceCpuBefore;
    for (size_t i = 0; i < items.size() && round.problem.isEmpty(); ++i) {
        const QString path = items[i]->downloadedFilePath();
        if (items[i]->downloadStatus() != MediaDownloadItem::DS_Finished || QFileInfo(path).size() != files[int(i)].size)
            round.problem = QStringLiteral("the queue's download of %1 failed: %2").arg(files[int(i)].name, items[i]->errorMessage());
        else if (deleteAfter && !items[i]->keptOnCameraReason().isEmpty())
            round.problem = QStringLiteral("%1 stayed on the camera: %2").arg(files[int(i)].name, items[i]->keptOnCameraReason());
    }
    MediaDownloadManager::instance()->removeEndedDownloads();
    return round;
}

// Where curl writes its copy of a card file; prefix keeps the two curl
// rounds' copies apart in the round's folder.
QString curlCopyPath(const QString &folder, const QString &prefix, const CardFile &file)
{
    return QDir(folder).filePath(prefix + file.folder + '-' + file.name);
}

Round curlRound(const QString &baseUrl, const QVector<CardFile> &files, const QString &folder, bool keepAlive,
                const QString &prefix)
{
    Round round;
    QFile config(QDir(folder).filePath(prefix + QStringLiteral("curl.config")));
    if (!config.open(QIODevice::WriteOnly)) {
        round.problem = QStringLiteral("the curl configuration cannot be written");
        return round;
    }
    for (const CardFile &file : files) {
        config.write("url = \"" + (baseUrl + file.folder + '/' + file.name).toUtf8() + "\"\n");
        config.write("output = \"" + curlCopyPath(folder, prefix, file).toUtf8() + "\"\n");
    }
    config.close();
    QProcess process;
    const double cpuBefore = cpuSecondsOf(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    // Kept alive, curl asks for every file on its one connection; else the
    // connection closes after every file and curl opens a fresh one.
    QStringList arguments {"--silent", "--show-error", "--noproxy", "*", "--config", config.fileName()};
    if (!keepAlive)
        arguments << "--header" << "Connection: close";
    process.start(QStringLiteral("curl"), arguments);
    // The simulator answers from its own thread; this one only waits.
    process.waitForFinished(-1);
    round.seconds = clock.nsecsElapsed() / 1e9;
    round.cpuSeconds = cpuSecondsOf(RUSAGE_CHILDREN) - cpuBefore;
    if (process.exitCode() != 0)
        round.problem = QStringLiteral("curl failed: %1").arg(QString::fromLocal8Bit(process.readAllStandardError()));
    for (const CardFile &file : files) {
        const QString path = curlCopyPath(folder, prefix, file);
        if (round.problem.isEmpty() && QFileInfo(path).size() != file.size)
            round.problem = QStringLiteral("curl's copy of %1 has the wrong size").arg(file.name);
    }
    return round;
}

// Each round's clients write into one fresh folder, and the copies stay
// until the end. On a file system without a journal a file made within a
// minute of a delete scans past every inode just freed in its part of the
// disk; sharing the folder, every client meets the same part, and no client
// frees what another makes its files beside.
QString roundFolder(const QString &base, int round)
{
    const QString folder = QDir(base).filePath(QStringLiteral("round-%1").arg(round));
    QDir().mkpath(folder);
    return folder;
}

// Small photos in folders of 999, sizes scattered around the typical one
// as a real card's are.
QVector<CardFile> smallCard(int count, qint64 typicalSize)
{
    QVector<CardFile> files;
    for (int i = 0; i < count; ++i) {
        const qint64 spread = typicalSize / 10;
        files.append({QStringLiteral("%1GOPRO").arg(100 + i / 999),
                      QStringLiteral("GOPR%1.JPG").arg(i % 999 + 1, 4, 10, QLatin1Char('0')),
                      typicalSize - spread + (i * 7919) % (2 * spread + 1)});
    }
    return files;
}

} // namespace

QueueRunResult runQueueBenchmark(qint64 fileSize, int rounds)
{
    QueueRunResult result;
    const QVector<CardFile> files {{QStringLiteral("100GOPRO"), QStringLiteral("GOPR0001.MP4"), fileSize}};
    SimulatorThread server(files);
    if (!server.startAndWait()) {
        result.problem = QStringLiteral("the simulator did not start");
        return result;
    }
    QTemporaryDir dir;
    QueueRig rig(server, files);
    MediaItem *media = rig.camera.mediaItems()->at(0);
    const QString url = media->getUrl();

    double ours = 0, curl = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        MediaDownloadItem *item = rig.camera.createMediaDownloadItem(media, CommandCallback(), false, dir.path());
        waitUntilEnded(item);
        const double oursSeconds = clock.nsecsElapsed() / 1e9;
        const QString path = item->downloadedFilePath();
        if (item->downloadStatus() != MediaDownloadItem::DS_Finished || QFile(path).size() != fileSize) {
            result.problem = QStringLiteral("the queue's download failed: %1").arg(item->errorMessage());
            return result;
        }
        QFile::remove(path);
        MediaDownloadManager::instance()->removeEndedDownloads();

        const QString curlPath = dir.filePath(QStringLiteral("curl.MP4"));
        QProcess process;
        clock.restart();
        process.start(QStringLiteral("curl"), {"--silent", "--show-error", "--noproxy", "*", "--output", curlPath, url});
        process.waitForFinished(-1);
        const double curlSeconds = clock.nsecsElapsed() / 1e9;
        if (process.exitCode() != 0 || QFile(curlPath).size() != fileSize) {
            result.problem = QStringLiteral("curl failed: %1").arg(QString::fromLocal8Bit(process.readAllStandardError()));
            return result;
        }
        QFile::remove(curlPath);
        ours = round == 0 ? oursSeconds : qMin(ours, oursSeconds);
        curl = round == 0 ? curlSeconds : qMin(curl, curlSeconds);
    }
    const double megabytes = fileSize / (1024.0 * 1024.0);
    result.oursMegabytesPerSecond = megabytes / ours;
    result.curlMegabytesPerSecond = megabytes / curl;
    result.ok = true;
    return result;
}

// The card's files on disk, so that serving them costs the simulator little
// beside the clients it compares.
bool writeCard(const QString &dir, const QVector<CardFile> &files)
{
    for (const CardFile &file : files) {
        const QString folder = QDir(dir).filePath(QStringLiteral("DCIM/") + file.folder);
        QFile out(QDir(folder).filePath(file.name));
        if (!QDir().mkpath(folder) || !out.open(QIODevice::WriteOnly)
            || out.write(SimCard::generatedBytes(file.name, 0, file.size)) != file.size)
            return false;
        // The time the list gives, which a delete's confirmation compares.
        if (!out.setFileTime(QDateTime::fromSecsSinceEpoch(ListedTime), QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

SmallFilesResult runSmallFilesBenchmark(int files, qint64 typicalSize, int rounds, bool withDeletes)
{
    SmallFilesResult result;
    const QVector<CardFile> card = smallCard(files, typicalSize);
    // The files of every run stay until the process ends: a run that deleted
    // its thousands of files just before the next one began would slow every
    // file the next one makes (on a file system without a journal, making a
    // file scans past each one freed in the last minutes), and most of all
    // those of whichever client makes its files first.
    static QTemporaryDir runs;
    static int run = 0;
    const QString runDir = QDir(runs.path()).filePath(QString::number(run++));
    const QString cardDir = QDir(runDir).filePath(QStringLiteral("card"));
    if (!writeCard(cardDir, card)) {
        result.problem = QStringLiteral("the card cannot be written");
        return result;
    }
    SimulatorThread server(card, cardDir);
    if (!server.startAndWait()) {
        result.problem = QStringLiteral("the simulator did not start");
        return result;
    }
    result.files = files;
    for (const CardFile &file : card)
        result.bytes += file.size;
    result.reusedConnectionMs = reusedConnectionMs(server.mediaPort(), card);
    const QString copies = QDir(runDir).filePath(QStringLiteral("copies"));
    // The database is the process's own and opens once: it lives in a folder
    // that outlasts this run, so that a second run (with every core busy)
    // writes its thumbnails too, and clears those the first one stored.
    static QTemporaryDir databaseDir;
    DatabaseManager::initDatabase(databaseDir.path(), QStringLiteral("main.db"));
    QueueRig rig(server, card);
    const QString baseUrl = QStringLiteral("http://127.0.0.1:%1/videos/DCIM/").arg(server.mediaPort());
    std::vector<double> ours, oursCpu, oursInterfaceCpu, curl, curlCpu, kept, keptCpu, deleting;
    int thumbnails = 0;
    for (int i = 0; i < rounds; ++i) {
        rig.listFresh(card);
        const QString folder = roundFolder(copies, i);
        const Round o = queueRound(rig, server, card, folder);
        for (MediaItem *item : rig.camera.mediaItems()->items())
            thumbnails += DatabaseManager::instance()->hasThumbnail(item->hashKey()) ? 1 : 0;
        const Round k = o.problem.isEmpty() ? curlRound(baseUrl, card, folder, true, "kept-alive-") : Round();
        const Round c = k.problem.isEmpty() ? curlRound(baseUrl, card, folder, false, "fresh-") : Round();
        result.problem = !o.problem.isEmpty() ? o.problem : !k.problem.isEmpty() ? k.problem : c.problem;
        if (!result.problem.isEmpty())
            return result;
        if (withDeletes) {
            rig.listFresh(card);
            const Round d = queueRound(rig, server, card, roundFolder(copies, rounds + i), true);
            server.restoreCard();
            if (!d.problem.isEmpty()) {
                result.problem = d.problem;
                return result;
            }
            deleting.push_back(d.seconds);
        }
        ours.push_back(o.seconds);
        oursCpu.push_back(o.cpuSeconds);
        oursInterfaceCpu.push_back(o.interfaceCpuSeconds);
        curl.push_back(c.seconds);
        curlCpu.push_back(c.cpuSeconds);
        kept.push_back(k.seconds);
        keptCpu.push_back(k.cpuSeconds);
    }
    result.oursSeconds = median(ours);
    result.oursCpuSeconds = median(oursCpu);
    result.oursInterfaceCpuSeconds = median(oursInterfaceCpu);
    result.curlSeconds = median(curl);
    result.curlCpuSeconds = median(curlCpu);
    result.curlKeptAliveSeconds = median(kept);
    result.curlKeptAliveCpuSeconds = median(keptCpu);
    result.oursDeletingSeconds = withDeletes ? median(deleting) : 0;
    result.thumbnailsStored = rounds ? thumbnails / rounds : 0;
    result.ok = true;
    return result;
}
