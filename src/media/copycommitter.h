#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The last steps of a finished download, the ones that wait on the disk:
// the file is synced and closed, renamed from its partial name to a free
// final name, and the folder is synced so that the new name lasts. They run
// on a worker thread, so the interface and the next transfer go on while the
// disk works; what came of them arrives on the caller's thread.
class CopyCommitter
{
public:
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

    // Runs the job on the workers, then done on context's thread unless the
    // context is gone by then. The outcome is shared, so an owner that cannot
    // wait for done (being destroyed) reads it after waitForAll().
    static std::shared_ptr<Outcome> commit(Job job, QObject *context, std::function<void()> done);
    // The steps themselves, on the calling thread.
    static Outcome run(const Job &job);
    // Blocks until every job of this process has run.
    static void waitForAll();
    // Far more names than a folder of downloads ever holds (its own and
    // 100000 numbered ones); past this the folder is not one to write into.
    static constexpr qint64 MaxNames = 100001;
};
