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

void RemoteFileChecker::checkRemoteFile(const QString &url, Verdict callback)
{
    verdict = std::move(callback);
    QNetworkReply *probe = networkAccessManager->get(QNetworkRequest(QUrl(url, QUrl::TolerantMode)));
    reply = probe;
    timeoutTimer.start(timeoutMs);
    connect(probe, &QNetworkReply::metaDataChanged, this, &RemoteFileChecker::headersCame, Qt::DirectConnection);
    connect(probe, &QNetworkReply::readyRead, this, &RemoteFileChecker::cutProbe, Qt::DirectConnection);
    connect(probe, &QNetworkReply::finished, this, [this, probe] { probeFinished(probe); }, Qt::DirectConnection);
}

// The status line is the camera's answer; the body is not waited for.
void RemoteFileChecker::headersCame()
{
    if (reply && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() > 0)
        cutProbe();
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
    const Answer answer = answerOf(probe->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    const qint64 length = announcedLength(probe);
    probe->disconnect(this);
    probe->deleteLater();
    deliver(answer, length);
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

// A server error, a redirect or no status at all proves nothing: the
// camera may still hold the file.
RemoteFileChecker::Answer RemoteFileChecker::answerOf(int status)
{
    if (status >= 200 && status < 300)
        return Answer::Present;
    if (status == 404)
        return Answer::Absent;
    return Answer::NoAnswer;
}

void RemoteFileChecker::probeFinished(QNetworkReply *probe)
{
    timeoutTimer.stop();
    if (reply == probe)
        reply = nullptr;
    const int status = probe->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A success cut short by the connection is still the camera's word that
    // the file is there.
    const Answer answer = answerOf(status);
    const qint64 length = announcedLength(probe);
    probe->disconnect(this);
    probe->deleteLater();
    deliver(answer, length);
}

void RemoteFileChecker::deliver(Answer answer, qint64 length)
{
    // The callback may start the next probe at once.
    const Verdict callback = std::move(verdict);
    verdict = nullptr;
    if (callback)
        callback(answer, answer == Answer::Present ? length : -1);
}
