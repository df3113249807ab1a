#pragma once

#include <QByteArray>
#include <QString>

namespace TestSupport {

// A file under tests/data.
QString dataPath(const QString &relative);

// The backup mark a file carries ("false" when it is left out of backups); empty without one.
QByteArray backupAttribute(const QString &path);

// Whether the file's filesystem stores user attributes (tmpfs in some containers does not).
bool filesystemTakesUserAttributes(const QString &path);

} // namespace TestSupport
