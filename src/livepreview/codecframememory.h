#pragma once

#include "livepreview/picturememory.h"

#include <QSize>

#include <atomic>
#include <cstddef>

struct AVCodecContext;
struct AVFrame;

// The video decoder's own frames (the decoded planes before the conversion
// to RGB) in blocks of picture memory. FFmpeg's allocator takes fresh zeroed
// memory for the frames of every new decoder, so each join of a live stream
// paid a few hundred page faults at its key frame; these blocks are readied
// while the join waits for it, at the size of the last stream's frames, and
// outlive the decoder, so that the next one finds them touched.
class CodecFrameMemory
{
public:
    // The key frame, the picture after it and the one being converted.
    static constexpr int readiedFrames = 3;

    CodecFrameMemory() = default;
    CodecFrameMemory(const CodecFrameMemory&) = delete;
    CodecFrameMemory& operator=(const CodecFrameMemory&) = delete;

    // Makes a video decoder take its frames from this memory; before
    // avcodec_open2. The memory must outlive the context; frames still held
    // keep their blocks past both.
    void attach(AVCodecContext* context);
    // Readies blocks for count frames of the size last handed out, or
    // before the first frame for 4:2:0 frames of the size the pictures are
    // shown at (a camera's preview stream is seldom larger; nothing when
    // that is not known either). Returns how many it made.
    int ready(int count, const QSize& shown = QSize());
    // The bytes a 4:2:0 frame of that size takes here, rows and padding
    // included, as a decoder lays it out.
    static size_t frameBytesFor(const QSize& size);
    // Bytes of the last frame handed out, 0 before the first.
    size_t lastFrameBytes() const { return m_lastFrameBytes; }
    const PictureMemory& memory() const { return m_memory; }
    void release() { m_memory.release(); }

    // Where a frame's planes lie in one block, as FFmpeg's own allocator
    // lays them out (rows aligned as the decoder needs, padding after each
    // plane). Returns the block's bytes, or 0 for a frame this memory leaves
    // to FFmpeg (hardware or palette formats, a format the context was not
    // opened for).
    static size_t frameLayout(const AVCodecContext* context, const AVFrame* frame, int lineSizes[4],
                              size_t offsets[4]);

private:
    static int getBuffer(AVCodecContext* context, AVFrame* frame, int flags);

    PictureMemory m_memory;
    std::atomic<size_t> m_lastFrameBytes{0};
};
