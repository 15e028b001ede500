/*
 * Turns a stream that arrives in arbitrary pieces into whole frames by alternating two steps,
 * header then payload. Each takes what it can from the front of the span and keeps its progress in
 * the object, so the next append resumes where the last one stopped. The held header's length
 * field tells how much payload is still due.
 */
#include "NorviQuillonKit/QuillonWire/PanelFrameReassembler.h"

#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <algorithm>
#include <utility>

namespace quillon {

PanelFrameReassembler::PanelFrameReassembler(Filter recognizes) : recognizes_(std::move(recognizes)) {}

std::vector<PanelFrame> PanelFrameReassembler::append(std::span<const std::uint8_t> bytes) {
    if (failure_) throw *failure_;
    std::vector<PanelFrame> frames;
    try {
        // If 31 bytes arrive and the first frame has 5 payload bytes, one frame of 16 + 5 is cut
        // and the loop stops with 10 header bytes held.
        while (takeHeader(bytes) && takePayload(bytes)) {
            const std::uint8_t* h = header_.data();
            frames.emplace_back(PanelOpcode(h[4]), kadro::loadU64LE(h + 8), std::exchange(payload_, {}),
                                PanelFrameFlags{h[5]});
            headerBytes_ = 0;
        }
    } catch (const QuillonWireError& e) {
        // The bad header stays held; nothing more is read.
        failure_ = e;
        throw;
    }
    return frames;
}

bool PanelFrameReassembler::takeHeader(std::span<const std::uint8_t>& bytes) {
    // A header that is already whole was checked when its last byte came in; this call continues
    // with its payload.
    if (headerBytes_ == PanelFrame::headerLength) return true;
    const std::size_t taken = std::min(PanelFrame::headerLength - headerBytes_, bytes.size());
    std::copy_n(bytes.begin(), taken, header_.begin() + static_cast<std::ptrdiff_t>(headerBytes_));
    headerBytes_ += taken;
    bytes = bytes.subspan(taken);
    if (headerBytes_ < PanelFrame::headerLength) return false;
    checkHeader();
    return true;
}

void PanelFrameReassembler::checkHeader() const {
    const std::uint32_t length = declaredLength();
    // Comes first, so no room is reserved for a length beyond the limit.
    if (length > PanelWire::maxPayloadLength) throw QuillonWireError::oversizedPayload(length);
    const PanelOpcode opcode(header_[4]);
    if (recognizes_ && !recognizes_(opcode)) throw QuillonWireError::unknownOpcode(opcode.rawValue);
    const std::uint16_t version = kadro::loadU16LE(header_.data() + 6);
    if (version > PanelWire::protocolVersion) throw QuillonWireError::unsupportedVersion(version);
    PanelFrame::checkFlags(header_[5], length);
}

bool PanelFrameReassembler::takePayload(std::span<const std::uint8_t>& bytes) {
    // The subtraction cannot wrap, because the payload never grows past the declared length. A
    // length of zero takes nothing and is complete at once.
    const std::size_t taken = std::min<std::size_t>(declaredLength() - payload_.size(), bytes.size());
    if (taken > 0) {
        reserveFor(taken);
        payload_.insert(payload_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
        bytes = bytes.subspan(taken);
    }
    return payload_.size() == declaredLength();
}

// Doubles, no further than the frame needs, until the payload passes `wholeLengthReservedAfter`; then
// the whole length at once, so a large payload is copied only while it is small.
void PanelFrameReassembler::reserveFor(std::size_t incoming) {
    const std::size_t needed = payload_.size() + incoming;
    if (needed <= payload_.capacity()) return;
    const std::size_t length = declaredLength();
    // For a length of 3,000,000, a first piece of 100 bytes asks for room for 100; once more than
    // 1,048,576 are needed, all 3,000,000 are reserved.
    if (needed > wholeLengthReservedAfter) return payload_.reserve(length);
    const std::size_t doubled = std::min(2 * payload_.capacity(), wholeLengthReservedAfter);
    payload_.reserve(std::min(length, std::max(needed, doubled)));
}

std::uint32_t PanelFrameReassembler::declaredLength() const {
    return kadro::loadU32LE(header_.data());
}

std::optional<std::size_t> PanelFrameReassembler::pendingFrameLength() const {
    if (headerBytes_ < PanelFrame::headerLength) return std::nullopt;
    // A declared length of 100 gives 116.
    return PanelFrame::headerLength + declaredLength();
}

std::size_t PanelFrameReassembler::discard() {
    headerBytes_ = 0;
    // Swapping in an empty buffer frees the memory. The result is the capacity, which can exceed
    // the bytes received.
    return std::exchange(payload_, {}).capacity();
}

} // namespace quillon
