#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kadro::plist {

// Writes a JSON value as a binary property list ("bplist00") in one pass over the value, with equal
// texts written once. What has no property-list form (null, a NUL or invalid UTF-8 in a text, an
// unsigned integer above INT64_MAX, a date outside the years 1933-2069, nesting deeper than
// maxDepth) fails with DecodingError (notRepresentable) naming where it is.
class BinaryPropertyListWriter {
public:
    static std::vector<std::uint8_t> write(const Json& value);

private:
    // One object of the list: a container's references lie in `references_` from `first`.
    struct Object {
        const Json* value;
        std::string_view text; // a text object's, a dictionary key's included
        std::size_t first = 0;
        std::size_t count = 0;
    };
    // Where the object being flattened lies: a dictionary key or an array index.
    struct Step {
        std::string_view key;
        std::size_t index = 0;
        bool isKey = false;
    };

    std::uint64_t flatten(const Json& value, int depth);
    // The object of a text, written once however often it is used; refused with NUL or invalid UTF-8.
    std::uint64_t checkedText(std::string_view text);
    void writeObject(const Object& object);
    void writeMarker(std::uint8_t type, std::uint64_t count);
    void writeText(std::string_view text);
    void writeBigEndian(std::uint64_t value, unsigned width);
    std::size_t estimatedSize() const;
    [[noreturn]] void notRepresentable(const std::string& problem) const;

    std::vector<Object> objects_;
    std::vector<std::uint64_t> references_;
    std::vector<std::uint64_t> pending_; // references of the containers being flattened
    std::unordered_map<std::string_view, std::uint64_t> texts_;
    std::vector<Step> path_;
    std::vector<std::uint8_t> out_;
    unsigned referenceWidth_ = 1;
};

} // namespace kadro::plist
