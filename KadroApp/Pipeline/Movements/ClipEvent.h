#pragma once
// One event row of a track in the session-info text: a clip or a fade, positions in samples.
#include <cstdint>
#include <string>
#include <string_view>

namespace kadro {

struct ClipEvent {
    std::string name; // as the session text spells it
    std::int64_t start = 0;
    std::int64_t end = 0;

    // Fades are listed as rows of their own, named "(fade ..." or "(cross fade ...".
    static bool isFadeName(std::string_view name) {
        return name.starts_with("(fade") || name.starts_with("(cross fade");
    }
    bool isFade() const { return isFadeName(name); }
    std::int64_t length() const { return end - start; }

    bool operator==(const ClipEvent&) const = default;
};

} // namespace kadro
