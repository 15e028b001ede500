#include "KadroShared/Core/Coding/BinaryPropertyListReader.h"

#include "KadroShared/Core/Coding/DecodingError.h"
#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Core/Utils/UTF8.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace kadro::plist {

namespace {
constexpr std::size_t kTrailerSize = 32;
constexpr double kMaxDateSeconds = 9.2e12; // keeps microseconds inside int64
// The decoded value may be this many times the input, plus a fixed allowance; each object counts
// for its bytes and a small share of its own.
constexpr std::uint64_t kDecodedPerInputByte = 16;
constexpr std::uint64_t kDecodedAllowance = 1 << 20;

} // namespace

void BinaryPropertyListReader::fail(const char* detail) {
    throw DecodingError(DecodingError::Kind::malformed, {}, detail);
}

void BinaryPropertyListReader::fail(const std::string& detail) {
    throw DecodingError(DecodingError::Kind::malformed, {}, detail);
}

void BinaryPropertyListReader::tooDeep() {
    fail("nesting deeper than " + std::to_string(maxDepth));
}

BinaryPropertyListReader::BinaryPropertyListReader(const std::uint8_t* bytes, std::size_t size)
    : bytes_(bytes), size_(size) {}

bool BinaryPropertyListReader::isBinary(const std::uint8_t* bytes, std::size_t size) {
    return size >= kHeaderSize && std::memcmp(bytes, "bplist00", kHeaderSize) == 0;
}

Json BinaryPropertyListReader::read() {
    return object(top(), 0);
}

std::uint64_t BinaryPropertyListReader::top() {
    if (!isBinary(bytes_, size_)) fail("no \"bplist00\" header");
    if (size_ < kHeaderSize + kTrailerSize) fail("too short for a trailer");
    const std::size_t trailer = size_ - kTrailerSize;
    offsetSize_ = bytes_[trailer + 6];
    refSize_ = bytes_[trailer + 7];
    objectCount_ = bigEndian(trailer + 8, 8);
    topObject_ = bigEndian(trailer + 16, 8);
    offsetTable_ = bigEndian(trailer + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) fail("bad trailer sizes");
    offsetShift_ = 64 - 8 * offsetSize_;
    refShift_ = 64 - 8 * refSize_;
    if (objectCount_ == 0 || topObject_ >= objectCount_) fail("bad object count or top object");
    if (offsetTable_ < kHeaderSize || offsetTable_ > trailer ||
        objectCount_ > (trailer - offsetTable_) / offsetSize_)
        fail("offset table outside the file");
    objectsEnd_ = static_cast<std::size_t>(offsetTable_);
    onPath_.assign(static_cast<std::size_t>(objectCount_), false);
    budget_ = 4 * static_cast<std::uint64_t>(size_) + 64;
    decodedBudget_ = kDecodedPerInputByte * static_cast<std::uint64_t>(size_) + kDecodedAllowance;
    return topObject_;
}

// A container met again on its own path is a cycle; one entered before had its references checked.
void BinaryPropertyListReader::open(Object& container) {
    if (onPath_[container.index]) fail("object refers to itself");
    const Span refs = counted(container.marker & 0x0F, container.pos);
    need(refs.start, refs.count, container.type == 0xA ? refSize_ : 2 * refSize_);
    container.refs = refs.start;
    container.count = refs.count;
    onPath_[container.index] = true;
}

Json BinaryPropertyListReader::object(std::uint64_t index, int depth) {
    return json(enter(index, depth), depth);
}

Json BinaryPropertyListReader::json(const Object& o, int depth) {
    if (o.type != 0xA && o.type != 0xD) return scalar(o);
    Json result = o.type == 0xA ? array(o, depth + 1) : dictionary(o, depth + 1);
    leave(o);
    return result;
}

std::string_view BinaryPropertyListReader::newKey(std::uint64_t index, int depth) {
    auto& known = knownKeys_[index % knownKeys_.size()];
    const Object o = enter(index, depth);
    if (!isText(o)) fail("dictionary key is not a string");
    const Span span = counted(o.marker & 0x0F, o.pos);
    if (o.type == 0x5) {
        known = {true, index, asciiText(span), span.count};
    } else {
        auto& decoded = decodedKeys_.emplace_back();
        utf16Text(span, decoded);
        known = {true, index, decoded, 2 * span.count};
    }
    return known.text;
}

const char* BinaryPropertyListReader::typeName(const Object& o) {
    switch (o.type) {
    case 0x0: return o.marker == 0x00 ? "null" : "boolean";
    case 0x1:
    case 0x2: return "number";
    case 0x3: return "date";
    case 0x4: return "binary";
    case 0x5:
    case 0x6: return "string";
    case 0xA: return "array";
    case 0xD: return "object";
    default: return "unknown object";
    }
}

Json BinaryPropertyListReader::scalar(const Object& o) {
    const std::uint8_t marker = o.marker, info = marker & 0x0F;
    const std::size_t pos = o.pos;
    switch (o.type) {
    case 0x0:
        if (info == 0x0) return nullptr;
        if (info == 0x8) return false;
        if (info == 0x9) return true;
        break;
    case 0x1: {
        const Integer v = integer(o);
        return v.negative ? Json(static_cast<std::int64_t>(v.bits)) : Json(v.bits);
    }
    case 0x2: return real(o);
    case 0x3:
        if (info == 0x3) return date(pos);
        break;
    case 0x4: {
        const Span span = counted(info, pos);
        need(span.start, span.count);
        charge(span.count);
        const auto* begin = bytes_ + span.start;
        return Json::binary(Data(begin, begin + span.count));
    }
    case 0x5: return std::string(asciiText(counted(info, pos)));
    case 0x6: {
        std::string out;
        utf16Text(counted(info, pos), out);
        return out;
    }
    case 0x8: throw DecodingError(DecodingError::Kind::unsupportedObject, {}, "UID");
    case 0xC: throw DecodingError(DecodingError::Kind::unsupportedObject, {}, "set");
    default: break;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", marker);
    fail(std::string("unknown object marker ") + hex);
}

// A 128-bit integer that fits 64 bits.
BinaryPropertyListReader::Integer BinaryPropertyListReader::wideInteger(const Object& number) const {
    const std::size_t pos = number.pos;
    if ((number.marker & 0x0F) != 4) fail("bad integer width");
    need(pos, 16);
    const std::uint64_t high = bigEndian(pos, 8), low = bigEndian(pos + 8, 8);
    if (high == 0) return {low, false};
    if (high == ~std::uint64_t{0} && (low >> 63)) return {low, true};
    throw DecodingError(DecodingError::Kind::unsupportedObject, {}, "integer beyond 64 bits");
}

double BinaryPropertyListReader::real(const Object& number) const {
    const std::uint8_t info = number.marker & 0x0F;
    const std::size_t pos = number.pos;
    if (info == 2) {
        need(pos, 4);
        return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bigEndian(pos, 4))));
    }
    if (info == 3) {
        need(pos, 8);
        return std::bit_cast<double>(bigEndian(pos, 8));
    }
    fail("bad real width");
}

Json BinaryPropertyListReader::date(std::size_t pos) const {
    need(pos, 8);
    const double seconds = std::bit_cast<double>(bigEndian(pos, 8));
    if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxDateSeconds)
        throw DecodingError(DecodingError::Kind::unsupportedObject, {}, "date out of range");
    // Whole seconds and the fraction are exact doubles; only the fraction is rounded.
    const double whole = std::floor(seconds);
    const auto micros = static_cast<std::int64_t>(whole) * 1'000'000 + std::llround((seconds - whole) * 1e6);
    return dateValue(Date{micros});
}

std::string_view BinaryPropertyListReader::asciiText(const Span& span) {
    need(span.start, span.count);
    charge(span.count);
    const auto n = static_cast<std::size_t>(span.count);
    const std::uint8_t* text = bytes_ + span.start;
    // A word at a time (see loadFrom): the last word may overlap the one before; a text shorter than a
    // word leaves out the bytes past it.
    std::uint64_t bits = 0;
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) bits |= loadU64LE(text + i);
        bits |= loadU64LE(text + n - 8);
    } else if (n > 0) {
        bits = loadU64LE(text) & ((std::uint64_t{1} << (8 * n)) - 1);
    }
    if (bits & 0x8080808080808080) fail("non-ASCII byte in an ASCII string");
    return {reinterpret_cast<const char*>(text), n};
}

void BinaryPropertyListReader::utf16Text(const Span& span, std::string& out) {
    need(span.start, span.count, 2);
    charge(2 * span.count);
    out.reserve(static_cast<std::size_t>(span.count));
    for (std::uint64_t i = 0; i < span.count; ++i) {
        auto unit = static_cast<std::uint32_t>(bigEndian(span.start + 2 * i, 2));
        if (unit >= 0xDC00 && unit <= 0xDFFF) fail("unpaired UTF-16 surrogate");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (++i == span.count) fail("unpaired UTF-16 surrogate");
            auto low = static_cast<std::uint32_t>(bigEndian(span.start + 2 * i, 2));
            if (low < 0xDC00 || low > 0xDFFF) fail("unpaired UTF-16 surrogate");
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        UTF8::append(out, unit);
    }
}

Json BinaryPropertyListReader::array(const Object& refs, int depth) {
    Json out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    items.reserve(static_cast<std::size_t>(refs.count)); // bounded by the input, checked on entry
    for (std::uint64_t i = 0; i < refs.count; ++i)
        items.push_back(object(child(refs, i), depth));
    return out;
}

Json BinaryPropertyListReader::dictionary(const Object& refs, int depth) {
    Json out = Json::object();
    auto& entries = out.get_ref<Json::object_t&>();
    for (std::uint64_t i = 0; i < refs.count; ++i) {
        Json key = object(child(refs, i), depth);
        if (!key.is_string()) fail("dictionary key is not a string");
        Json value = object(this->value(refs, i), depth);
        // Written in key order as a rule, so each key goes at the end; a repeated key keeps its last value.
        auto& name = key.get_ref<std::string&>();
        if (entries.empty() || entries.rbegin()->first < name)
            entries.emplace_hint(entries.end(), std::move(name), std::move(value));
        else
            entries[std::move(name)] = std::move(value);
    }
    return out;
}

BinaryPropertyListReader::Span BinaryPropertyListReader::longCount(std::size_t pos) const {
    need(pos, 1);
    const std::uint8_t marker = bytes_[pos];
    if ((marker >> 4) != 0x1 || (marker & 0x0F) > 3) fail("bad count");
    const std::size_t width = std::size_t{1} << (marker & 0x0F);
    need(pos + 1, width);
    return {pos + 1 + width, bigEndian(pos + 1, width)};
}

} // namespace kadro::plist
