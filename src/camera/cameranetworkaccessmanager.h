#pragma once

#include "camera/httpconnectionpool.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

// The network access manager that every HttpDownloader shares. Plain HTTP
// GETs that a downloader marks as transfers (camera files and thumbnails) go
// as DirectHttpReply over kept-alive sockets of this thread; everything else
// (HTTPS, other operations, requests prepared by a caller) goes through Qt's
// own HTTP stack. That stack reads each reply's status line and headers with
// one system call per byte and hands every reply to a thread of its own and
// back, which costs more per small file than the file itself; a queue of a
// thousand photos spent most of its time there.
class CameraNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    // Set to true on a request that may take the direct road.
    static constexpr QNetworkRequest::Attribute DirectTransferAttribute =
        QNetworkRequest::Attribute(QNetworkRequest::User + 1);

    explicit CameraNetworkAccessManager(QObject* parent = nullptr);
    ~CameraNetworkAccessManager() override;

    int idleConnectionCount() const;

    // The request as a DirectHttpReply when it may take the direct road,
    // else null. Unlike get(), the manager keeps no account of the reply:
    // get() connects four of the reply's signals to the manager by their
    // names, which for a small photo costs about a tenth of its download on
    // the interface thread, and only to tell listeners of the manager's own
    // finished() signal, which the reply's reader does not need.
    QNetworkReply* directGet(const QNetworkRequest& request);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    // Whether a GET without a body may take the direct road.
    bool takesDirectRoad(const QNetworkRequest& request) const;

    HttpConnectionPool m_pool;
};
