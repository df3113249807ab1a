/*
 * Runs photo library work on a worker thread and reports back through a future watcher on this
 * object's thread. Both public jobs go through run(), which passes them the library and the stop
 * flag.
 */
#include "platform/ios/iosgallerysaver.h"

#include <QFutureWatcher>
#include <QtConcurrent>

IOSGallerySaver::IOSGallerySaver(QObject *parent)
    : QObject(parent)
{
}

IOSGallerySaver::~IOSGallerySaver()
{
    // The flag is set before the wait, so that the job can end early; the job holds a reference to
    // it and must not outlive it.
    m_stop = true;
    m_job.waitForFinished();
}

void IOSGallerySaver::saveFile(QString localFilename, bool isVideo, bool keepLocalFile)
{
    this->localFilename = localFilename;
    run([localFilename, isVideo, keepLocalFile](PhotoLibrary *library, const std::atomic_bool &stop) {
        return library->addFile(localFilename, isVideo, keepLocalFile, stop);
    });
}

void IOSGallerySaver::finishInterruptedSaves()
{
    // The empty name makes the finished handler report no error, although this job's outcome has
    // no placedAt.
    localFilename.clear();
    run([](PhotoLibrary *library, const std::atomic_bool &stop) {
        library->finishInterrupted(stop);
        return PhotoLibrary::Outcome();
    });
}

QString IOSGallerySaver::albumFolder(bool isVideo)
{
    return PhotoLibraryBackend::current()->albumFolder(isVideo ? PhotoLibrary::Video : PhotoLibrary::Photo);
}

// The stop flag lives in this object, which waits for the job before it goes.
void IOSGallerySaver::run(std::function<PhotoLibrary::Outcome(PhotoLibrary *, const std::atomic_bool &)> job)
{
    PhotoLibrary *library = PhotoLibraryBackend::current();
    auto *watcher = new QFutureWatcher<PhotoLibrary::Outcome>(this);
    // Connected before setFuture, so that a job that ends quickly is not missed.
    connect(watcher, &QFutureWatcher<PhotoLibrary::Outcome>::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_outcome = watcher->result();
        emit finished(m_outcome.placedAt.isEmpty() && !localFilename.isEmpty(), localFilename);
    });
    const std::atomic_bool &stop = m_stop;
    m_job = QtConcurrent::run([job, library, &stop] { return job(library, stop); });
    watcher->setFuture(m_job);
}
