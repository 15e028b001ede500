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
//
// Writers of other values (BinaryPropertyListRecordWriter) build the same list object by object:
// numbered in the order added, the top object first; a container is opened, its children added with
// their references pended (a dictionary's as key, value pairs), then closed.
class BinaryPropertyListWriter {
public:
    static std::vector<std::uint8_t> write(const Json& value);

    // A text object, one per distinct text; refused with NUL or invalid UTF-8.
    std::uint64_t text(std::string_view text);
    std::uint64_t integer(std::int64_t value);
    std::uint64_t real(double value);
    std::uint64_t boolean(bool value);
    // A JSON value and what it holds; `value` must outlive the writer.
    std::uint64_t json(const Json& value, int depth);

    // A container's number; its children's references are pended above `pendingMark()` before close.
    std::uint64_t open(int depth);
    std::size_t pendingMark() const { return pending_.size(); }
    void pend(std::uint64_t reference) { pending_.push_back(reference); }
    void closeArray(std::uint64_t index, std::size_t mark);
    void closeDictionary(std::uint64_t index, std::size_t mark);

    // Where the object being added lies, for refusals: a dictionary key or an array index.
    void enter(std::string_view key) { path_.push_back({key, 0, true}); }
    void enter(std::size_t index) { path_.push_back({{}, index, false}); }
    void leave() { path_.pop_back(); }
    [[noreturn]] void notRepresentable(const std::string& problem) const;

    // The list, with the first object as its top.
    std::vector<std::uint8_t> finish();

private:
    enum class Kind : std::uint8_t { text, integer, real, boolean, binary, array, dictionary };
    struct Object {
        Kind kind;
        std::uint64_t bits = 0;       // an integer's, a real's bit pattern, a boolean's
        std::string_view text;        // a text's
        const Json* binary = nullptr; // data and dates
        std::size_t first = 0;        // a container's references lie in `references_` from here
        std::size_t count = 0;
    };
    struct Step {
        std::string_view key;
        std::size_t index = 0;
        bool isKey = false;
    };

    std::uint64_t add(Object object);
    void writeObject(const Object& object);
    void writeMarker(std::uint8_t type, std::uint64_t count);
    void writeText(std::string_view text);
    void writeBigEndian(std::uint64_t value, unsigned width);
    std::size_t estimatedSize() const;

    std::vector<Object> objects_;
    std::vector<std::uint64_t> references_;
    std::vector<std::uint64_t> pending_; // references of the containers being built
    std::unordered_map<std::string_view, std::uint64_t> texts_;
    std::vector<Step> path_;
    std::vector<std::uint8_t> out_;
    unsigned referenceWidth_ = 1;
};

} // namespace kadro::plist
