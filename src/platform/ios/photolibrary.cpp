#include "platform/ios/photolibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <unistd.h>

namespace {

const QString kAlbumName = QStringLiteral("Ostravel");
const int kMaxNameAttempts = 10000;
const qint64 kCopyChunk = 1 << 20;

bool copyContents(QFile &source, QFile &target)
{
    QByteArray chunk;
    while (!(chunk = source.read(kCopyChunk)).isEmpty()) {
        if (target.write(chunk) != chunk.size())
            return false;
    }
    return source.error() == QFileDevice::NoError && target.flush() && ::fsync(target.handle()) == 0;
}

QString candidateName(const QFileInfo &source, int attempt)
{
    if (attempt == 0)
        return source.fileName();
    const QString suffix = source.completeSuffix();
    const QString base = source.baseName() + QStringLiteral(" (%1)").arg(attempt);
    return suffix.isEmpty() ? base : base + QLatin1Char('.') + suffix;
}

// Renames without replacing: Qt's rename refuses an existing target.
bool moveToFreeName(const QString &temporary, const QDir &folder, const QFileInfo &source)
{
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const QString target = folder.filePath(candidateName(source, attempt));
        if (!QFileInfo::exists(target) && QFile::rename(temporary, target))
            return true;
    }
    return false;
}

} // namespace

PhotoLibrary::~PhotoLibrary() = default;

FolderPhotoLibrary::FolderPhotoLibrary()
    : FolderPhotoLibrary(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                         QStandardPaths::writableLocation(QStandardPaths::MoviesLocation))
{
}

FolderPhotoLibrary::FolderPhotoLibrary(QString picturesFolder, QString videosFolder)
    : m_picturesFolder(std::move(picturesFolder))
    , m_videosFolder(std::move(videosFolder))
{
}

bool FolderPhotoLibrary::isKnownVideoSuffix(const QString &suffix)
{
    static const QStringList known{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                   QStringLiteral("avi"), QStringLiteral("mkv"), QStringLiteral("3gp")};
    return known.contains(suffix.toLower());
}

bool FolderPhotoLibrary::addFile(const QString &path, bool isVideo)
{
    const QFileInfo sourceInfo(path);
    if (isVideo && !isKnownVideoSuffix(sourceInfo.suffix()))
        return false;
    QFile source(path);
    if (!sourceInfo.isFile() || !source.open(QIODevice::ReadOnly))
        return false;

    const QDir album(QDir(isVideo ? m_videosFolder : m_picturesFolder).filePath(kAlbumName));
    if (!album.mkpath(QStringLiteral(".")))
        return false;
    QTemporaryFile copy(album.filePath(QStringLiteral(".incoming-XXXXXX")));
    if (!copy.open() || !copyContents(source, copy))
        return false;
    if (QFileInfo(copy.fileName()).size() != sourceInfo.size())
        return false;
    if (!moveToFreeName(copy.fileName(), album, sourceInfo))
        return false;
    copy.setAutoRemove(false);
    return true;
}
