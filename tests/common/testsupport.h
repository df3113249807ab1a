#pragma once

#include "testtime.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QtTest/qtestsystem.h>

#include <functional>

namespace TestSupport {

// A file under tests/data.
QString dataPath(const QString &relative);

// The backup mark a file carries ("false" when it is left out of backups); empty without one.
QByteArray backupAttribute(const QString &path);

// Whether the file's filesystem stores user attributes (tmpfs in some containers does not).
bool filesystemTakesUserAttributes(const QString &path);

} // namespace TestSupport

// Spins the event loop until the condition holds or the deadline (of a quiet
// machine, scaled to this one) has passed; whether it holds.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(TestTime::ms(timeoutMs));
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}
