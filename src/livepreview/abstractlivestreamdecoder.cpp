/*
 * Passes decoded frames, flags and the sound message between threads, with a mutex for each list
 * and for the message, and atomics for the flags. Frames join the queue at its end, and spare ones
 * leave the pool from its front. The update methods store a value, then signal and return true
 * only if it changed.
 */
#include "livepreview/abstractlivestreamdecoder.h"

AbstractLiveStreamDecoder::AbstractLiveStreamDecoder(QObject* parent)
    : QThread(parent)
{
    // Queued connections between threads need the type registered to carry it as an argument.
    qRegisterMetaType<AbstractLiveStreamDecoder::DecodingState>("AbstractLiveStreamDecoder::DecodingState");
}

AbstractLiveStreamDecoder::~AbstractLiveStreamDecoder() = default;

void AbstractLiveStreamDecoder::queueFrame(const FramePointer& frame)
{
    {
        QMutexLocker lock(&m_queueMutex);
        m_frameQueue.append(frame);
        // A 26th frame pushes out the oldest, so a slow reader loses old pictures instead of
        // falling further behind.
        while (m_frameQueue.size() > maxQueuedFrames)
            m_frameQueue.removeFirst();
    }
    // Emitted after the lock is released, so a directly connected slot can lock the queue.
    if (frame && frame->liveSource)
        emit liveFrameQueued();
}

AbstractLiveStreamDecoder::FramePointer AbstractLiveStreamDecoder::takeSpareFrame()
{
    QMutexLocker lock(&m_poolMutex);
    return m_sparePool.isEmpty() ? FramePointer() : m_sparePool.takeFirst();
}

bool AbstractLiveStreamDecoder::update_decodingState(AbstractLiveStreamDecoder::DecodingState decodingState)
{
    // One atomic step stores the new value and returns the old, so two threads setting the same
    // value cause one signal.
    if (m_decodingState.exchange(decodingState) == decodingState)
        return false;
    emit decodingStateChanged(decodingState);
    return true;
}

bool AbstractLiveStreamDecoder::update_disableAudio(bool disableAudio)
{
    if (m_disableAudio.exchange(disableAudio) == disableAudio)
        return false;
    emit disableAudioChanged(disableAudio);
    return true;
}

QString AbstractLiveStreamDecoder::soundProblem() const
{
    QMutexLocker lock(&m_soundProblemMutex);
    return m_soundProblem;
}

bool AbstractLiveStreamDecoder::update_soundProblem(const QString& soundProblem)
{
    {
        QMutexLocker lock(&m_soundProblemMutex);
        if (m_soundProblem == soundProblem)
            return false;
        m_soundProblem = soundProblem;
    }
    // The mutex is free again here, since a directly connected slot may call soundProblem(), which
    // locks it.
    emit soundProblemChanged(soundProblem);
    return true;
}

