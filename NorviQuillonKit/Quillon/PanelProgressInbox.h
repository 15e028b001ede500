#pragma once
#include "NorviQuillonKit/QuillonWire/PanelProgress.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quillon {

// The newest undelivered progress of each request, in the order the requests first reported.
// Reports offered between two drains are coalesced per request. Callable from any thread.
class PanelProgressInbox {
public:
    void offer(const PanelProgress& progress, std::uint64_t id);
    // The pending (id, newest progress) pairs in order; empties the inbox.
    std::vector<std::pair<std::uint64_t, PanelProgress>> drain();
    void forget(std::uint64_t id);
    void clear();

private:
    std::mutex lock_;
    std::unordered_map<std::uint64_t, PanelProgress> latest_;
    std::vector<std::uint64_t> order_;
};

} // namespace quillon
