#pragma once

#include "camera/abstractdownloader.h"
#include "media/boundedfile.h"
#include "media/workerthread.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class CameraFileTransferWorker;

// The transfers of camera files, one at a time, on a thread of their own,
// each body written to its file there. Transfers handed on to follow begin
// there in turn, each the moment the one before it ends, with no turn of the
// interface thread between them: a small photo arrives in less time than
// the interface takes to wrap up the last one and begin the next, and on a
// machine busy with other work each hand-over between two threads waits
// for a core. What the interface makes of each end comes after.
//
// While transfers run, neither thread wakes the other: the followers wait
// in a list that the transfers' thread takes at each end, and the reports
// in one that the interface empties on a short timer. A thread woken by
// another is put on the waker's core, so a wake-up at every file kept the
// interface, its disk workers and the transfers on one core, each waiting
// behind the others while the rest of the machine was busy elsewhere.
class CameraFileTransfers : public QObject
{
    Q_OBJECT
public:
    struct Job
    {
        quint64 id = 0;
        QString url;
        // Open for writing and without a parent; the transfers take it over
        // and close it when the transfer ends.
        BoundedFile *file = nullptr;
        // The time the finished file keeps, when valid.
        QDateTime fileTime;
    };

    // A descriptor of a finished file, closed unless taken.
    class Descriptor
    {
    public:
        explicit Descriptor(int fd)
            : m_fd(fd)
        {}
        ~Descriptor();
        Descriptor(const Descriptor &) = delete;
        Descriptor &operator=(const Descriptor &) = delete;
        int take();

    private:
        int m_fd;
    };

    // How a transfer ended; its file is closed.
    struct End
    {
        quint64 id = 0;
        AbstractDownloader::DownloadResult result = AbstractDownloader::DownloadResult_Error;
        QString errorMessage;
        // Why the file refused a write, and what it held to.
        BoundedFile::Refusal refusal = BoundedFile::Refusal::None;
        qint64 limit = -1;
        qint64 diskReserve = 0;
        qint64 written = 0;
        // A write the disk refused or cut short, other than the file's own
        // refusal: the disk may be full.
        bool diskRefused = false;
        // Of a body that arrived whole: the flushed file and its size; no
        // descriptor when it could not be written, with why in writeError.
        std::shared_ptr<Descriptor> descriptor;
        qint64 size = -1;
        QString writeError;
        // The reply's Content-Length (-1 for none) and HTTP status.
        qint64 replyLength = -1;
        int replyStatus = 0;
    };

    // How often the interface takes the reports while transfers run; the
    // beat slows down to the longest while none come (a stalled transfer).
    static constexpr int DeliveryInterval = 2;
    static constexpr int LongestDeliveryInterval = 32;
    // Reports handled in one turn of the interface, at most this long; the
    // rest come first in the next.
    static constexpr int MaxDeliveryMs = 8;

    explicit CameraFileTransfers(QObject *parent = nullptr);
    // Ends every transfer unreported; their files are closed, not removed.
    ~CameraFileTransfers() override;

    // Where the transfers report; called on this object's thread.
    std::function<void(quint64 id)> began;
    std::function<void(quint64 id, qint64 received, qint64 total)> progressed;
    std::function<void(const End &end)> ended;

    // Begins the job, or once the running transfer ends as a follower.
    void start(Job job);
    // The jobs to begin in turn once the running transfer and the followers
    // handed on before them have ended, by whatever road. They wake the
    // transfers' thread only when it has nothing left to run.
    void follow(const QList<Job> &jobs);
    // The transfer ends as cancelled, begun or not.
    void cancel(quint64 id);
    void setInactivityTimeout(int ms);

private:
    friend class CameraFileTransferWorker;
    // A report of the worker's, run on this object's thread.
    using Report = std::function<void(CameraFileTransfers *)>;
    // From the worker's thread.
    void post(Report report);
    // The followers handed on so far, for the worker to run after what it
    // holds; it counts as idle from here on when it holds nothing.
    QList<Job> takeHandedOn(bool idleIfNone);
    void deliver();
    void jobsGiven(int count);
    void jobEnded();

    QMutex m_mutex;
    // Reports not yet delivered; dropped with this object, closing any
    // descriptor they hold.
    std::vector<Report> m_mailbox;
    QList<Job> m_handedOn;
    bool m_workerIdle = true;
    // On this object's thread: the jobs whose end is not delivered yet, and
    // the timer that delivers while there are any.
    int m_outstanding = 0;
    QTimer m_deliveryTimer;
    // Last, so that it ends first: no report comes after it.
    WorkerThread<CameraFileTransferWorker> m_worker;
};
