#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>

class QProcess;
class QTimer;
class QUdpSocket;

// The camera's live stream: after the start command, and while keep-alive
// datagrams keep coming, an MPEG-TS stream (H.264 test pattern with an AAC
// tone, encoded on the fly by the ffmpeg command-line tool) goes out in
// 1316-byte datagrams to the sender of the keep-alives.
class SimStream : public QObject
{
    Q_OBJECT
public:
    static const QByteArray keepAlivePacket;

    SimStream(QUdpSocket *socket, quint16 targetPort, int keepAliveTimeoutMs, QObject *parent = nullptr);
    ~SimStream() override;

    // `requester` is where the start command came from; the stream goes there
    // until a keep-alive names another sender.
    void startRequested(const QHostAddress &requester);
    void stop();
    // Returns true when the datagram was a keep-alive.
    bool keepAlive(const QByteArray &datagram, const QHostAddress &sender);

    bool requested() const { return m_requested; }
    bool streaming() const { return m_streaming; }
    int keepAliveCount() const { return m_keepAlives; }
    qint64 datagramsSent() const { return m_datagrams; }
    QHostAddress target() const { return m_target; }
    quint16 targetPort() const { return m_targetPort; }

signals:
    void streamingChanged(bool streaming);

private:
    void startEncoder();
    void sendAvailable();
    void checkKeepAlive();
    void setStreaming(bool streaming);

    QUdpSocket *m_socket;
    quint16 m_targetPort;
    int m_timeoutMs;
    QProcess *m_encoder = nullptr;
    QTimer *m_watchdog;
    QElapsedTimer m_sinceKeepAlive;
    QByteArray m_pending;
    QHostAddress m_target;
    bool m_requested = false;
    bool m_streaming = false;
    int m_keepAlives = 0;
    qint64 m_datagrams = 0;
};
