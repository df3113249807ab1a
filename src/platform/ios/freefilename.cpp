/*
 * Builds candidate names in turn and leaves both the check and the placing to the caller's
 * function, and separately flushes a folder's entries to the disk.
 */
#include "platform/ios/freefilename.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The name of try `attempt`, 0 being the file's own.
QString numberedName(const QString &baseName, const QString &suffix, NameCounter counter, qint64 attempt)
{
    // With Underscore, attempts 0, 1 and 2 of "GOPR0001" give "GOPR0001", "GOPR0001_0" and
    // "GOPR0001_1", hence the minus one; Parenthesised counts from " (1)".
    QString name = baseName;
    if (attempt > 0 && counter == NameCounter::Underscore)
        name += QLatin1Char('_') + QString::number(attempt - 1);
    else if (attempt > 0)
        name += QStringLiteral(" (%1)").arg(attempt);
    return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}

} // namespace

QString placeUnderFreeName(const QString &baseName, const QString &suffix, NameCounter counter, qint64 maxNames,
                           const std::function<NameTry(const QString &name)> &tryName)
{
    for (qint64 attempt = 0; attempt < maxNames; ++attempt) {
        const QString name = numberedName(baseName, suffix, counter, attempt);
        switch (tryName(name)) {
        case NameTry::Placed:
            return name;
        case NameTry::Taken:
            // Leaves only the switch; the loop goes on with the next name.
            break;
        case NameTry::Failed:
            return QString();
        }
    }
    return QString();
}

int syncFolderToDisk(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The errno is kept before close, which may overwrite it.
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}
