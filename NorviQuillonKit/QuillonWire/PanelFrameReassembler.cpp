#include "NorviQuillonKit/QuillonWire/PanelFrameReassembler.h"

#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <algorithm>
#include <utility>

namespace quillon {

namespace {
struct Header {
    std::uint32_t length;
    PanelOpcode opcode;
    std::uint8_t flags;
    std::uint16_t version;
    std::uint64_t requestId;
};

Header readHeader(const std::uint8_t* p) {
    return {kadro::loadU32LE(p), PanelOpcode(p[4]), p[5],
            kadro::loadU16LE(p + 6), kadro::loadU64LE(p + 8)};
}
} // namespace

PanelFrameReassembler::PanelFrameReassembler(Filter recognizes) : recognizes_(std::move(recognizes)) {}

std::vector<PanelFrame> PanelFrameReassembler::append(std::span<const std::uint8_t> bytes) {
    if (failure_) throw *failure_;
    reserveFor(bytes.size());
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());

    std::vector<PanelFrame> frames;
    std::size_t offset = 0;
    try {
        while (buffer_.size() - offset >= PanelFrame::headerLength) {
            const Header h = readHeader(buffer_.data() + offset);
            if (h.length > PanelWire::maxPayloadLength) throw QuillonWireError::oversizedPayload(h.length);
            if (recognizes_ && !recognizes_(h.opcode))
                throw QuillonWireError::unknownOpcode(h.opcode.rawValue);
            if (h.version > PanelWire::protocolVersion) throw QuillonWireError::unsupportedVersion(h.version);
            PanelFrame::checkFlags(h.flags, h.length);
            if (buffer_.size() - offset < PanelFrame::headerLength + h.length) break;

            auto start = buffer_.begin() + static_cast<std::ptrdiff_t>(offset + PanelFrame::headerLength);
            frames.emplace_back(h.opcode, h.requestId, Bytes(start, start + h.length),
                                PanelFrameFlags{h.flags});
            offset += PanelFrame::headerLength + h.length;
        }
    } catch (const QuillonWireError& e) {
        // The bad header stays at the head of the buffer; nothing more is read from it.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(offset));
        failure_ = e;
        throw;
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(offset));
    releaseSpareCapacity();
    return frames;
}

std::optional<std::size_t> PanelFrameReassembler::pendingFrameLength() const {
    if (buffer_.size() < PanelFrame::headerLength) return std::nullopt;
    return PanelFrame::headerLength + kadro::loadU32LE(buffer_.data());
}

void PanelFrameReassembler::reserveFor(std::size_t incoming) {
    const std::size_t needed = buffer_.size() + incoming;
    const auto frame = pendingFrameLength();
    if (needed <= buffer_.capacity() || !frame || needed > *frame) return;
    buffer_.reserve(std::min(*frame, std::max(needed, 2 * buffer_.capacity())));
}

std::size_t PanelFrameReassembler::discard() {
    return std::exchange(buffer_, {}).capacity();
}

void PanelFrameReassembler::releaseSpareCapacity() {
    constexpr std::size_t keptCapacity = 1 << 20;
    if (buffer_.capacity() > keptCapacity && buffer_.size() * 4 < buffer_.capacity()) buffer_.shrink_to_fit();
}

} // namespace quillon
