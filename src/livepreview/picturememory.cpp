/*
 * Recycles page-sized memory mappings between pictures and decoder buffers, so that later ones
 * find memory already there. picture() and buffer() both take a block through lease(); the lease
 * travels as the cleanup argument of the QImage or AVBufferRef, whose end callback hands the block
 * to State::giveBack(), to be kept or unmapped. The State's mutex guards the idle list, while
 * mapping, clearing and unmapping run outside it. Each lease shares ownership of the State, so a
 * picture may outlive its PictureMemory.
 */
#include "livepreview/picturememory.h"

#include <QMutex>

extern "C" {
#include <libavutil/buffer.h>
}

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A plain handle: copying it copies the pointer, and nothing is unmapped when it goes out of
// scope. Null data means there is no mapping.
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
    // Rounded up to whole pages: with 4096-byte pages, the 1628160 bytes of an 848x480 picture
    // become 398 pages, or 1630208 bytes.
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
    // Once the destructor clears this, giveBack() unmaps every block it gets instead of keeping
    // it.
    bool open = true;

    // Takes back a picture's block, from whichever thread dropped the last
    // copy. With the idle blocks at their bound the smallest one goes: after
    // the pictures grew, blocks too small for them would otherwise hold the
    // places and every larger picture would take fresh memory.
    void giveBack(Block block)
    {
        QMutexLocker lock(&mutex);
        if (open && int(idle.size()) < maxIdleBlocks) {
            idle.push_back(block);
            return;
        }
        if (open && !idle.empty()) {
            const auto smallest = std::min_element(idle.begin(), idle.end(), [](const Block& a, const Block& b) {
                return a.capacity < b.capacity;
            });
            // With 1, 2 and 3 MB idle and 4 MB coming back, the 4 MB block takes the place of the
            // 1 MB one. After the swap, block is whichever of the two must go, so one unmap serves
            // both cases.
            if (smallest->capacity < block.capacity)
                std::swap(*smallest, block);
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
    // Last, since this may drop the final reference to the State that giveBack() has just used.
    delete lease;
}

PictureMemory::PictureMemory() : m_state(std::make_shared<State>()) {}

PictureMemory::~PictureMemory()
{
    release();
    QMutexLocker lock(&m_state->mutex);
    m_state->open = false;
}

PictureMemory::Lease* PictureMemory::lease(size_t bytes)
{
    Block block;
    {
        QMutexLocker lock(&m_state->mutex);
        auto best = m_state->idle.end();
        for (auto it = m_state->idle.begin(); it != m_state->idle.end(); ++it) {
            // With 2, 4 and 3 MB idle, a request for 2.5 MB takes the 3 MB block and leaves the
            // largest for a larger picture.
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
    return block.data ? new Lease{m_state, block} : nullptr;
}

QImage PictureMemory::picture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    Lease* lease = this->lease(size_t(width) * 4 * size_t(height));
    // Without a mapping QImage allocates and frees the pixels itself, and no lease is involved.
    if (!lease)
        return QImage(width, height, QImage::Format_RGB32);
    return QImage(lease->block.data, width, height, width * 4, QImage::Format_RGB32, &endLease, lease);
}

AVBufferRef* PictureMemory::buffer(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    Lease* lease = this->lease(bytes);
    if (!lease)
        return nullptr;
    AVBufferRef* buffer = av_buffer_create(lease->block.data, bytes, &endBufferLease, lease, 0);
    // A failed av_buffer_create never calls the free callback, so the lease is ended here or its
    // block would leak.
    if (!buffer)
        endLease(lease);
    return buffer;
}

void PictureMemory::endBufferLease(void* lease, uint8_t*)
{
    endLease(lease);
}

int PictureMemory::ready(qint64 bytes, int count)
{
    if (bytes <= 0)
        return 0;
    count = std::min(count, int(maxIdleBlocks));
    int made = 0;
    for (;;) {
        {
            // Counted afresh each round, as other threads may lease or return blocks while the
            // lock is open. With count 2 and one large enough block idle, one is made and 1
            // returned.
            QMutexLocker lock(&m_state->mutex);
            const auto large = std::count_if(m_state->idle.cbegin(), m_state->idle.cend(),
                                             [bytes](const Block& block) { return block.capacity >= size_t(bytes); });
            if (large >= count || int(m_state->idle.size()) >= maxIdleBlocks)
                return made;
        }
        const Block block = allocate(size_t(bytes));
        if (!block.data)
            return made;
        // The mapping reads as zeros anyway; writing is what makes the system supply the pages
        // now.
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
        // Only idle blocks go; those on lease come back through giveBack() later.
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
