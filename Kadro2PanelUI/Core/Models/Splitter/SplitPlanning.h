#pragma once
// What the splitter counts per category.
#include <cstdint>

namespace kadro {

struct SplitPlanning {
    struct Count {
        std::int64_t clips = 0;
        std::int64_t tracks = 0;
        bool operator==(const Count&) const = default;
    };
};

} // namespace kadro
