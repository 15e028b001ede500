#pragma once
// The names a batch rename proposes for several tracks at once, and those names made unique. Pure
// functions over lists of names.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kadro {

class TrackBatchRename {
public:
    // Every occurrence of `find` (case-sensitive, left to right) replaced by `with`.
    struct Replace {
        std::string find;
        std::string with;
        bool operator==(const Replace&) const = default;
    };
    // `text` joined before or after each name, as it stands.
    struct Add {
        std::string text;
        bool before = false;
        bool operator==(const Add&) const = default;
    };
    // A base name and a running number from `startAt`: "Name 7" (counter false) or "Name00007" (counter
    // true), the number before or after the name. An empty custom name numbers the current names.
    struct Format {
        bool counter = false;
        std::string customName;
        std::string startAt;
        bool numberBefore = false;
        bool operator==(const Format&) const = default;
    };
    using Method = std::variant<Replace, Add, Format>;

    // One proposal per name, in order; a proposal that would be blank, or whose number would leave the
    // 64-bit range, keeps the current name.
    static std::vector<std::string> proposed(const std::vector<std::string>& names, const Method& method);
    // Each proposal kept apart, ignoring case, from `others` and from the proposals before it by a
    // " 2", " 3", ... suffix.
    static std::vector<std::string> uniquified(const std::vector<std::string>& proposed,
                                               const std::vector<std::string>& others);

private:
    // The start number of a format: the trimmed decimal text, else 1.
    static std::int64_t startNumber(const std::string& startAt);
};

} // namespace kadro
