#pragma once

#include "platform/ios/platformbackend.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>

class QDir;
class QFileInfo;
class QJsonObject;

// The device's photo library. Called from worker threads, so an
// implementation keeps no unguarded state.
class PhotoLibrary
{
public:
    enum Kind { NotMedia, Photo, Video };
    // What the library takes a file for, by its suffix: RAW photos are
    // photos, a camera's low-resolution proxy or sound file is neither.
    static Kind kindOf(const QString &path);

    struct Outcome
    {
        // Where the library holds the file; empty when it does not.
        QString placedAt;
        // Why it does not, in words for the user; empty after a stop.
        QString problem;
    };

    virtual ~PhotoLibrary();
    // Takes the file into the photos' or the videos' album; with keepSource a
    // copy of it. The source is gone after a success unless kept, and stays
    // after a failure. A stop ends a copy early: the source stays, and the
    // next finishInterrupted completes the addition.
    virtual Outcome addFile(const QString &path, bool isVideo, bool keepSource, const std::atomic_bool &stop) = 0;
    // Completes or cleans up the additions a quit or a kill cut off.
    virtual void finishInterrupted(const std::atomic_bool &stop);
    // The folder the files of a kind end up in; empty when there is none.
    virtual QString albumFolder(Kind kind) const;
};

// Photos and videos as files in the user's picture and video folders, each in
// an album folder. A file is moved there by a rename where it can be, else
// copied under a hidden temporary name and renamed once complete; no file of
// the library is ever overwritten. A copy under way is noted in the journal
// folder, so that the next start can finish what a kill cut off.
class FolderPhotoLibrary : public PhotoLibrary
{
public:
    FolderPhotoLibrary();
    FolderPhotoLibrary(QString picturesFolder, QString videosFolder, QString journalFolder);

    Outcome addFile(const QString &path, bool isVideo, bool keepSource, const std::atomic_bool &stop) override;
    void finishInterrupted(const std::atomic_bool &stop) override;
    QString albumFolder(Kind kind) const override;

protected:
    // rename(2) that never replaces an existing target: 0, or the errno
    // (EXDEV between file systems, EEXIST for a taken name).
    virtual int renameWithoutReplacing(const QString &from, const QString &to);
    // fsync(2) of a folder, so that a name given in it lasts: 0, or the errno.
    virtual int syncFolder(const QString &folder);

private:
    Outcome add(const QString &path, bool isVideo, bool keepSource, const std::atomic_bool &stop);
    Outcome copyIn(const QFileInfo &source, const QDir &album, bool isVideo, bool keepSource,
                   const std::atomic_bool &stop);
    int moveToFreeName(const QString &from, const QDir &album, const QFileInfo &source, QString *placedAt,
                       const std::function<bool(const QString &)> &beforeAttempt);
    void resume(const QString &journalPath, const std::atomic_bool &stop);
    void removeStrayCopies();

    QString m_picturesFolder;
    QString m_videosFolder;
    QString m_journalFolder;
    // Held while the last run's journal is worked through, so that no new
    // addition's copy is taken for a stray one.
    QMutex m_recoveryMutex;
    bool m_recovered = false;
};

using PhotoLibraryBackend = PlatformBackend<PhotoLibrary, FolderPhotoLibrary>;
