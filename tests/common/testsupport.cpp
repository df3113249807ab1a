#include "testsupport.h"

namespace TestSupport {

QString dataPath(const QString &relative)
{
    return QStringLiteral(LUMIVANTA_TEST_DATA "/") + relative;
}

QString sharedFixturePath(const QString &relative)
{
    return QStringLiteral(LUMIVANTA_SHARED_DIR "/fixtures/") + relative;
}

} // namespace TestSupport
