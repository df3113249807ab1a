#pragma once

#include "platform/ios/platformbackend.h"

#include <QString>

// The device's photo library. Called from a worker thread, so an
// implementation keeps no unguarded state.
class PhotoLibrary
{
public:
    virtual ~PhotoLibrary();
    // True only when the library holds a complete copy of the file.
    virtual bool addFile(const QString &path, bool isVideo) = 0;
};

// Photos and videos as files in the user's picture and video folders, each in
// an album folder. The source is never moved or changed, and no file of the
// library is ever overwritten.
class FolderPhotoLibrary : public PhotoLibrary
{
public:
    FolderPhotoLibrary();
    FolderPhotoLibrary(QString picturesFolder, QString videosFolder);

    bool addFile(const QString &path, bool isVideo) override;

    static bool isKnownVideoSuffix(const QString &suffix);

private:
    QString m_picturesFolder;
    QString m_videosFolder;
};

using PhotoLibraryBackend = PlatformBackend<PhotoLibrary, FolderPhotoLibrary>;
