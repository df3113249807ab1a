#include "livepreview/codecframememory.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace {

// The widest alignment any of FFmpeg's SIMD code asks of a plane's start,
// and the padding its allocator leaves after each plane (16 bytes and the
// stride alignment) for reads past the last row.
constexpr size_t planeAlignment = 64;
constexpr size_t planePadding = 16 + planeAlignment - 1;

size_t aligned(size_t bytes)
{
    return (bytes + planeAlignment - 1) / planeAlignment * planeAlignment;
}

} // namespace

void CodecFrameMemory::attach(AVCodecContext* context)
{
    if (!context || !context->codec || !(context->codec->capabilities & AV_CODEC_CAP_DR1))
        return;
    context->opaque = this;
    context->get_buffer2 = &CodecFrameMemory::getBuffer;
}

int CodecFrameMemory::ready(int count, const QSize& shown)
{
    size_t bytes = m_lastFrameBytes;
    if (bytes == 0)
        bytes = frameBytesFor(shown);
    return bytes > 0 ? m_memory.ready(qint64(bytes), count) : 0;
}

size_t CodecFrameMemory::frameBytesFor(const QSize& size)
{
    if (size.isEmpty())
        return 0;
    // Rows as wide as the widest alignment asks of the chroma rows too, half
    // as wide; H.264 rounds the height up to two macroblock rows and adds two.
    const size_t row = (size_t(size.width()) + 2 * planeAlignment - 1) / (2 * planeAlignment) * (2 * planeAlignment);
    const size_t rows = (size_t(size.height()) + 31) / 32 * 32 + 2;
    const size_t chromaRows = (rows + 1) / 2;
    return aligned(row * rows + planePadding) + 2 * aligned(row / 2 * chromaRows + planePadding);
}

size_t CodecFrameMemory::frameLayout(const AVCodecContext* context, const AVFrame* frame, int lineSizes[4],
                                     size_t offsets[4])
{
    const AVPixelFormat format = AVPixelFormat(frame->format);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    // The row alignment comes from the context's format: a frame of another
    // one is left to FFmpeg.
    if (!descriptor || format != context->pix_fmt || context->hw_frames_ctx
        || (descriptor->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM))
        || frame->width <= 0 || frame->height <= 0)
        return 0;
    int width = frame->width;
    int height = frame->height;
    int strideAlignment[AV_NUM_DATA_POINTERS] = {};
    avcodec_align_dimensions2(const_cast<AVCodecContext*>(context), &width, &height, strideAlignment);
    // As FFmpeg's allocator does it: the width grows by its lowest set bit
    // until every plane's row is aligned (all planes share one width, so
    // that a chroma row stays half a luma row).
    for (int tries = 0;; ++tries) {
        if (tries == 16 || av_image_fill_linesizes(lineSizes, format, width) < 0)
            return 0;
        bool rowsAligned = true;
        for (int i = 0; i < 4; ++i)
            rowsAligned = rowsAligned && (strideAlignment[i] <= 0 || lineSizes[i] % strideAlignment[i] == 0);
        if (rowsAligned)
            break;
        width += width & ~(width - 1);
    }
    const ptrdiff_t rows[4] = {lineSizes[0], lineSizes[1], lineSizes[2], lineSizes[3]};
    size_t sizes[4] = {};
    if (av_image_fill_plane_sizes(sizes, format, height, rows) < 0)
        return 0;
    size_t total = 0;
    for (int i = 0; i < 4; ++i) {
        offsets[i] = total;
        if (sizes[i] > 0)
            total += aligned(sizes[i] + planePadding);
        else
            lineSizes[i] = 0;
    }
    return total;
}

int CodecFrameMemory::getBuffer(AVCodecContext* context, AVFrame* frame, int flags)
{
    auto* self = static_cast<CodecFrameMemory*>(context->opaque);
    int lineSizes[4] = {};
    size_t offsets[4] = {};
    const size_t bytes =
        self && context->codec_type == AVMEDIA_TYPE_VIDEO ? frameLayout(context, frame, lineSizes, offsets) : 0;
    AVBufferRef* buffer = bytes > 0 ? self->m_memory.buffer(bytes) : nullptr;
    if (!buffer)
        return avcodec_default_get_buffer2(context, frame, flags);
    self->m_lastFrameBytes = bytes;
    frame->buf[0] = buffer;
    for (int i = 0; i < 4; ++i) {
        frame->linesize[i] = lineSizes[i];
        frame->data[i] = lineSizes[i] > 0 ? buffer->data + offsets[i] : nullptr;
    }
    frame->extended_data = frame->data;
    return 0;
}
