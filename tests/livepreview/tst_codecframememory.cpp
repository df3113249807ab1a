#include "livepreview/codecframememory.h"

#include "livepreviewfixtures.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

using namespace livepreviewtest;

namespace {

// Raw H.264 of a test pattern, as a camera's encoder makes it.
QByteArray encode(const QTemporaryDir& dir, QSize size, int frames)
{
    const QString path = dir.filePath(QStringLiteral("%1x%2.h264").arg(size.width()).arg(size.height()));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc2=size=%1x%2:rate=25").arg(size.width()).arg(size.height()), "-frames:v",
                  QString::number(frames), "-c:v", "libx264", "-preset", "veryfast", "-tune", "zerolatency", "-g",
                  "10", "-pix_fmt", "yuv420p", "-f", "h264", path});
    if (!ffmpeg.waitForFinished(TestTime::ms(60000)) || ffmpeg.exitCode() != 0)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ContextDeleter
{
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
using Context = std::unique_ptr<AVCodecContext, ContextDeleter>;

struct FrameDeleter
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

// A decoder set up as the live preview's: slice threads, low delay.
Context openDecoder(CodecFrameMemory* memory)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    Context context(avcodec_alloc_context3(codec));
    context->thread_type = FF_THREAD_SLICE;
    context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    if (memory)
        memory->attach(context.get());
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

// The visible part of each plane, row by row.
QByteArray visiblePlanes(const AVFrame* frame)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    QByteArray bytes;
    for (int plane = 0; plane < 4 && frame->data[plane]; ++plane) {
        const bool chroma = plane == 1 || plane == 2;
        const int width = chroma ? AV_CEIL_RSHIFT(frame->width, descriptor->log2_chroma_w) : frame->width;
        const int height = chroma ? AV_CEIL_RSHIFT(frame->height, descriptor->log2_chroma_h) : frame->height;
        for (int y = 0; y < height; ++y)
            bytes.append(reinterpret_cast<const char*>(frame->data[plane] + qsizetype(y) * frame->linesize[plane]),
                         width);
    }
    return bytes;
}

struct Decoded
{
    QList<QByteArray> pictures;  // the visible planes' digests
    QList<QVector<int>> rows;    // the planes' row sizes
    QList<QSize> sizes;
    Frame last;                  // a reference to the last frame
};

// Feeds the stream picture by picture.
Decoded decode(AVCodecContext* context, const QByteArray& stream)
{
    Decoded decoded;
    AVCodecParserContext* parser = av_parser_init(AV_CODEC_ID_H264);
    AVPacket* packet = av_packet_alloc();
    Frame frame(av_frame_alloc());
    auto receive = [&] {
        while (avcodec_receive_frame(context, frame.get()) == 0) {
            decoded.pictures << QCryptographicHash::hash(visiblePlanes(frame.get()), QCryptographicHash::Sha1);
            decoded.rows << QVector<int>{frame->linesize[0], frame->linesize[1], frame->linesize[2]};
            decoded.sizes << QSize(frame->width, frame->height);
            decoded.last.reset(av_frame_clone(frame.get()));
            av_frame_unref(frame.get());
        }
    };
    const auto* data = reinterpret_cast<const uint8_t*>(stream.constData());
    int left = int(stream.size());
    for (;;) {
        // The parser's last picture comes out once it is given no more data.
        const bool flushing = left == 0;
        const int used = av_parser_parse2(parser, context, &packet->data, &packet->size, data, left, AV_NOPTS_VALUE,
                                          AV_NOPTS_VALUE, 0);
        data += used;
        left -= used;
        if (packet->size > 0 && avcodec_send_packet(context, packet) == 0)
            receive();
        if (flushing && packet->size == 0)
            break;
    }
    avcodec_send_packet(context, nullptr);
    receive();
    av_packet_free(&packet);
    av_parser_close(parser);
    return decoded;
}

} // namespace

class TestCodecFrameMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!haveFfmpeg())
            QSKIP("the ffmpeg command-line tool is not installed");
    }

    // The decoder's pictures in this memory are FFmpeg's own, pixel for
    // pixel and row for row, also for a size whose rows need padding and
    // when the camera changes the size mid-stream.
    void framesAreThoseOfFfmpegsOwnAllocator_data()
    {
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::newRow("camera preview") << QList<QSize>{QSize(848, 480)};
        QTest::newRow("odd size") << QList<QSize>{QSize(250, 142)};
        QTest::newRow("grows mid-stream") << QList<QSize>{QSize(320, 240), QSize(640, 360)};
        QTest::newRow("shrinks mid-stream") << QList<QSize>{QSize(640, 360), QSize(176, 144)};
    }

    void framesAreThoseOfFfmpegsOwnAllocator()
    {
        QFETCH(QList<QSize>, sizes);
        QTemporaryDir dir;
        QByteArray stream;
        for (const QSize& size : sizes)
            stream += encode(dir, size, 12);
        QVERIFY(!stream.isEmpty());

        Context own = openDecoder(nullptr);
        const Decoded expected = decode(own.get(), stream);
        QCOMPARE(expected.pictures.size(), 12 * sizes.size());

        CodecFrameMemory memory;
        Context context = openDecoder(&memory);
        QVERIFY(context);
        const Decoded decoded = decode(context.get(), stream);
        QCOMPARE(decoded.sizes, expected.sizes);
        QCOMPARE(decoded.rows, expected.rows);
        QCOMPARE(decoded.pictures, expected.pictures);
        // They were in this memory, and the blocks came back for the next decoder.
        QVERIFY(memory.lastFrameBytes() > size_t(sizes.last().width() * sizes.last().height() * 3 / 2));
        // Blocks readied for that size before any frame hold such frames.
        QVERIFY(CodecFrameMemory::frameBytesFor(sizes.last()) >= memory.lastFrameBytes());
        context.reset();
        QVERIFY(memory.memory().idleBlocks() > 0);
        QVERIFY(memory.memory().idleBlocks() <= PictureMemory::maxIdleBlocks);
    }

    // Readied blocks serve the next decoder's first frames; frames the
    // program still holds stay valid after the decoder and the memory are
    // gone.
    void readiedFramesServeTheNextDecoderAndOutliveIt()
    {
        QTemporaryDir dir;
        const QByteArray stream = encode(dir, QSize(848, 480), 3);
        QVERIFY(!stream.isEmpty());
        QByteArray lastPicture;
        Frame held;
        {
            CodecFrameMemory memory;
            // Nothing is known, so nothing is readied before the first stream.
            QCOMPARE(memory.ready(CodecFrameMemory::readiedFrames), 0);
            // Before the first stream, for the size the pictures are shown at:
            // the smaller stream's frames take those blocks.
            QCOMPARE(memory.ready(CodecFrameMemory::readiedFrames, QSize(1280, 720)), CodecFrameMemory::readiedFrames);
            {
                Context first = openDecoder(&memory);
                Decoded decoded = decode(first.get(), stream);
                QCOMPARE(decoded.pictures.size(), 3);
                QVERIFY(memory.memory().idleBlocks() < CodecFrameMemory::readiedFrames);
            }
            memory.release();
            QCOMPARE(memory.memory().idleBlocks(), 0);
            QCOMPARE(memory.ready(CodecFrameMemory::readiedFrames), CodecFrameMemory::readiedFrames);
            QCOMPARE(memory.ready(CodecFrameMemory::readiedFrames), 0);

            Context second = openDecoder(&memory);
            Decoded decoded = decode(second.get(), stream);
            QCOMPARE(decoded.pictures.size(), 3);
            // The frames the decoder and the program hold are readied blocks.
            QVERIFY(memory.memory().idleBlocks() < CodecFrameMemory::readiedFrames);
            held = std::move(decoded.last);
            lastPicture = visiblePlanes(held.get());
            second.reset();
            QVERIFY(memory.memory().idleBlocks() < CodecFrameMemory::readiedFrames);
        }
        QCOMPARE(visiblePlanes(held.get()), lastPicture);
        held.reset();
    }

    // Frames this memory does not lay out go to FFmpeg's own allocator.
    void leavesOtherFramesToFfmpeg_data()
    {
        QTest::addColumn<int>("contextFormat");
        QTest::addColumn<int>("frameFormat");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("laidOut");
        QTest::newRow("planar") << int(AV_PIX_FMT_YUV420P) << int(AV_PIX_FMT_YUV420P) << QSize(848, 480) << true;
        QTest::newRow("semi-planar") << int(AV_PIX_FMT_NV12) << int(AV_PIX_FMT_NV12) << QSize(848, 480) << true;
        QTest::newRow("palette") << int(AV_PIX_FMT_PAL8) << int(AV_PIX_FMT_PAL8) << QSize(64, 64) << false;
        QTest::newRow("hardware") << int(AV_PIX_FMT_VAAPI) << int(AV_PIX_FMT_VAAPI) << QSize(848, 480) << false;
        QTest::newRow("not the context's") << int(AV_PIX_FMT_YUV420P) << int(AV_PIX_FMT_YUV444P) << QSize(848, 480)
                                           << false;
        QTest::newRow("no size") << int(AV_PIX_FMT_YUV420P) << int(AV_PIX_FMT_YUV420P) << QSize(0, 480) << false;
    }

    void leavesOtherFramesToFfmpeg()
    {
        QFETCH(int, contextFormat);
        QFETCH(int, frameFormat);
        QFETCH(QSize, size);
        QFETCH(bool, laidOut);
        Context context(avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_H264)));
        context->pix_fmt = AVPixelFormat(contextFormat);
        Frame frame(av_frame_alloc());
        frame->format = frameFormat;
        frame->width = size.width();
        frame->height = size.height();
        int rows[4] = {};
        size_t offsets[4] = {};
        const size_t bytes = CodecFrameMemory::frameLayout(context.get(), frame.get(), rows, offsets);
        QCOMPARE(bytes > 0, laidOut);
        if (!laidOut)
            return;
        // Every plane starts aligned, after the one before it with its rows.
        for (int i = 0; i < 4 && rows[i] > 0; ++i) {
            QCOMPARE(offsets[i] % 64, size_t(0));
            QCOMPARE(rows[i] % 32, 0);
            if (i > 0)
                QVERIFY(offsets[i] >= offsets[i - 1] + size_t(rows[i - 1]) * size_t(size.height() / 2));
        }
        QVERIFY(bytes >= size_t(rows[0]) * size_t(size.height()) * 3 / 2);
    }
};

QTEST_MAIN(TestCodecFrameMemory)
#include "tst_codecframememory.moc"
