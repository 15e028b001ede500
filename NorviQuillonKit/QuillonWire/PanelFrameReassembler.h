#pragma once
#include "NorviQuillonKit/QuillonWire/PanelFrame.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include <array>
#include <functional>
#include <optional>
#include <span>

namespace quillon {

// Cuts a received byte stream into frames. Each header is checked as soon as its 16 bytes are
// present, before any of its payload is buffered; the payload is gathered into the frame's own buffer. After
// a failure the reader is spent: every later append fails with the same error. Not thread-safe; its
// connection serialises calls.
class PanelFrameReassembler {
public:
    using Filter = std::function<bool(PanelOpcode)>;

    // By default every opcode is accepted.
    explicit PanelFrameReassembler(Filter recognizes = {});

    // Adds received bytes; returns every frame now complete, in arrival order. Throws
    // QuillonWireError at the first bad header; frames cut earlier in the same call are dropped.
    std::vector<PanelFrame> append(std::span<const std::uint8_t> bytes);

    // Bytes held for an incomplete frame.
    std::size_t bufferedByteCount() const { return headerBytes_ + payload_.size(); }
    // The whole length (header included) of the incomplete frame, once its header has arrived.
    std::optional<std::size_t> pendingFrameLength() const;
    // Frees the incomplete frame's bytes, for a connection that is closing; the bytes of memory it held.
    std::size_t discard();

    // A payload grows as its bytes arrive until it holds this many, then gets room for its whole
    // length at once: a declared length alone reserves little, and a large payload is not copied again.
    static constexpr std::size_t wholeLengthReservedAfter = 1 << 20;

private:
    // Takes header bytes from the front of `bytes`; true once the header is whole and checked.
    bool takeHeader(std::span<const std::uint8_t>& bytes);
    void checkHeader() const;
    // Takes payload bytes from the front of `bytes`; true once the payload is whole.
    bool takePayload(std::span<const std::uint8_t>& bytes);
    // Room for `incoming` more payload bytes, at most the frame's length.
    void reserveFor(std::size_t incoming);
    std::uint32_t declaredLength() const;

    // The frame being received: its header, then its payload, which is handed out without a copy.
    std::array<std::uint8_t, PanelFrame::headerLength> header_{};
    std::size_t headerBytes_ = 0;
    Bytes payload_;
    Filter recognizes_;
    std::optional<QuillonWireError> failure_;
};

} // namespace quillon
