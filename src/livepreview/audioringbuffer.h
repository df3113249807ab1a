#pragma once

#include <QByteArray>
#include <QMutex>

// A fixed-capacity byte ring shared by the decode thread (writer) and the
// platform audio output (reader). Writes accept whole sample frames only, so
// that a full ring never splits a frame and shifts the channels.
class AudioRingBuffer
{
public:
    explicit AudioRingBuffer(int capacity, int frameBytes = 1);
    virtual ~AudioRingBuffer() = default;

    int read(char* destination, int length);
    int write(const char* source, int length);
    void clear();
    void resize(int newCapacity);

    int bytesUsed() const;
    int capacity() const;
    int frameBytes() const { return m_frameBytes; }

private:
    int alignedCapacity(int requested) const;

    QByteArray m_storage;
    int m_frameBytes;
    int m_capacity = 0;
    int m_readPos = 0;
    int m_writePos = 0;
    int m_used = 0;
    mutable QMutex m_mutex;
};
