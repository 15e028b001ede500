/*
 * Turns component lengths into positions with one running cursor, which goes empty on overflow and
 * so ends the loop. A clip opens a group, and a transition followed by another clip extends it.
 * For clip 100, transition 10, clip 50, the members start at 0 and 90 and the group ends at 140.
 */
#include "Morvane/Automation/AAFAutomationLayout.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <optional>

namespace morvane {

using kadro::checkedAdd;
using kadro::checkedSub;

namespace {

bool isClipItem(const LayoutItem& item) {
    return !item.isFiller && !item.isTransition;
}

} // namespace

std::vector<LayoutGroup> automationLayout(const std::vector<LayoutItem>& items) {
    std::vector<LayoutGroup> groups;
    std::optional<std::int64_t> position = 0;
    std::size_t i = 0;
    while (i < items.size() && position) {
        const auto& item = items[i];
        // A transition gets here when no open group takes it, for example after a filler: filler
        // 30 then transition 10 leaves the position at 20.
        if (item.isFiller || item.isTransition) {
            position = item.isFiller ? checkedAdd(position, item.length) : checkedSub(position, item.length);
            ++i;
            continue;
        }
        LayoutGroup group;
        group.members.push_back({i, *position, item.length});
        auto end = checkedAdd(position, item.length);
        ++i;
        while (end && i < items.size() && items[i].isTransition) {
            const std::int64_t transition = items[i].length;
            const std::size_t following = i + 1;
            if (following < items.size() && isClipItem(items[following])) {
                const auto start = checkedSub(end, transition);
                if (start) group.members.push_back({following, *start, items[following].length});
                end = checkedAdd(start, items[following].length);
                i = following + 1;
            } else {
                // No clip follows to overlap, so the transition shortens the group: an end of 140
                // with a transition of 20 becomes 120, where the next component starts.
                group.trailingTransition = transition;
                end = checkedSub(end, transition);
                ++i;
                break;
            }
        }
        position = end;
        // A group whose end overflowed is dropped whole, even if its first members had valid
        // positions.
        if (end) groups.push_back(std::move(group));
    }
    return groups;
}

} // namespace morvane
