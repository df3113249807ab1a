/*
 * Copies bytes into and out of a circular buffer described by a read position, a write position
 * and a count of used bytes. Each operation that touches them holds one mutex throughout, so
 * reader and writer may run on different threads. Neither side waits for data or room: both return
 * the number of bytes moved, which may be less than asked.
 */
#include "livepreview/audioringbuffer.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

AudioRingBuffer::AudioRingBuffer(int capacity, int frameBytes)
    : m_frameBytes(std::max(1, frameBytes))
{
    m_capacity = alignedCapacity(capacity);
    m_storage.resize(m_capacity);
}

// Rounds down to whole frames: 10 bytes with 4-byte frames give 8, and a negative request gives 0.
int AudioRingBuffer::alignedCapacity(int requested) const
{
    return std::max(0, requested) / m_frameBytes * m_frameBytes;
}

int AudioRingBuffer::read(char* destination, int length)
{
    if (length <= 0)
        return 0;
    QMutexLocker lock(&m_mutex);
    int total = 0;
    // A read that wraps takes two passes. With zero capacity m_used is 0 too, so the modulo is not
    // reached.
    while (length > 0 && m_used > 0) {
        const int chunk = std::min({length, m_used, m_capacity - m_readPos});
        std::memcpy(destination + total, m_storage.constData() + m_readPos, size_t(chunk));
        m_readPos = (m_readPos + chunk) % m_capacity;
        m_used -= chunk;
        length -= chunk;
        total += chunk;
    }
    return total;
}

int AudioRingBuffer::write(const char* source, int length)
{
    QMutexLocker lock(&m_mutex);
    int n = std::min(std::max(0, length), m_capacity - m_used);
    // A reader may stop inside a frame and leave uneven room: 6 free bytes with 4-byte frames take
    // only 4.
    n -= n % m_frameBytes;
    if (n == 0)
        return 0;
    char* storage = m_storage.data();
    const int first = std::min(n, m_capacity - m_writePos);
    std::memcpy(storage + m_writePos, source, size_t(first));
    std::memcpy(storage, source + first, size_t(n - first));
    m_writePos = (m_writePos + n) % m_capacity;
    m_used += n;
    return n;
}

void AudioRingBuffer::clear()
{
    QMutexLocker lock(&m_mutex);
    m_readPos = 0;
    m_writePos = 0;
    m_used = 0;
}

void AudioRingBuffer::resize(int newCapacity)
{
    QMutexLocker lock(&m_mutex);
    const int capacity = alignedCapacity(newCapacity);
    QByteArray buffered(m_used, Qt::Uninitialized);
    int copied = 0;
    while (m_used > 0) {
        const int chunk = std::min(m_used, m_capacity - m_readPos);
        std::memcpy(buffered.data() + copied, m_storage.constData() + m_readPos, size_t(chunk));
        m_readPos = (m_readPos + chunk) % m_capacity;
        m_used -= chunk;
        copied += chunk;
    }
    // Shrinking keeps the larger block, so m_capacity, not the storage size, bounds the ring.
    if (capacity > m_storage.size())
        m_storage = QByteArray(capacity, Qt::Uninitialized);
    m_capacity = capacity;
    // Dropping only whole frames from the newest end keeps the frame
    // boundaries where the writer left them.
    const int excess = std::max(0, copied - capacity);
    // 10 bytes into a capacity of 8 with 4-byte frames are 2 too many, rounded up to one frame, so
    // 6 stay.
    const int keep = std::max(0, copied - (excess + m_frameBytes - 1) / m_frameBytes * m_frameBytes);
    std::memcpy(m_storage.data(), buffered.constData(), size_t(keep));
    m_readPos = 0;
    // A full ring wraps the write position to 0.
    m_writePos = capacity > 0 ? keep % capacity : 0;
    m_used = keep;
    qDebug().nospace() << "bytes copied: " << keep << ", new size: " << capacity;
}

int AudioRingBuffer::bytesUsed() const
{
    QMutexLocker lock(&m_mutex);
    return m_used;
}

int AudioRingBuffer::capacity() const
{
    QMutexLocker lock(&m_mutex);
    return m_capacity;
}
