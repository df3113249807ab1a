#pragma once

#include "simtypes.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTimer>

#include <functional>

class QFile;
class QTcpSocket;

// What a server asks of its owner for each request.
class SimHttpHandler
{
public:
    virtual ~SimHttpHandler() = default;
    // Records the request and returns the fault it meets (kind None for none).
    virtual SimFault acceptRequest(SimRequestRecord &request) = 0;
    virtual SimReply handleRequest(const SimRequestRecord &request) = 0;
    virtual void requestFinished(quint64 id, int status, qint64 bytesSent) = 0;
};

// A small HTTP server for one camera port. The gpControl port closes after
// every reply like the camera; the media port keeps HTTP/1.1 connections open.
class SimHttpServer : public QTcpServer
{
    Q_OBJECT
public:
    SimHttpServer(const QString &name, SimHttpHandler *handler, QObject *parent = nullptr);
    ~SimHttpServer() override;

    QString name() const { return m_name; }
    void setAlwaysClose(bool alwaysClose) { m_alwaysClose = alwaysClose; }
    bool alwaysClose() const { return m_alwaysClose; }
    void setTls(const QSslCertificate &certificate, const QSslKey &key);
    SimHttpHandler *handler() const { return m_handler; }

    bool listenOn(const QHostAddress &address, quint16 port);
    // Stops or resumes accepting connections on the same port (refused while off).
    bool setRefusing(bool refusing);
    bool refusing() const { return m_refusing; }
    // Resets every open connection, as a camera whose Wifi module restarted.
    void dropConnections();
    quint16 boundPort() const { return m_port; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QString m_name;
    SimHttpHandler *m_handler;
    bool m_alwaysClose = true;
    bool m_refusing = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QHostAddress m_address;
    quint16 m_port = 0;
};

class SimHttpConnection : public QObject
{
    Q_OBJECT
public:
    SimHttpConnection(SimHttpServer *server, QTcpSocket *socket);
    ~SimHttpConnection() override;

private:
    void onReadyRead();
    void processNext();
    void respond(const SimRequestRecord &request, const SimFault &fault);
    void startReply(const SimRequestRecord &request, const SimReply &reply, const SimFault &fault);
    void pump();
    bool writeLimited(const QByteArray &bytes);
    qint64 pacedAllowance();
    void replyDone();
    void resetConnection();
    void finishRecord();

    SimHttpServer *m_server;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_buffer;
    bool m_busy = false;
    bool m_closed = false;

    // The reply being written.
    quint64 m_requestId = 0;
    bool m_recordOpen = false;
    int m_status = 0;
    QFile *m_file = nullptr;
    std::function<QByteArray(qint64, qint64)> m_generate;
    QByteArray m_head;          // the status line and headers, until written
    QByteArray m_body;
    qint64 m_bodyPos = 0;
    qint64 m_bodyEnd = 0;
    qint64 m_sent = 0;
    qint64 m_closeAfter = -1;   // whole-reply byte limit
    qint64 m_stallAfter = -1;   // body byte limit
    qint64 m_bodySent = 0;
    bool m_closeWhenDone = true;
    bool m_keepOpen = false;
    bool m_writing = false;
    // A paced reply: its rate, since when it is sent and what of it went.
    qint64 m_bytesPerSecond = 0;
    QElapsedTimer m_paceClock;
    qint64 m_pacedSent = 0;
    QTimer m_paceTimer;
};
