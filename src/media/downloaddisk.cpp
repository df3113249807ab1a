#include "media/downloaddisk.h"

#include "media/mediafilenames.h"
#include "platform/ios/freefilename.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>
#include <QWaitCondition>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

// A file's sync waits for the disk several times in turn (its data, its
// inode, then its folder), and on a machine busy with other work the end of
// each wait also waits for a core. Many at once keep the commits of small
// photos up with their transfers: with four, the copies waiting to commit
// filled the queue's limit on a busy machine, and the transfers waited for
// room.
constexpr int WorkerThreads = 16;

QThreadPool &workers()
{
    static QThreadPool pool;
    static const bool sized = (pool.setMaxThreadCount(WorkerThreads), true);
    Q_UNUSED(sized)
    return pool;
}

// Files are made on a thread of their own, so that making the next one never
// waits behind the syncs of those before it.
QThreadPool &placers()
{
    static QThreadPool pool;
    static const bool sized = (pool.setMaxThreadCount(1), true);
    Q_UNUSED(sized)
    return pool;
}

QString pathIn(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

// A disk whose syncs are held, as a slow card or a network folder keeps a
// large video's copy for seconds.
struct SyncHold
{
    QMutex mutex;
    QWaitCondition released;
    bool held = false;
    int waiting = 0;
};

SyncHold &syncHold()
{
    static SyncHold hold;
    return hold;
}

void waitWhileSyncsHeld()
{
    SyncHold &hold = syncHold();
    QMutexLocker lock(&hold.mutex);
    ++hold.waiting;
    while (hold.held)
        hold.released.wait(&hold.mutex);
    --hold.waiting;
}

QString syncAndClose(int fd)
{
    waitWhileSyncsHeld();
    QString error;
    if (::fsync(fd) != 0)
        error = QString::fromLocal8Bit(std::strerror(errno));
    if (::close(fd) != 0 && error.isEmpty())
        error = QString::fromLocal8Bit(std::strerror(errno));
    return error;
}

// The planned name may have been taken meanwhile (by the photo library's
// copy of an earlier download of the same name, say), and another download's
// partial file keeps its name for it.
QString renameIntoPlace(const DownloadDisk::Job &job)
{
    const QString placed = placeUnderFreeName(
        job.baseName, job.suffix, NameCounter::Underscore, DownloadDisk::MaxNames, [&job](const QString &fileName) {
            const QString candidate = pathIn(job.folder, fileName);
            const QString candidatePartial = candidate + PartialFileSuffix;
            if (QFile::exists(candidate) || (QFile::exists(candidatePartial) && candidatePartial != job.partialPath))
                return NameTry::Taken;
            if (QFile::rename(job.partialPath, candidate))
                return NameTry::Placed;
            return QFile::exists(candidate) ? NameTry::Taken : NameTry::Failed;
        });
    return placed.isEmpty() ? QString() : pathIn(job.folder, placed);
}

// The syncs of one folder. A file's new name lasts once a sync of its
// folder that began after the rename has ended; the workers that renamed
// files while a sync ran share the next one, so that a folder of many small
// downloads is not synced once for each.
struct FolderSyncs
{
    QMutex mutex;
    QWaitCondition ended;
    bool syncing = false;
    // Renames counted so far, and how many of them the last ended sync
    // began after, with its result.
    quint64 renamed = 0;
    quint64 covered = 0;
    bool lastSynced = false;
};

FolderSyncs &syncsOf(const QString &folder)
{
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<FolderSyncs>> folders;
    QMutexLocker locker(&mutex);
    std::unique_ptr<FolderSyncs> &syncs = folders[folder];
    if (!syncs)
        syncs = std::make_unique<FolderSyncs>();
    return *syncs;
}

// Whether a sync of folder that began after this call's rename ended well.
bool syncFolderAfterRename(const QString &folder)
{
    FolderSyncs &syncs = syncsOf(folder);
    QMutexLocker locker(&syncs.mutex);
    const quint64 mine = ++syncs.renamed;
    while (syncs.covered < mine) {
        if (syncs.syncing) {
            syncs.ended.wait(&syncs.mutex);
            continue;
        }
        syncs.syncing = true;
        const quint64 covers = syncs.renamed;
        locker.unlock();
        const bool synced = syncFolderToDisk(folder) == 0;
        locker.relock();
        syncs.syncing = false;
        syncs.covered = covers;
        syncs.lastSynced = synced;
        syncs.ended.wakeAll();
    }
    // Every sync since the one that covered this rename began after it too.
    return syncs.lastSynced;
}

} // namespace

DownloadDisk::Placement DownloadDisk::place(const QString &folder, const QString &baseName, const QString &suffix)
{
    Placement placement;
    QFile file;
    const QString placed = placeUnderFreeName(
        baseName, suffix, NameCounter::Underscore, MaxNames, [&folder, &file](const QString &fileName) {
            const QString candidate = pathIn(folder, fileName);
            if (QFile::exists(candidate) || QFile::exists(candidate + PartialFileSuffix))
                return NameTry::Taken;
            file.setFileName(candidate + PartialFileSuffix);
            if (file.open(QIODevice::ReadWrite | QIODevice::NewOnly))
                return NameTry::Placed;
            return QFile::exists(candidate + PartialFileSuffix) ? NameTry::Taken : NameTry::Failed;
        });
    if (placed.isEmpty())
        placement.error = file.errorString();
    else
        placement.partialPath = file.fileName();
    return placement;
}

QFuture<DownloadDisk::Placement> DownloadDisk::placeLater(const QString &folder, const QString &baseName,
                                                          const QString &suffix)
{
    return QtConcurrent::run(&placers(), &DownloadDisk::place, folder, baseName, suffix);
}

// On the placers' one thread, after the placement it discards: a later
// placement there never sees the name as taken.
void DownloadDisk::discardLater(const QFuture<Placement> &placement)
{
    QtConcurrent::run(&placers(), [placement] {
        const Placement placed = placement.result();
        if (placed.placed())
            QFile::remove(placed.partialPath);
    });
}

// The file is synced before its name is, so a power cut cannot leave the
// final name on an empty file.
DownloadDisk::Outcome DownloadDisk::run(const Job &job)
{
    Outcome outcome;
    outcome.writeError = syncAndClose(job.fd);
    if (outcome.writeError.isEmpty())
        outcome.path = renameIntoPlace(job);
    if (outcome.path.isEmpty())
        QFile::remove(job.partialPath);
    else
        outcome.folderSynced = syncFolderAfterRename(job.folder);
    return outcome;
}

std::shared_ptr<DownloadDisk::Outcome> DownloadDisk::commit(Job job, QObject *context, std::function<void()> done)
{
    auto outcome = std::make_shared<Outcome>();
    // Posted to the application, which outlives the context: a context
    // that went while its job ran is found gone there, on its own thread,
    // and nobody has to wait for the disk before letting it go.
    QPointer<QObject> guard(context);
    workers().start([job = std::move(job), outcome, guard, done = std::move(done)]() mutable {
        *outcome = run(job);
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return;
        QMetaObject::invokeMethod(
            application,
            [guard, done = std::move(done)] {
                if (guard)
                    done();
            },
            Qt::QueuedConnection);
    });
    return outcome;
}

void DownloadDisk::holdSyncs(bool held)
{
    SyncHold &hold = syncHold();
    QMutexLocker lock(&hold.mutex);
    hold.held = held;
    if (!held)
        hold.released.wakeAll();
}

int DownloadDisk::heldSyncs()
{
    SyncHold &hold = syncHold();
    QMutexLocker lock(&hold.mutex);
    return hold.waiting;
}

void DownloadDisk::waitForAll()
{
    placers().waitForDone();
    workers().waitForDone();
}
