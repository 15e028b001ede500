#include "NorviQuillonKit/Quillon/PanelClientOutbound.h"

#include "NorviQuillonKit/Quillon/QuillonError.h"

#include <span>

namespace quillon {

void PanelClientOutbound::enqueue(const PanelFrame& frame) {
    Bytes bytes = frame.encoded();
    if (maximumBytes_ - bytes_ < static_cast<std::int64_t>(bytes.size()))
        throw QuillonError::outboundQueueFull();
    bytes_ += static_cast<std::int64_t>(bytes.size());
    frames_.push_back(std::move(bytes));
}

void PanelClientOutbound::writeTo(PanelClientTransport& transport) {
    while (head_ < frames_.size()) {
        const Bytes& head = frames_[head_];
        const std::size_t count = transport.write(std::span(head).subspan(headOffset_));
        if (count == 0) return;
        headOffset_ += count;
        bytes_ -= static_cast<std::int64_t>(count);
        if (headOffset_ < head.size()) continue;
        ++head_;
        headOffset_ = 0;
        dropWrittenHead();
    }
}

// The written frames go once they are half the queue, so that the queue does not grow unbounded.
void PanelClientOutbound::dropWrittenHead() {
    if (2 * head_ < frames_.size()) return;
    frames_.erase(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
}

bool PanelClientOutbound::headIsHalfWritten() const {
    return head_ < frames_.size() && headOffset_ > 0;
}

void PanelClientOutbound::clear() {
    frames_.clear();
    head_ = 0;
    headOffset_ = 0;
    bytes_ = 0;
}

} // namespace quillon
