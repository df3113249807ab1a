/*
 * Builds test data paths and uses the system's xattr calls to read or probe a file's user
 * attributes.
 */
#include "testsupport.h"

#include <QFile>

#include <cerrno>
#include <sys/xattr.h>

namespace TestSupport {

QString dataPath(const QString &relative)
{
    return QStringLiteral(LUMIVANTA_TEST_DATA "/") + relative;
}

QByteArray backupAttribute(const QString &path)
{
    char value[16] = {};
    // A value over 16 bytes fails with ERANGE and reads as empty, like a missing mark.
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), "user.xdg.robots.backup", value, sizeof value);
    return size < 0 ? QByteArray() : QByteArray(value, int(size));
}

bool filesystemTakesUserAttributes(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Just the not-supported errors answer false; another failure, such as a missing file, still
    // answers true.
    if (::setxattr(native.constData(), "user.lumivanta.probe", "1", 1, 0) != 0)
        return errno != ENOTSUP && errno != EOPNOTSUPP;
    ::removexattr(native.constData(), "user.lumivanta.probe");
    return true;
}

} // namespace TestSupport
