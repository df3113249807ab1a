#pragma once

#include <QObject>

#include <functional>

class CameraNetworkAccessManager;
class HttpDownloader;

// The HTTP downloader of a worker that lives on a thread of its own, over a
// network manager of that thread: both are made there on first use. The
// inactivity timeout set before applies to it, and a later one at once.
class WorkerDownloader
{
public:
    // Ties the downloader's signals to the worker, once it is made.
    using Connect = std::function<void(HttpDownloader *)>;

    WorkerDownloader(QObject *worker, int inactivityTimeout, Connect connect);
    WorkerDownloader(const WorkerDownloader &) = delete;
    WorkerDownloader &operator=(const WorkerDownloader &) = delete;

    // Made if need be; on the worker's thread.
    HttpDownloader *get();
    // Null until get() made it.
    HttpDownloader *made() const { return m_downloader; }
    void setInactivityTimeout(int ms);
    // The downloader and its network manager go; on the worker's thread.
    void drop();

private:
    QObject *const m_worker;
    const Connect m_connect;
    int m_inactivityTimeout;
    CameraNetworkAccessManager *m_network = nullptr;
    HttpDownloader *m_downloader = nullptr;
};
