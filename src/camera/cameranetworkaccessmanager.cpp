#include "camera/cameranetworkaccessmanager.h"

#include "camera/abstractdownloader.h"
#include "camera/directhttpreply.h"

#include <QNetworkProxy>

CameraNetworkAccessManager::CameraNetworkAccessManager(QObject* parent)
    : QNetworkAccessManager(parent)
{
}

// The sockets of running replies go with the pool, and a socket that goes
// tells its reply, which would read it half destroyed. The replies go first,
// without a word, as Qt's own manager deletes its replies.
CameraNetworkAccessManager::~CameraNetworkAccessManager()
{
    qDeleteAll(findChildren<DirectHttpReply*>(QString(), Qt::FindDirectChildrenOnly));
}

bool CameraNetworkAccessManager::takesDirectRoad(const QNetworkRequest& request) const
{
    if (!request.attribute(DirectTransferAttribute).toBool())
        return false;
    const QUrl url = request.url();
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return false;
    // Header text goes out as it stands here; Qt refuses what would break a line.
    const QList<QByteArray> names = request.rawHeaderList();
    for (const QByteArray& name : names) {
        if (AbstractDownloader::containsLineBreakOrNul(name)
            || AbstractDownloader::containsLineBreakOrNul(request.rawHeader(name)))
            return false;
    }
    // A proxy that someone set up is Qt's to speak to.
    const QNetworkProxy chosen =
        proxy().type() == QNetworkProxy::DefaultProxy ? QNetworkProxy::applicationProxy() : proxy();
    return !proxyFactory()
        && (chosen.type() == QNetworkProxy::NoProxy || chosen.type() == QNetworkProxy::DefaultProxy);
}

QNetworkReply* CameraNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                         QIODevice* outgoingData)
{
    QNetworkReply* direct = operation == GetOperation && !outgoingData ? directGet(request) : nullptr;
    return direct ? direct : QNetworkAccessManager::createRequest(operation, request, outgoingData);
}

QNetworkReply* CameraNetworkAccessManager::directGet(const QNetworkRequest& request)
{
    return takesDirectRoad(request) ? new DirectHttpReply(&m_pool, request, this) : nullptr;
}

int CameraNetworkAccessManager::idleConnectionCount() const
{
    return m_pool.idleConnectionCount();
}
