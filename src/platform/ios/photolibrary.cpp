/*
 * Puts photos and videos into album folders without replacing a file already there. addFile first
 * settles what an earlier run left unfinished, then tries a plain rename; a source that must be
 * kept, or that lies on another file system, is copied instead. The copy gets a hidden temporary
 * name and a JSON note in the journal folder, is filled and synced, and is then renamed to a free
 * name; the source and the note go last. After a kill, resume reads the note to choose between
 * removing the source and copying anew. The recovery mutex guards m_recovered, the one field that
 * changes after construction.
 */
#include "platform/ios/photolibrary.h"

#include "platform/ios/freefilename.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kAlbumName = QStringLiteral("Ostravel");
// QTemporaryFile puts six characters in place of the X's.
const QString kCopyPrefix = QStringLiteral(".incoming-");
const QString kCopyTemplate = kCopyPrefix + QStringLiteral("XXXXXX");
const int kMaxNameAttempts = 10000;
// 1 << 20 is 1,048,576 bytes. The stop flag is read once per chunk, so at most this much is
// written between two looks at it.
const qint64 kCopyChunk = 1 << 20;
// The journal could not note the name about to be tried; no errno is negative.
const int kJournalNotWritten = -1;

QString text(const char *words)
{
    return QCoreApplication::translate("PhotoLibrary", words);
}

PhotoLibrary::Outcome refusal(const QString &problem)
{
    return {QString(), problem};
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Tells the file a copy was made from apart from another file that later
// took its name.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    // Marks an identity that could not be read; 0 would not do, as an empty file has that size.
    qint64 size = -1;
    // A freed inode number can be given to the next new file at once.
    qint64 modifiedNs = 0;

    // Two unreadable identities compare equal, which is why sourceUnchanged asks isValid first.
    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs;
    }
    bool isValid() const { return size >= 0; }
};

FileIdentity identityOf(const struct stat &status)
{
    // Seconds and nanoseconds become one number: 5 s and 7 ns give 5000000007.
    return {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// Asks the open handle, not the path, so the answer is about the file being read or written even
// if its name has since gone to another.
FileIdentity identityOfOpen(int handle)
{
    struct stat status {};
    return ::fstat(handle, &status) == 0 ? identityOf(status) : FileIdentity();
}

// Follows symbolic links. A missing path, a folder or a device gives an invalid identity.
FileIdentity identityOfPath(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode) ? identityOf(status)
                                                                                                : FileIdentity();
}

// What the journal keeps of one copy under way: enough to tell at the next
// start whether the copy got its name, and to find the source again.
struct CopyNote
{
    QString source;
    FileIdentity identity;
    QString copy;
    // The name the copy is being renamed to; empty before the first attempt.
    QString target;
    bool isVideo = false;
    bool keepSource = false;

    QJsonObject toJson() const
    {
        // The numbers are kept as strings because a JSON number is commonly read as a double,
        // exact only up to 2^53, about 9.0e15; a present-day time in nanoseconds is about 1.7e18.
        return {{QStringLiteral("source"), source},
                {QStringLiteral("device"), QString::number(identity.device)},
                {QStringLiteral("inode"), QString::number(identity.inode)},
                {QStringLiteral("size"), QString::number(identity.size)},
                {QStringLiteral("modified"), QString::number(identity.modifiedNs)},
                {QStringLiteral("copy"), copy},
                {QStringLiteral("target"), target},
                {QStringLiteral("video"), isVideo},
                {QStringLiteral("keepSource"), keepSource}};
    }

    static CopyNote fromJson(const QJsonObject &object)
    {
        CopyNote note;
        note.source = object.value(QStringLiteral("source")).toString();
        note.identity.device = object.value(QStringLiteral("device")).toString().toULongLong();
        note.identity.inode = object.value(QStringLiteral("inode")).toString().toULongLong();
        bool sized = false;
        note.identity.size = object.value(QStringLiteral("size")).toString().toLongLong(&sized);
        // A missing or garbled size must not pass for the 0 of an empty file. With -1 the source
        // counts as changed, so resume neither deletes nor copies it.
        if (!sized)
            note.identity.size = -1;
        note.identity.modifiedNs = object.value(QStringLiteral("modified")).toString().toLongLong();
        note.copy = object.value(QStringLiteral("copy")).toString();
        note.target = object.value(QStringLiteral("target")).toString();
        note.isVideo = object.value(QStringLiteral("video")).toBool();
        note.keepSource = object.value(QStringLiteral("keepSource")).toBool();
        return note;
    }

    // An unreadable or malformed note comes back as a default one, with an invalid identity and no
    // copy name; resume then does no more than remove the note file.
    static CopyNote read(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return fromJson(QJsonDocument::fromJson(file.readAll()).object());
    }

    // Replaces the whole note at once, so a kill never leaves half of one.
    bool writeTo(const QString &path) const
    {
        // The journal folder may not exist yet, and QSaveFile does not create it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(toJson()).toJson()) >= 0 && file.commit();
    }

    // Asked before the source is deleted or copied again: by then its path may hold another file,
    // or the same one with newer contents.
    bool sourceUnchanged() const { return identity.isValid() && identityOfPath(source) == identity; }
};

enum class CopyEnd { Complete, Stopped, Failed };

// Complete means that the contents have reached the disk, not just the kernel. An empty chunk ends
// the loop both at the end of the file and on a read error, so the error is looked at afterwards.
// flush has to come before fsync, which knows nothing of what Qt still buffers.
CopyEnd copyContents(QFile &source, QFile &target, const std::atomic_bool &stop)
{
    QByteArray chunk;
    while (!(chunk = source.read(kCopyChunk)).isEmpty()) {
        if (stop)
            return CopyEnd::Stopped;
        if (target.write(chunk) != chunk.size())
            return CopyEnd::Failed;
    }
    if (source.error() != QFileDevice::NoError || !target.flush())
        return CopyEnd::Failed;
    if (stop)
        return CopyEnd::Stopped;
    return ::fsync(target.handle()) == 0 ? CopyEnd::Complete : CopyEnd::Failed;
}

QString copyProblem(const QFile &source, const QFile &target)
{
    return source.error() != QFileDevice::NoError ? source.errorString() : target.errorString();
}

// Only the names QTemporaryFile makes from the template: a file the library
// placed always has a suffix.
bool isCopyName(const QString &name)
{
    // The prefix has 10 characters and the random part 6, so ".incoming-aB3xYz" passes with 16.
    // ".incoming-ab.jpg" has 16 as well but is turned down for its second dot; mid(1) skips the
    // leading one.
    return name.startsWith(kCopyPrefix) && name.size() == kCopyTemplate.size() && !name.mid(1).contains(QLatin1Char('.'));
}

} // namespace

PhotoLibrary::~PhotoLibrary() = default;

PhotoLibrary::Kind PhotoLibrary::kindOf(const QString &path)
{
    static const QStringList photos{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gpr"),
                                    QStringLiteral("dng")};
    static const QStringList videos{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                    QStringLiteral("avi"), QStringLiteral("mkv"), QStringLiteral("3gp")};
    // Only what follows the last dot counts, in any case: "clip.old.MP4" gives mp4. The contents
    // are not looked at, and a name without a suffix is NotMedia.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (photos.contains(suffix))
        return Photo;
    return videos.contains(suffix) ? Video : NotMedia;
}

// The default for a library that keeps no unfinished additions.
void PhotoLibrary::finishInterrupted(const std::atomic_bool &)
{
}

QString PhotoLibrary::albumFolder(Kind) const
{
    return QString();
}

FolderPhotoLibrary::FolderPhotoLibrary()
    : FolderPhotoLibrary(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                         QStandardPaths::writableLocation(QStandardPaths::MoviesLocation),
                         QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             + QStringLiteral("/photo-library"))
{
}

FolderPhotoLibrary::FolderPhotoLibrary(QString picturesFolder, QString videosFolder, QString journalFolder)
    : m_picturesFolder(std::move(picturesFolder))
    , m_videosFolder(std::move(videosFolder))
    , m_journalFolder(std::move(journalFolder))
{
}

QString FolderPhotoLibrary::albumFolder(Kind kind) const
{
    if (kind == NotMedia)
        return QString();
    return QDir(kind == Video ? m_videosFolder : m_picturesFolder).filePath(kAlbumName);
}

PhotoLibrary::Outcome FolderPhotoLibrary::addFile(const QString &path, bool isVideo, bool keepSource,
                                                  const std::atomic_bool &stop)
{
    // Has to come before add: the recovery removes temporary copies by their name and would take
    // this one too. Once the recovery is done, the call returns at once.
    finishInterrupted(stop);
    return add(path, isVideo, keepSource, stop);
}

// resume calls this with the recovery mutex held, so it must not call finishInterrupted: the mutex
// is not recursive and the thread would wait for itself.
PhotoLibrary::Outcome FolderPhotoLibrary::add(const QString &path, bool isVideo, bool keepSource,
                                              const std::atomic_bool &stop)
{
    const QFileInfo source(path);
    const Kind kind = kindOf(path);
    if (kind != (isVideo ? Video : Photo))
        return refusal((isVideo ? text("%1 is not a video.") : text("%1 is not a photo.")).arg(source.fileName()));
    if (!source.isFile())
        return refusal(text("The file %1 no longer exists.").arg(path));
    const QDir album(albumFolder(kind));
    if (!album.mkpath(QStringLiteral(".")))
        return refusal(text("The folder %1 cannot be created.").arg(album.path()));
    // A rename moves no contents, so it needs no temporary copy and no note, hence the null
    // callback. Of its errors only EXDEV, another file system, leads on to the copy.
    if (!keepSource) {
        QString placedAt;
        const int error = moveToFreeName(path, album, source, &placedAt, nullptr);
        if (error == 0)
            return {placedAt, QString()};
        if (error != EXDEV)
            return refusal(text("The file cannot be moved into %1: %2.").arg(album.path(), systemError(error)));
    }
    return copyIn(source, album, isVideo, keepSource, stop);
}

// The order of steps makes a kill recoverable: the note before the contents, the target name
// before each rename, the sync of the album before the source goes, and the note last. A kill
// between the last two leaves a note whose source is gone, and the next start just drops it.
PhotoLibrary::Outcome FolderPhotoLibrary::copyIn(const QFileInfo &source, const QDir &album, bool isVideo,
                                                 bool keepSource, const std::atomic_bool &stop)
{
    QFile input(source.filePath());
    if (!input.open(QIODevice::ReadOnly))
        return refusal(text("The file %1 cannot be read: %2.").arg(source.filePath(), input.errorString()));
    // Made in the album folder itself, so that the later rename stays within one file system.
    // Until setAutoRemove(false) each return deletes the file.
    QTemporaryFile copy(album.filePath(kCopyTemplate));
    if (!copy.open())
        return refusal(text("No file can be written in %1: %2.").arg(album.path(), copy.errorString()));
    CopyNote note;
    note.source = source.absoluteFilePath();
    // Taken before the first read: a write to the source during the copy changes its modification
    // time, and sourceUnchanged then keeps it from being deleted.
    note.identity = identityOfOpen(input.handle());
    note.copy = copy.fileName();
    note.isVideo = isVideo;
    note.keepSource = keepSource;
    // The copy ".incoming-aB3xYz" of a video is noted in "video-aB3xYz.json". The random part is
    // unique only within one album folder, so the kind in front keeps the notes of the two albums
    // apart.
    const QString randomPart = QFileInfo(copy.fileName()).fileName().mid(kCopyPrefix.size());
    const QString notePath = QDir(m_journalFolder)
                                 .filePath((isVideo ? QStringLiteral("video-") : QStringLiteral("photo-")) + randomPart
                                           + QStringLiteral(".json"));
    if (!note.writeTo(notePath))
        return refusal(text("The copy into %1 cannot be noted in %2.").arg(album.path(), m_journalFolder));

    const CopyEnd end = copyContents(input, copy, stop);
    // The note stays: the next start makes the copy anew.
    if (end == CopyEnd::Stopped)
        return {};
    // The size is compared with the one at opening, so a source that grew or shrank while it was
    // read counts as a failure, as does one whose identity could not be read.
    if (end == CopyEnd::Failed || identityOfOpen(copy.handle()).size != note.identity.size) {
        const QString problem = copyProblem(input, copy);
        QFile::remove(notePath);
        return refusal(text("The file cannot be copied into %1: %2.").arg(album.path(), problem));
    }
    // As a move would have left it, and lasting as the contents are.
    copy.setPermissions(input.permissions());
    // Set after the last write, since a write would give the file a new time.
    copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
    ::fsync(copy.handle());

    QString placedAt;
    // The note is rewritten before each attempt, so after a kill it names the one place where the
    // copy can have gone.
    const int error = moveToFreeName(copy.fileName(), album, source, &placedAt, [&](const QString &target) {
        note.target = target;
        return note.writeTo(notePath);
    });
    if (error != 0) {
        QFile::remove(notePath);
        return refusal(error == kJournalNotWritten
                           ? text("The copy into %1 cannot be noted in %2.").arg(album.path(), m_journalFolder)
                           : text("The copy cannot be named in %1: %2.").arg(album.path(), systemError(error)));
    }
    // QTemporaryFile knows nothing of the rename, so its removal at destruction has to be switched
    // off.
    copy.setAutoRemove(false);
    // Until the album folder is synced a crash can take the copy's name away
    // again; the source and the note go only after it.
    if (const int syncError = syncFolder(album.path())) {
        // Without the note no later start removes the source. The file is in the album, so the
        // outcome is still a success.
        QFile::remove(notePath);
        qDebug().noquote() << "The album folder cannot be synced, the source stays:" << album.path()
                           << systemError(syncError);
        return {placedAt, QString()};
    }
    // A source that cannot be deleted is only logged: the addition has succeeded by now.
    if (!keepSource && note.sourceUnchanged() && !QFile::remove(note.source))
        qDebug().noquote() << "Error deleting local filename: " + note.source;
    QFile::remove(notePath);
    return {placedAt, QString()};
}

// Returns 0 or the errno of the rename that failed; beforeAttempt notes the
// name about to be tried, and its failure ends the move.
int FolderPhotoLibrary::moveToFreeName(const QString &from, const QDir &album, const QFileInfo &source,
                                       QString *placedAt, const std::function<bool(const QString &)> &beforeAttempt)
{
    // The answer when each name tried turned out to exist, as that check leaves error untouched.
    int error = EEXIST;
    const auto tryName = [&](const QString &name) {
        const QString target = album.filePath(name);
        // Only saves a journal write and a rename that would fail. The rename itself decides,
        // since another program can take the name in between, and a dangling link is not seen
        // here.
        if (QFileInfo::exists(target))
            return NameTry::Taken;
        if (beforeAttempt && !beforeAttempt(target)) {
            error = kJournalNotWritten;
            return NameTry::Failed;
        }
        error = renameWithoutReplacing(from, target);
        if (error == EEXIST)
            return NameTry::Taken;
        if (error != 0)
            return NameTry::Failed;
        *placedAt = target;
        return NameTry::Placed;
    };
    // A photo or a video always has a suffix: its base and suffix give its own name first.
    placeUnderFreeName(source.baseName(), source.completeSuffix(), NameCounter::Parenthesised, kMaxNameAttempts,
                       tryName);
    return error;
}

int FolderPhotoLibrary::renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The kernel checks the target and renames in one step, so no file can slip in between.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that flag: a hard link refuses a taken name too.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    // Linking first and unlinking second means that the file has a name at each moment.
    if (::unlink(source.constData()) == 0)
        return 0;
    // Saved at once, because the next unlink may overwrite errno. Taking back the new name leaves
    // the file under its old one only.
    const int error = errno;
    ::unlink(target.constData());
    return error;
}

int FolderPhotoLibrary::syncFolder(const QString &folder)
{
    return syncFolderToDisk(folder);
}

// The lock is held for the whole recovery, so additions from other threads wait until it ends.
void FolderPhotoLibrary::finishInterrupted(const std::atomic_bool &stop)
{
    QMutexLocker lock(&m_recoveryMutex);
    if (m_recovered)
        return;
    // Set before the work: after a stop the remaining notes wait for the next run of the program,
    // not for the next call.
    m_recovered = true;
    const QDir journal(m_journalFolder);
    // The list is read once, so a note written by a resumed addition is not visited in this round.
    for (const QString &name : journal.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        if (stop)
            return;
        resume(journal.filePath(name), stop);
    }
    // Comes after the notes, for copies that have none, such as one cut off between its creation
    // and its first note.
    removeStrayCopies();
}

// A copy still there never got its name: it goes, and the addition starts
// over from the source. A copy gone to its noted name only has the source
// left to remove.
void FolderPhotoLibrary::resume(const QString &journalPath, const std::atomic_bool &stop)
{
    const CopyNote note = CopyNote::read(journalPath);
    const QFileInfo copy(note.copy);
    const QString folder = QDir::cleanPath(copy.absolutePath());
    // The path comes from a file, so before anything is deleted it must have a temporary copy's
    // name and lie in one of the two albums.
    const bool copyIsOurs = isCopyName(copy.fileName())
                            && (folder == QDir::cleanPath(albumFolder(Photo)) || folder == QDir::cleanPath(albumFolder(Video)));
    const bool copyLeft = copyIsOurs && copy.exists();
    // Only the size can be compared with the source's, as the copy is a different file with its
    // own inode.
    const bool placed = copyIsOurs && !copyLeft && !note.target.isEmpty()
                        && identityOfPath(note.target).size == note.identity.size;
    if (copyLeft)
        QFile::remove(note.copy);
    // The placed copy's name lasts before the note and the source go.
    if (placed && syncFolder(folder) != 0)
        return;
    // The note goes before a new addition, which writes its own; one that cannot be removed ends
    // the matter here, or each start would add the file again.
    if (!QFile::remove(journalPath) || !note.sourceUnchanged())
        return;
    if (placed) {
        if (!note.keepSource)
            QFile::remove(note.source);
        return;
    }
    // There is no caller left to tell the outcome; after a failure the source is still in its
    // place.
    add(note.source, note.isVideo, note.keepSource, stop);
}

void FolderPhotoLibrary::removeStrayCopies()
{
    for (const Kind kind : {Photo, Video}) {
        QDir album(albumFolder(kind));
        // Hidden is needed because the names begin with a dot. The pattern is wider than
        // isCopyName, which spares other files with the same prefix.
        for (const QString &name : album.entryList({kCopyPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
            if (isCopyName(name))
                album.remove(name);
        }
    }
}
