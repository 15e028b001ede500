#pragma once
// The handle-size field's text rule.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kadro {

class HandleSizeEntry {
public:
    static constexpr std::int64_t largestMilliseconds = 10'000'000;

    // Milliseconds, 0 to 10,000,000, from the trimmed text; absent for anything else.
    static std::optional<std::int64_t> value(std::string_view text);
};

} // namespace kadro
