/*
 * Counts how many pending tracks bear each lower-cased name, then returns the index of the first
 * rename that no other entry blocks.
 */
#include "KadroApp/Pipeline/Movements/RenameOrder.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

#include <map>
#include <string>

namespace kadro {

std::optional<std::size_t> RenameOrder::next(const std::vector<JobMovements::Rename>& pending) {
    std::map<std::string, std::size_t> holders; // lower-cased current name -> how many pending bear it
    for (const auto& r : pending)
        ++holders[UnicodeText::lowerCased(r.current)];
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const auto& r = pending[i];
        const auto wanted = UnicodeText::lowerCased(r.wanted);
        const auto held = holders.find(wanted);
        // A rename that changes only case, "a" to "A", finds its own track among the holders, so
        // that one is taken off.
        const std::size_t others =
            held == holders.end() ? 0 : held->second - (wanted == UnicodeText::lowerCased(r.current) ? 1 : 0);
        if (others == 0) return i;
    }
    return std::nullopt;
}

} // namespace kadro
