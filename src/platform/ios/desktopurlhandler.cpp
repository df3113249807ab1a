/*
 * Sends file, http and https addresses opened through QDesktopServices to an xdg-open process, a
 * new one for each open(). open() only starts the process; the outcome arrives later through the
 * process's signals, and failed() is emitted if it could not start, crashed or ended with a code
 * other than 0.
 */
#include "platform/ios/desktopurlhandler.h"

#include <QDesktopServices>
#include <QProcess>

DesktopUrlHandler::DesktopUrlHandler(QObject* parent)
    : QObject(parent)
{
}

void DesktopUrlHandler::install()
{
    // The handler is called by name, so open() must stay a slot that takes one QUrl.
    for (const char* scheme : { "file", "http", "https" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

namespace {

// xdg-open's exit codes, as its manual lists them.
QString exitReason(int code, const QString& said)
{
    // Text from xdg-open wins over its code: code 3 with an error line gives that line, without
    // one the sentence for 3.
    if (!said.isEmpty())
        return said;
    switch (code) {
    case 2:
        return DesktopUrlHandler::tr("It does not exist.");
    case 3:
        return DesktopUrlHandler::tr("The desktop has no application for it.");
    default:
        return DesktopUrlHandler::tr("The desktop's application for it did not start.");
    }
}

} // namespace

void DesktopUrlHandler::open(const QUrl& url)
{
    auto* opener = new QProcess(this);
    opener->setProcessChannelMode(QProcess::SeparateChannels);
    opener->setStandardOutputFile(QProcess::nullDevice());
    connect(opener, &QProcess::errorOccurred, this, [this, opener, url](QProcess::ProcessError error) {
        // A process that crashes after starting also emits finished(), which reports it; going on
        // here would report it twice. One that never started emits no finished(), so it is
        // reported and deleted here.
        if (error != QProcess::FailedToStart)
            return;
        emit failed(url, tr("The desktop has no program to open it with (xdg-open is missing)."));
        opener->deleteLater();
    });
    connect(opener, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this, opener, url](int code, QProcess::ExitStatus status) {
                opener->deleteLater();
                if (status == QProcess::NormalExit && code == 0)
                    return;
                // The last line it wrote says why, in the desktop's own words.
                const QStringList lines = QString::fromLocal8Bit(opener->readAllStandardError())
                                              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                emit failed(url, exitReason(code, lines.isEmpty() ? QString() : lines.constLast().trimmed()));
            });
    opener->start(QStringLiteral("xdg-open"),
                  { url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded) });
}
