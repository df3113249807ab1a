#include "media/remotefilechecker.h"

#include "camera/httpdownloader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

RemoteFileChecker::RemoteFileChecker(QObject *parent, QNetworkAccessManager *manager)
    : QObject(parent)
    , networkAccessManager(manager ? manager : HttpDownloader::sharedNetworkAccessManager(nullptr))
{
    timeoutTimer.setSingleShot(true);
    connect(&timeoutTimer, &QTimer::timeout, this, &RemoteFileChecker::cutProbe);
}

RemoteFileChecker::~RemoteFileChecker()
{
    // The reply belongs to the access manager and outlives the checker: it
    // must not reach a callback whose owner is gone.
    if (reply) {
        reply->disconnect(this);
        reply->deleteLater();
    }
}

bool RemoteFileChecker::isBusy() const
{
    return !reply.isNull();
}

void RemoteFileChecker::checkRemoteFile(const QString &url, Verdict callback, qint64 minimumBytes)
{
    receivedData.clear();
    verdict = std::move(callback);
    minimum = minimumBytes;
    QNetworkReply *probe = networkAccessManager->get(QNetworkRequest(QUrl(url, QUrl::TolerantMode)));
    reply = probe;
    timeoutTimer.start(timeoutMs);
    connect(probe, &QNetworkReply::readyRead, this, &RemoteFileChecker::cutProbe, Qt::DirectConnection);
    connect(probe, &QNetworkReply::finished, this, [this, probe] { probeFinished(probe); }, Qt::DirectConnection);
}

// The probe is cut by letting its reply go rather than by aborting it: Qt
// may already have queued the reply's own error (an error page, a closed
// connection), and an aborted reply that gets it too warns that its error
// came twice. A reply that goes takes its connection with it.
void RemoteFileChecker::cutProbe()
{
    timeoutTimer.stop();
    if (!reply)
        return;
    QNetworkReply *probe = reply;
    reply = nullptr;
    const int status = probe->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const qint64 length = announcedLength(probe);
    receivedData = probe->readAll();
    probe->disconnect(this);
    probe->deleteLater();
    deliver(status > 0, isSuccess(status) && receivedData.size() >= minimum, length);
}

// Only a whole file's reply tells the file's size; a part's tells the part's.
qint64 RemoteFileChecker::announcedLength(QNetworkReply *probe)
{
    if (probe->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return -1;
    bool known = false;
    const qint64 length = probe->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    return known && length >= 0 ? length : -1;
}

// Only the camera's own word counts: an error page, a refused connection
// or silence is no file.
bool RemoteFileChecker::isSuccess(int status)
{
    return status >= 200 && status < 300;
}

void RemoteFileChecker::probeFinished(QNetworkReply *probe)
{
    timeoutTimer.stop();
    if (reply == probe)
        reply = nullptr;
    const int status = probe->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool exists = probe->error() == QNetworkReply::NoError && isSuccess(status);
    const qint64 length = announcedLength(probe);
    probe->disconnect(this);
    probe->deleteLater();
    deliver(status > 0, exists, length);
}

void RemoteFileChecker::deliver(bool answered, bool exists, qint64 length)
{
    // The callback may start the next probe at once.
    const Verdict callback = std::move(verdict);
    verdict = nullptr;
    if (callback)
        callback(answered, exists, exists ? length : -1);
}
