#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The steps of a download that wait on the disk, run on worker threads so
// that the interface and the transfers go on meanwhile. Before a transfer its
// partial file is created under a free name ("<name>.lumivanta.part", exclusively, so
// two transfers never share one), which on a busy file system can take
// long; after it the file is synced and closed, renamed from its partial name
// to a free final name, and the folder is synced so that the new name lasts
// (one sync serves the files renamed into a folder while another one ran).
class DownloadDisk
{
public:
    // A created partial file, or why none could be.
    struct Placement
    {
        QString partialPath;
        QString error;
        bool placed() const { return !partialPath.isEmpty(); }
    };
    // Creates the partial file of a download into folder: the first free
    // final name whose partial name is free too. On the calling thread.
    static Placement place(const QString &folder, const QString &baseName, const QString &suffix);
    // The same on the workers.
    static QFuture<Placement> placeLater(const QString &folder, const QString &baseName, const QString &suffix);
    // Removes the file a placeLater made, once made, without waiting for it.
    static void discardLater(const QFuture<Placement> &placement);

    struct Job
    {
        // An open descriptor of the partial file, flushed; the job closes it.
        int fd = -1;
        QString partialPath;
        QString folder;
        QString baseName;
        QString suffix;
    };
    struct Outcome
    {
        // Why the file could not be made lasting; the partial file is gone then.
        QString writeError;
        // The final path; empty when no free name could be had, and the
        // partial file is gone then too.
        QString path;
        bool folderSynced = false;
    };

    // Runs the job on the workers, then done on the application's thread
    // unless context (an object of that thread) is gone by then. The outcome
    // is shared, so whoever asked may read it without waiting for done.
    static std::shared_ptr<Outcome> commit(Job job, QObject *context, std::function<void()> done);
    // The steps themselves, on the calling thread.
    static Outcome run(const Job &job);
    // Blocks until every job of this process has run.
    static void waitForAll();
    // While held, every job waits before its file's sync, as on a disk that
    // takes seconds to sync a large file; for seeing what happens meanwhile.
    static void holdSyncs(bool held);
    // The jobs waiting for the hold to end.
    static int heldSyncs();
    // Far more names than a folder of downloads ever holds (its own and
    // 100000 numbered ones); past this the folder is not one to write into.
    static constexpr qint64 MaxNames = 100001;
};
