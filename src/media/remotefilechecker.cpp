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

void RemoteFileChecker::checkRemoteFile(const QString &url, Verdict callback, qint64 minimumBytes)
{
    receivedData.clear();
    receivedStatus = 0;
    receivedLength = -1;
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
    receivedLength = announcedLength(probe);
    receivedData = probe->readAll();
    reply = nullptr;
    probe->abort();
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

void RemoteFileChecker::deliverVerdict(QNetworkReply *probe, qint64 minimumBytes, const Verdict &callback)
{
    timeoutTimer.stop();
    if (reply == probe)
        reply = nullptr;
    const QNetworkReply::NetworkError error = probe->error();
    int status = probe->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qint64 length = announcedLength(probe);
    if (status == 0) {
        status = receivedStatus;
        length = receivedLength;
    }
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
        callback(exists, exists ? length : -1);
}
