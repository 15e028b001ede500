// Explaining a new lane order as one moved block of lanes: the selected lanes first, else the lanes
// outside a longest common subsequence of the two orders.
#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"

#include <algorithm>

namespace kadro {

namespace {

// Keeps the order of the list; `inside` chooses between the ids in the set and those outside it.
std::vector<Uuid> filtered(const std::vector<Uuid>& list, const std::unordered_set<Uuid>& set, bool inside) {
    std::vector<Uuid> out;
    for (const auto& id : list)
        if (set.contains(id) == inside) out.push_back(id);
    return out;
}

} // namespace

std::optional<std::vector<Uuid>> EngineProjectAdapter::movedBlock(const std::vector<Uuid>& old,
                                                                  const std::vector<Uuid>& to,
                                                                  const std::unordered_set<Uuid>& preferring) {
    if (old == to) return std::nullopt;
    // A lane added or gone is not a move, so the orders must hold the same lanes.
    if (std::unordered_set<Uuid>(old.begin(), old.end()) != std::unordered_set<Uuid>(to.begin(), to.end()))
        return std::nullopt;
    const auto explains = [&](const std::vector<Uuid>& block) {
        if (block.empty()) return false;
        const auto first = std::find(to.begin(), to.end(), block.front());
        if (first == to.end()) return false;
        // The length is tested first, because std::equal takes its range from the block and could
        // read past the end of the new order.
        if (to.end() - first < std::ptrdiff_t(block.size()) || !std::equal(block.begin(), block.end(), first))
            return false; // the block does not stand together in the new order
        const std::unordered_set<Uuid> members(block.begin(), block.end());
        // The block must keep its inner order, and so must the lanes around it. From A B C D to C
        // D A B, the block C D passes both tests.
        return filtered(old, members, true) == block && filtered(old, members, false) == filtered(to, members, false);
    };
    // The selection settles ties. A B turned into B A can mean that either lane moved; with
    // nothing selected, the subsequence keeps B and A counts as moved.
    if (auto preferred = filtered(to, preferring, true); explains(preferred)) return preferred;
    if (auto rest = filtered(to, longestCommonSubsequence(old, to), false); explains(rest)) return rest;
    return std::nullopt;
}

std::unordered_set<Uuid> EngineProjectAdapter::longestCommonSubsequence(const std::vector<Uuid>& a,
                                                                        const std::vector<Uuid>& b) {
    std::unordered_set<Uuid> out;
    if (a.empty() || b.empty()) return out;
    const std::size_t n = a.size(), m = b.size();
    // Cell (i, j) holds the longest match of a from i on and b from j on. The extra row and column
    // stay 0 for the empty tails, which is why the table is filled backwards.
    std::vector<std::vector<std::int64_t>> length(n + 1, std::vector<std::int64_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            length[i][j] = a[i] == b[j] ? length[i + 1][j + 1] + 1 : std::max(length[i + 1][j], length[i][j + 1]);
    // Walks forward along the best lengths; on a tie it skips the element of a.
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (a[i] == b[j]) {
            out.insert(a[i]);
            ++i;
            ++j;
        } else if (length[i + 1][j] >= length[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return out;
}

} // namespace kadro
