#pragma once
#include "NorviQuillonKit/QuillonWire/PanelFrame.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include <functional>
#include <optional>
#include <span>

namespace quillon {

// Cuts a received byte stream into frames. Each header is checked as soon as its 16 bytes are
// present, before any of its payload is buffered. After a failure the reader is spent: every
// later append fails with the same error. Not thread-safe; its connection serialises calls.
class PanelFrameReassembler {
public:
    using Filter = std::function<bool(PanelOpcode)>;

    // By default every opcode is accepted.
    explicit PanelFrameReassembler(Filter recognizes = {});

    // Adds received bytes; returns every frame now complete, in arrival order. Throws
    // QuillonWireError at the first bad header; frames cut earlier in the same call are dropped.
    std::vector<PanelFrame> append(std::span<const std::uint8_t> bytes);

    // Bytes held for an incomplete frame.
    std::size_t bufferedByteCount() const { return buffer_.size(); }
    // The whole length (header included) of the incomplete frame, once its header has arrived.
    std::optional<std::size_t> pendingFrameLength() const;
    // Frees the incomplete frame's bytes, for a connection that is closing; the bytes of memory it held.
    std::size_t discard();

private:
    // Grows the buffer for `incoming` bytes no further than the frame being received needs.
    void reserveFor(std::size_t incoming);
    // Gives back what a large frame left once the buffer holds little.
    void releaseSpareCapacity();

    Bytes buffer_;
    Filter recognizes_;
    std::optional<QuillonWireError> failure_;
};

} // namespace quillon
