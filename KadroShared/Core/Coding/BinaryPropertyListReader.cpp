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
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;
constexpr double kMaxDateSeconds = 9.2e12; // keeps microseconds inside int64
// The decoded value may be this many times the input, plus a fixed allowance; each object counts
// for its bytes and a small share of its own.
constexpr std::uint64_t kDecodedPerInputByte = 16;
constexpr std::uint64_t kDecodedAllowance = 1 << 20;
constexpr std::uint64_t kDecodedPerObject = 16;

[[noreturn]] void malformed(const std::string& detail) {
    throw DecodingError(DecodingError::Kind::malformed, {}, detail);
}

} // namespace

BinaryPropertyListReader::BinaryPropertyListReader(const std::uint8_t* bytes, std::size_t size)
    : bytes_(bytes), size_(size) {}

bool BinaryPropertyListReader::isBinary(const std::uint8_t* bytes, std::size_t size) {
    return size >= kHeaderSize && std::memcmp(bytes, "bplist00", kHeaderSize) == 0;
}

Json BinaryPropertyListReader::read() {
    return object(top(), 0);
}

std::uint64_t BinaryPropertyListReader::top() {
    if (!isBinary(bytes_, size_)) malformed("no \"bplist00\" header");
    if (size_ < kHeaderSize + kTrailerSize) malformed("too short for a trailer");
    const std::size_t trailer = size_ - kTrailerSize;
    offsetSize_ = bytes_[trailer + 6];
    refSize_ = bytes_[trailer + 7];
    objectCount_ = bigEndian(trailer + 8, 8);
    topObject_ = bigEndian(trailer + 16, 8);
    offsetTable_ = bigEndian(trailer + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) malformed("bad trailer sizes");
    if (objectCount_ == 0 || topObject_ >= objectCount_) malformed("bad object count or top object");
    if (offsetTable_ < kHeaderSize || offsetTable_ > trailer ||
        objectCount_ > (trailer - offsetTable_) / offsetSize_)
        malformed("offset table outside the file");
    objectsEnd_ = static_cast<std::size_t>(offsetTable_);
    onPath_.assign(static_cast<std::size_t>(objectCount_), false);
    budget_ = 4 * static_cast<std::uint64_t>(size_) + 64;
    decodedBudget_ = kDecodedPerInputByte * static_cast<std::uint64_t>(size_) + kDecodedAllowance;
    return topObject_;
}

BinaryPropertyListReader::Object BinaryPropertyListReader::enter(std::uint64_t index, int depth) {
    if (depth > maxDepth) malformed("nesting deeper than " + std::to_string(maxDepth));
    if (budget_ == 0) malformed("too many object references");
    --budget_;
    charge(kDecodedPerObject);
    if (index >= objectCount_) malformed("object reference out of range");
    if (onPath_[index]) malformed("object refers to itself");
    const std::size_t pos = static_cast<std::size_t>(offsetOf(index));
    const std::uint8_t marker = bytes_[pos];
    Object o{static_cast<std::uint8_t>(marker >> 4), marker, pos + 1, index};
    if (o.type == 0xA || o.type == 0xD) {
        const Span refs = counted(marker & 0x0F, pos + 1);
        need(refs.start, refs.count, o.type == 0xA ? refSize_ : 2 * refSize_);
        o.refs = refs.start;
        o.count = refs.count;
        onPath_[index] = true;
    }
    return o;
}

Json BinaryPropertyListReader::object(std::uint64_t index, int depth) {
    return json(enter(index, depth), depth);
}

Json BinaryPropertyListReader::json(const Object& o, int depth) {
    if (o.type != 0xA && o.type != 0xD) return scalar(o.marker, o.pos);
    Json result = o.type == 0xA ? array(o, depth + 1) : dictionary(o, depth + 1);
    leave(o);
    return result;
}

std::string_view BinaryPropertyListReader::text(const Object& text, std::string& buffer) {
    const Span span = counted(text.marker & 0x0F, text.pos);
    if (text.type == 0x5) return asciiText(span);
    buffer.clear();
    utf16Text(span, buffer);
    return buffer;
}

std::string_view BinaryPropertyListReader::key(std::uint64_t index, int depth) {
    auto& known = knownKeys_[index % knownKeys_.size()];
    if (known.filled && known.index == index) {
        // What entering it and reading its text again would check and charge.
        if (depth > maxDepth) malformed("nesting deeper than " + std::to_string(maxDepth));
        if (budget_ == 0) malformed("too many object references");
        --budget_;
        charge(kDecodedPerObject + known.charged);
        return known.text;
    }
    const Object o = enter(index, depth);
    if (!isText(o)) malformed("dictionary key is not a string");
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

Json BinaryPropertyListReader::scalar(std::uint8_t marker, std::size_t pos) {
    const std::uint8_t info = marker & 0x0F;
    switch (marker >> 4) {
    case 0x0:
        if (info == 0x0) return nullptr;
        if (info == 0x8) return false;
        if (info == 0x9) return true;
        break;
    case 0x1: return integer(info, pos);
    case 0x2: return real(info, pos);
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
    malformed(std::string("unknown object marker ") + hex);
}

Json BinaryPropertyListReader::integer(std::uint8_t info, std::size_t pos) const {
    if (info > 4) malformed("bad integer width");
    const std::size_t width = std::size_t{1} << info;
    need(pos, width);
    if (width < 8) return bigEndian(pos, width);
    if (width == 8) {
        const auto v = static_cast<std::int64_t>(bigEndian(pos, 8));
        return v < 0 ? Json(v) : Json(static_cast<std::uint64_t>(v));
    }
    const std::uint64_t high = bigEndian(pos, 8), low = bigEndian(pos + 8, 8);
    if (high == 0) return low;
    if (high == ~std::uint64_t{0} && (low >> 63)) return static_cast<std::int64_t>(low);
    throw DecodingError(DecodingError::Kind::unsupportedObject, {}, "integer beyond 64 bits");
}

Json BinaryPropertyListReader::real(std::uint8_t info, std::size_t pos) const {
    if (info == 2) {
        need(pos, 4);
        return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bigEndian(pos, 4))));
    }
    if (info == 3) {
        need(pos, 8);
        return std::bit_cast<double>(bigEndian(pos, 8));
    }
    malformed("bad real width");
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
    const std::string_view out(reinterpret_cast<const char*>(bytes_ + span.start), static_cast<std::size_t>(span.count));
    // One pass over every byte, without a branch for each.
    unsigned char bits = 0;
    for (const unsigned char c : out) bits |= c;
    if (bits >= 0x80) malformed("non-ASCII byte in an ASCII string");
    return out;
}

void BinaryPropertyListReader::utf16Text(const Span& span, std::string& out) {
    need(span.start, span.count, 2);
    charge(2 * span.count);
    out.reserve(static_cast<std::size_t>(span.count));
    for (std::uint64_t i = 0; i < span.count; ++i) {
        auto unit = static_cast<std::uint32_t>(bigEndian(span.start + 2 * i, 2));
        if (unit >= 0xDC00 && unit <= 0xDFFF) malformed("unpaired UTF-16 surrogate");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (++i == span.count) malformed("unpaired UTF-16 surrogate");
            auto low = static_cast<std::uint32_t>(bigEndian(span.start + 2 * i, 2));
            if (low < 0xDC00 || low > 0xDFFF) malformed("unpaired UTF-16 surrogate");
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
        if (!key.is_string()) malformed("dictionary key is not a string");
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

BinaryPropertyListReader::Span BinaryPropertyListReader::counted(std::uint8_t info, std::size_t pos) const {
    if (info != 0x0F) return {pos, info};
    need(pos, 1);
    const std::uint8_t marker = bytes_[pos];
    if ((marker >> 4) != 0x1 || (marker & 0x0F) > 3) malformed("bad count");
    const std::size_t width = std::size_t{1} << (marker & 0x0F);
    need(pos + 1, width);
    return {pos + 1 + width, bigEndian(pos + 1, width)};
}

std::uint64_t BinaryPropertyListReader::offsetOf(std::uint64_t index) const {
    const std::uint64_t offset =
        bigEndian(static_cast<std::size_t>(offsetTable_ + index * offsetSize_), offsetSize_);
    if (offset < kHeaderSize || offset >= objectsEnd_) malformed("object offset outside the object area");
    return offset;
}

std::uint64_t BinaryPropertyListReader::reference(std::size_t pos) const { return bigEndian(pos, refSize_); }

std::uint64_t BinaryPropertyListReader::bigEndian(std::size_t pos, std::size_t width) const {
    return loadUIntBE(bytes_ + pos, width);
}

void BinaryPropertyListReader::charge(std::uint64_t bytes) {
    if (bytes > decodedBudget_) malformed("decoded size out of proportion to the input");
    decodedBudget_ -= bytes;
}

void BinaryPropertyListReader::need(std::size_t pos, std::uint64_t count, std::uint64_t width) const {
    if (pos > objectsEnd_ || count > (objectsEnd_ - pos) / width) malformed("object runs past the object area");
}

} // namespace kadro::plist
