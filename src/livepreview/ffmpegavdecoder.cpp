/*
 * Runs a thread that takes compressed packets from a bounded queue, decodes them with FFmpeg and
 * passes pictures to the owner's frame queue and sound to the audio output's device. The order for
 * a stream is stopAndWait, setupStreams, startDecodingThread, then enqueuePacket; the codec
 * contexts are borrowed and read without a lock, so they may change only while the thread is
 * stopped. The packet queue has its own mutex, while the stop and wake flags share another with
 * the wait condition. Signals carry the start of the audio output back to the thread this object
 * lives in.
 */
#include "livepreview/ffmpegavdecoder.h"

#include "livepreview/abstractlivestreamdecoder.h"
#include "livepreview/audiobufferdevice.h"
#include "livepreview/qtaudiooutput.h"

#include <QDebug>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace {

// The static is built on first use; while it is empty the constructor falls back to QtAudioOutput.
FFMPEGAVDecoder::AudioOutputFactory& audioOutputFactory()
{
    static FFMPEGAVDecoder::AudioOutputFactory factory;
    return factory;
}

// The sample format FFmpeg writes for a platform format, or none when the
// platform asks for something the resampler cannot produce.
AVSampleFormat sampleFormatFor(const QAudioFormat& format)
{
    // Byte order means nothing for one-byte samples, so only wider ones are refused.
    if (format.byteOrder() != QAudioFormat::LittleEndian && format.sampleSize() > 8)
        return AV_SAMPLE_FMT_NONE;
    // Only packed formats are returned, with the channels interleaved in one plane.
    // processAudioFrame relies on this when it passes a single output pointer or takes plane 0.
    switch (format.sampleType()) {
    case QAudioFormat::SignedInt:
        return format.sampleSize() == 16 ? AV_SAMPLE_FMT_S16
             : format.sampleSize() == 32 ? AV_SAMPLE_FMT_S32
                                         : AV_SAMPLE_FMT_NONE;
    case QAudioFormat::UnSignedInt:
        return format.sampleSize() == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_NONE;
    case QAudioFormat::Float:
        return format.sampleSize() == 32 ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_NONE;
    default:
        return AV_SAMPLE_FMT_NONE;
    }
}

// FFmpeg leaves an unknown rate at zero, so both parts must be positive before anything is
// divided.
bool isValid(AVRational rate)
{
    return rate.num > 0 && rate.den > 0;
}

// Container figures such as r_frame_rate can read 90000 for a camera stream;
// the average rate, then the codec's, describe the pictures really sent.
int framesPerSecond(const AVStream* stream, const AVCodecContext* context)
{
    AVRational rate{0, 1};
    if (stream && isValid(stream->avg_frame_rate))
        rate = stream->avg_frame_rate;
    else if (context && isValid(context->framerate))
        rate = context->framerate;
    else if (stream && isValid(stream->r_frame_rate))
        rate = stream->r_frame_rate;
    // The fraction is cut off, so 30000/1001 gives 29. A rate of 90000/1 falls outside 1 to 240
    // and becomes 30, as does an unknown one.
    const int fps = isValid(rate) ? int(double(rate.num) / rate.den) : 0;
    return fps >= 1 && fps <= 240 ? fps : 30;
}

// False makes processVideoFrame call learnFrameRate until a rate is found; until then pictures
// carry the default of 30.
bool knownFrameRate(const AVStream* stream, const AVCodecContext* context)
{
    return (stream && (isValid(stream->avg_frame_rate) || isValid(stream->r_frame_rate)))
        || (context && isValid(context->framerate));
}

} // namespace

// Only the constructor reads the factory, so a change affects just the decoders made afterwards.
void FFMPEGAVDecoder::setAudioOutputFactory(AudioOutputFactory factory)
{
    audioOutputFactory() = std::move(factory);
}

FFMPEGAVDecoder::FFMPEGAVDecoder(AbstractLiveStreamDecoder* owner, QObject* parent)
    : QThread(parent)
    , m_audioBuffer(384000, Qt::Uninitialized)
    , m_owner(owner)
{
    // The decode thread emits this signal, and with this object as the context the slot is queued
    // to the object's own thread. The check covers an output deleted in the meantime.
    connect(this, &FFMPEGAVDecoder::startPlayingInternalSignal, this, [this] {
        qDebug() << "START audio output";
        if (m_audioOutput)
            m_audioOutput->start();
    });
    connect(this, &FFMPEGAVDecoder::stopPlayingInternalSignal, this, [this] {
        qDebug() << "STOP audio output";
        if (m_audioOutput)
            m_audioOutput->stop();
    });
    const AudioOutputFactory& factory = audioOutputFactory();
    m_audioOutput = factory ? factory(this) : new QtAudioOutput(this);
    // Format, availability and device are taken once here; a later change in the output is not
    // picked up.
    m_outputFormat = m_audioOutput->format();
    m_outputAvailable = m_audioOutput->isAvailable();
    m_audioDevice = m_audioOutput->audioDevice();
    // Queued, so that handleOutputState, which may call stop(), does not run inside the output's
    // own state change.
    connect(m_audioOutput, &AudioOutputInterface::stateChanged, this, &FFMPEGAVDecoder::handleOutputState,
            Qt::QueuedConnection);
}

FFMPEGAVDecoder::~FFMPEGAVDecoder()
{
    // The thread uses the packets and both conversion contexts, so it has to end before they are
    // freed. The codec contexts are not freed here.
    stopAndWait();
    clearPackets();
    sws_freeContext(m_scaleContext);
    swr_free(&m_resampleContext);
    av_channel_layout_uninit(&m_resampleLayout);
}

void FFMPEGAVDecoder::startDecodingThread()
{
    {
        // A stop flag left from the last run would make run() end at once.
        QMutexLocker lock(&m_flagMutex);
        m_stopRequested = false;
        m_wakeRequested = false;
    }
    m_pictureQueued = false;
    // run() does not empty the queue when it ends, so packets left by a stop are dropped here.
    clearPackets();
    if (!isRunning()) {
        start(QThread::NormalPriority);
        return;
    }
    QMutexLocker lock(&m_flagMutex);
    m_wakeRequested = true;
    m_wakeCondition.wakeAll();
}

// Returns without waiting for the thread to end; the streams must stay alive until stopAndWait has
// returned.
void FFMPEGAVDecoder::stopDecodingThread()
{
    if (isRunning())
        requestStop();
}

// Both flags change under the mutex that waitForWork holds, so a stop cannot slip in between its
// test and its wait.
void FFMPEGAVDecoder::requestStop()
{
    QMutexLocker lock(&m_flagMutex);
    m_stopRequested = true;
    m_wakeRequested = true;
    m_wakeCondition.wakeAll();
}

void FFMPEGAVDecoder::stopAndWait()
{
    requestStop();
    wait();
}

// Takes ownership of the packet in every case: it is freed here when the thread is not running,
// and otherwise after decoding, by clearPackets or by the overflow below.
void FFMPEGAVDecoder::enqueuePacket(AVPacket* packet)
{
    if (!isRunning()) {
        av_packet_free(&packet);
        return;
    }
    {
        QMutexLocker lock(&m_packetMutex);
        m_packetQueue.append(packet);
        // The 129th packet pushes out the oldest, whether sound or picture, so the caller never
        // blocks and the queue stays bounded.
        if (m_packetQueue.size() > maxQueuedPackets) {
            AVPacket* oldest = m_packetQueue.takeFirst();
            av_packet_free(&oldest);
            ++m_droppedPackets;
        }
    }
    // Raised after the packet is queued, so the woken thread finds it. The packet mutex is already
    // released, which keeps the two locks from nesting.
    QMutexLocker lock(&m_flagMutex);
    m_wakeRequested = true;
    m_wakeCondition.wakeAll();
}

void FFMPEGAVDecoder::clearPackets()
{
    while (AVPacket* packet = takePacket())
        av_packet_free(&packet);
}

// The caller owns the packet returned; null means the queue is empty.
AVPacket* FFMPEGAVDecoder::takePacket()
{
    QMutexLocker lock(&m_packetMutex);
    return m_packetQueue.isEmpty() ? nullptr : m_packetQueue.takeFirst();
}

void FFMPEGAVDecoder::setupStreams(AVCodecContext* audioContext, AVCodecContext* videoContext, int audioIndex,
                                   int videoIndex, AVStream* audioStream, AVStream* videoStream)
{
    m_audioCodecContext = audioContext;
    m_videoCodecContext = videoContext;
    m_audioStreamIndex = audioIndex;
    m_videoStreamIndex = videoIndex;
    m_audioStream = audioStream;
    m_videoStream = videoStream;
    m_frameRate = framesPerSecond(videoStream, videoContext);
    m_frameRateKnown = knownFrameRate(videoStream, videoContext);
    // A time from the previous stream must not be paired with one of this stream in
    // learnFrameRate.
    m_previousPts = AV_NOPTS_VALUE;
    // Comes last because it reads the contexts set above and may clear the audio one.
    prepareResampler();
}

// Resets the input side and checks the output side only; prepareResamplerFor builds the context
// when the first sound frame has been decoded.
void FFMPEGAVDecoder::prepareResampler()
{
    swr_free(&m_resampleContext);
    // No decoded frame has format -1, so the next one cannot match and forces a fresh setup.
    m_resampleFormat = -1;
    m_resampleRate = 0;
    m_resampleUsable = false;
    av_channel_layout_uninit(&m_resampleLayout);
    if (!m_audioCodecContext) {
        // Streams taken away between two openings keep the notice of the
        // last one; a stream without sound has nothing to say.
        if (m_videoCodecContext)
            reportSoundProblem(QString());
        return;
    }
    m_outSampleFormat = sampleFormatFor(m_outputFormat);
    if (!m_outputAvailable || m_outSampleFormat == AV_SAMPLE_FMT_NONE || m_outputFormat.channelCount() < 1) {
        if (m_outputAvailable)
            qWarning() << "Audio output format not usable, the preview plays no sound:" << m_outputFormat;
        reportSoundProblem(m_outputAvailable ? unplayableFormatText() : tr("No sound: no audio output device was found."));
        // Without a context decodePacket passes over the sound packets, while the pictures go on.
        m_audioCodecContext = nullptr;
        m_audioStreamIndex = -1;
        return;
    }
    reportSoundProblem(QString());
    // The bytes of one sample across all channels: 16-bit stereo gives 2 * 2 = 4.
    m_outFrameBytes = av_get_bytes_per_sample(m_outSampleFormat) * m_outputFormat.channelCount();
}

QString FFMPEGAVDecoder::unplayableFormatText()
{
    return tr("No sound: the sound's format cannot be played here.");
}

// Reached from setupStreams and also, through prepareResamplerFor, from the decode thread.
void FFMPEGAVDecoder::reportSoundProblem(const QString& problem)
{
    if (m_owner)
        m_owner->update_soundProblem(problem);
}

// The sound's format is that of the decoded frames: a stream opened without
// the probe tells it only with its first frame, and a camera may change it.
bool FFMPEGAVDecoder::prepareResamplerFor(const AVFrame* decoded)
{
    // A layout that gives only a channel count, or nothing, is replaced by FFmpeg's default for
    // that count, with at least one channel, so that the comparison and the resampler get a
    // definite one.
    AVChannelLayout inLayout{};
    if (decoded->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || decoded->ch_layout.nb_channels < 1)
        av_channel_layout_default(&inLayout, std::max(1, decoded->ch_layout.nb_channels));
    else
        av_channel_layout_copy(&inLayout, &decoded->ch_layout);
    // This also serves an input that failed before: the result is remembered, so its later frames
    // are dropped without another attempt or warning.
    if (decoded->format == m_resampleFormat && decoded->sample_rate == m_resampleRate
        && av_channel_layout_compare(&inLayout, &m_resampleLayout) == 0) {
        av_channel_layout_uninit(&inLayout);
        return m_resampleUsable;
    }
    swr_free(&m_resampleContext);
    av_channel_layout_uninit(&m_resampleLayout);
    // The plain struct copy hands the layout to the member, so inLayout is still read below but
    // must not be uninitialised there.
    m_resampleLayout = inLayout;
    m_resampleFormat = decoded->format;
    m_resampleRate = decoded->sample_rate;

    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, m_outputFormat.channelCount());
    // When nothing differs no context is made, and processAudioFrame takes its absence as the sign
    // to pass the samples on as they are.
    const bool unchanged = decoded->format == m_outSampleFormat && av_channel_layout_compare(&inLayout, &outLayout) == 0
        && decoded->sample_rate == m_outputFormat.sampleRate();
    bool usable = unchanged;
    if (!unchanged && decoded->sample_rate > 0) {
        swr_alloc_set_opts2(&m_resampleContext, &outLayout, m_outSampleFormat, m_outputFormat.sampleRate(), &inLayout,
                            AVSampleFormat(decoded->format), decoded->sample_rate, 0, nullptr);
        const int result = m_resampleContext ? swr_init(m_resampleContext) : AVERROR(ENOMEM);
        if (result < 0) {
            qWarning() << "SwrContext (float in) init failed: " << result;
            swr_free(&m_resampleContext);
        }
        usable = m_resampleContext != nullptr;
    }
    av_channel_layout_uninit(&outLayout);
    m_resampleUsable = usable;
    reportSoundProblem(usable ? QString() : unplayableFormatText());
    return usable;
}

void FFMPEGAVDecoder::run()
{
    // A live stream is joined between key frames: the pictures' memory is
    // readied in the wait for the next one, at the size of the last
    // pictures, or before the first at the size they will be shown at; the
    // decoder's own frames likewise.
    if (m_liveSource && m_videoCodecContext && m_owner) {
        const QSize shown = m_owner->expectedPictureSize();
        // RGB32 takes 4 bytes a pixel, so 1920 x 1080 needs 8294400 bytes.
        const qint64 bytes = m_lastPictureBytes > 0 ? m_lastPictureBytes : qint64(shown.width()) * 4 * shown.height();
        m_pictureMemory.ready(bytes, readiedPictures);
        m_frameMemory.ready(CodecFrameMemory::readiedFrames, shown);
    }
    // One frame serves the whole run; decodePacket unreferences it after each use.
    AVFrame* frame = av_frame_alloc();
    while (!m_stopRequested) {
        if (AVPacket* packet = takePacket()) {
            decodePacket(packet, frame);
            av_packet_free(&packet);
        } else if (!waitForWork()) {
            break;
        }
    }
    av_frame_free(&frame);
}

// Sleeps only if no wake came since the last call: a packet may arrive between the empty
// takePacket and this lock, and the flag keeps that wake from being lost. True does not promise a
// packet, it only sends run() back to look.
bool FFMPEGAVDecoder::waitForWork()
{
    QMutexLocker lock(&m_flagMutex);
    if (!m_stopRequested && !m_wakeRequested)
        m_wakeCondition.wait(&m_flagMutex);
    m_wakeRequested = false;
    return !m_stopRequested;
}

void FFMPEGAVDecoder::decodePacket(AVPacket* packet, AVFrame* frame)
{
    const bool isVideo = packet->stream_index == m_videoStreamIndex && m_videoCodecContext;
    const bool isAudio = !isVideo && packet->stream_index == m_audioStreamIndex && m_audioCodecContext;
    if (!isVideo && !isAudio)
        return;
    AVCodecContext* context = isVideo ? m_videoCodecContext : m_audioCodecContext;
    if (avcodec_send_packet(context, packet) < 0) {
        qDebug() << "avcodec_send_packet problem.";
        return;
    }
    // One packet may yield no frame or several, so frames are taken until the decoder has none
    // left to give.
    while (!m_stopRequested && avcodec_receive_frame(context, frame) == 0) {
        // A late live picture is decoded all the same, since later ones may refer to it; only its
        // conversion and queueing are saved. Sound is not skipped.
        if (!isVideo)
            processAudioFrame(frame);
        else if (!m_liveSource || !m_pictureQueued || !newerPictureWaiting())
            processVideoFrame(frame);
        av_frame_unref(frame);
    }
}

// The packet being decoded has already left the queue, so it does not count as newer than itself.
bool FFMPEGAVDecoder::newerPictureWaiting()
{
    QMutexLocker lock(&m_packetMutex);
    return std::any_of(m_packetQueue.cbegin(), m_packetQueue.cend(),
                       [this](const AVPacket* packet) { return packet->stream_index == m_videoStreamIndex; });
}

// The context is kept while the input's format and size stay the same. Source and target sizes are
// equal, so only the pixel format is converted. A failed creation leaves the context null, and the
// next picture tries again.
bool FFMPEGAVDecoder::prepareScaler(int format, int width, int height)
{
    if (m_scaleContext && format == m_scaleFormat && width == m_scaleWidth && height == m_scaleHeight)
        return true;
    qDebug() << "Creating new video conversion context...";
    sws_freeContext(m_scaleContext);
    // 32-bit RGB in the machine's order is QImage's RGB32: the scene graph
    // uploads it as it is, where packed 24-bit RGB was converted on the
    // render thread for every picture.
    m_scaleContext = sws_getContext(width, height, AVPixelFormat(format), width, height, AV_PIX_FMT_RGB32,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
    m_scaleFormat = format;
    m_scaleWidth = width;
    m_scaleHeight = height;
    return m_scaleContext != nullptr;
}

void FFMPEGAVDecoder::processVideoFrame(AVFrame* decoded)
{
    const int width = decoded->width;
    const int height = decoded->height;
    if (!m_owner || width <= 0 || height <= 0 || !prepareScaler(decoded->format, width, height))
        return;
    AbstractLiveStreamDecoder::FramePointer frame = m_owner->takeSpareFrame();
    if (!frame)
        frame.reset(new DecodedVideoFrame);
    // A spare frame whose image already fits is written over; new picture memory is taken only for
    // a fresh frame or after a change of size or format.
    if (frame->image.width() != width || frame->image.height() != height
        || frame->image.format() != QImage::Format_RGB32)
        frame->image = m_pictureMemory.picture(width, height);
    // The next run() sizes the memory it readies by this.
    m_lastPictureBytes = qint64(width) * 4 * height;

    // Converting straight into the image saves a copy of every picture.
    uint8_t* planes[4] = {frame->image.bits(), nullptr, nullptr, nullptr};
    // RGB32 is packed, so only the first plane is filled, with the image's own bytes per line as
    // its stride.
    int lineSizes[4] = {int(frame->image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(m_scaleContext, decoded->data, decoded->linesize, 0, height, planes, lineSizes) < 1)
        return;

    const int64_t pts = decoded->pts != AV_NOPTS_VALUE ? decoded->pts : decoded->best_effort_timestamp;
    const AVRational timeBase = m_videoStream ? m_videoStream->time_base : AVRational{0, 1};
    // Ticks times the time base give seconds: 180000 at 1/90000 is 2.0. Without a time or a valid
    // time base the picture gets 0.0.
    frame->timestamp = pts != AV_NOPTS_VALUE && isValid(timeBase)
        ? double(timeBase.num) / double(timeBase.den) * double(pts)
        : 0.0;
    if (!m_frameRateKnown)
        learnFrameRate(pts, timeBase);
    frame->frameRate = m_frameRate;
    frame->liveSource = m_liveSource;
    m_owner->queueFrame(frame);
    // Set only after queueing, so a picture that failed to convert does not use up the exception
    // made for the first one.
    m_pictureQueued = true;
}

// A stream opened without the probe: the decoder reads the rate from the
// stream's parameter set, or else two pictures' times give it.
void FFMPEGAVDecoder::learnFrameRate(int64_t pts, AVRational timeBase)
{
    if (m_videoCodecContext && isValid(m_videoCodecContext->framerate)) {
        m_frameRate = framesPerSecond(nullptr, m_videoCodecContext);
        m_frameRateKnown = true;
        return;
    }
    // Equal or falling times are passed over, which also keeps the division below from meeting
    // zero.
    if (pts != AV_NOPTS_VALUE && m_previousPts != AV_NOPTS_VALUE && pts > m_previousPts && isValid(timeBase)) {
        const double seconds = double(pts - m_previousPts) * timeBase.num / timeBase.den;
        // 3003 ticks at 1/90000 are about 0.0334 seconds; 29.97 plus 0.5 is cut to 30. A result
        // outside 1 to 240 is ignored and the next pair tried.
        const int fps = int(1.0 / seconds + 0.5);
        if (fps >= 1 && fps <= 240) {
            m_frameRate = fps;
            m_frameRateKnown = true;
        }
    }
    // A missing time is stored too, so that a gap is not taken for the length of one picture.
    m_previousPts = pts;
}

void FFMPEGAVDecoder::processAudioFrame(AVFrame* decoded)
{
    if (!prepareResamplerFor(decoded))
        return;
    const char* data = nullptr;
    int frames = 0;
    if (m_resampleContext) {
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(m_audioBuffer.data())};
        // The room is counted in samples per channel, as swr_convert expects: 384000 bytes at 4
        // bytes each hold 96000.
        const int room = m_audioBuffer.size() / m_outFrameBytes;
        frames = swr_convert(m_resampleContext, out, room, const_cast<const uint8_t**>(decoded->extended_data),
                             decoded->nb_samples);
        if (frames < 0) {
            qDebug() << "Error swr_convert.";
            return;
        }
        data = m_audioBuffer.constData();
    } else {
        data = reinterpret_cast<const char*>(decoded->data[0]);
        frames = decoded->nb_samples;
    }
    m_audioDevice->write(data, qint64(frames) * m_outFrameBytes);
    // Playback starts once the device is half full, so the output begins with a reserve. Setting
    // the flag before the signal keeps the following frames from emitting it again while it is
    // still queued.
    if (!m_audioPlaying && m_audioDevice->size() >= m_audioDevice->bufferCapacity() / 2) {
        m_audioPlaying = true;
        emit startPlayingInternalSignal();
    }
}

void FFMPEGAVDecoder::handleOutputState(AudioOutputInterface::StateType state, AudioOutputInterface::ErrorType error)
{
    qDebug() << "State: " << int(state);
    if (state == AudioOutputInterface::ST_Active) {
        m_audioPlaying = true;
        return;
    }
    // Each state but the active one clears the flag, so processAudioFrame can ask for a new start
    // once the device is half full.
    m_audioPlaying = false;
    if (m_audioOutput) {
        if (state == AudioOutputInterface::ST_Suspended)
            m_audioOutput->audioDevice()->reset();
        else
            m_audioOutput->stop();
    }
    if (error == AudioOutputInterface::ET_Underrun)
        emit playbackError();
}
