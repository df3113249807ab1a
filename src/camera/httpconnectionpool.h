#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

// The kept-alive connections of finished replies, per camera address and
// port, for the next request there; one that lies unused too long, that the
// camera closes or that it talks on unasked is closed.
class HttpConnectionPool : public QObject
{
    Q_OBJECT
public:
    // An unused connection is closed after this long.
    static constexpr int IdleConnectionTimeout = 20000;
    // Idle connections kept per camera address and port.
    static constexpr int MaxIdleConnectionsPerHost = 4;

    explicit HttpConnectionPool(QObject* parent = nullptr);

    // A connected socket that a finished reply left for this host and port,
    // null when there is none. The caller holds it until it hands it back or
    // deletes it, as with a new one.
    QTcpSocket* takeIdleConnection(const QString& host, quint16 port);
    QTcpSocket* newConnection();
    // Keeps a socket whose reply ended cleanly for the next request.
    void keepConnection(const QString& host, quint16 port, QTcpSocket* socket);
    int idleConnectionCount() const;

private:
    struct IdleConnection
    {
        QPointer<QTcpSocket> socket;
        QElapsedTimer idleSince;
    };

    void dropIdle(QTcpSocket* socket);
    // Closes a socket at once, unheard, and deletes it later.
    void discard(QTcpSocket* socket);
    void closeExpiredConnections();

    QHash<QString, QList<IdleConnection>> m_idle;
    QTimer m_expiryTimer;
};
