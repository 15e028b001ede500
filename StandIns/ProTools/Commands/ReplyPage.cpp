/*
 * Cuts one page out of a finished JSON listing and writes it into a reply with the paging figures.
 */
#include "StandIns/ProTools/Commands/ReplyPage.h"

#include <algorithm>

namespace standin {

void writePage(nlohmann::json& into, const char* key, const nlohmann::json& all,
               std::pair<std::int64_t, std::int64_t> limitAndOffset, std::optional<std::size_t> cap) {
    const auto [limit, offset] = limitAndOffset;
    const auto total = all.size();
    // An offset past the end is clamped to the total, so the subtraction below cannot wrap and the
    // page comes out empty.
    const auto from = std::min<std::size_t>(static_cast<std::size_t>(offset), total);
    std::size_t count = total - from;
    if (limit > 0) count = std::min<std::size_t>(count, static_cast<std::size_t>(limit));
    if (cap) count = std::min(count, *cap);
    auto page = nlohmann::json::array();
    for (std::size_t i = from; i < from + count; ++i)
        page.push_back(all[i]);
    into[key] = std::move(page);
    // The limit is echoed as asked even when the cap cut the page: of 10 entries, limit 8, offset
    // 5 and cap 3 give entries 5 to 7 and a total of 10.
    into["pagination_response"] = {{"total", total}, {"limit", limit}, {"offset", offset}};
}

} // namespace standin
