#pragma once

// The environment of a program a benchmark starts: this process's own, with
// HOME, the XDG folders and a private runtime folder below the given home,
// offscreen with the software renderer.

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

// Whether the renderer logs the time of each frame (its first frame is the
// end of start-up), or Qt's logging rules are left to the program itself.
enum class RenderTiming { Logged, Unset };

inline QProcessEnvironment environmentFor(const QString& home, RenderTiming timing)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    QDir(home).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    if (timing == RenderTiming::Logged)
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    else
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
    return env;
}
