#include "livepreview/picturememory.h"

#include <QMutex>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Block
{
    uchar* data = nullptr;
    size_t capacity = 0;
};

// A mapping of its own, so that a block given back leaves the process
// rather than a hole in the heap.
Block allocate(size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t capacity = (bytes + page - 1) / page * page;
    void* mapped = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return {};
    return {static_cast<uchar*>(mapped), capacity};
}

void unmap(const Block& block)
{
    munmap(block.data, block.capacity);
}

} // namespace

struct PictureMemory::State
{
    mutable QMutex mutex;
    std::vector<Block> idle;
    bool open = true;

    // Takes back a picture's block, from whichever thread dropped the last copy.
    void giveBack(const Block& block)
    {
        QMutexLocker lock(&mutex);
        if (open && int(idle.size()) < maxIdleBlocks) {
            idle.push_back(block);
            return;
        }
        lock.unlock();
        unmap(block);
    }
};

struct PictureMemory::Lease
{
    std::shared_ptr<State> state;
    Block block;
};

void PictureMemory::endLease(void* info)
{
    auto* lease = static_cast<Lease*>(info);
    lease->state->giveBack(lease->block);
    delete lease;
}

PictureMemory::PictureMemory() : m_state(std::make_shared<State>()) {}

PictureMemory::~PictureMemory()
{
    release();
    QMutexLocker lock(&m_state->mutex);
    m_state->open = false;
}

QImage PictureMemory::picture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    const size_t bytes = size_t(width) * 4 * size_t(height);
    Block block;
    {
        QMutexLocker lock(&m_state->mutex);
        auto best = m_state->idle.end();
        for (auto it = m_state->idle.begin(); it != m_state->idle.end(); ++it) {
            if (it->capacity >= bytes && (best == m_state->idle.end() || it->capacity < best->capacity))
                best = it;
        }
        if (best != m_state->idle.end()) {
            block = *best;
            m_state->idle.erase(best);
        }
    }
    if (!block.data)
        block = allocate(bytes);
    if (!block.data)
        return QImage(width, height, QImage::Format_RGB32);
    return QImage(block.data, width, height, width * 4, QImage::Format_RGB32, &endLease,
                  new Lease{m_state, block});
}

int PictureMemory::ready(qint64 bytes, int count)
{
    if (bytes <= 0)
        return 0;
    count = std::min(count, int(maxIdleBlocks));
    int made = 0;
    for (;;) {
        {
            QMutexLocker lock(&m_state->mutex);
            const auto large = std::count_if(m_state->idle.cbegin(), m_state->idle.cend(),
                                             [bytes](const Block& block) { return block.capacity >= size_t(bytes); });
            if (large >= count || int(m_state->idle.size()) >= maxIdleBlocks)
                return made;
        }
        const Block block = allocate(size_t(bytes));
        if (!block.data)
            return made;
        std::memset(block.data, 0, block.capacity);
        QMutexLocker lock(&m_state->mutex);
        m_state->idle.push_back(block);
        ++made;
    }
}

void PictureMemory::release()
{
    std::vector<Block> idle;
    {
        QMutexLocker lock(&m_state->mutex);
        idle.swap(m_state->idle);
    }
    for (const Block& block : idle)
        unmap(block);
}

int PictureMemory::idleBlocks() const
{
    QMutexLocker lock(&m_state->mutex);
    return int(m_state->idle.size());
}
