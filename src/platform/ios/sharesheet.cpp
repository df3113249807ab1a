/*
 * Hands an existing file to the desktop: the file manager is asked over the session bus to show
 * it, and the default application opens it when there is no bus or the call fails.
 */
#include "platform/ios/sharesheet.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

ShareSheet::~ShareSheet() = default;

bool DesktopShareSheet::shareFile(const QString &localPath)
{
    if (!QFileInfo(localPath).isFile())
        return false;
    const QUrl url = QUrl::fromLocalFile(QFileInfo(localPath).absoluteFilePath());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(url);
        return true;
    }
    QDBusMessage showItems = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    showItems << QStringList{url.toString()} << QString();
    // Returns without waiting for the answer, so the handler keeps its own copy of the URL. The
    // watcher has no parent and deletes itself, later, as its signal is still being delivered.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(showItems));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [url](QDBusPendingCallWatcher *call) {
        if (call->isError())
            QDesktopServices::openUrl(url);
        call->deleteLater();
    });
    return true;
}
