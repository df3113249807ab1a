#include "queuerun.h"

#include "camerasimulator.h"
#include "drivers/hero4/goprohero4camera.h"
#include "media/abstractmediamanager.h"
#include "media/mediadownloadmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

namespace {

// The simulator serves from a thread of its own, so that the client under
// test has the main thread to itself, as curl has its own process.
class SimulatorThread : public QThread
{
public:
    explicit SimulatorThread(qint64 fileSize) : m_fileSize(fileSize) {}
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

protected:
    void run() override
    {
        CameraSimulator sim;
        CameraSimulator::Options options;
        options.selfDescription = "{}";
        options.https = false;
        options.stream = false;
        QString error;
        if (sim.start(options, &error)) {
            sim.card().addGeneratedFile(QStringLiteral("100GOPRO"), QStringLiteral("GOPR0001.MP4"), m_fileSize, 1500000000);
            m_mediaPort = sim.mediaPort();
            m_httpPort = sim.httpPort();
        }
        m_ready.release();
        if (m_mediaPort)
            exec();
    }

private:
    qint64 m_fileSize;
    QSemaphore m_ready;
    quint16 m_mediaPort = 0;
    quint16 m_httpPort = 0;
};

} // namespace

QueueRunResult runQueueBenchmark(qint64 fileSize, int rounds)
{
    QueueRunResult result;
    SimulatorThread server(fileSize);
    if (!server.startAndWait()) {
        result.problem = QStringLiteral("the simulator did not start");
        return result;
    }
    QTemporaryDir dir;
    GoProHero4Camera camera(QStringLiteral("bench"), CameraModel::GoPro_Hero_4, nullptr);
    camera.update_isTemporaryCamera(true);
    camera.update_ip(QStringLiteral("127.0.0.1"));
    camera.update_cameraPort(server.httpPort());
    camera.update_mediaPort(server.mediaPort());
    MediaDownloadManager::instance(&camera);
    AbstractMediaManager *manager = camera.ensureMediaManager();
    const QByteArray list = "{\"media\":[{\"d\":\"100GOPRO\",\"fs\":[{\"n\":\"GOPR0001.MP4\",\"s\":\""
                            + QByteArray::number(fileSize) + "\",\"mod\":\"1500000000\"}]}]}";
    manager->parseMediaList(list, CommandCallback(), false);
    MediaItem *media = camera.mediaItems()->at(0);
    const QString url = media->getUrl();

    double ours = 0, curl = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        MediaDownloadItem *item = camera.createMediaDownloadItem(media, CommandCallback(), false, dir.path());
        while (!item->hasEnded())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
        // The simulator answers from its own thread; this one only waits.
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
