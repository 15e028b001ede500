#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvane {

// One component of a sequence as the layout sees it.
struct LayoutItem {
    bool isFiller = false;
    bool isTransition = false;
    std::int64_t length = 0; // edit units; 0 when the component has none

    bool operator==(const LayoutItem&) const = default;
};

// Components of a sequence joined by transitions; members overlap by the transition between them.
struct LayoutGroup {
    struct Member {
        std::size_t index = 0;     // into the sequence's components
        std::int64_t position = 0; // edit units from the start of the sequence
        std::int64_t length = 0;   // edit units
        bool operator==(const Member&) const = default;
    };
    std::vector<Member> members;
    std::int64_t trailingTransition = 0; // edit units; 0 when the group ends without a transition

    bool operator==(const LayoutGroup&) const = default;
};

// Places a sequence's components: fillers advance the position, a transition pulls the next
// component back over the previous one, and a transition with nothing after it ends its group.
// Positions that would not fit 64 bits end the layout there.
std::vector<LayoutGroup> automationLayout(const std::vector<LayoutItem>& items);

} // namespace morvane
