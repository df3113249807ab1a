/*
 * Runs the live stream decoder on generated files, pipes, UDP streams, playlists and a silent
 * server, and checks the pictures, sound, states and messages that come out. The usual path is to
 * construct a decoder, attach an Observer, set the source, start, and then poll while draining the
 * frame queue, which keeps just the newest 25 frames. Messages from the decoder's threads reach
 * the test through the event loop, so results are waited for and not read straight after a call.
 * Sound goes to fake outputs made by a factory that initTestCase installs; it uses the format and
 * availability set at the moment a decoder is constructed.
 */
#include "livepreview/audiobufferdevice.h"
#include "livepreview/ffmpegavdecoder.h"
#include "livepreview/ffmpeglivestreamdecoder.h"
#include "settings/globalsettings.h"

#include "livepreviewfixtures.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using namespace livepreviewtest;
using State = AbstractLiveStreamDecoder::DecodingState;

namespace {

// What the tests see of one decoder: its states, messages and the frames
// taken off its queue, all collected on the test thread.
struct Observer
{
    // Queued calls outlive their sender: they end with this context instead.
    QObject context;
    QList<State> states;
    QStringList errors;
    QStringList warnings;
    QStringList refusals;
    // The pointers share ownership, so the frames stay valid after the queue is cleared or the
    // decoder is gone.
    QList<AbstractLiveStreamDecoder::FramePointer> frames;

    // To be called before the decoder starts, or its first states are missed. With the context
    // living on the test thread, signals sent from another thread are queued and arrive only while
    // the event loop runs. The lambdas hold this object's address, so it has to stay where it is.
    void watch(FFMPEGLiveStreamDecoder* decoder)
    {
        QObject::connect(decoder, &AbstractLiveStreamDecoder::decodingStateChanged, &context,
                         [this](State state) { states << state; });
        QObject::connect(decoder, &AbstractLiveStreamDecoder::fileProcessingError, &context,
                         [this](const QString& message) { errors << message; });
        QObject::connect(decoder, &AbstractLiveStreamDecoder::fileProcessingWarning, &context,
                         [this](const QString& message) { warnings << message; });
        QObject::connect(decoder, &AbstractLiveStreamDecoder::sourceRefused, &context,
                         [this](const QString& message) { refusals << message; });
    }

    // Copying and clearing happen under one lock, so a frame that is queued meanwhile is neither
    // lost nor counted twice.
    void drain(AbstractLiveStreamDecoder* decoder)
    {
        QMutexLocker lock(&decoder->queueMutex());
        frames << decoder->frameQueue();
        decoder->frameQueue().clear();
    }
};

// Decodes a whole file, taking frames off the queue as a video item would.
void decodeToEnd(FFMPEGLiveStreamDecoder& decoder, Observer& observer, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    decoder.startDecoding();
    // An end of the thread counts only together with an error message: the message is queued and
    // may arrive after the thread has finished. Running into the timeout is not reported here; the
    // caller's checks on frames and states show it.
    while (clock.elapsed() < TestTime::ms(timeoutMs) && !observer.states.contains(AbstractLiveStreamDecoder::DS_StreamLost)
           && !(decoder.isFinished() && !observer.errors.isEmpty())) {
        QTest::qWait(5);
        observer.drain(&decoder);
    }
    // The stream can be reported lost while its last pictures are still being decoded, so they get
    // a moment to arrive before the final drain.
    QTest::qWait(100);
    observer.drain(&decoder);
}

// The video stream of a file with an opened decoder, for feeding the decode
// thread packets by hand.
struct VideoInput
{
    AVFormatContext* input = nullptr;
    AVCodecContext* context = nullptr;
    int index = -1;

    // Works after a failed open too: both calls accept a pointer that is still null.
    ~VideoInput()
    {
        avcodec_free_context(&context);
        avformat_close_input(&input);
    }

    // On failure, whatever was opened so far stays in the members for the destructor to free. The
    // other methods may be used only after this has returned true, since they rely on the input
    // and the index.
    bool open(const QString& path)
    {
        if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) != 0
            || avformat_find_stream_info(input, nullptr) < 0)
            return false;
        index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index < 0)
            return false;
        const AVCodec* codec = avcodec_find_decoder(stream()->codecpar->codec_id);
        context = avcodec_alloc_context3(codec);
        // One thread: frame threads would hold the last pictures back.
        context->thread_count = 1;
        // The stream's parameters have to be in the context before it is opened, because the
        // decoder reads its setup data from there.
        return avcodec_parameters_to_context(context, stream()->codecpar) >= 0
            && avcodec_open2(context, codec, nullptr) == 0;
    }

    AVStream* stream() const { return input->streams[index]; }

    // Gives the next packet of the video stream, which then belongs to the caller, or null at the
    // end of the file or on a read error. Packets of other streams are released before the same
    // packet object is filled again.
    AVPacket* nextPacket()
    {
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(input, packet) == 0) {
            if (packet->stream_index == index)
                return packet;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        return nullptr;
    }
};

// Filling on underrun is switched off first, so that the bytes returned are the decoded sound the
// ring holds. The setting stays off for that output.
QByteArray ringBytes(AudioOutputInterface* output)
{
    AudioBufferDevice* device = output->audioDevice();
    device->setFillOnUnderrun(false);
    return device->read(device->bytesAvailable());
}

} // namespace

class TestLiveStreamDecoder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void frameQueueKeepsNewest();
    void fileFramesArriveInOrderWithSound();
    void fallbackFormatIsHonouredInFull();
    void noAudioDeviceShowsPicturesSilently();
    void streamsWithoutAudioOrVideo_data();
    void streamsWithoutAudioOrVideo();
    void openErrorIsReported();
    void playlistEntriesElsewhereAreRefused_data();
    void playlistEntriesElsewhereAreRefused();
    void stopDuringOpenReturnsAtOnce();
    void udpStreamLostAndRestarted();
    void keyFrameReadByTheProbeIsDecoded();
    void backlogOfALiveSourceIsCaughtUp_data();
    void backlogOfALiveSourceIsCaughtUp();
    void stopAndRestartUnderLoad();

private:
    AudioOutputInterface* makeOutput(QObject* parent);

    QTemporaryDir m_dir;
    QString m_avFile;
    // Read when a decoder is constructed, like the availability below. A test that changes either
    // puts it back, or the decoders of later tests would get the changed output.
    QAudioFormat m_outputFormat = AudioOutputInterface::nominalFormat();
    bool m_outputAvailable = true;
    QList<QPointer<AudioOutputInterface>> m_outputs;
};

// The format and the availability are taken at the time of the call, so a test can change them
// between two decoders without installing another factory.
AudioOutputInterface* TestLiveStreamDecoder::makeOutput(QObject* parent)
{
    auto* output = new FakeAudioOutput(parent, m_outputFormat, m_outputAvailable);
    m_outputs << output;
    return output;
}

void TestLiveStreamDecoder::initTestCase()
{
    if (!haveFfmpeg())
        QSKIP("the ffmpeg command-line tool is not installed");
    GlobalSettings::instance();
    FFMPEGAVDecoder::setAudioOutputFactory([this](QObject* parent) { return makeOutput(parent); });
    m_avFile = makeStream(m_dir, QStringLiteral("av.ts"), 2.0);
    QVERIFY(!m_avFile.isEmpty());
}

void TestLiveStreamDecoder::cleanupTestCase()
{
    // The installed factory points to this object and must not outlive it.
    FFMPEGAVDecoder::setAudioOutputFactory({});
}

// Of the 30 frames numbered 0 to 29 the queue drops the oldest five, so 5 is first and 29 last. No
// thread runs here, which is why the queue may be read without its mutex. Setting the state it
// already has returns false and sends no signal.
void TestLiveStreamDecoder::frameQueueKeepsNewest()
{
    FFMPEGLiveStreamDecoder decoder;
    QCOMPARE(decoder.decodingState(), AbstractLiveStreamDecoder::DS_Idle);
    QSignalSpy changes(&decoder, &AbstractLiveStreamDecoder::decodingStateChanged);
    QVERIFY(!decoder.update_decodingState(AbstractLiveStreamDecoder::DS_Idle));
    QCOMPARE(changes.count(), 0);

    for (int i = 0; i < 30; ++i) {
        AbstractLiveStreamDecoder::FramePointer frame(new DecodedVideoFrame);
        frame->timestamp = i;
        decoder.queueFrame(frame);
    }
    QCOMPARE(decoder.frameQueue().size(), 25);
    QCOMPARE(decoder.frameQueue().first()->timestamp, 5.0);
    QCOMPARE(decoder.frameQueue().last()->timestamp, 29.0);

    AbstractLiveStreamDecoder::FramePointer held = decoder.frameQueue().first();
    // One frame goes into the spare pool and one comes out. The second call finds nothing, so the
    // five frames dropped above were not put there either.
    decoder.sparePool() << AbstractLiveStreamDecoder::FramePointer(new DecodedVideoFrame);
    QVERIFY(decoder.takeSpareFrame());
    QVERIFY(!decoder.takeSpareFrame());
    {
        // The same frame sits in the queues of two decoders; destroying one of them must leave it
        // intact for the other and for the test.
        FFMPEGLiveStreamDecoder other;
        other.queueFrame(held);
    }
    QCOMPARE(held->timestamp, 5.0);
}

void TestLiveStreamDecoder::fileFramesArriveInOrderWithSound()
{
    FFMPEGLiveStreamDecoder decoder;
    Observer observer;
    observer.watch(&decoder);
    decoder.setSourceUrl(m_avFile);
    // Paced, so that no frame is trimmed from the queue while the test reads:
    // with a pause after each packet, sound ones too, the queue's 25 frames
    // hold some two seconds, the slack a test thread held up by a loaded
    // machine needs.
    decoder.update_sleepTime(30);
    decodeToEnd(decoder, observer);

    QVERIFY2(observer.errors.isEmpty(), qPrintable(observer.errors.join('\n')));
    // The end of a file is reported as a lost stream, just as for a live source.
    QCOMPARE(observer.states.first(), AbstractLiveStreamDecoder::DS_Decoding);
    QCOMPARE(observer.states.last(), AbstractLiveStreamDecoder::DS_StreamLost);
    // Two seconds at 25 frames a second make 50 pictures; up to two may be missing. Those that
    // arrive have to be 1 / 25 = 0.04 seconds apart, so a gap in the middle fails the loop below.
    QVERIFY2(observer.frames.size() >= 48, qPrintable(QString::number(observer.frames.size())));
    for (int i = 0; i < observer.frames.size(); ++i) {
        const DecodedVideoFrame& frame = *observer.frames.at(i);
        QCOMPARE(frame.image.size(), QSize(320, 240));
        QCOMPARE(frame.image.format(), QImage::Format_RGB32);
        QCOMPARE(frame.frameRate, 25);
        if (i > 0)
            QVERIFY(qAbs(frame.timestamp - observer.frames.at(i - 1)->timestamp - 0.04) < 0.002);
    }
    // The test pattern is colourful: a failed conversion would be flat.
    const QImage& image = observer.frames.last()->image;
    QVERIFY(image.pixel(10, 10) != image.pixel(300, 200));

    // The cast holds because the factory installed in initTestCase makes outputs of this type
    // only.
    auto* output = static_cast<FakeAudioOutput*>(decoder.avDecoder()->audioOutput());
    QCOMPARE(output->starts, 1);
    const QByteArray sound = ringBytes(output);
    // The file has more sound than the ring can hold, so the ring has to be full to its last byte.
    QCOMPARE(sound.size(), output->audioDevice()->bufferCapacity());
    const auto* samples = reinterpret_cast<const qint16*>(sound.constData());
    int loud = 0;
    // The ring holds 16-bit samples, so size / 2 is their number and size / 8 a quarter of it: of
    // 2000 samples in 4000 bytes, more than 500 must be loud. Silence or a few stray clicks do not
    // pass.
    for (int i = 0; i < sound.size() / 2; ++i)
        loud += qAbs(samples[i]) > 2000;
    QVERIFY(loud > sound.size() / 8);
}

void TestLiveStreamDecoder::fallbackFormatIsHonouredInFull()
{
    // A platform that only takes 48 kHz mono float.
    m_outputFormat.setSampleRate(48000);
    m_outputFormat.setChannelCount(1);
    m_outputFormat.setSampleType(QAudioFormat::Float);
    m_outputFormat.setSampleSize(32);
    const QString file = makeStream(m_dir, QStringLiteral("audio.ts"), 1.0, QStringLiteral("audio"));
    FFMPEGLiveStreamDecoder decoder;
    Observer observer;
    observer.watch(&decoder);
    decoder.setSourceUrl(file);
    decodeToEnd(decoder, observer);
    // Put back before the checks, since a failed check returns from the test at once and would
    // leave the mono float format to the tests after it.
    m_outputFormat = AudioOutputInterface::nominalFormat();

    const QByteArray sound = ringBytes(decoder.avDecoder()->audioOutput());
    // A quarter of a second at least: 48000 bytes are 12000 samples of four bytes, too many for
    // the rate below to be a matter of chance.
    QVERIFY(sound.size() >= 48000 * 4 / 4);
    const auto* samples = reinterpret_cast<const float*>(sound.constData());
    const int count = sound.size() / 4;
    float peak = 0;
    int rising = 0;
    for (int i = 0; i < count; ++i) {
        QVERIFY(std::isfinite(samples[i]) && std::fabs(samples[i]) <= 1.0f);
        peak = std::max(peak, std::fabs(samples[i]));
        // Counts the steps from below zero to zero or above. In 12000 samples, a quarter of a
        // second, 440 Hz gives about 110 of them, or 440 a second. Sound left at 44100 Hz but
        // played as 48000 would come out near 479, and two interleaved channels with the same tone
        // near 220, both outside the tolerance of 15.
        rising += i > 0 && samples[i - 1] < 0 && samples[i] >= 0;
    }
    // FFmpeg's sine source has an amplitude of 1/8; 440 Hz crosses zero
    // upwards 440 times a second in one channel at the right rate.
    QVERIFY2(peak > 0.1f && peak < 0.15f, qPrintable(QString::number(peak)));
    const double seconds = double(count) / 48000;
    QVERIFY2(qAbs(rising / seconds - 440) < 15, qPrintable(QString::number(rising / seconds)));
}

void TestLiveStreamDecoder::noAudioDeviceShowsPicturesSilently()
{
    // The output is missing only while this decoder is constructed; the member is restored on the
    // line after, so no return from the test can leave it false.
    m_outputAvailable = false;
    FFMPEGLiveStreamDecoder decoder;
    m_outputAvailable = true;
    Observer observer;
    observer.watch(&decoder);
    decoder.setSourceUrl(m_avFile);
    // Paced like the sound test: audio packets are skipped here, so the
    // pictures alone would otherwise outrun a busy test reading the queue.
    decoder.update_sleepTime(12);
    decodeToEnd(decoder, observer);
    QVERIFY(observer.errors.isEmpty());
    QVERIFY(observer.frames.size() >= 40);
    auto* output = static_cast<FakeAudioOutput*>(decoder.avDecoder()->audioOutput());
    // Without a device the output is never started and no sound piles up in its ring, although the
    // file contains some.
    QCOMPARE(output->starts, 0);
    QCOMPARE(output->audioDevice()->bytesAvailable(), qint64(0));
}

// An empty warning means that none is expected by that text.
void TestLiveStreamDecoder::streamsWithoutAudioOrVideo_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("expectFrames");
    QTest::addColumn<QString>("warning");
    QTest::newRow("video only") << "video" << true << "The stream does not contain audio data.";
    QTest::newRow("audio only") << "audio" << false << "";
}

void TestLiveStreamDecoder::streamsWithoutAudioOrVideo()
{
    QFETCH(QString, kind);
    QFETCH(bool, expectFrames);
    QFETCH(QString, warning);
    const QString file = makeStream(m_dir, kind + ".ts", 1.0, kind);
    FFMPEGLiveStreamDecoder decoder;
    Observer observer;
    observer.watch(&decoder);
    decoder.setSourceUrl(file);
    decoder.update_sleepTime(2);
    decodeToEnd(decoder, observer);
    QVERIFY(observer.errors.isEmpty());
    QVERIFY(observer.states.contains(AbstractLiveStreamDecoder::DS_Decoding));
    QCOMPARE(!observer.frames.isEmpty(), expectFrames);
    // In the row with a warning the message has to be there. In the other row the list must not
    // contain an empty message, which still allows other warnings.
    QCOMPARE(observer.warnings.contains(warning), !warning.isEmpty());
}

// The thread ends by itself after a failed open, and the state never leaves idle, so no state
// change is seen. The -2 in the message is the negated system error for a file that does not
// exist.
void TestLiveStreamDecoder::openErrorIsReported()
{
    FFMPEGLiveStreamDecoder decoder;
    Observer observer;
    observer.watch(&decoder);
    const QString url = m_dir.filePath(QStringLiteral("missing.ts"));
    decoder.setSourceUrl(url);
    decoder.startDecoding();
    QTRY_COMPARE(observer.errors.size(), 1);
    QVERIFY(observer.errors.first().startsWith(QStringLiteral("Error open source file: -2, '%1'.").arg(url)));
    QVERIFY(decoder.wait(TestTime::ms(5000)));
    QCOMPARE(decoder.decodingState(), AbstractLiveStreamDecoder::DS_Idle);
    QVERIFY(observer.states.isEmpty());
}

// A playlist plays what lies at its own place; an entry on another host ends
// the stream with the reason, and nothing reaches that host.
void TestLiveStreamDecoder::playlistEntriesElsewhereAreRefused_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("beside it") << "av.ts" << QString();
    // The place marker stands for the server's port, which is known only once the test listens.
    QTest::newRow("on another host")
        << "http://127.0.0.2:%1/av.ts"
        << "The stream names a source at 127.0.0.2, not at the address of the stream (this computer); it was not "
           "opened.";
}

void TestLiveStreamDecoder::playlistEntriesElsewhereAreRefused()
{
    QFETCH(QString, entry);
    QFETCH(QString, refusal);
    QTcpServer elsewhere;
    // Another loopback address: a different host as far as the stream is concerned, but reachable
    // without a network. The system picks a free port.
    QVERIFY(elsewhere.listen(QHostAddress(QStringLiteral("127.0.0.2"))));
    const QString playlist = m_dir.filePath(QStringLiteral("list.m3u8"));
    {
        // The block closes the file, so the playlist is written out completely before the decoder
        // opens it.
        QFile file(playlist);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // An entry without a place marker is used as it stands. The list has a single segment and
        // an end mark, so the accepted row comes to an end like a file.
        file.write(QStringLiteral("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n"
                                  "#EXTINF:2.0,\n%1\n#EXT-X-ENDLIST\n")
                .arg(entry.contains(QLatin1String("%1")) ? entry.arg(elsewhere.serverPort()) : entry).toUtf8());
    }
    FFMPEGLiveStreamDecoder decoder;
    Observer observer;
    observer.watch(&decoder);
    decoder.setSourceUrl(playlist);
    decoder.startDecoding();
    // Draining while waiting keeps the early frames from being pushed out of the queue. A refused
    // entry lets the thread finish, whereas a played one ends in the lost state.
    QVERIFY(QTest::qWaitFor(
        [&] {
            observer.drain(&decoder);
            return decoder.isFinished() || observer.states.contains(AbstractLiveStreamDecoder::DS_StreamLost);
        },
        TestTime::ms(20000)));
    if (refusal.isEmpty()) {
        QVERIFY(observer.refusals.isEmpty());
        QVERIFY(!observer.frames.isEmpty());
    } else {
        QTRY_COMPARE(observer.refusals, QStringList({refusal}));
        QVERIFY(observer.errors.isEmpty());
        QCOMPARE(decoder.decodingState(), AbstractLiveStreamDecoder::DS_Idle);
    }
    // The server listened the whole time, so a connection made to it would be pending here.
    QVERIFY(!elsewhere.hasPendingConnections());
}

void TestLiveStreamDecoder::stopDuringOpenReturnsAtOnce()
{
    // A server that takes the connection and never answers holds the open.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    auto decoder = std::make_unique<FFMPEGLiveStreamDecoder>();
    Observer observer;
    observer.watch(decoder.get());
    decoder->setSourceUrl(QStringLiteral("http://127.0.0.1:%1/live.ts").arg(silent.serverPort()));
    decoder->startDecoding();
    // Once the connection is there, the decoder is inside its open call, waiting for an answer
    // that does not come. Stopping earlier would not test the interruption.
    QVERIFY(silent.waitForNewConnection(TestTime::ms(5000)));
    QElapsedTimer clock;
    clock.start();
    // The time covers the destruction as well, because the thread has to be over before the object
    // can go. Waiting for the server to answer would take far longer than the second allowed.
    decoder->stopDecoding();
    decoder.reset();
    QVERIFY2(clock.elapsed() < TestTime::ms(1000), qPrintable(QString::number(clock.elapsed())));
    // Lets messages that were queued before the destruction arrive: an open cut short by a stop is
    // not to be reported as an error.
    QTest::qWait(50);
    QVERIFY(observer.errors.isEmpty());
}

void TestLiveStreamDecoder::udpStreamLostAndRestarted()
{
    auto sender = std::make_unique<UdpStreamSender>();
    FFMPEGLiveStreamDecoder decoder;
    // Short enough for the loss to be noticed well within the 5000 ms the test waits for it after
    // the sender stops.
    decoder.setStreamTimeout(1000);
    Observer observer;
    observer.watch(&decoder);
    decoder.setSourceUrl(sender->start(m_avFile));
    decoder.startDecoding();
    // The comma expression drains the queue on each poll before counting, so frames are collected
    // for as long as the macro waits.
    QTRY_VERIFY_WITH_TIMEOUT((observer.drain(&decoder), observer.frames.size() >= 10), 10000);
    for (int i = 1; i < observer.frames.size(); ++i)
        QVERIFY(observer.frames.at(i)->timestamp > observer.frames.at(i - 1)->timestamp);
    QCOMPARE(observer.frames.first()->image.size(), QSize(320, 240));
    // A live transport stream is opened without the stream probe: the rate
    // and the sound's format come from the decoded stream itself.
    for (const AbstractLiveStreamDecoder::FramePointer& frame : qAsConst(observer.frames))
        QCOMPARE(frame->frameRate, 25);
    auto* output = static_cast<FakeAudioOutput*>(decoder.avDecoder()->audioOutput());
    QTRY_COMPARE_WITH_TIMEOUT(output->starts, 1, 5000);
    const QByteArray sound = ringBytes(output);
    const auto* samples = reinterpret_cast<const qint16*>(sound.constData());
    int loud = 0;
    for (int i = 0; i < sound.size() / 2; ++i)
        loud += qAbs(samples[i]) > 2000;
    QVERIFY2(loud > sound.size() / 8, qPrintable(QStringLiteral("%1 of %2").arg(loud).arg(sound.size() / 2)));

    sender->stop();
    QTRY_COMPARE_WITH_TIMEOUT(decoder.decodingState(), AbstractLiveStreamDecoder::DS_StreamLost, 5000);
    QVERIFY(observer.errors.isEmpty());

    sender = std::make_unique<UdpStreamSender>();
    decoder.setSourceUrl(sender->start(m_avFile));
    // Frames of the first stream, both queued and collected, are thrown away before the restart,
    // so the five counted below can come only from the second one.
    observer.drain(&decoder);
    observer.frames.clear();
    decoder.startDecoding();
    QTRY_VERIFY_WITH_TIMEOUT((observer.drain(&decoder), observer.frames.size() >= 5), 10000);
    QCOMPARE(decoder.decodingState(), AbstractLiveStreamDecoder::DS_Decoding);
    // The restart goes from lost straight to decoding. Passing through idle in between would show
    // up in the list of states.
    QVERIFY(!observer.states.contains(AbstractLiveStreamDecoder::DS_Idle));
}

void TestLiveStreamDecoder::keyFrameReadByTheProbeIsDecoded()
{
    // The stream's only key frame comes first, so the stream probe reads it:
    // a probe that threw away what it read would leave nothing to decode.
    const QString file = makeStream(m_dir, QStringLiteral("onekey.ts"), 2.0, QStringLiteral("av"), 320, 240, 25, 1000);
    QVERIFY(!file.isEmpty());
    const QString fifo = m_dir.filePath(QStringLiteral("live.fifo"));
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // A pipe fed at the stream's own pace is a live source, like the camera's.
    QProcess feeder;
    // The streams are copied without encoding them again, which keeps the single key frame.
    // Opening the pipe for writing waits for a reader, so the feeder may start before the decoder
    // does.
    feeder.start(QStringLiteral("ffmpeg"), {"-hide_banner", "-loglevel", "error", "-nostdin", "-re", "-i", file, "-c",
                                            "copy", "-f", "mpegts", "-y", fifo});
    QVERIFY(feeder.waitForStarted());
    FFMPEGLiveStreamDecoder decoder;
    Observer observer;
    observer.watch(&decoder);
    decoder.setSourceUrl(fifo);
    decodeToEnd(decoder, observer);
    // The feeder gets time to end by itself; destroying a process object that is still running
    // would kill it.
    feeder.waitForFinished(TestTime::ms(5000));

    QVERIFY2(observer.errors.isEmpty(), qPrintable(observer.errors.join('\n')));
    // A live source may skip pictures to keep up, so the test asks for ten of the 50 and for
    // rising times, not for even steps.
    QVERIFY2(observer.frames.size() >= 10, qPrintable(QString::number(observer.frames.size())));
    for (int i = 1; i < observer.frames.size(); ++i)
        QVERIFY(observer.frames.at(i)->timestamp > observer.frames.at(i - 1)->timestamp);
}

void TestLiveStreamDecoder::backlogOfALiveSourceIsCaughtUp_data()
{
    QTest::addColumn<bool>("live");
    QTest::newRow("live source shows only the newest") << true;
    QTest::newRow("file shows every picture") << false;
}

void TestLiveStreamDecoder::backlogOfALiveSourceIsCaughtUp()
{
    QFETCH(bool, live);
    // Declared before the decoder so that it is destroyed after it: the decode thread uses this
    // codec context and stream.
    VideoInput video;
    QVERIFY(video.open(m_avFile));
    FFMPEGLiveStreamDecoder owner;
    FFMPEGAVDecoder* decoder = owner.avDecoder();
    // Only the video half is set up; the audio context and stream are null and the audio index is
    // -1. This and the live flag come before the thread starts, so it sees both from its first
    // packet.
    decoder->setupStreams(nullptr, video.context, -1, video.index, nullptr, video.stream());
    decoder->setLiveSource(live);
    decoder->startDecodingThread();

    // Handed over all at once, as the stream probe hands over what it read.
    // The held queue stops the decode thread at its first picture meanwhile.
    constexpr int backlog = 12;
    QList<double> times;
    {
        QMutexLocker queue(&owner.queueMutex());
        for (int i = 0; i < backlog; ++i) {
            AVPacket* packet = video.nextPacket();
            QVERIFY(packet);
            // The time is read before the packet is handed over, because from then on it belongs
            // to the decoder.
            times << av_q2d(video.stream()->time_base) * double(packet->pts);
            decoder->enqueuePacket(packet);
        }
    }
    const auto same = [](double a, double b) { return qAbs(a - b) < 1e-6; };
    Observer observer;
    // The picture of the last packet tells that the backlog has been worked off, whether or not
    // pictures before it were skipped.
    QTRY_VERIFY_WITH_TIMEOUT((observer.drain(&owner), !observer.frames.isEmpty()
                              && same(observer.frames.last()->timestamp, times.last())),
                             10000);
    // Gives surplus pictures the chance to turn up before the count is taken.
    QTest::qWait(50);
    observer.drain(&owner);
    // The thread has to be at rest before the codec context it works with is freed at the end of
    // the test.
    decoder->stopAndWait();

    QList<double> shown;
    for (const auto& frame : qAsConst(observer.frames))
        shown << frame->timestamp;
    if (live) {
        // At most the first picture, caught before the rest arrived, then the newest.
        QVERIFY2(shown.size() <= 2, qPrintable(QString::number(shown.size())));
        // A live source may show one picture or two. If there are two, the earlier one must be
        // that of the first packet, and a picture from the middle of the backlog fails.
        QVERIFY(shown.size() == 1 || same(shown.first(), times.first()));
    } else {
        QCOMPARE(shown.size(), backlog);
        for (int i = 0; i < backlog; ++i)
            QVERIFY(same(shown.at(i), times.at(i)));
    }
}

void TestLiveStreamDecoder::stopAndRestartUnderLoad()
{
    UdpStreamSender sender;
    const QString url = sender.start(m_avFile);
    auto decoder = std::make_unique<FFMPEGLiveStreamDecoder>();
    decoder->setSourceUrl(url);
    decoder->startDecoding();
    // The fixed seed gives the same series of pauses, from 0 to 24 ms, on each run.
    QRandomGenerator random(9);
    for (int i = 0; i < 100; ++i) {
        // The four kinds of round take turns: a start while already running, a stop followed at
        // once by a start, a decoder replaced right after its stop, and a stop with a pause before
        // the next start. In the third kind the new decoder is constructed before the old one is
        // destroyed, so both exist for a moment.
        switch (i % 4) {
        case 0:
            decoder->startDecoding();
            break;
        case 1:
            decoder->stopDecoding();
            decoder->startDecoding();
            break;
        case 2:
            decoder->stopDecoding();
            decoder = std::make_unique<FFMPEGLiveStreamDecoder>();
            decoder->setSourceUrl(url);
            decoder->startDecoding();
            break;
        default:
            decoder->stopDecoding();
            break;
        }
        QTest::qWait(int(random.bounded(25)));
        // Only the last kind of round leaves the decoder stopped during the pause. Starting it
        // here means that it has been started again after each round, the hundredth included.
        if (i % 4 == 3)
            decoder->startDecoding();
    }
    // After all that the decoder still decodes.
    Observer observer;
    // This observer watches no signals; it only collects frames. Five of them show that a start
    // after all those rounds still leads to pictures.
    QTRY_VERIFY_WITH_TIMEOUT((observer.drain(decoder.get()), observer.frames.size() >= 5), 10000);
    decoder->stopDecoding();
    decoder.reset();
}

QTEST_MAIN(TestLiveStreamDecoder)
#include "tst_livestreamdecoder.moc"
