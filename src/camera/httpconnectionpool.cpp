/*
 * Parks connected sockets under a host and port key and lends them out again, so that a later
 * request can skip the TCP handshake. A socket is in m_idle only while nobody uses it:
 * keepConnection() adds it and listens to its signals, takeIdleConnection() removes it and stops
 * listening. One single-shot timer serves the connections of all hosts.
 */
#include "camera/httpconnectionpool.h"

#include <QNetworkProxy>
#include <QTcpSocket>

#include <cerrno>

#include <sys/socket.h>

namespace {

QString hostKey(const QString& host, quint16 port)
{
    return host + QLatin1Char(':') + QString::number(port);
}

// A socket learns of what the camera sent, or of its close, only on the
// event loop's next turn; a request sent from the end of the one before
// comes earlier and would take those bytes for its own reply.
bool hasUnreadInput(const QTcpSocket* socket)
{
    char byte;
    // The peek leaves the byte in place for a later read. A result of 0 means the peer closed;
    // only "would block" proves a quiet, open connection, so other errors count as unusable too.
    const ssize_t received = ::recv(int(socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return received >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
}

} // namespace

HttpConnectionPool::HttpConnectionPool(QObject* parent)
    : QObject(parent)
{
    m_expiryTimer.setSingleShot(true);
    connect(&m_expiryTimer, &QTimer::timeout, this, &HttpConnectionPool::closeExpiredConnections);
}

QTcpSocket* HttpConnectionPool::takeIdleConnection(const QString& host, quint16 port)
{
    QList<IdleConnection>& idle = m_idle[hostKey(host, port)];
    while (!idle.isEmpty()) {
        const IdleConnection connection = idle.takeLast();
        QTcpSocket* socket = connection.socket;
        // The QPointer turns null if the socket was deleted elsewhere while parked.
        if (!socket)
            continue;
        // Bytes the camera sent unasked, or a close not yet seen, spoil it.
        if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesAvailable() > 0
            || hasUnreadInput(socket) || connection.idleSince.hasExpired(IdleConnectionTimeout)) {
            discard(socket);
            continue;
        }
        // keepConnection() connects anew each time, so old connections would pile up over reuses.
        socket->disconnect(this);
        return socket;
    }
    return nullptr;
}

QTcpSocket* HttpConnectionPool::newConnection()
{
    auto* socket = new QTcpSocket(this);
    socket->setProxy(QNetworkProxy::NoProxy);
    return socket;
}

void HttpConnectionPool::keepConnection(const QString& host, quint16 port, QTcpSocket* socket)
{
    QList<IdleConnection>& idle = m_idle[hostKey(host, port)];
    if (socket->state() != QAbstractSocket::ConnectedState || idle.size() >= MaxIdleConnectionsPerHost) {
        discard(socket);
        return;
    }
    socket->setParent(this);
    IdleConnection connection;
    connection.socket = socket;
    connection.idleSince.start();
    idle.append(connection);
    // A connection the camera closes, or talks on unasked, is of no more use.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { dropIdle(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { dropIdle(socket); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] { dropIdle(socket); });
    // A running timer was set for an older connection, which expires first; restarting it would
    // delay that one.
    if (!m_expiryTimer.isActive())
        m_expiryTimer.start(IdleConnectionTimeout);
}

int HttpConnectionPool::idleConnectionCount() const
{
    int count = 0;
    for (const QList<IdleConnection>& idle : m_idle)
        count += idle.size();
    return count;
}

void HttpConnectionPool::dropIdle(QTcpSocket* socket)
{
    for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
        for (int i = 0; i < it->size(); ++i) {
            if (it->at(i).socket == socket) {
                it->removeAt(i);
                discard(socket);
                return;
            }
        }
    }
}

void HttpConnectionPool::discard(QTcpSocket* socket)
{
    // Must precede abort(), which can emit disconnected() at once: dropIdle() would then change
    // the list that closeExpiredConnections() is walking.
    socket->disconnect(this);
    socket->abort();
    // The socket may be the sender of the signal being handled, so it can't be deleted here.
    socket->deleteLater();
}

void HttpConnectionPool::closeExpiredConnections()
{
    qint64 nextExpiry = -1;
    for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
        // Runs backwards so that removeAt() shifts only entries already visited.
        for (int i = it->size() - 1; i >= 0; --i) {
            const IdleConnection& connection = it->at(i);
            const qint64 left = IdleConnectionTimeout - connection.idleSince.elapsed();
            if (left > 0 && connection.socket) {
                nextExpiry = nextExpiry < 0 ? left : qMin(nextExpiry, left);
                continue;
            }
            if (connection.socket)
                discard(connection.socket);
            it->removeAt(i);
        }
    }
    // With connections idle for 20000 and 15000 ms, the first is closed and the timer starts again
    // for 5001 ms. With none left, it rests until the next keepConnection().
    if (nextExpiry >= 0)
        m_expiryTimer.start(int(nextExpiry) + 1);
}
