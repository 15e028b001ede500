/*
 * Turns a JSON value, or values handed over one by one, into a binary property list in two stages.
 * First each value gets an object number, a repeated text the one it already has, and containers
 * are numbered before their contents, so the first value given is object 0, the top object.
 * References of open containers wait on one shared stack, pending_, and move to references_ on
 * closing, so containers must close innermost first. Then finish() measures the objects, fixes the
 * widths and writes objects, offset table and trailer. Texts and binary values are held by address
 * only, so they must stay alive and unchanged until finish() returns.
 */
#include "KadroShared/Core/Coding/BinaryPropertyListWriter.h"

#include "KadroShared/Core/Coding/BinaryPropertyListReader.h"
#include "KadroShared/Core/Coding/DecodingError.h"
#include "KadroShared/Core/Utils/ParallelFor.h"
#include "KadroShared/Core/Utils/UTF8.h"
#include "KadroShared/Core/Utils/WordText.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

namespace kadro::plist {

namespace {

// Object markers of the format.
constexpr std::uint8_t kFalse = 0x08, kTrue = 0x09, kInteger = 0x10, kReal = 0x20, kDate = 0x30, kData = 0x40,
                       kASCII = 0x50, kUTF16 = 0x60, kArray = 0xA0, kDictionary = 0xD0;

// Bytes that hold `value` unsigned: 1, 2, 4 or 8.
unsigned widthOf(std::uint64_t value) {
    if (value <= 0xFF) return 1;
    if (value <= 0xFFFF) return 2;
    if (value <= 0xFFFFFFFF) return 4;
    return 8;
}

// The whole seconds of a date, rounded down.
std::int64_t wholeSeconds(const Date& date) {
    const std::int64_t micros = date.microsSinceReference;
    // Division truncates toward zero, so a negative remainder takes one more off: -1,500,000
    // microseconds give -1 and a remainder of -500,000, hence -2. The fraction left over is then
    // never negative.
    return micros / 1'000'000 - (micros % 1'000'000 < 0 ? 1 : 0);
}

// Bytes of a marker with its count (see putMarker).
std::size_t markerSize(std::uint64_t count) {
    // From 15 on there are the marker, an integer marker and the count itself: 300 takes 2 + 2 = 4
    // bytes. Must agree with putMarker, as finish() places objects by these sizes.
    return count < 15 ? 1 : 2 + widthOf(count);
}

// Bytes of an integer's value: negative values take eight, as the format reads eight-byte integers signed.
unsigned integerWidth(std::uint64_t bits) {
    // So 200 takes one byte, but -1 takes eight; in fewer bytes it would read back as a positive
    // number.
    return static_cast<std::int64_t>(bits) < 0 ? 8 : widthOf(bits);
}

// `value`'s low `width` bytes (1, 2, 4 or 8), most significant first.
void putBigEndian(std::uint8_t*& at, std::uint64_t value, unsigned width) {
    // The swap turns a little-endian machine's word into big-endian order. memcpy is used because
    // `at` may stand at any address, aligned or not.
    switch (width) {
    case 1: *at = static_cast<std::uint8_t>(value); break;
    case 2: {
        const auto bytes = __builtin_bswap16(static_cast<std::uint16_t>(value));
        std::memcpy(at, &bytes, 2);
        break;
    }
    case 4: {
        const auto bytes = __builtin_bswap32(static_cast<std::uint32_t>(value));
        std::memcpy(at, &bytes, 4);
        break;
    }
    default: {
        const auto bytes = __builtin_bswap64(value);
        std::memcpy(at, &bytes, 8);
    }
    }
    at += width;
}

// References of one width, the width chosen once for the run.
template <unsigned Width, class Reference> void putReferences(std::uint8_t*& at, const Reference* refs, std::size_t n) {
    using Word = std::conditional_t<Width == 1, std::uint8_t,
                                    std::conditional_t<Width == 2, std::uint16_t,
                                                       std::conditional_t<Width == 4, std::uint32_t, std::uint64_t>>>;
    // The width is a template argument, so the loop holds no choice of width per reference. The
    // caller has made sure that the largest object number fits in Word, as the cast drops higher
    // bits.
    for (std::size_t i = 0; i < n; ++i, at += Width) {
        Word word = static_cast<Word>(refs[i]);
        if constexpr (Width == 2) word = __builtin_bswap16(word);
        if constexpr (Width == 4) word = __builtin_bswap32(word);
        if constexpr (Width == 8) word = __builtin_bswap64(word);
        std::memcpy(at, &word, Width);
    }
}

// A marker with its count: in the marker below 15, else as an integer object after it.
void putMarker(std::uint8_t*& at, std::uint8_t type, std::uint64_t count) {
    // A count of 3 for an array gives the single byte A3. A count of 300 for ASCII text gives 5F
    // 11 01 2C: low bits 0x0F, then an integer object of two bytes.
    if (count < 15) {
        *at++ = static_cast<std::uint8_t>(type | count);
        return;
    }
    *at++ = static_cast<std::uint8_t>(type | 0x0F);
    // The integer marker's low bits hold the power of two of its width: 1, 2, 4 and 8 bytes give
    // 0, 1, 2 and 3.
    const unsigned width = widthOf(count);
    *at++ = static_cast<std::uint8_t>(kInteger | std::countr_zero(width));
    putBigEndian(at, count, width);
}

// ASCII without NUL: text that needs no further check and is written as it is.
bool isPlainASCII(std::string_view text) {
    // One comparison refuses both ends: 0 - 1u wraps to a huge number, and 0x80 - 1 is 0x7F, just
    // outside. Empty text passes.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c - 1u < 0x7Fu; });
}

// The UTF-16 code units of valid UTF-8 text: one per character, two above U+FFFF.
std::uint64_t utf16Units(std::string_view text) {
    std::uint64_t units = 0;
    // Continuation bytes (10xxxxxx) are skipped, so only lead bytes count. A lead of 0xF0 or more
    // starts a four-byte character, which needs a surrogate pair.
    for (const unsigned char c : text)
        if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
    return units;
}

// Valid UTF-8 text as big-endian UTF-16 code units.
void putUTF16(std::uint8_t*& at, std::string_view text) {
    // Reads continuation bytes without bounds checks, which is sound only because addText() lets
    // no invalid UTF-8 become a utf16Text object.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if (code < 0x10000) {
            putBigEndian(at, code, 2);
        } else {
            // Above U+FFFF the code is split into a surrogate pair: U+1F600 less 0x10000 is
            // 0xF600, whose upper ten bits give D83D and lower ten DE00.
            code -= 0x10000;
            putBigEndian(at, 0xD800 + (code >> 10), 2);
            putBigEndian(at, 0xDC00 + (code & 0x3FF), 2);
        }
    }
}

// A text's characters, or a data or date value, by its address.
std::uint64_t addressOf(const void* data) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data));
}

// A power of two, as the text table finds slots with a mask.
constexpr std::size_t initialTextSlots = 64;

// The objects, references and texts of this thread's last list: a session reply of 8,000 clips holds
// 200,000 objects and 16,000 texts, which grown from nothing cost a seventh of the reply's time.
thread_local std::size_t lastObjects = 0, lastReferences = 0, lastTexts = 0;

} // namespace

// Takes room for as much as this thread's last list needed; a first list starts with none and
// grows as usual.
BinaryPropertyListWriter::BinaryPropertyListWriter() {
    objects_.reserve(lastObjects);
    references_.reserve(lastReferences);
}

std::vector<std::uint8_t> BinaryPropertyListWriter::write(const Json& value) {
    BinaryPropertyListWriter writer;
    writer.json(value, 0);
    return writer.finish();
}

// Sizes every object first, so the list is written once into a buffer of its exact size, each
// object's offset into the table as the object is written.
std::vector<std::uint8_t> BinaryPropertyListWriter::finish() {
    // Needs at least one object: with none, count - 1 would wrap around.
    const auto count = objects_.size();
    lastObjects = count;
    lastReferences = references_.size();
    lastTexts = textCount_;
    // References are object numbers from 0, so the largest is count - 1: 256 objects still fit
    // one-byte references, 257 need two. This must be set before sizeOf(), which multiplies by it.
    referenceWidth_ = widthOf(count - 1);
    // Many objects are written in parts at once, of as many objects each.
    const std::size_t parts = std::clamp<std::size_t>(count / partObjects, 1, maxParts);
    // Ten objects in three parts start at 0, 3 and 6, and firstOf(3) is 10, the end. Each part
    // thus ends where the next begins, with no gap or overlap.
    const auto firstOf = [count, parts](std::size_t part) { return count * part / parts; };
    std::vector<std::uint64_t> partStart(parts, 8); // where each part's first object goes
    // Offsets count from the start of the list, whose header takes the first 8 bytes. After the
    // loop `table` is where the offset table begins and `last` the largest offset stored in it.
    std::uint64_t table = 8, last = 0;
    for (std::size_t i = 0, part = 0; i < count; ++i) {
        if (part < parts && i == firstOf(part)) partStart[part++] = table;
        last = table;
        table += sizeOf(objects_[i]);
    }
    const unsigned offsetWidth = widthOf(last);
    // The trailer takes 32 bytes: six zeros, two widths and three numbers of eight bytes.
    std::vector<std::uint8_t> out(table + count * offsetWidth + 32);
    std::uint8_t* const start = out.data();
    std::copy_n("bplist00", 8, start);
    // A part's objects, with their entries of the offset table.
    const auto writePart = [&](std::size_t part) {
        // Each part writes only its own stretch of objects and of table entries, so parts need no
        // lock. This rests on sizeOf() matching writeObject() to the byte; a difference would run
        // into the next part.
        std::uint8_t* at = start + partStart[part];
        std::uint8_t* entry = start + table + firstOf(part) * offsetWidth;
        for (std::size_t i = firstOf(part), end = firstOf(part + 1); i < end; ++i) {
            putBigEndian(entry, static_cast<std::uint64_t>(at - start), offsetWidth);
            writeObject(objects_[i], at);
        }
    };
    if (parts == 1)
        writePart(0);
    else
        parallelFor(WorkerPool::shared(), WorkerPool::cores() - 1, parts, writePart);
    std::uint8_t* at = std::fill_n(start + table + count * offsetWidth, 6, std::uint8_t{0});
    *at++ = static_cast<std::uint8_t>(offsetWidth);
    *at++ = static_cast<std::uint8_t>(referenceWidth_);
    putBigEndian(at, count, 8);
    putBigEndian(at, 0, 8); // the top object is the first
    putBigEndian(at, table, 8);
    return out;
}

// The number returned is the object's position in objects_, which is also its place in the offset
// table. The limit keeps numbers within what a Reference can hold.
std::uint64_t BinaryPropertyListWriter::add(Object object) {
    if (objects_.size() == std::numeric_limits<Reference>::max()) [[unlikely]]
        notRepresentable("more than 4,294,967,295 objects");
    objects_.push_back(object);
    return objects_.size() - 1;
}

// Refuses a count that would lose its upper bits in the 32-bit field of an object.
std::uint32_t BinaryPropertyListWriter::counted(std::size_t count, const char* refusal) const {
    if (count > std::numeric_limits<std::uint32_t>::max()) [[unlikely]]
        notRepresentable(refusal);
    return static_cast<std::uint32_t>(count);
}

std::uint64_t BinaryPropertyListWriter::integer(std::int64_t value) {
    return add({static_cast<std::uint64_t>(value), 0, Kind::integer});
}

// Keeps the double's bit pattern, which is written out unchanged, so no precision is lost.
std::uint64_t BinaryPropertyListWriter::real(double value) {
    return add({std::bit_cast<std::uint64_t>(value), 0, Kind::real});
}

std::uint64_t BinaryPropertyListWriter::boolean(bool value) { return add({value ? 1u : 0u, 0, Kind::boolean}); }

// Adds a placeholder before the contents are known, so a container's number comes before its
// contents' numbers. It counts as an array until closeDictionary() says otherwise. Callers keep
// the index, not a reference, because adding the contents may move objects_.
std::uint64_t BinaryPropertyListWriter::open(int depth) {
    if (depth > maxDepth) notRepresentable("nesting deeper than " + std::to_string(maxDepth));
    return add({0, 0, Kind::array});
}

// `mark` is the height of pending_ when the container was opened; what lies above it is this
// container's items, since inner containers have already taken theirs off. The object then keeps
// the start of its run in references_ and its length.
void BinaryPropertyListWriter::closeArray(std::uint64_t index, std::size_t mark) {
    auto& object = objects_[index];
    object.bits = references_.size();
    object.count = counted(pending_.size() - mark, "a list of 2^32 items or more");
    references_.insert(references_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(mark), pending_.end());
    pending_.resize(mark);
}

// The pended key, value pairs move in place as the format lays them out: keys first, then values.
void BinaryPropertyListWriter::closeDictionary(std::uint64_t index, std::size_t mark) {
    auto& object = objects_[index];
    object.kind = Kind::dictionary;
    object.bits = references_.size();
    object.count = counted((pending_.size() - mark) / 2, "a dictionary of 2^32 entries or more");
    // Pended k1, v1, k2, v2 become k1, k2, v1, v2. The pointers are taken after the resize, which
    // may move the storage.
    const std::size_t entries = object.count, start = references_.size();
    references_.resize(start + 2 * entries);
    Reference* keys = references_.data() + start;
    Reference* values = keys + entries;
    const Reference* pended = pending_.data() + mark;
    for (std::size_t i = 0; i < entries; ++i) {
        keys[i] = pended[2 * i];
        values[i] = pended[2 * i + 1];
    }
    pending_.resize(mark);
}

// Gives `value` and what it holds their object numbers, depth first, the value's own first.
std::uint64_t BinaryPropertyListWriter::json(const Json& value, int depth) {
    if (depth > maxDepth) notRepresentable("nesting deeper than " + std::to_string(maxDepth));
    switch (value.type()) {
    case Json::value_t::string: return text(value.get_ref<const std::string&>());
    case Json::value_t::object: {
        const auto index = open(depth);
        const auto mark = pendingMark();
        // enter() and leave() keep the path for error messages, so they must enclose both the
        // key's text and the value. The key is pended before its value, the order
        // closeDictionary() relies on.
        for (auto it = value.begin(); it != value.end(); ++it) {
            enter(it.key());
            pend(text(it.key()));
            pend(json(it.value(), depth + 1));
            leave();
        }
        closeDictionary(index, mark);
        return index;
    }
    case Json::value_t::array: {
        const auto index = open(depth);
        const auto mark = pendingMark();
        for (std::size_t i = 0; i < value.size(); ++i) {
            enter(i);
            pend(json(value[i], depth + 1));
            leave();
        }
        closeArray(index, mark);
        return index;
    }
    // notRepresentable() throws, so this case does not run on into the next.
    case Json::value_t::null: notRepresentable("null has no property-list form");
    case Json::value_t::boolean: return boolean(value.get<bool>());
    case Json::value_t::number_integer: return integer(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        // 2^63 and above would read back as negative numbers, since eight-byte integers are
        // signed.
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            notRepresentable("integer above the largest signed 64-bit integer");
        return integer(value.get<std::int64_t>());
    case Json::value_t::number_float: return real(value.get<double>());
    case Json::value_t::binary:
        if (isDateValue(value)) {
            // Rounding down matters at the lower end: half a second before -2,147,483,648 becomes
            // -2,147,483,649 and is refused, where truncation would let it pass.
            const auto seconds = wholeSeconds(dateFromValue(value, {}));
            if (seconds < std::numeric_limits<std::int32_t>::min() || seconds > std::numeric_limits<std::int32_t>::max())
                notRepresentable("date outside the years 1933-2069");
        }
        // The object holds the address of the JSON value itself; whether it is a date or plain
        // data is asked again when it is sized and written.
        return add({addressOf(&value), 0, Kind::binary});
    case Json::value_t::discarded: notRepresentable("a discarded JSON value");
    }
    notRepresentable("a JSON value of no known type");
}

// Gives equal texts one object, whether they are keys or values. A small cache by address and
// length comes first, then a hash table by content with linear probing. The cache does not look at
// the characters, so memory of a text already given must not be reused for another during the same
// list.
std::uint64_t BinaryPropertyListWriter::text(std::string_view text) {
    // A text met before was checked then: dictionary keys come again in every record.
    auto& seen = seen_[(reinterpret_cast<std::uintptr_t>(text.data()) >> 3) % seen_.size()];
    // A null address never counts as a hit, so a view without characters goes on to the table.
    if (seen.data && seen.data == text.data() && seen.size == text.size()) return seen.index;
    // The size is a power of two with room for the last list's texts: 16,000 of them give
    // bit_ceil(32,001) = 32,768 slots, which need no growth.
    if (texts_.empty()) texts_.resize(std::max(initialTextSlots, std::bit_ceil(2 * lastTexts + 1)));
    const auto hash = static_cast<std::size_t>(wordHash(text.data(), text.size()));
    const std::size_t mask = texts_.size() - 1;
    std::size_t i = hash & mask;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    // The low bits of the hash choose the slot and the upper 32 form the tag, which spares most
    // comparisons of characters; equality is still decided by the text. The loop ends because the
    // table keeps empty slots.
    for (; texts_[i].index != TextSlot::empty; i = (i + 1) & mask)
        if (texts_[i].tag == tag && wordEqual(textOf(objects_[texts_[i].index]), text)) break;
    const bool known = texts_[i].index != TextSlot::empty;
    const auto index = known ? texts_[i].index : addText(text);
    if (!known) {
        texts_[i] = {tag, static_cast<std::uint32_t>(index)};
        // Keeps the table at most half full: with 64 slots, the 33rd text doubles it.
        if (2 * ++textCount_ > texts_.size()) growTexts();
    }
    seen = {text.data(), text.size(), index};
    return index;
}

// Checks a text once, when it first becomes an object. The count is in UTF-8 bytes even for
// utf16Text; its UTF-16 units are counted later from the text.
std::uint64_t BinaryPropertyListWriter::addText(std::string_view text) {
    const auto bytes = counted(text.size(), "a text of 4 GiB or more");
    if (isPlainASCII(text)) return add({addressOf(text.data()), bytes, Kind::asciiText});
    if (text.find('\0') != std::string_view::npos) notRepresentable("text holds a NUL character");
    if (!UTF8::isValid(text)) notRepresentable("text is not valid UTF-8");
    return add({addressOf(text.data()), bytes, Kind::utf16Text});
}

std::string_view BinaryPropertyListWriter::textOf(const Object& object) const {
    return {static_cast<const char*>(object.data()), object.count};
}

void BinaryPropertyListWriter::growTexts() {
    std::vector<TextSlot> grown(2 * texts_.size());
    const std::size_t mask = grown.size() - 1;
    for (const auto& slot : texts_) {
        if (slot.index == TextSlot::empty) continue;
        const auto text = textOf(objects_[slot.index]);
        // Hashed anew because a slot keeps only the upper bits, while the low ones choose the
        // place. The texts are known to differ, so only an empty slot is looked for.
        auto i = static_cast<std::size_t>(wordHash(text.data(), text.size())) & mask;
        while (grown[i].index != TextSlot::empty) i = (i + 1) & mask;
        grown[i] = slot;
    }
    texts_ = std::move(grown);
}

// Must give exactly the bytes writeObject() writes. With two-byte references, a dictionary of 20
// entries takes 3 bytes of marker and 2 * 20 * 2 = 80 of references, 83 in all.
std::size_t BinaryPropertyListWriter::sizeOf(const Object& object) const {
    switch (object.kind) {
    case Kind::asciiText: return markerSize(object.count) + object.count;
    case Kind::utf16Text: {
        const auto units = utf16Units(textOf(object));
        return markerSize(units) + 2 * units;
    }
    case Kind::array: return markerSize(object.count) + object.count * referenceWidth_;
    case Kind::dictionary: return markerSize(object.count) + 2 * object.count * referenceWidth_;
    case Kind::boolean: return 1;
    case Kind::integer: return 1 + integerWidth(object.bits);
    // A marker and eight bytes; dates below take the same.
    case Kind::real: return 9;
    case Kind::binary: {
        const Json& value = *static_cast<const Json*>(object.data());
        if (isDateValue(value)) return 9;
        const auto bytes = value.get_binary().size();
        return markerSize(bytes) + bytes;
    }
    }
    return 0;
}

void BinaryPropertyListWriter::writeObject(const Object& object, std::uint8_t*& at) const {
    switch (object.kind) {
    case Kind::asciiText:
        putMarker(at, kASCII, object.count);
        at = std::copy_n(static_cast<const std::uint8_t*>(object.data()), object.count, at);
        return;
    case Kind::utf16Text:
        // The marker counts UTF-16 units, not bytes: "é" is two bytes of UTF-8 but one unit.
        putMarker(at, kUTF16, utf16Units(textOf(object)));
        return putUTF16(at, textOf(object));
    case Kind::array:
    case Kind::dictionary: {
        putMarker(at, object.kind == Kind::dictionary ? kDictionary : kArray, object.count);
        // A dictionary's marker counts entries, yet its run in references_ holds a key and a value
        // for each, hence twice as many.
        const std::size_t refs = object.kind == Kind::dictionary ? 2 * object.count : object.count;
        const Reference* first = references_.data() + object.bits;
        switch (referenceWidth_) {
        case 1: return putReferences<1>(at, first, refs);
        case 2: return putReferences<2>(at, first, refs);
        case 4: return putReferences<4>(at, first, refs);
        default: return putReferences<8>(at, first, refs);
        }
    }
    case Kind::boolean: *at++ = object.bits ? kTrue : kFalse; return;
    case Kind::integer: {
        // 300 is written as 11 01 2C: two bytes wide, so the marker's low bits are 1.
        const unsigned width = integerWidth(object.bits);
        *at++ = static_cast<std::uint8_t>(kInteger | std::countr_zero(width));
        return putBigEndian(at, object.bits, width);
    }
    // The 3 in the marker stands for 2^3 = 8 bytes, here and for dates.
    case Kind::real:
        *at++ = kReal | 3;
        return putBigEndian(at, object.bits, 8);
    case Kind::binary: {
        const Json& value = *static_cast<const Json*>(object.data());
        if (isDateValue(value)) {
            const auto date = dateFromValue(value, {});
            // The fraction lies between 0 and 999,999 microseconds: half a second before the
            // reference is -1 and 500,000, which add up to -0.5.
            const std::int64_t seconds = wholeSeconds(date), fraction = date.microsSinceReference - seconds * 1'000'000;
            *at++ = kDate | 3;
            const double when = static_cast<double>(seconds) + static_cast<double>(fraction) / 1'000'000;
            return putBigEndian(at, std::bit_cast<std::uint64_t>(when), 8);
        }
        const auto& bytes = value.get_binary();
        putMarker(at, kData, bytes.size());
        at = std::copy(bytes.begin(), bytes.end(), at);
        return;
    }
    }
}

// Always throws. The path is put together only here, from the steps entered and not yet left, so
// writing a valid list builds no path texts.
void BinaryPropertyListWriter::notRepresentable(const std::string& problem) const {
    std::string path;
    for (const auto& step : path_) path = step.isKey ? childPath(path, step.key) : indexPath(path, step.index);
    throw DecodingError(DecodingError::Kind::notRepresentable, path, problem);
}

} // namespace kadro::plist
