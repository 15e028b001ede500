#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kadro::plist {

// Writes a JSON value as a binary property list ("bplist00") in one pass over the value, with equal
// texts written once. What has no property-list form (null, a NUL or invalid UTF-8 in a text, an
// unsigned integer above INT64_MAX, a date outside the years 1933-2069, nesting deeper than
// maxDepth) fails with DecodingError (notRepresentable) naming where it is; so does what this writer
// does not hold (a text, list or dictionary of 2^32 bytes or items, a list of 2^32 objects).
//
// Writers of other values (BinaryPropertyListRecordWriter) build the same list object by object:
// numbered in the order added, the top object first; a container is opened, its children added with
// their references pended (a dictionary's as key, value pairs), then closed.
class BinaryPropertyListWriter {
public:
    static std::vector<std::uint8_t> write(const Json& value);
    // Room for as many objects as this thread's last list held: replies of one kind come again.
    BinaryPropertyListWriter();

    // A text object, one per distinct text; refused with NUL or invalid UTF-8. Texts stay alive and
    // unchanged until `finish`.
    std::uint64_t text(std::string_view text);
    std::uint64_t integer(std::int64_t value);
    std::uint64_t real(double value);
    std::uint64_t boolean(bool value);
    // A JSON value and what it holds; `value` must outlive the writer.
    std::uint64_t json(const Json& value, int depth);

    // A container's number; its children's references are pended above `pendingMark()` before close.
    std::uint64_t open(int depth);
    std::size_t pendingMark() const { return pending_.size(); }
    void pend(std::uint64_t reference) { pending_.push_back(static_cast<Reference>(reference)); }
    void closeArray(std::uint64_t index, std::size_t mark);
    void closeDictionary(std::uint64_t index, std::size_t mark);

    // Where the object being added lies, for refusals: a dictionary key or an array index.
    void enter(std::string_view key) { path_.push_back({key, 0, true}); }
    void enter(std::size_t index) { path_.push_back({{}, index, false}); }
    void leave() { path_.pop_back(); }
    [[noreturn]] void notRepresentable(const std::string& problem) const;

    // The list, with the first object as its top, written into one buffer of its exact size; one of
    // many objects in parts at once, on the worker pool beside this thread.
    std::vector<std::uint8_t> finish();

private:
    enum class Kind : std::uint8_t { asciiText, utf16Text, integer, real, boolean, binary, array, dictionary };
    // Sixteen bytes: a reply of thousands of records holds hundreds of thousands of objects.
    struct Object {
        std::uint64_t bits = 0;  // an integer's, a real's bit pattern, a boolean's; where a container's
                                 // references start in `references_`; the address of a text's characters
                                 // or of a data or date value's Json
        std::uint32_t count = 0; // a text's bytes, a container's children
        Kind kind;

        const void* data() const { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bits)); }
    };
    struct Step {
        std::string_view key;
        std::size_t index = 0;
        bool isKey = false;
    };
    // The object number of a distinct text, with the top of its hash, in an open-addressed table of
    // twice their count at least; eight bytes, so that the table of a large reply stays near.
    struct TextSlot {
        std::uint32_t tag = 0;
        std::uint32_t index = empty;
        static constexpr std::uint32_t empty = ~std::uint32_t{0};
    };

    std::uint64_t add(Object object);
    // `count` as an object's; from 2^32 on refused with `refusal`.
    std::uint32_t counted(std::size_t count, const char* refusal) const;
    std::uint64_t addText(std::string_view text);
    std::string_view textOf(const Object& object) const;
    void growTexts();
    std::size_t sizeOf(const Object& object) const;
    void writeObject(const Object& object, std::uint8_t*& at) const;

    // An object's number: a list holds fewer than 2^32 objects (add refuses more).
    using Reference = std::uint32_t;
    std::vector<Object> objects_;
    std::vector<Reference> references_;
    std::vector<Reference> pending_; // references of the containers being built
    // The texts last met at their address: record keys come from the same literal in every record,
    // and a text does not change while the writer holds it.
    struct SeenText {
        const char* data = nullptr;
        std::size_t size = 0;
        std::uint64_t index = 0;
    };

    std::vector<TextSlot> texts_;
    std::size_t textCount_ = 0;
    std::array<SeenText, 64> seen_{};
    static constexpr std::size_t partObjects = 16384;
    static constexpr std::size_t maxParts = 8;
    std::vector<Step> path_;
    unsigned referenceWidth_ = 1;
};

} // namespace kadro::plist
