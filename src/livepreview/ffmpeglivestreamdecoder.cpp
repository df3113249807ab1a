#include "livepreview/ffmpeglivestreamdecoder.h"

#include "livepreview/ffmpegavdecoder.h"

#include <QDebug>
#include <QElapsedTimer>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// 8192 bytes missed the audio stream's parameters in about a third of the
// opens of a 2 Mbit/s camera-like stream; 32768 and more found both every time.
constexpr const char* probeSize = "65536";
constexpr const char* analyzeDuration = "1000000";
constexpr int maxFailedReads = 100;

// A file is read at the reader's pace; a network stream or a pipe runs on
// whether it is read or not.
bool isLiveSource(const AVFormatContext* input)
{
    return !input->pb || !(input->pb->seekable & AVIO_SEEKABLE_NORMAL);
}

// A live transport stream whose program table gave every stream a codec.
bool canSkipStreamProbe(const AVFormatContext* input)
{
    if (!isLiveSource(input) || !input->iformat || std::strcmp(input->iformat->name, "mpegts") != 0)
        return false;
    bool video = false;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* parameters = input->streams[i]->codecpar;
        if (parameters->codec_type != AVMEDIA_TYPE_VIDEO && parameters->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        if (parameters->codec_id == AV_CODEC_ID_NONE)
            return false;
        video = video || parameters->codec_type == AVMEDIA_TYPE_VIDEO;
    }
    return video;
}

// Without the probe FFmpeg's stream choice passes over every audio stream
// (it wants their sample rate); the first one with a decoder is taken.
int firstAudioStream(const AVFormatContext* input)
{
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* parameters = input->streams[i]->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_AUDIO && avcodec_find_decoder(parameters->codec_id))
            return int(i);
    }
    return AVERROR_STREAM_NOT_FOUND;
}

// The scheme and host of a URL as FFmpeg's own protocols read it; a path has
// neither.
struct UrlPlace
{
    QByteArray scheme;
    QByteArray host;

    static UrlPlace of(const char* url)
    {
        char scheme[32] = {};
        char authorization[256] = {};
        char host[256] = {};
        char path[8] = {};
        int port = -1;
        av_url_split(scheme, sizeof scheme, authorization, sizeof authorization, host, sizeof host, &port, path,
                     sizeof path, url);
        return {QByteArray(scheme).toLower(), QByteArray(host).toLower()};
    }
};

} // namespace

// One opening of the source and everything made for it.
struct FFMPEGLiveStreamDecoder::Cycle
{
    FFMPEGAVDecoder* avDecoder = nullptr;
    AVFormatContext* input = nullptr;
    AVCodecContext* audioContext = nullptr;
    AVCodecContext* videoContext = nullptr;
    int audio = -1;
    int video = -1;
    // The stream probe ran; without it stream parameters are known only
    // once decoded.
    bool probed = true;
    // Where the source is: every other URL the demuxer opens (a playlist's
    // segments, its keys) must be there too.
    UrlPlace source;
    FFMPEGLiveStreamDecoder* reader = nullptr;
    decltype(AVFormatContext::io_open) defaultOpen = nullptr;
    // A URL elsewhere that the demuxer asked for; empty while none was.
    QString refusedUrl;

    explicit Cycle(FFMPEGAVDecoder* decoder) : avDecoder(decoder) {}
    Cycle(const Cycle&) = delete;
    Cycle& operator=(const Cycle&) = delete;
    ~Cycle()
    {
        // The decode thread may still be inside these contexts: it ends first.
        avDecoder->stopAndWait();
        avDecoder->clearPackets();
        avDecoder->setupStreams(nullptr, nullptr, -1, -1, nullptr, nullptr);
        avcodec_free_context(&audioContext);
        avcodec_free_context(&videoContext);
        if (input)
            avformat_close_input(&input);
    }
};

FFMPEGLiveStreamDecoder::FFMPEGLiveStreamDecoder(QObject* parent)
    : AbstractLiveStreamDecoder(parent)
{
    static std::once_flag networkReady;
    std::call_once(networkReady, [] {
        avformat_network_init();
        // Joining a running stream between key frames makes the H.264 decoder
        // complain about every slice until the next one; that is expected.
        av_log_set_level(AV_LOG_FATAL);
    });
    m_avDecoder = new FFMPEGAVDecoder(this, nullptr);
    auto log = [](const QString& message) { qDebug().noquote() << message; };
    connect(this, &AbstractLiveStreamDecoder::fileProcessingError, this, log);
    connect(this, &AbstractLiveStreamDecoder::fileProcessingWarning, this, log);
}

FFMPEGLiveStreamDecoder::~FFMPEGLiveStreamDecoder()
{
    requestEnd();
    wait();
    delete m_avDecoder;
}

void FFMPEGLiveStreamDecoder::setSourceUrl(const QString& url)
{
    QMutexLocker lock(&m_mutex);
    m_sourceUrl = url;
    if (isRunning())
        qWarning() << "Setting the source url while the thread is running will have no effect.";
}

QString FFMPEGLiveStreamDecoder::sourceUrl() const
{
    QMutexLocker lock(&m_mutex);
    return m_sourceUrl;
}

bool FFMPEGLiveStreamDecoder::update_sleepTime(unsigned long sleepTime)
{
    if (m_sleepTime.exchange(sleepTime) == sleepTime)
        return false;
    emit sleepTimeChanged(sleepTime);
    return true;
}

void FFMPEGLiveStreamDecoder::startDecoding()
{
    QMutexLocker lock(&m_mutex);
    m_stopRequested = false;
    if (m_accepting) {
        m_wakeRequested = true;
        m_wakeCondition.wakeAll();
        return;
    }
    m_wakeRequested = false;
    lock.unlock();
    // A thread that has already decided to end is let finish, so that this
    // start is not lost in its last steps.
    wait();
    lock.relock();
    m_accepting = true;
    start(QThread::NormalPriority);
}

void FFMPEGLiveStreamDecoder::stopDecoding()
{
    m_avDecoder->stopDecodingThread();
    requestEnd();
}

void FFMPEGLiveStreamDecoder::requestEnd()
{
    QMutexLocker lock(&m_mutex);
    m_stopRequested = true;
    m_wakeRequested = true;
    m_wakeCondition.wakeAll();
}

QByteArray FFMPEGLiveStreamDecoder::allowedProtocols(const QString& url)
{
    const QByteArray scheme = UrlPlace::of(url.toLocal8Bit().constData()).scheme;
    if (scheme.isEmpty())
        return QByteArrayLiteral("file");
    if (scheme == "http")
        return QByteArrayLiteral("http,tcp");
    if (scheme == "https")
        return QByteArrayLiteral("https,tls,tcp");
    return scheme;
}

// Every URL the demuxer opens comes through here, the source itself first;
// a playlist naming another host would send the program wherever its author
// chose.
int FFMPEGLiveStreamDecoder::openNested(AVFormatContext* input, AVIOContext** io, const char* url, int flags,
                                        AVDictionary** options)
{
    auto* cycle = static_cast<Cycle*>(input->opaque);
    const UrlPlace place = UrlPlace::of(url);
    if (place.scheme != cycle->source.scheme || place.host != cycle->source.host) {
        if (cycle->refusedUrl.isEmpty())
            cycle->refusedUrl = QString::fromLocal8Bit(url);
        // The demuxer would go on to the playlist's next entry, and the
        // next: the stream ends here.
        cycle->reader->m_sourceRefused = true;
        return AVERROR(EPERM);
    }
    // FFmpeg's HTTP follows a redirect by itself, past this check: the
    // camera's own place answers, or nothing does.
    if (options && place.scheme.startsWith("http"))
        av_dict_set(options, "max_redirects", "0", 0);
    return cycle->defaultOpen(input, io, url, flags, options);
}

int FFMPEGLiveStreamDecoder::interruptCallback(void* decoder)
{
    auto* self = static_cast<FFMPEGLiveStreamDecoder*>(decoder);
    return self->m_stopRequested || self->m_wakeRequested || self->m_sourceRefused;
}

void FFMPEGLiveStreamDecoder::run()
{
    update_decodingState(DS_Idle);
    for (;;) {
        while (!m_stopRequested && runCycle() == CycleEnd::Restart) {
        }
        update_decodingState(DS_Idle);
        update_soundProblem(QString());
        QMutexLocker lock(&m_mutex);
        if (m_stopRequested || !m_wakeRequested) {
            m_accepting = false;
            return;
        }
        // A start came in while this run was ending.
        m_wakeRequested = false;
    }
}

void FFMPEGLiveStreamDecoder::reportUnlessStopping(const QString& error)
{
    // A failure caused by a stop or a restart is no failure of the stream.
    if (!m_stopRequested && !m_wakeRequested)
        emit fileProcessingError(error);
}

FFMPEGLiveStreamDecoder::CycleEnd FFMPEGLiveStreamDecoder::runCycle()
{
    Cycle cycle(m_avDecoder);
    if (!openInput(cycle))
        return cycle.refusedUrl.isEmpty() ? endAfterFailure() : endAfterRefusal(cycle);
    chooseStreams(cycle);
    if (cycle.audio >= 0)
        openAudioDecoder(cycle);
    if (cycle.video >= 0)
        openVideoDecoder(cycle);
    if (std::max(cycle.audio, cycle.video) < 0 || std::min(cycle.audio, cycle.video) < -1
        || cycle.input->nb_streams == 0) {
        reportUnlessStopping(tr("No video stream found. Please retry to start the preview."));
        return endAfterFailure();
    }
    AVStream* const* streams = cycle.input->streams;
    m_avDecoder->setupStreams(cycle.audio >= 0 ? cycle.audioContext : nullptr,
                              cycle.video >= 0 ? cycle.videoContext : nullptr, cycle.audio, cycle.video,
                              cycle.audio >= 0 ? streams[cycle.audio] : nullptr,
                              cycle.video >= 0 ? streams[cycle.video] : nullptr);
    m_avDecoder->setLiveSource(isLiveSource(cycle.input));
    m_avDecoder->startDecodingThread();
    update_decodingState(DS_Decoding);
    const bool lost = readPackets(cycle);
    if (!cycle.refusedUrl.isEmpty())
        return endAfterRefusal(cycle);
    if (lost)
        update_decodingState(DS_StreamLost);
    return waitForRequest();
}

// Opening the stream again would only ask for the same place again.
FFMPEGLiveStreamDecoder::CycleEnd FFMPEGLiveStreamDecoder::endAfterRefusal(const Cycle& cycle)
{
    if (!m_stopRequested && !m_wakeRequested) {
        const UrlPlace refused = UrlPlace::of(cycle.refusedUrl.toLocal8Bit().constData());
        // Named by its host, or whole where the host is the stream's own and
        // only the kind of transfer differs.
        const bool otherHost = !refused.host.isEmpty() && refused.host != cycle.source.host;
        const QString elsewhere = otherHost ? QString::fromLocal8Bit(refused.host) : cycle.refusedUrl;
        const QString own =
            cycle.source.host.isEmpty() ? tr("this computer") : QString::fromLocal8Bit(cycle.source.host);
        emit sourceRefused(tr("The stream names a source at %1, not at the address of the stream (%2); it was not "
                              "opened.")
                               .arg(elsewhere, own));
    }
    return endAfterFailure();
}

// An error ends the thread, unless it came from a restart asked for meanwhile.
FFMPEGLiveStreamDecoder::CycleEnd FFMPEGLiveStreamDecoder::endAfterFailure()
{
    QMutexLocker lock(&m_mutex);
    if (m_stopRequested || !m_wakeRequested)
        return CycleEnd::Finished;
    m_wakeRequested = false;
    return CycleEnd::Restart;
}

FFMPEGLiveStreamDecoder::CycleEnd FFMPEGLiveStreamDecoder::waitForRequest()
{
    QMutexLocker lock(&m_mutex);
    if (!m_stopRequested && !m_wakeRequested)
        m_wakeCondition.wait(&m_mutex);
    if (m_stopRequested)
        return CycleEnd::Finished;
    m_wakeRequested = false;
    return CycleEnd::Restart;
}

bool FFMPEGLiveStreamDecoder::openInput(Cycle& cycle)
{
    const QString url = sourceUrl();
    const QByteArray timeout = QByteArray::number(qint64(m_streamTimeoutMs) * 1000);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "timeout", timeout.constData(), 0);
    av_dict_set(&options, "flush_packets", "1", 0);
    // noparse: the H.264 parser only knows a picture has ended when the next
    // one begins, which held every picture back by two frame times.
    // No "nobuffer": it only makes the stream probe throw away what it read,
    // and that is often the key frame with the parameter sets, so the first
    // picture had to wait for the next key frame, a second or more later.
    // The decode thread catches up with the probe's backlog instead.
    av_dict_set(&options, "fflags", "noparse", 0);
    av_dict_set(&options, "probesize", probeSize, 0);
    av_dict_set(&options, "analyzeduration", analyzeDuration, 0);
    av_dict_set(&options, "buffer_size", "1024000", 0);
    av_dict_set(&options, "protocol_whitelist", allowedProtocols(url).constData(), 0);

    // In place before the open, so that a stop gives up a hanging open at once.
    cycle.input = avformat_alloc_context();
    cycle.input->interrupt_callback.callback = &FFMPEGLiveStreamDecoder::interruptCallback;
    cycle.input->interrupt_callback.opaque = this;
    m_sourceRefused = false;
    cycle.source = UrlPlace::of(url.toLocal8Bit().constData());
    cycle.reader = this;
    cycle.defaultOpen = cycle.input->io_open;
    cycle.input->opaque = &cycle;
    cycle.input->io_open = &FFMPEGLiveStreamDecoder::openNested;
    int result = avformat_open_input(&cycle.input, url.toLocal8Bit().constData(), nullptr, &options);
    av_dict_free(&options);
    if (result != 0 && cycle.refusedUrl.isEmpty()) {
        reportUnlessStopping(tr("Error open source file: %1, '%2'. Please make sure that the firewall does not "
                                "block the stream. Also, some camera models cannot run live streaming and live "
                                "preview at the same time.")
                                 .arg(result)
                                 .arg(url));
        return false;
    }
    if (result != 0)
        return false;
    // A transport stream names its streams' codecs in its program table,
    // which the open has read already. Its probe never ends early, since a
    // transport stream may add streams at any time: it read on to the probe
    // limits, up to a second after the key frame, before the first picture.
    // The decoders learn the picture size and the sound format from the
    // stream itself.
    if (canSkipStreamProbe(cycle.input)) {
        cycle.probed = false;
        return true;
    }
    result = avformat_find_stream_info(cycle.input, nullptr);
    if (result < 0 && !cycle.refusedUrl.isEmpty())
        return false;
    if (result < 0) {
        reportUnlessStopping(tr("Error finding stream information: %1 (stream count: %2).")
                                 .arg(result)
                                 .arg(cycle.input->nb_streams));
        return false;
    }
    return true;
}

void FFMPEGLiveStreamDecoder::chooseStreams(Cycle& cycle)
{
    cycle.audio = av_find_best_stream(cycle.input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (cycle.audio == AVERROR_STREAM_NOT_FOUND && !cycle.probed)
        cycle.audio = firstAudioStream(cycle.input);
    if (cycle.audio < 0) {
        emit fileProcessingWarning(tr("The stream does not contain audio data."));
        if (cycle.audio == AVERROR_STREAM_NOT_FOUND)
            cycle.audio = -1;
    }
    cycle.video = av_find_best_stream(cycle.input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (cycle.video == AVERROR_STREAM_NOT_FOUND) {
        cycle.video = -1;
    } else if (cycle.video >= 0 && (cycle.input->streams[cycle.video]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        emit fileProcessingWarning(tr("The file does not contain video data."));
        cycle.video = -1;
    }
    qDebug("Stream indices: A: %d, V: %d, total: %d", cycle.audio, cycle.video, int(cycle.input->nb_streams));
}

void FFMPEGLiveStreamDecoder::openAudioDecoder(Cycle& cycle)
{
    const AVCodecParameters* parameters = cycle.input->streams[cycle.audio]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) {
        emit fileProcessingWarning(tr("Could not find an audio decoder for the audio file."));
        cycle.audio = -1;
        return;
    }
    cycle.audioContext = avcodec_alloc_context3(codec);
    if (avcodec_parameters_to_context(cycle.audioContext, parameters) < 0)
        qWarning() << "Error avcodec_parameters_to_context";
    if (cycle.audioContext->sample_fmt != AV_SAMPLE_FMT_S16)
        cycle.audioContext->request_sample_fmt = AV_SAMPLE_FMT_S16;
    cycle.audioContext->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    const int result = avcodec_open2(cycle.audioContext, codec, nullptr);
    if (result < 0) {
        emit fileProcessingWarning(tr("Error opening audio codec: %1.").arg(result));
        cycle.audio = -1;
    }
}

void FFMPEGLiveStreamDecoder::openVideoDecoder(Cycle& cycle)
{
    const AVCodecParameters* parameters = cycle.input->streams[cycle.video]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) {
        emit fileProcessingWarning(tr("Could not find an video decoder for the audio file."));
        cycle.video = -1;
        return;
    }
    cycle.videoContext = avcodec_alloc_context3(codec);
    if (avcodec_parameters_to_context(cycle.videoContext, parameters) < 0) {
        qWarning() << "Error avcodec_parameters_to_context";
        cycle.video = -1;
        return;
    }
    // Frame threads hold back one picture per thread; slice threads do not.
    // The stream is read unparsed (a picture per transport packet, see the
    // open options), so the decoder must accept a picture split over packets.
    cycle.videoContext->thread_type = FF_THREAD_SLICE;
    cycle.videoContext->flags |= AV_CODEC_FLAG_LOW_DELAY;
    cycle.videoContext->flags2 |= AV_CODEC_FLAG2_CHUNKS;
    m_avDecoder->frameMemory().attach(cycle.videoContext);
    const int result = avcodec_open2(cycle.videoContext, codec, nullptr);
    if (result < 0) {
        emit fileProcessingWarning(tr("Error opening video codec: %1.").arg(result));
        cycle.video = -1;
    }
}

// Returns true when the stream was lost: reads kept failing, or nothing
// arrived for longer than the stream time-out.
bool FFMPEGLiveStreamDecoder::readPackets(const Cycle& cycle)
{
    int failedReads = 0;
    QElapsedTimer sinceLastPacket;
    sinceLastPacket.start();
    while (!m_stopRequested && !m_wakeRequested && cycle.refusedUrl.isEmpty()) {
        AVPacket* packet = av_packet_alloc();
        if (av_read_frame(cycle.input, packet) < 0) {
            av_packet_free(&packet);
            if (m_stopRequested || m_wakeRequested)
                return false;
            if (failedReads == maxFailedReads || sinceLastPacket.elapsed() >= m_streamTimeoutMs)
                return true;
            ++failedReads;
            continue;
        }
        failedReads = 0;
        sinceLastPacket.restart();
        if (packet->stream_index == cycle.audio && disableAudio()) {
            av_packet_free(&packet);
            continue;
        }
        m_avDecoder->enqueuePacket(packet);
        if (const unsigned long sleep = m_sleepTime)
            QThread::msleep(sleep);
    }
    return false;
}
