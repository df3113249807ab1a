#pragma once

#include <QString>

// One file through the whole download queue (the camera's media manager,
// HttpDownloader into the partial file, verification and rename) and the same
// file through curl, both from the simulator's file server; MB/s of each.
struct QueueRunResult
{
    double oursMegabytesPerSecond = 0;
    double curlMegabytesPerSecond = 0;
    bool ok = false;
    QString problem;
};

QueueRunResult runQueueBenchmark(qint64 fileSize, int rounds);

// Many small files queued at once on a fresh card (the list shown with
// thumbnails, none stored yet, so they are fetched and stored during the
// downloads) against one curl fetching the same files one after the other,
// once over one kept-alive connection and once on a fresh connection for
// each; medians of alternating rounds. Our CPU time is this process's less
// the simulator's thread.
struct SmallFilesResult
{
    int files = 0;
    qint64 bytes = 0;
    double oursSeconds = 0;
    double oursCpuSeconds = 0;
    // Of our CPU time, the interface thread's, which also runs the window.
    double oursInterfaceCpuSeconds = 0;
    double curlSeconds = 0;
    double curlCpuSeconds = 0;
    double curlKeptAliveSeconds = 0;
    double curlKeptAliveCpuSeconds = 0;
    // The same queue with "Delete after download", until the last delete
    // has been answered; 0 when not run.
    double oursDeletingSeconds = 0;
    // Thumbnails stored when our round ended, per round.
    int thumbnailsStored = 0;
    // The simulator's reply to a second request on a kept-alive connection.
    double reusedConnectionMs = 0;
    bool ok = false;
    QString problem;
};

// withDeletes: each round also runs the queue with "Delete after download".
SmallFilesResult runSmallFilesBenchmark(int files, qint64 typicalSize, int rounds, bool withDeletes = false);
