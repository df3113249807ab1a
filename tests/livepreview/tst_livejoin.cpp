#include "livepreview/ffmpegavdecoder.h"
#include "livepreview/ffmpeglivestreamdecoder.h"
#include "settings/globalsettings.h"

#include "livepreviewfixtures.h"

#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace livepreviewtest;

namespace {

struct VideoPacket
{
    qint64 position = -1;
    double time = 0;
    bool key = false;
};

// The video packets of a transport stream file, in file order.
QList<VideoPacket> videoPackets(const QString& path)
{
    QList<VideoPacket> packets;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) != 0)
        return packets;
    const int video = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVPacket* packet = av_packet_alloc();
    while (video >= 0 && av_read_frame(input, packet) == 0) {
        if (packet->stream_index == video)
            packets << VideoPacket{packet->pos, av_q2d(input->streams[video]->time_base) * double(packet->pts),
                                   bool(packet->flags & AV_PKT_FLAG_KEY)};
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    return packets;
}

// Writes a stretch of a stream into a named pipe at once, as it reaches a
// preview whose machine held it up, and keeps the pipe open until stopped,
// so that the stream stays live.
class BurstWriter
{
public:
    BurstWriter(const QString& fifo, QByteArray bytes)
        : m_thread([this, path = QFile::encodeName(fifo), bytes = std::move(bytes)] {
            // Not blocking in the open, so that a reader that never came does not hold up the end.
            int fd = -1;
            while (!m_stop && (fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
                QThread::msleep(5);
            if (fd < 0)
                return;
            ::fcntl(fd, F_SETFL, 0);
            for (qint64 written = 0; !m_stop && written < bytes.size();) {
                const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
                if (n <= 0)
                    break;
                written += n;
            }
            while (!m_stop)
                QThread::msleep(5);
            ::close(fd);
        })
    {
    }
    ~BurstWriter() { stop(); }
    // Closes the pipe: the reader meets its end.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic_bool m_stop{false};
    std::thread m_thread;
};

} // namespace

class TestLiveJoin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void joinShowsTheFirstKeyFrameWhenPicturesQueueUp();

private:
    QTemporaryDir m_dir;
};

void TestLiveJoin::initTestCase()
{
    if (!haveFfmpeg())
        QSKIP("the ffmpeg command-line tool is not installed");
    GlobalSettings::instance();
    FFMPEGAVDecoder::setAudioOutputFactory([](QObject* parent) { return new FakeAudioOutput(parent); });
}

void TestLiveJoin::cleanupTestCase()
{
    FFMPEGAVDecoder::setAudioOutputFactory({});
}

void TestLiveJoin::joinShowsTheFirstKeyFrameWhenPicturesQueueUp()
{
    // A key frame each second; the preview joins a fifth of a second after
    // the first one and gets the stream up to half a second past the next at
    // once, so that newer pictures wait behind every picture it decodes.
    const QString file = makeStream(m_dir, QStringLiteral("gops.ts"), 3.0, QStringLiteral("av"), 320, 240, 25, 25);
    QVERIFY(!file.isEmpty());
    const QList<VideoPacket> packets = videoPackets(file);
    QVERIFY(packets.size() > 50 && packets.at(0).key && packets.at(25).key);
    const VideoPacket& join = packets.at(5);
    const VideoPacket& keyFrame = packets.at(25);
    const VideoPacket& burstEnd = packets.at(37);
    QVERIFY(!join.key && join.position > 0 && burstEnd.position > keyFrame.position);
    QFile source(file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray stream = source.readAll();
    const qint64 from = join.position / 188 * 188;

    const QString fifo = m_dir.filePath(QStringLiteral("join.fifo"));
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // The writer goes first, so that a failure ends the stream before the decoder waits for its reader.
    FFMPEGLiveStreamDecoder decoder;
    BurstWriter writer(fifo, stream.mid(from, burstEnd.position / 188 * 188 - from));
    decoder.setSourceUrl(fifo);
    decoder.startDecoding();
    AbstractLiveStreamDecoder::FramePointer first;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 QMutexLocker lock(&decoder.queueMutex());
                                 if (!decoder.frameQueue().isEmpty())
                                     first = decoder.frameQueue().first();
                                 return bool(first);
                             }()),
                             20000);
    writer.stop();
    decoder.stopDecoding();
    decoder.wait();

    // Not a picture late in the stretch, nor one of the next key frame's.
    QCOMPARE(first->timestamp, keyFrame.time);
}

QTEST_MAIN(TestLiveJoin)
#include "tst_livejoin.moc"
