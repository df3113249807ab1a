/*
 * Runs an ffmpeg process on request and passes its output on as UDP datagrams for as long as
 * keep-alives arrive. startRequested() sets the target and starts the encoder, sendAvailable()
 * cuts its output into datagrams, and a watchdog timer calls stop() when the last keep-alive is
 * too old. m_requested says that a client wants the stream, m_streaming that encoder output is
 * flowing.
 */
#include "simstream.h"

#include <QProcess>
#include <QTimer>
#include <QUdpSocket>

namespace {
// Seven whole transport stream packets of 188 bytes make 1316, which fits an Ethernet frame
// without fragmentation.
constexpr int datagramBytes = 7 * 188;
}

const QByteArray SimStream::keepAlivePacket("_GPHD_:0:0:2:0.0\n");

SimStream::SimStream(QUdpSocket *socket, quint16 targetPort, int keepAliveTimeoutMs, QObject *parent)
    : QObject(parent), m_socket(socket), m_targetPort(targetPort), m_timeoutMs(keepAliveTimeoutMs),
      m_watchdog(new QTimer(this))
{
    // The age is checked four times a second, so the stream ends up to about 250 ms after the
    // timeout has passed.
    m_watchdog->setInterval(250);
    connect(m_watchdog, &QTimer::timeout, this, &SimStream::checkKeepAlive);
}

SimStream::~SimStream()
{
    stop();
}

void SimStream::startRequested(const QHostAddress &requester)
{
    // A repeated start keeps the current target, which a keep-alive may have moved.
    if (!m_requested || m_target.isNull())
        m_target = requester;
    m_requested = true;
    // The start counts as a sign of life, giving the client the full timeout to send its first
    // keep-alive.
    m_sinceKeepAlive.start();
    m_watchdog->start();
    if (!m_encoder)
        startEncoder();
}

void SimStream::stop()
{
    m_requested = false;
    m_watchdog->stop();
    if (m_encoder) {
        // Disconnected before the kill, so neither the finished handler nor sendAvailable() runs
        // during the wait for the process.
        m_encoder->disconnect(this);
        m_encoder->kill();
        m_encoder->waitForFinished(2000);
        delete m_encoder;
        m_encoder = nullptr;
    }
    m_pending.clear();
    setStreaming(false);
}

bool SimStream::keepAlive(const QByteArray &datagram, const QHostAddress &sender)
{
    // The match is exact, final newline included; anything else is left to the caller.
    if (datagram != keepAlivePacket)
        return false;
    ++m_keepAlives;
    m_sinceKeepAlive.start();
    if (m_requested)
        m_target = sender;
    return true;
}

void SimStream::startEncoder()
{
    m_encoder = new QProcess(this);
    connect(m_encoder, &QProcess::readyReadStandardOutput, this, &SimStream::sendAvailable);
    connect(m_encoder, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, [this] {
        if (m_requested)
            qWarning("camera-sim: the stream encoder ended: %s", m_encoder->readAllStandardError().constData());
        setStreaming(false);
    });
    m_encoder->start(QStringLiteral("ffmpeg"),
                     {"-nostdin", "-hide_banner", "-loglevel", "error", "-re",
                      "-f", "lavfi", "-i", "testsrc2=size=432x240:rate=30",
                      "-f", "lavfi", "-i", "sine=frequency=880:sample_rate=48000",
                      "-c:v", "libx264", "-preset", "ultrafast", "-tune", "zerolatency", "-g", "30",
                      "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "96k",
                      "-f", "mpegts", "-flush_packets", "1", "pipe:1"});
}

void SimStream::sendAvailable()
{
    m_pending += m_encoder->readAllStandardOutput();
    if (!m_requested) {
        m_pending.clear();
        return;
    }
    // With 3000 bytes pending two datagrams go out and 368 bytes wait for more output.
    while (m_pending.size() >= datagramBytes) {
        m_socket->writeDatagram(m_pending.constData(), datagramBytes, m_target, m_targetPort);
        m_pending.remove(0, datagramBytes);
        ++m_datagrams;
    }
    setStreaming(true);
}

void SimStream::checkKeepAlive()
{
    if (m_requested && m_sinceKeepAlive.elapsed() > m_timeoutMs)
        stop();
}

void SimStream::setStreaming(bool streaming)
{
    if (streaming == m_streaming)
        return;
    // Set before the signal, so a slot that asks streaming() gets the new state.
    m_streaming = streaming;
    emit streamingChanged(streaming);
}
