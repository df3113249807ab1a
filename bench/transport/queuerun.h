#pragma once

#include <QString>

// One file through the whole download queue (the camera's media manager,
// HttpDownloader into the ".part" file, verification and rename) and the same
// file through curl, both from the simulator's file server; MB/s of each.
struct QueueRunResult
{
    double oursMegabytesPerSecond = 0;
    double curlMegabytesPerSecond = 0;
    bool ok = false;
    QString problem;
};

QueueRunResult runQueueBenchmark(qint64 fileSize, int rounds);
