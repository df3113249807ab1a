/*
 * Carries out the device hooks with a Linux desktop's means: the session bus holds off the screen
 * saver, an extended attribute marks files for backup tools, and opened URLs are queued as events.
 * Screen requests go through the current ScreenKeeperBackend; ScreenSaverInhibitor keeps the
 * cookie that ties each release to its inhibition.
 */
#include "platform/ios/devicehooks.h"

#include "platform/ios/externalrequestevent.h"
#include "platform/ios/globaleventhandler.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

namespace {

const char kBackupAttribute[] = "user.xdg.robots.backup";

QDBusMessage screenSaverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), method);
}

} // namespace

ScreenKeeper::~ScreenKeeper() = default;

void ScreenSaverInhibitor::setKeepScreenOn(bool on)
{
    // A second Inhibit would overwrite the cookie of the first, which could then no longer be
    // released.
    if (on == m_inhibited)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qDebug() << "No session bus: the screen saver cannot be held off";
        return;
    }
    if (on) {
        QDBusMessage inhibit = screenSaverCall(QStringLiteral("Inhibit"));
        inhibit << QCoreApplication::applicationName() << QStringLiteral("Camera remote control");
        // Waits for the reply, because the cookie in it is needed for the release. UnInhibit below
        // returns nothing of use and is sent without waiting.
        const QDBusReply<uint> reply = bus.call(inhibit);
        if (!reply.isValid()) {
            qDebug() << "The screen saver refused to be held off:" << reply.error().message();
            // m_inhibited stays false, so the next request to keep the screen on tries again.
            return;
        }
        m_cookie = reply.value();
    } else {
        QDBusMessage uninhibit = screenSaverCall(QStringLiteral("UnInhibit"));
        uninhibit << m_cookie;
        bus.call(uninhibit, QDBus::NoBlock);
    }
    m_inhibited = on;
}

void setKeepScreenOn(bool on)
{
    ScreenKeeperBackend::current()->setKeepScreenOn(on);
}

bool excludeFromBackup(const QString &path)
{
    const QFileInfo file(path);
    // A missing file ends here without the warning below, which is for an existing file that could
    // not take the mark.
    if (!file.exists())
        return false;
    const QByteArray nativePath = QFile::encodeName(path);
    // The length 5 covers "false" without its terminating zero. Flags of 0 create the attribute or
    // replace it, so marking a file twice succeeds.
    const bool marked = ::setxattr(nativePath.constData(), kBackupAttribute, "false", 5, 0) == 0;
    if (!marked)
        qWarning().noquote() << QStringLiteral("%1 could not be marked to be left out of backups (%2); a backup tool may copy it")
                                    .arg(file.fileName(), QString::fromLocal8Bit(std::strerror(errno)));
    qDebug().noquote() << "Marked to be left out of backups:" << path << "result:" << (marked ? "true" : "false");
    return marked;
}

float leadingVersionNumber(const QString &version)
{
    // Both parts of the number are optional, so the pattern always matches: "12.1.2" captures
    // "12.1", while "rolling" captures nothing and gives 0.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[0-9]*(\\.[0-9]+)?"));
    return leadingNumber.match(version).captured(0).toFloat();
}

float iosSystemVersion()
{
    return leadingVersionNumber(QSysInfo::productVersion());
}

bool applicationOpenUrl(const QUrl &url)
{
    GlobalEventHandler::queueEvent(
        new ExternalRequestEvent(ExternalRequestEvent::ERT_OpenUrl, url.toString(QUrl::FullyEncoded)));
    // Tells only that the request was queued, not that it was carried out.
    return true;
}
