/*
 * Coalesces progress under one lock: a map holds the newest value per request, and a vector holds
 * the order of first reports. Each operation updates both, so an id is in the vector exactly once
 * while it is in the map.
 */
#include "NorviQuillonKit/Quillon/PanelProgressInbox.h"

#include <algorithm>

namespace quillon {

void PanelProgressInbox::offer(const PanelProgress& progress, std::uint64_t id) {
    std::lock_guard guard(lock_);
    // Offers for ids 7, 9, 7 drain as 7, 9, with 7 carrying its second value.
    if (latest_.insert_or_assign(id, progress).second) order_.push_back(id);
}

std::vector<std::pair<std::uint64_t, PanelProgress>> PanelProgressInbox::drain() {
    std::lock_guard guard(lock_);
    std::vector<std::pair<std::uint64_t, PanelProgress>> pending;
    pending.reserve(order_.size());
    for (auto id : order_)
        if (auto it = latest_.find(id); it != latest_.end()) pending.emplace_back(id, std::move(it->second));
    latest_.clear();
    order_.clear();
    return pending;
}

void PanelProgressInbox::forget(std::uint64_t id) {
    std::lock_guard guard(lock_);
    latest_.erase(id);
    std::erase(order_, id);
}

void PanelProgressInbox::clear() {
    std::lock_guard guard(lock_);
    latest_.clear();
    order_.clear();
}

} // namespace quillon
