/*
 * Gives a worker its HTTP downloader and network manager on the first get() and keeps both until
 * drop(). A get() after that makes a fresh pair with the last timeout set.
 */
#include "media/workerdownloader.h"

#include "camera/cameranetworkaccessmanager.h"
#include "camera/httpdownloader.h"

#include <utility>

WorkerDownloader::WorkerDownloader(QObject *worker, int inactivityTimeout, Connect connect)
    : m_worker(worker)
    , m_connect(std::move(connect))
    , m_inactivityTimeout(inactivityTimeout)
{
}

HttpDownloader *WorkerDownloader::get()
{
    if (!m_downloader) {
        m_network = new CameraNetworkAccessManager(m_worker);
        m_downloader = new HttpDownloader(m_worker, m_network);
        m_downloader->setInactivityTimeout(m_inactivityTimeout);
        // Runs before get() returns, so the worker's connections are in place before it can start
        // a download.
        m_connect(m_downloader);
    }
    return m_downloader;
}

void WorkerDownloader::setInactivityTimeout(int ms)
{
    m_inactivityTimeout = ms;
    if (m_downloader)
        m_downloader->setInactivityTimeout(ms);
}

void WorkerDownloader::drop()
{
    // The downloader goes before the network manager it was made with; both pointers end null, so
    // a second drop() does nothing.
    delete std::exchange(m_downloader, nullptr);
    delete std::exchange(m_network, nullptr);
}
