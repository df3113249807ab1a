#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>

#include "livepreview/audiooutputinterface.h"
#include "livepreview/codecframememory.h"
#include "livepreview/picturememory.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/rational.h>
#include <libavutil/samplefmt.h>
}

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;
struct SwsContext;
class AbstractLiveStreamDecoder;
class AudioBufferDevice;

// The decode thread: decodes the packets the stream reader hands over, puts
// RGB pictures on its owner's frame queue and writes the sound into the
// audio output's ring.
class FFMPEGAVDecoder : public QThread
{
    Q_OBJECT
public:
    using AudioOutputFactory = std::function<AudioOutputInterface*(QObject* parent)>;
    // Tests replace the platform output; an empty factory restores it.
    static void setAudioOutputFactory(AudioOutputFactory factory);

    static constexpr int maxQueuedPackets = 128;
    // The first picture and the one decoded while the first is on the screen.
    static constexpr int readiedPictures = 2;

    FFMPEGAVDecoder(AbstractLiveStreamDecoder* owner, QObject* parent);
    ~FFMPEGAVDecoder() override;

    void startDecodingThread();
    void stopDecodingThread();
    // Stops the thread and returns once it has ended, so that the streams
    // handed over may be freed or replaced.
    void stopAndWait();
    void enqueuePacket(AVPacket* packet);
    void clearPackets();
    void setupStreams(AVCodecContext* audioContext, AVCodecContext* videoContext, int audioIndex,
                      int videoIndex, AVStream* audioStream, AVStream* videoStream);
    // Set while the thread is stopped. A live source's pictures are shown
    // only when no newer picture already waits: the video item shows one
    // frame per repaint, so a backlog (the one the stream probe leaves, or
    // a burst after a stall) would otherwise keep the picture behind for good.
    // The first picture of a start is shown all the same: on a loaded
    // machine newer pictures can wait behind each one for as long as a key
    // frame interval, and the join would show nothing until the next key
    // frame's pictures.
    void setLiveSource(bool live) { m_liveSource = live; }

    AudioOutputInterface* audioOutput() const { return m_audioOutput; }
    const PictureMemory& pictureMemory() const { return m_pictureMemory; }
    // The video decoder's own frames; the stream reader attaches each new
    // video decoder to it.
    CodecFrameMemory& frameMemory() { return m_frameMemory; }
    // Packets dropped because the queue was full, since construction.
    int droppedPackets() const { return m_droppedPackets; }

signals:
    void stopPlayingInternalSignal();
    void startPlayingInternalSignal();
    void playbackError();

protected:
    void run() override;

private:
    void requestStop();
    AVPacket* takePacket();
    bool waitForWork();
    void decodePacket(AVPacket* packet, AVFrame* frame);
    bool newerPictureWaiting();
    void processVideoFrame(AVFrame* frame);
    void processAudioFrame(AVFrame* frame);
    bool prepareScaler(int format, int width, int height);
    void prepareResampler();
    static QString unplayableFormatText();
    void reportSoundProblem(const QString& problem);
    bool prepareResamplerFor(const AVFrame* decoded);
    void learnFrameRate(int64_t pts, AVRational timeBase);
    void handleOutputState(AudioOutputInterface::StateType state, AudioOutputInterface::ErrorType error);

    std::atomic_bool m_stopRequested{false};
    std::atomic_bool m_wakeRequested{false};
    QMutex m_flagMutex;
    QWaitCondition m_wakeCondition;
    QList<AVPacket*> m_packetQueue;
    QMutex m_packetMutex;
    std::atomic_int m_droppedPackets{0};

    AVCodecContext* m_audioCodecContext = nullptr;
    int m_audioStreamIndex = -1;
    AVStream* m_audioStream = nullptr;
    AVCodecContext* m_videoCodecContext = nullptr;
    int m_videoStreamIndex = -1;
    AVStream* m_videoStream = nullptr;
    int m_frameRate = 30;
    bool m_frameRateKnown = false;
    int64_t m_previousPts = INT64_MIN; // AV_NOPTS_VALUE
    bool m_liveSource = false;
    // A picture went to the owner's queue since the last start.
    std::atomic_bool m_pictureQueued{false};

    PictureMemory m_pictureMemory;
    CodecFrameMemory m_frameMemory;
    qint64 m_lastPictureBytes = 0;

    SwsContext* m_scaleContext = nullptr;
    int m_scaleFormat = -1;
    int m_scaleWidth = -1;
    int m_scaleHeight = -1;

    SwrContext* m_resampleContext = nullptr;
    // The input the resampler was made for. Frames of an input it cannot
    // convert are dropped, with one warning.
    int m_resampleFormat = -1;
    int m_resampleRate = 0;
    AVChannelLayout m_resampleLayout{};
    bool m_resampleUsable = false;
    AVSampleFormat m_outSampleFormat = AV_SAMPLE_FMT_S16;
    int m_outFrameBytes = 4;
    QByteArray m_audioBuffer;
    QPointer<AudioOutputInterface> m_audioOutput;
    // Read by the decode thread; the output itself lives on the GUI thread.
    QAudioFormat m_outputFormat;
    bool m_outputAvailable = false;
    AudioBufferDevice* m_audioDevice = nullptr;
    QPointer<AbstractLiveStreamDecoder> m_owner;
    std::atomic_bool m_audioPlaying{false};
};
