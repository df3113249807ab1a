#pragma once

#include "livepreview/abstractlivestreamdecoder.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>

class FFMPEGAVDecoder;
struct AVDictionary;
struct AVFormatContext;
struct AVIOContext;

// The stream reader: opens the camera's stream, picks its audio and video
// streams and hands every packet to the decode thread.
class FFMPEGLiveStreamDecoder : public AbstractLiveStreamDecoder
{
    Q_OBJECT
    Q_PROPERTY(unsigned long sleepTime READ sleepTime NOTIFY sleepTimeChanged)
public:
    explicit FFMPEGLiveStreamDecoder(QObject* parent = nullptr);
    ~FFMPEGLiveStreamDecoder() override;

    unsigned long sleepTime() const { return m_sleepTime; }
    void setSourceUrl(const QString& url);
    QString sourceUrl() const;
    // How long the stream may stay silent before it counts as lost.
    void setStreamTimeout(int milliseconds) { m_streamTimeoutMs = milliseconds; }
    FFMPEGAVDecoder* avDecoder() const { return m_avDecoder; }

    static int interruptCallback(void* decoder);
    // The transfers a source may use: only those of its own kind.
    static QByteArray allowedProtocols(const QString& url);

signals:
    void sleepTimeChanged(unsigned long sleepTime);

public slots:
    bool update_sleepTime(unsigned long sleepTime);
    void startDecoding() override;
    void stopDecoding() override;

protected:
    void run() override;

private:
    struct Cycle;
    enum class CycleEnd { Finished, Restart };

    CycleEnd runCycle();
    bool openInput(Cycle& cycle);
    static int openNested(AVFormatContext* input, AVIOContext** io, const char* url, int flags, AVDictionary** options);
    CycleEnd endAfterRefusal(const Cycle& cycle);
    void chooseStreams(Cycle& cycle);
    void openAudioDecoder(Cycle& cycle);
    void openVideoDecoder(Cycle& cycle);
    bool readPackets(const Cycle& cycle);
    CycleEnd waitForRequest();
    CycleEnd endAfterFailure();
    void reportUnlessStopping(const QString& error);
    void requestEnd();

    std::atomic_ulong m_sleepTime{0};
    std::atomic_bool m_stopRequested{false};
    std::atomic_bool m_wakeRequested{false};
    // The running cycle's stream named a place it may not open.
    std::atomic_bool m_sourceRefused{false};
    std::atomic_int m_streamTimeoutMs{5000};
    mutable QMutex m_mutex;
    // Under m_mutex: the running thread still takes restarts.
    bool m_accepting = false;
    QWaitCondition m_wakeCondition;
    QString m_sourceUrl;
    FFMPEGAVDecoder* m_avDecoder;
};
