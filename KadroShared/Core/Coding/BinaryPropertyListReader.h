#pragma once
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Core/Utils/CheckedMath.h"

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
    // A number as its JSON value holds it: a negative one signed, any other unsigned.
    struct Integer {
        std::uint64_t bits;
        bool negative;
    };
    // Checks the trailer and answers the top object's number.
    std::uint64_t top();
    Object enter(std::uint64_t index, int depth) {
        admit(depth, kDecodedPerObject);
        if (index >= objectCount_) fail("object reference out of range");
        const std::size_t pos = offsetOf(index);
        const std::uint8_t marker = bytes_[pos];
        Object o{static_cast<std::uint8_t>(marker >> 4), marker, pos + 1, index};
        if (o.type == 0xA || o.type == 0xD) open(o);
        return o;
    }
    void leave(const Object& container) { onPath_[container.index] = false; }
    static bool isText(const Object& o) { return o.type == 0x5 || o.type == 0x6; }
    static bool isNull(const Object& o) { return o.marker == 0x00; }
    // An array's item or a dictionary's key; a dictionary's value. `i` is below the container's count.
    std::uint64_t child(const Object& container, std::uint64_t i) const {
        return reference(container.refs + static_cast<std::size_t>(i) * refSize_);
    }
    std::uint64_t value(const Object& dictionary, std::uint64_t i) const {
        return child(dictionary, dictionary.count + i);
    }
    // A text object's text into `out`: an ASCII one copied, a UTF-16 one decoded.
    void assignText(const Object& text, std::string& out) {
        const Span span = counted(text.marker & 0x0F, text.pos);
        if (text.type == 0x5) {
            out.assign(asciiText(span));
            return;
        }
        out.clear();
        utf16Text(span, out);
    }
    // An integer object's value (type 0x1); a real's (type 0x2).
    Integer integer(const Object& number) const {
        const unsigned info = number.marker & 0x0FU;
        if (info > 3) return wideInteger(number);
        const std::size_t width = std::size_t{1} << info;
        need(number.pos, width);
        const std::uint64_t v = loadFrom(number.pos, static_cast<unsigned>(64 - 8 * width));
        return {v, width == 8 && (v >> 63) != 0};
    }
    double real(const Object& number) const;
    // A dictionary key's text, entered, checked and charged as enter and text do, and valid while the
    // reader lives. The records of a list repeat their keys: the last ones met come back by number.
    std::string_view key(std::uint64_t index, int depth) {
        const auto& known = knownKeys_[index % knownKeys_.size()];
        if (!known.filled || known.index != index) return newKey(index, depth);
        // What entering it and reading its text again would check and charge.
        admit(depth, kDecodedPerObject + known.charged);
        return known.text;
    }
    // What is left of the reference and decoded-size budgets. A copy of the reader reads on from the
    // same; what it spent is charged here after with `spend`, which charges nothing and answers false
    // when less than that is left here.
    struct Budget {
        std::uint64_t references = 0;
        std::uint64_t decoded = 0;
    };
    Budget budget() const { return {budget_, decodedBudget_}; }
    bool spend(const Budget& before, const Budget& after) {
        const std::uint64_t references = before.references - after.references, decoded = before.decoded - after.decoded;
        if (references > budget_ || decoded > decodedBudget_) return false;
        budget_ -= references;
        decodedBudget_ -= decoded;
        return true;
    }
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
    static constexpr std::size_t kHeaderSize = 8;
    static constexpr std::uint64_t kDecodedPerObject = 16;

    [[noreturn]] static void fail(const char* detail);
    [[noreturn]] static void fail(const std::string& detail);
    [[noreturn]] static void tooDeep();
    // Checks the depth and spends one reference and `bytes` of decoded size.
    void admit(int depth, std::uint64_t bytes) {
        if (depth > maxDepth) tooDeep();
        if (budget_ == 0) fail("too many object references");
        --budget_;
        charge(bytes);
    }
    // Checks an entered container's references and marks it on the path.
    void open(Object& container);
    std::string_view newKey(std::uint64_t index, int depth);
    Integer wideInteger(const Object& number) const;
    Json object(std::uint64_t index, int depth);
    Json scalar(const Object& o);
    Json date(std::size_t pos) const;
    std::string_view asciiText(const Span& span);
    void utf16Text(const Span& span, std::string& out);
    Json array(const Object& refs, int depth);
    Json dictionary(const Object& refs, int depth);

    Span counted(std::uint8_t info, std::size_t pos) const {
        if (info != 0x0F) return {pos, info};
        return longCount(pos);
    }
    Span longCount(std::size_t pos) const;
    // The offset table and the trailer follow the objects, so eight bytes load from any byte of the
    // objects or of the table: a number of fewer bytes is the top of such a load.
    std::uint64_t loadFrom(std::size_t pos, unsigned shift) const {
        return loadU64BE(bytes_ + pos) >> shift;
    }
    std::size_t offsetOf(std::uint64_t index) const {
        const std::uint64_t offset =
            loadFrom(static_cast<std::size_t>(offsetTable_ + index * offsetSize_), offsetShift_);
        if (offset < kHeaderSize || offset >= objectsEnd_) fail("object offset outside the object area");
        return static_cast<std::size_t>(offset);
    }
    std::uint64_t reference(std::size_t pos) const { return loadFrom(pos, refShift_); }
    std::uint64_t bigEndian(std::size_t pos, std::size_t width) const {
        return loadUIntBE(bytes_ + pos, width);
    }
    // Fails unless `count` items of `width` bytes from `pos` lie inside the object area.
    void need(std::size_t pos, std::uint64_t count, std::uint64_t width = 1) const {
        const auto bytes = checkedMul(count, width);
        if (pos > objectsEnd_ || !bytes || *bytes > objectsEnd_ - pos)
            fail("object runs past the object area");
    }
    // Takes `bytes` of decoded size from the budget; fails once it is spent.
    void charge(std::uint64_t bytes) {
        if (bytes > decodedBudget_) fail("decoded size out of proportion to the input");
        decodedBudget_ -= bytes;
    }

    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t objectsEnd_ = 0;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    unsigned offsetShift_ = 0; // 64 less the bits of an offset
    unsigned refShift_ = 0;    // and of a reference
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
