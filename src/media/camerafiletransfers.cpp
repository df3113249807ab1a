#include "media/camerafiletransfers.h"

#include "camera/httpdownloader.h"
#include "media/workerdownloader.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// The transfer side, on the transfers' thread: its network manager, sockets
// and timers are made there, on first use.
class CameraFileTransferWorker : public QObject
{
public:
    using Job = CameraFileTransfers::Job;
    using End = CameraFileTransfers::End;

    explicit CameraFileTransferWorker(CameraFileTransfers *owner)
        : m_owner(owner)
        , m_downloader(this, HttpDownloader::DefaultInactivityTimeout, [this](HttpDownloader *downloader) {
            connect(downloader, &AbstractDownloader::downloadFinished, this, &CameraFileTransferWorker::finished);
            connect(downloader, &AbstractDownloader::downloadProgress, this, &CameraFileTransferWorker::progressed);
        })
    {}

    void start(const Job &job)
    {
        if (m_running.id != 0)
            m_followers.append(job);
        else
            begin(job, false);
    }
    // The followers handed on since the last look, the first of them begun
    // if nothing runs.
    void takeFollowers()
    {
        const Job next = nextFollower();
        if (next.id != 0)
            begin(next, true);
    }
    void cancel(quint64 id)
    {
        m_followers.append(m_owner->takeHandedOn(false));
        for (int i = 0; i < m_followers.size(); ++i) {
            if (m_followers.at(i).id == id) {
                endUnbegun(m_followers.takeAt(i));
                return;
            }
        }
        if (id != 0 && m_running.id == id)
            m_downloader.made()->cancelDownload();
    }
    void setInactivityTimeout(int ms) { m_downloader.setInactivityTimeout(ms); }
    void shutDown()
    {
        if (HttpDownloader *downloader = m_downloader.made()) {
            downloader->disconnect(this);
            downloader->cancelDownload();
        }
        delete std::exchange(m_running, {}).file;
        m_followers.append(m_owner->takeHandedOn(false));
        for (const Job &job : std::exchange(m_followers, {}))
            delete job.file;
        m_downloader.drop();
    }

private:
    // The followers handed on are taken after those held; the first of them
    // is the next to run, if nothing runs.
    Job nextFollower()
    {
        m_followers.append(m_owner->takeHandedOn(m_running.id == 0 && m_followers.isEmpty()));
        return m_running.id != 0 || m_followers.isEmpty() ? Job() : m_followers.takeFirst();
    }

    void begin(const Job &job, bool follower)
    {
        if (follower)
            reportBegun(job.id);
        send(job);
    }

    // An unsafe request ends within this call.
    void send(const Job &job)
    {
        m_running = job;
        m_downloader.get()->download(job.url, false, job.file, QByteArray(), QNetworkAccessManager::GetOperation);
    }

    void reportBegun(quint64 id)
    {
        post([id](CameraFileTransfers *owner) {
            if (owner->began)
                owner->began(id);
        });
    }

    void progressed(qint64 received, qint64 total)
    {
        post([id = m_running.id, received, total](CameraFileTransfers *owner) {
            if (owner->progressed)
                owner->progressed(id, received, total);
        });
    }

    // A transfer's end as the downloader told it, read before the
    // downloader takes the next request.
    struct Ending
    {
        Job job;
        AbstractDownloader::DownloadResult result = AbstractDownloader::DownloadResult_Error;
        QString errorMessage;
        bool deviceRefusedBytes = false;
        qint64 replyLength = -1;
        int replyStatus = 0;
    };

    void finished(QIODevice *, AbstractDownloader::DownloadResult result, const QString &errorMessage)
    {
        const Job job = std::exchange(m_running, {});
        if (job.id == 0)
            return;
        const HttpDownloader *downloader = m_downloader.made();
        const Ending ending { job, result, errorMessage, downloader->deviceRefusedBytes(),
                              downloader->replyContentLength(), downloader->replyStatus() };
        // A next transfer that ended within its own start (in wrapUp below)
        // is reported after the one it follows.
        if (m_wrappingUp) {
            m_endedWithinStart.append(ending);
            return;
        }
        m_wrappingUp = true;
        wrapUp(ending);
        m_wrappingUp = false;
    }

    // The next request goes out before the file of the one that ended is
    // closed, so that the camera works on it meanwhile; its end is reported
    // before the next one's beginning all the same.
    void wrapUp(Ending ending)
    {
        for (;;) {
            const Job next = nextFollower();
            if (next.id != 0)
                send(next);
            report(endOf(ending));
            if (next.id != 0)
                reportBegun(next.id);
            if (m_endedWithinStart.isEmpty())
                return;
            ending = m_endedWithinStart.takeFirst();
        }
    }

    // The transfer ended at the write its file refused, or the disk refused
    // one; a body that arrived whole is flushed, keeps the camera's time and
    // is handed on open, so that it is synced without a second walk of its
    // path. Closing clears an error that an earlier write left, so it is
    // looked at first.
    static End endOf(const Ending &ending)
    {
        BoundedFile *file = ending.job.file;
        End end;
        end.id = ending.job.id;
        end.result = ending.result;
        end.errorMessage = ending.errorMessage;
        end.refusal = file->refusal();
        end.limit = file->limit();
        end.diskReserve = file->diskReserve();
        end.written = file->size();
        const bool flushed = file->flush() && file->error() == QFileDevice::NoError;
        end.diskRefused = end.refusal == BoundedFile::Refusal::None && (!flushed || ending.deviceRefusedBytes);
        end.replyLength = ending.replyLength;
        end.replyStatus = ending.replyStatus;
        if (ending.result == AbstractDownloader::DownloadResult_Ok)
            closeWhole(file, ending.job.fileTime, flushed, &end);
        file->close();
        delete file;
        return end;
    }

    static void closeWhole(BoundedFile *file, const QDateTime &fileTime, bool flushed, End *end)
    {
        if (!flushed) {
            end->writeError = file->errorString();
            return;
        }
        if (fileTime.isValid())
            file->setFileTime(fileTime, QFileDevice::FileModificationTime);
        const int fd = ::fcntl(file->handle(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            end->writeError = QString::fromLocal8Bit(std::strerror(errno));
        file->close();
        if (fd >= 0 && file->error() != QFileDevice::NoError) {
            end->writeError = file->errorString();
            ::close(fd);
            return;
        }
        if (fd < 0)
            return;
        struct stat status {};
        end->size = ::fstat(fd, &status) == 0 ? qint64(status.st_size) : QFileInfo(file->fileName()).size();
        end->descriptor = std::make_shared<CameraFileTransfers::Descriptor>(fd);
    }

    void endUnbegun(const Job &job)
    {
        delete job.file;
        End end;
        end.id = job.id;
        end.result = AbstractDownloader::DownloadResult_Canceled;
        report(end);
    }

    void report(const End &end)
    {
        post([end](CameraFileTransfers *owner) {
            owner->jobEnded();
            if (owner->ended)
                owner->ended(end);
        });
    }

    void post(CameraFileTransfers::Report report) const { m_owner->post(std::move(report)); }

    CameraFileTransfers *const m_owner;
    WorkerDownloader m_downloader;
    Job m_running;
    QList<Job> m_followers;
    bool m_wrappingUp = false;
    QList<Ending> m_endedWithinStart;
};

CameraFileTransfers::Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int CameraFileTransfers::Descriptor::take()
{
    return std::exchange(m_fd, -1);
}

// Reports wait in one mailbox, which the interface empties on its timer: a
// wake-up of the interface thread for each of a small photo's three reports
// would cost the transfers' thread more than the photo's own bytes, and on a
// busy machine put the two threads in each other's way. Every report is of
// a job whose end is not delivered yet, so the timer runs.
void CameraFileTransfers::post(Report report)
{
    QMutexLocker locker(&m_mutex);
    m_mailbox.push_back(std::move(report));
}

QList<CameraFileTransfers::Job> CameraFileTransfers::takeHandedOn(bool idleIfNone)
{
    QMutexLocker locker(&m_mutex);
    if (idleIfNone && m_handedOn.isEmpty())
        m_workerIdle = true;
    return std::exchange(m_handedOn, {});
}

void CameraFileTransfers::deliver()
{
    std::vector<Report> reports;
    {
        QMutexLocker locker(&m_mutex);
        reports.swap(m_mailbox);
    }
    const int interval = reports.empty() ? qMin(2 * m_deliveryTimer.interval(), LongestDeliveryInterval)
                                         : DeliveryInterval;
    if (interval != m_deliveryTimer.interval())
        m_deliveryTimer.setInterval(interval);
    // A report may end this object (its owner deletes it); the rest go with it.
    QPointer<CameraFileTransfers> self(this);
    QElapsedTimer turn;
    turn.start();
    for (auto report = reports.begin(); report != reports.end(); ++report) {
        if (!self)
            return;
        if (report != reports.begin() && turn.elapsed() >= MaxDeliveryMs) {
            QMutexLocker locker(&m_mutex);
            m_mailbox.insert(m_mailbox.begin(), std::make_move_iterator(report),
                             std::make_move_iterator(reports.end()));
            return;
        }
        (*report)(this);
    }
}

void CameraFileTransfers::jobsGiven(int count)
{
    m_outstanding += count;
    if (!m_deliveryTimer.isActive())
        m_deliveryTimer.start(DeliveryInterval);
}

void CameraFileTransfers::jobEnded()
{
    if (--m_outstanding == 0)
        m_deliveryTimer.stop();
}

CameraFileTransfers::CameraFileTransfers(QObject *parent)
    : QObject(parent)
    , m_worker(QStringLiteral("camera file transfers"), this)
{
    m_deliveryTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_deliveryTimer, &QTimer::timeout, this, &CameraFileTransfers::deliver);
}

CameraFileTransfers::~CameraFileTransfers() = default;

void CameraFileTransfers::start(Job job)
{
    job.file->moveToThread(m_worker.thread());
    jobsGiven(1);
    {
        QMutexLocker locker(&m_mutex);
        m_workerIdle = false;
    }
    m_worker.call([job](CameraFileTransferWorker *worker) { worker->start(job); });
}

// The transfers' thread takes the followers at the end of the transfer it
// runs; it is woken for them only when it has none.
void CameraFileTransfers::follow(const QList<Job> &jobs)
{
    if (jobs.isEmpty())
        return;
    for (const Job &job : jobs)
        job.file->moveToThread(m_worker.thread());
    jobsGiven(int(jobs.size()));
    QMutexLocker locker(&m_mutex);
    m_handedOn.append(jobs);
    const bool wake = std::exchange(m_workerIdle, false);
    locker.unlock();
    if (wake)
        m_worker.call([](CameraFileTransferWorker *worker) { worker->takeFollowers(); });
}

void CameraFileTransfers::cancel(quint64 id)
{
    m_worker.call([id](CameraFileTransferWorker *worker) { worker->cancel(id); });
}

void CameraFileTransfers::setInactivityTimeout(int ms)
{
    m_worker.call([ms](CameraFileTransferWorker *worker) { worker->setInactivityTimeout(ms); });
}
