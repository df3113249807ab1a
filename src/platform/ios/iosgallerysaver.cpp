#include "platform/ios/iosgallerysaver.h"

#include "platform/ios/photolibrary.h"

#include <QFutureWatcher>
#include <QtConcurrent>

IOSGallerySaver::IOSGallerySaver(QObject *parent)
    : QObject(parent)
{
}

IOSGallerySaver::~IOSGallerySaver() = default;

void IOSGallerySaver::saveFile(QString localFilename, bool isVideo)
{
    this->localFilename = localFilename;
    PhotoLibrary *library = PhotoLibraryBackend::current();
    auto *watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, localFilename] {
        watcher->deleteLater();
        emit finished(!watcher->result(), localFilename);
    });
    watcher->setFuture(QtConcurrent::run([library, localFilename, isVideo] {
        return library->addFile(localFilename, isVideo);
    }));
}
