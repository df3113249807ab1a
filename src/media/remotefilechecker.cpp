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
        reply->abort();
        reply->deleteLater();
    }
}

bool RemoteFileChecker::isBusy() const
{
    return !reply.isNull();
}

void RemoteFileChecker::checkRemoteFile(const QString &url, std::function<void(bool exists)> callback,
                                        qint64 minimumBytes)
{
    receivedData.clear();
    receivedStatus = 0;
    QNetworkReply *probe = networkAccessManager->get(QNetworkRequest(QUrl(url, QUrl::TolerantMode)));
    reply = probe;
    timeoutTimer.start(TimeoutMs);
    connect(probe, &QNetworkReply::readyRead, this, &RemoteFileChecker::cutProbe, Qt::DirectConnection);
    connect(probe, &QNetworkReply::finished, this,
            [this, probe, minimumBytes, callback] { deliverVerdict(probe, minimumBytes, callback); },
            Qt::DirectConnection);
}

void RemoteFileChecker::cutProbe()
{
    timeoutTimer.stop();
    if (!reply)
        return;
    QNetworkReply *probe = reply;
    receivedStatus = probe->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    receivedData = probe->readAll();
    reply = nullptr;
    probe->abort();
}

void RemoteFileChecker::deliverVerdict(QNetworkReply *probe, qint64 minimumBytes,
                                       const std::function<void(bool)> &callback)
{
    timeoutTimer.stop();
    if (reply == probe)
        reply = nullptr;
    const QNetworkReply::NetworkError error = probe->error();
    int status = probe->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        status = receivedStatus;
    // Only the camera's own word counts: an error page, a refused connection
    // or silence is no file.
    const bool success = status >= 200 && status < 300;
    bool exists = false;
    if (error == QNetworkReply::OperationCanceledError)
        exists = success && receivedData.size() >= minimumBytes;
    else if (error == QNetworkReply::NoError)
        exists = success;
    probe->deleteLater();
    if (callback)
        callback(exists);
}
