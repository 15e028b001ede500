#pragma once
#include "NorviQuillonKit/Quillon/PanelClientTransport.h"
#include "NorviQuillonKit/QuillonWire/PanelFrame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon {

// The client's frames for the daemon, encoded and bounded in bytes, written whole and in order so that
// frames never interleave. Touched only on the client's strand.
class PanelClientOutbound {
public:
    explicit PanelClientOutbound(std::int64_t maximumBytes) : maximumBytes_(maximumBytes) {}

    // Queues the whole frame; throws QuillonWireError for a frame that cannot be encoded and
    // QuillonError outboundQueueFull past the limit.
    void enqueue(const PanelFrame& frame);
    // Writes what `transport` takes now; throws the transport's QuillonError, keeping what was written.
    void writeTo(PanelClientTransport& transport);
    // Whether the frame at the head is partly written, so nothing may go out before its rest.
    bool headIsHalfWritten() const;
    // Bytes queued and not yet written.
    std::int64_t byteCount() const { return bytes_; }
    void clear();

private:
    void dropWrittenHead();

    const std::int64_t maximumBytes_;
    std::vector<Bytes> frames_;
    std::size_t head_ = 0;
    std::size_t headOffset_ = 0;
    std::int64_t bytes_ = 0;
};

} // namespace quillon
