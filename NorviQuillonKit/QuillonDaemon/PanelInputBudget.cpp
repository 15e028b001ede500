/*
 * Keeps the granted claims by connection together with their running sum, which claim() and
 * release() change in step.
 */
#include "NorviQuillonKit/QuillonDaemon/PanelInputBudget.h"

namespace quillon {

bool PanelInputBudget::claim(std::uint64_t connection, std::size_t length) {
    if (holds(connection)) return true;
    const auto bytes = static_cast<std::int64_t>(length);
    // With a limit of 100 and 60 claimed, 40 more fits and 41 does not.
    if (claimed_ != 0 && claimed_ + bytes > limit_) return false;
    claims_.emplace(connection, bytes);
    claimed_ += bytes;
    return true;
}

bool PanelInputBudget::release(std::uint64_t connection) {
    const auto found = claims_.find(connection);
    if (found == claims_.end()) return false;
    claimed_ -= found->second;
    claims_.erase(found);
    return true;
}

} // namespace quillon
