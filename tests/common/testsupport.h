#pragma once

#include <QString>

namespace TestSupport {

// A file under tests/data.
QString dataPath(const QString &relative);

// A file under the shared fixtures beside the project (camera replies).
QString sharedFixturePath(const QString &relative);

} // namespace TestSupport
