#pragma once

#include "livepreview/decodedvideoframe.h"

#include <QList>
#include <QMutex>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QThread>

#include <algorithm>
#include <atomic>

// The live-stream decoder as cameras and the video item see it. It holds the
// exchange of decoded pictures between the decode thread and the video item.
class AbstractLiveStreamDecoder : public QThread
{
    Q_OBJECT
    Q_PROPERTY(DecodingState decodingState READ decodingState NOTIFY decodingStateChanged)
    Q_PROPERTY(bool disableAudio READ disableAudio NOTIFY disableAudioChanged)
    // Why the running preview plays no sound, in one line; empty while it
    // plays sound, has none to play or is stopped.
    Q_PROPERTY(QString soundProblem READ soundProblem NOTIFY soundProblemChanged)
public:
    // DS_StreamLost: the stream stopped delivering; startDecoding opens it anew.
    enum DecodingState { DS_Idle = 0, DS_Decoding = 1, DS_StreamLost = 2 };
    Q_ENUM(DecodingState)

    using FramePointer = QSharedPointer<DecodedVideoFrame>;
    static constexpr int maxQueuedFrames = 25;
    static constexpr int maxPooledFrames = 10;

    explicit AbstractLiveStreamDecoder(QObject* parent);
    ~AbstractLiveStreamDecoder() override;

    DecodingState decodingState() const { return m_decodingState; }
    bool disableAudio() const { return m_disableAudio; }
    QString soundProblem() const;

    // Decode thread side: append a frame, trimming the oldest beyond the bound.
    void queueFrame(const FramePointer& frame);
    // Decode thread side: a pooled frame, or null when the pool is empty.
    FramePointer takeSpareFrame();

    // The size, in device pixels, the video item shows pictures at: the
    // decoder readies memory for pictures of about that size before the
    // first one. Set from the scene graph's thread.
    void setExpectedPictureSize(const QSize& size)
    {
        m_expectedPictureSize = (quint64(quint32(std::max(0, size.width()))) << 32) | quint32(std::max(0, size.height()));
    }
    QSize expectedPictureSize() const
    {
        const quint64 packed = m_expectedPictureSize;
        return QSize(int(packed >> 32), int(packed & 0xffffffffu));
    }

    // The video item reaches the exchange through these.
    QList<FramePointer>& frameQueue() { return m_frameQueue; }
    QMutex& queueMutex() { return m_queueMutex; }
    QList<FramePointer>& sparePool() { return m_sparePool; }
    QMutex& poolMutex() { return m_poolMutex; }

signals:
    void decodingStateChanged(AbstractLiveStreamDecoder::DecodingState decodingState);
    // Emitted on the decode thread when a picture of a live source was queued.
    void liveFrameQueued();
    void disableAudioChanged(bool disableAudio);
    // Emitted on the stream reader's thread.
    void soundProblemChanged(QString soundProblem);
    void fileProcessingError(QString message);
    void fileProcessingWarning(QString message);
    // The stream named a source it may not open (another host, another kind
    // of transfer), and the preview ended; emitted on the reader's thread.
    void sourceRefused(QString message);

public slots:
    bool update_decodingState(AbstractLiveStreamDecoder::DecodingState decodingState);
    bool update_disableAudio(bool disableAudio);
    bool update_soundProblem(const QString& soundProblem);
    virtual void startDecoding() = 0;
    virtual void stopDecoding() = 0;

private:
    std::atomic<DecodingState> m_decodingState{DS_Idle};
    std::atomic_bool m_disableAudio{false};
    std::atomic<quint64> m_expectedPictureSize{0};
    QString m_soundProblem;
    mutable QMutex m_soundProblemMutex;
    QList<FramePointer> m_frameQueue;
    QMutex m_queueMutex;
    QList<FramePointer> m_sparePool;
    QMutex m_poolMutex;
};

Q_DECLARE_METATYPE(AbstractLiveStreamDecoder::DecodingState)
