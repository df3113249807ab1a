/*
 * Puts a mutex around reads, writes, clearing and resizing of an audio ring. QIODevice's public
 * read and write calls end in readData() and writeData(). When the ring holds too little, a read
 * either returns what there is or, with m_fillOnUnderrun set, pads with silence and signals the
 * under-run.
 */
#include "livepreview/audiobufferdevice.h"

#include "livepreview/audioringbuffer.h"

#include <algorithm>
#include <climits>
#include <cstring>

AudioBufferDevice::AudioBufferDevice(int capacity, bool fillOnUnderrun, QObject* parent, int frameBytes)
    : QIODevice(parent)
    , m_ring(new AudioRingBuffer(capacity, frameBytes))
    , m_fillOnUnderrun(fillOnUnderrun)
{
}

AudioBufferDevice::~AudioBufferDevice()
{
    delete m_ring;
}

bool AudioBufferDevice::isSequential() const
{
    return true;
}

bool AudioBufferDevice::reset()
{
    QMutexLocker lock(&m_mutex);
    m_ring->clear();
    return true;
}

qint64 AudioBufferDevice::bytesAvailable() const
{
    return m_ring->bytesUsed();
}

qint64 AudioBufferDevice::bytesToWrite() const
{
    return 0;
}

int AudioBufferDevice::bufferCapacity() const
{
    return m_ring->capacity();
}

int AudioBufferDevice::frameBytes() const
{
    return m_ring->frameBytes();
}

void AudioBufferDevice::setFillOnUnderrun(bool fill)
{
    QMutexLocker lock(&m_mutex);
    m_fillOnUnderrun = fill;
}

void AudioBufferDevice::resizeBuffer(int bytes)
{
    QMutexLocker lock(&m_mutex);
    m_ring->resize(bytes);
}

qint64 AudioBufferDevice::readData(char* data, qint64 maxSize)
{
    // The ring counts in int, so a larger request is cut to INT_MAX and a negative one becomes 0.
    const int wanted = int(std::min<qint64>(std::max<qint64>(maxSize, 0), INT_MAX));
    QMutexLocker lock(&m_mutex);
    if (!m_fillOnUnderrun || m_ring->bytesUsed() >= wanted)
        return m_ring->read(data, wanted);

    // Silence fills the gap in whole frames, so the samples that follow stay
    // on their channels.
    const int frame = m_ring->frameBytes();
    const int buffered = m_ring->bytesUsed();
    // With 4-byte frames, 16 bytes wanted and 10 buffered, the gap of 6 is 2 short of whole
    // frames: 8 bytes are read, 8 are silence, and 2 stay in the ring. The outer modulo gives 0
    // when the gap is already whole.
    const int misalignment = (frame - (wanted - buffered) % frame) % frame;
    const int n = m_ring->read(data, std::max(0, buffered - misalignment));
    std::memset(data + n, 0, size_t(wanted - n));
    // The mutex is not recursive, so it is released before a directly connected slot might call
    // reset() or resizeBuffer().
    lock.unlock();
    emit bufferUnderrun();
    return wanted;
}

qint64 AudioBufferDevice::writeData(const char* data, qint64 size)
{
    QMutexLocker lock(&m_mutex);
    return m_ring->write(data, int(std::min<qint64>(std::max<qint64>(size, 0), INT_MAX)));
}
