#pragma once

#include <QString>
#include <QThread>

#include <utility>

// An object that lives on a thread of its own: made here and moved there,
// its network manager, sockets and timers are made there on first use.
// Calls reach it queued, in the order they were made. It ends with its
// owner: its shutDown() runs on its thread first, while the owner waits.
template<typename Worker>
class WorkerThread
{
public:
    template<typename... Args>
    explicit WorkerThread(const QString &name, Args &&...args)
        : m_worker(new Worker(std::forward<Args>(args)...))
    {
        m_thread.setObjectName(name);
        m_worker->moveToThread(&m_thread);
        m_thread.start();
    }
    ~WorkerThread()
    {
        call([](Worker *worker) { worker->shutDown(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
        delete m_worker;
    }
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // Runs what(worker) on the worker's thread.
    template<typename Call>
    void call(Call what, Qt::ConnectionType type = Qt::QueuedConnection)
    {
        Worker *worker = m_worker;
        QMetaObject::invokeMethod(
            worker, [worker, what = std::move(what)] { what(worker); }, type);
    }
    QThread *thread() { return &m_thread; }

private:
    QThread m_thread;
    Worker *m_worker;
};
