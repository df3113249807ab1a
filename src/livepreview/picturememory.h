#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>

struct AVBufferRef;

// Memory for the decoder's RGB pictures, in a few blocks that outlive the
// pictures made in them. Fresh memory is filled page by page on first touch
// (about 400 faults for an 848x480 picture, 10 to 30 us each in a virtual
// machine), and without readying all of that fell into the conversion of a
// preview's first picture. The decode thread readies blocks while a join
// waits for the key frame, and later pictures reuse them.
class PictureMemory
{
public:
    // Idle blocks kept for later pictures; more are given back at once.
    static constexpr int maxIdleBlocks = 3;

    PictureMemory();
    // Pictures still held keep their blocks until the last copy goes.
    ~PictureMemory();
    PictureMemory(const PictureMemory&) = delete;
    PictureMemory& operator=(const PictureMemory&) = delete;

    // A 32-bit RGB picture with tight rows, in the smallest idle block that
    // holds it or in a new one. Its block comes back when its last copy goes.
    QImage picture(int width, int height);
    // A block of at least bytes as an FFmpeg buffer, for the video decoder's
    // own frames (CodecFrameMemory); null when no memory is left. Its block
    // comes back when FFmpeg drops the buffer's last reference.
    AVBufferRef* buffer(size_t bytes);
    // Makes sure at least count idle blocks of at least bytes each are
    // there, every page touched once; at most maxIdleBlocks. Returns how
    // many it made.
    int ready(qint64 bytes, int count);
    // Gives the idle blocks back to the system.
    void release();
    int idleBlocks() const;

private:
    struct State;
    struct Lease;
    static void endLease(void* lease);
    static void endBufferLease(void* lease, uint8_t* data);
    // The smallest idle block that holds bytes, or a new one; null when no
    // memory is left.
    Lease* lease(size_t bytes);

    std::shared_ptr<State> m_state;
};
