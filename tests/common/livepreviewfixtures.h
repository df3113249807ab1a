#pragma once

// Test streams made with the ffmpeg command-line tool, and an audio output
// that records what the decode thread writes instead of playing it.

#include "livepreview/audiobufferdevice.h"
#include "livepreview/audiooutputinterface.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUdpSocket>

namespace livepreviewtest {

inline bool haveFfmpeg()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

// Makes an MPEG-TS file of a test pattern (with frame numbers) and a tone.
// kind: "av", "video" or "audio". A key frame each second unless
// keyFrameInterval (in frames) says otherwise.
inline QString makeStream(const QTemporaryDir& dir, const QString& name, double seconds,
                          const QString& kind = QStringLiteral("av"), int width = 320, int height = 240,
                          int fps = 25, int keyFrameInterval = 0)
{
    const QString path = dir.filePath(name);
    QStringList args{"-hide_banner", "-loglevel", "error", "-y"};
    const QString duration = QString::number(seconds);
    if (kind != QLatin1String("audio"))
        args << "-f" << "lavfi" << "-i"
             << QStringLiteral("testsrc2=size=%1x%2:rate=%3:duration=%4").arg(width).arg(height).arg(fps).arg(duration);
    if (kind != QLatin1String("video"))
        args << "-f" << "lavfi" << "-i" << QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(duration);
    if (kind != QLatin1String("audio"))
        args << "-c:v" << "libx264" << "-preset" << "ultrafast" << "-tune" << "zerolatency" << "-g"
             << QString::number(keyFrameInterval > 0 ? keyFrameInterval : fps) << "-pix_fmt" << "yuv420p";
    if (kind != QLatin1String("video"))
        args << "-c:a" << "aac" << "-ac" << "2";
    args << "-f" << "mpegts" << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    if (!ffmpeg.waitForFinished(TestTime::ms(60000)) || ffmpeg.exitCode() != 0)
        return QString();
    return path;
}

// Sends a file over UDP to 127.0.0.1 at its own pace, looping, until stopped.
class UdpStreamSender
{
public:
    ~UdpStreamSender() { stop(); }

    // Returns the URL the decoder reads, once the stream flows: on a busy
    // machine ffmpeg may take longer to start than a decoder waits for data.
    QString start(const QString& file)
    {
        QUdpSocket probe;
        probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
        const quint16 port = probe.localPort();
        m_process.start(QStringLiteral("ffmpeg"),
                        {"-hide_banner", "-loglevel", "error", "-re", "-stream_loop", "-1", "-i", file, "-c",
                         "copy", "-f", "mpegts", QStringLiteral("udp://127.0.0.1:%1?pkt_size=1316").arg(port)});
        m_process.waitForStarted();
        probe.waitForReadyRead(TestTime::ms(30000));
        probe.close();
        return QStringLiteral("udp://127.0.0.1:%1?fifo_size=10000").arg(port);
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(TestTime::ms(5000));
    }

private:
    QProcess m_process;
};

class FakeAudioOutput : public AudioOutputInterface
{
public:
    explicit FakeAudioOutput(QObject* parent, const QAudioFormat& format = nominalFormat(), bool available = true)
        : AudioOutputInterface(parent, format), m_format(format), m_available(available)
    {
    }

    int bufferedBytes() const override { return 0; }
    int sampleRate() const override { return m_format.sampleRate(); }
    QAudioFormat format() const override { return m_format; }
    bool isAvailable() const override { return m_available; }

    int starts = 0;

    void start() override { ++starts; }
    void stop() override {}
    void pause() override {}
    void reset() override {}

private:
    QAudioFormat m_format;
    bool m_available;
};

} // namespace livepreviewtest
