#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kadro::plist {

// Deepest nesting of arrays and dictionaries read or written.
inline constexpr int maxDepth = 512;

// Reads a binary property list ("bplist00") into a JSON value, exactly: dates to the microsecond,
// texts with any character, 128-bit integers that fit 64 bits. Every offset, count and reference is
// checked against the input; cycles, deep nesting and reference bombs fail with DecodingError, and
// so does a value whose decoded size is out of all proportion to the input (objects shared by many
// references count once per reference).
class BinaryPropertyListReader {
public:
    BinaryPropertyListReader(const std::uint8_t* bytes, std::size_t size);

    static bool isBinary(const std::uint8_t* bytes, std::size_t size);

    Json read();

    // Readers of other values (BinaryPropertyListRecordReader) walk the list object by object: the top
    // object's number, each object entered (checked and charged as read() does) and, for a container,
    // left once its children are read.
    struct Object {
        std::uint8_t type; // the marker's high half: 0xA an array, 0xD a dictionary, 0x5 and 0x6 texts
        std::uint8_t marker;
        std::size_t pos;     // past the marker
        std::uint64_t index; // the object's number
        std::size_t refs = 0; // a container's references
        std::uint64_t count = 0;
    };
    // Checks the trailer and answers the top object's number.
    std::uint64_t top();
    Object enter(std::uint64_t index, int depth);
    void leave(const Object& container) { onPath_[container.index] = false; }
    static bool isText(const Object& o) { return o.type == 0x5 || o.type == 0x6; }
    static bool isNull(const Object& o) { return o.marker == 0x00; }
    // An array's item or a dictionary's key; a dictionary's value.
    std::uint64_t child(const Object& container, std::uint64_t i) const {
        return reference(container.refs + static_cast<std::size_t>(i) * refSize_);
    }
    std::uint64_t value(const Object& dictionary, std::uint64_t i) const {
        return child(dictionary, dictionary.count + i);
    }
    // A text object's text: an ASCII one in the input, a UTF-16 one decoded into `buffer`.
    std::string_view text(const Object& text, std::string& buffer);
    // A dictionary key's text, entered, checked and charged as enter and text do, and valid while the
    // reader lives. The records of a list repeat their keys: the last ones met come back by number.
    std::string_view key(std::uint64_t index, int depth);
    // An entered object and what it holds as a JSON value; `depth` is the one it was entered at.
    Json json(const Object& o, int depth);
    // The JSON type name of an entered object ("number", "date"), for type mismatches.
    static const char* typeName(const Object& o);

private:
    struct Span {
        std::size_t start;
        std::uint64_t count;
    };
    struct KnownKey {
        bool filled = false; // any number may come from the input, so none marks an empty slot
        std::uint64_t index = 0;
        std::string_view text;
        std::uint64_t charged = 0; // what its text was charged
    };

    Json object(std::uint64_t index, int depth);
    Json scalar(std::uint8_t marker, std::size_t pos);
    Json integer(std::uint8_t info, std::size_t pos) const;
    Json real(std::uint8_t info, std::size_t pos) const;
    Json date(std::size_t pos) const;
    std::string_view asciiText(const Span& span);
    void utf16Text(const Span& span, std::string& out);
    Json array(const Object& refs, int depth);
    Json dictionary(const Object& refs, int depth);

    Span counted(std::uint8_t info, std::size_t pos) const;
    std::uint64_t offsetOf(std::uint64_t index) const;
    std::uint64_t reference(std::size_t pos) const;
    std::uint64_t bigEndian(std::size_t pos, std::size_t width) const;
    // Fails unless `count` items of `width` bytes from `pos` lie inside the object area.
    void need(std::size_t pos, std::uint64_t count, std::uint64_t width = 1) const;
    // Takes `bytes` of decoded size from the budget; fails once it is spent.
    void charge(std::uint64_t bytes);

    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t objectsEnd_ = 0;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t topObject_ = 0;
    std::uint64_t offsetTable_ = 0;
    std::vector<bool> onPath_;
    std::array<KnownKey, 64> knownKeys_{};
    std::deque<std::string> decodedKeys_; // UTF-16 keys
    std::uint64_t budget_ = 0;        // object references
    std::uint64_t decodedBudget_ = 0; // bytes of decoded texts and data, plus a share per object
};

} // namespace kadro::plist
