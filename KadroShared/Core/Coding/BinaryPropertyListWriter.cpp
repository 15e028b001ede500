#include "KadroShared/Core/Coding/BinaryPropertyListWriter.h"

#include "KadroShared/Core/Coding/BinaryPropertyListReader.h"
#include "KadroShared/Core/Coding/DecodingError.h"
#include "KadroShared/Core/Utils/UTF8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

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
    return micros / 1'000'000 - (micros % 1'000'000 < 0 ? 1 : 0);
}

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; });
}

// The UTF-16 code units of valid UTF-8 text.
std::vector<std::uint16_t> utf16(std::string_view text) {
    std::vector<std::uint16_t> units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if (code < 0x10000) {
            units.push_back(static_cast<std::uint16_t>(code));
        } else {
            code -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (code & 0x3FF)));
        }
    }
    return units;
}

} // namespace

std::vector<std::uint8_t> BinaryPropertyListWriter::write(const Json& value) {
    BinaryPropertyListWriter writer;
    writer.json(value, 0);
    return writer.finish();
}

std::vector<std::uint8_t> BinaryPropertyListWriter::finish() {
    const auto count = objects_.size();
    referenceWidth_ = widthOf(count - 1);
    out_.reserve(estimatedSize());
    const char header[] = "bplist00";
    out_.assign(header, header + 8);
    std::vector<std::uint64_t> offsets;
    offsets.reserve(count);
    for (const auto& object : objects_) {
        offsets.push_back(out_.size());
        writeObject(object);
    }
    const std::uint64_t table = out_.size();
    const unsigned offsetWidth = widthOf(offsets.empty() ? 0 : offsets.back());
    for (const auto offset : offsets) writeBigEndian(offset, offsetWidth);
    out_.insert(out_.end(), 6, 0);
    out_.push_back(static_cast<std::uint8_t>(offsetWidth));
    out_.push_back(static_cast<std::uint8_t>(referenceWidth_));
    writeBigEndian(count, 8);
    writeBigEndian(0, 8); // the top object is the first
    writeBigEndian(table, 8);
    return std::move(out_);
}

std::uint64_t BinaryPropertyListWriter::add(Object object) {
    objects_.push_back(object);
    return objects_.size() - 1;
}

std::uint64_t BinaryPropertyListWriter::integer(std::int64_t value) {
    return add({Kind::integer, static_cast<std::uint64_t>(value)});
}

std::uint64_t BinaryPropertyListWriter::real(double value) { return add({Kind::real, std::bit_cast<std::uint64_t>(value)}); }

std::uint64_t BinaryPropertyListWriter::boolean(bool value) { return add({Kind::boolean, value ? 1u : 0u}); }

std::uint64_t BinaryPropertyListWriter::open(int depth) {
    if (depth > maxDepth) notRepresentable("nesting deeper than " + std::to_string(maxDepth));
    return add({Kind::array});
}

void BinaryPropertyListWriter::closeArray(std::uint64_t index, std::size_t mark) {
    auto& object = objects_[index];
    object.first = references_.size();
    object.count = pending_.size() - mark;
    references_.insert(references_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(mark), pending_.end());
    pending_.resize(mark);
}

// The pended key, value pairs move in place as the format lays them out: keys first, then values.
void BinaryPropertyListWriter::closeDictionary(std::uint64_t index, std::size_t mark) {
    auto& object = objects_[index];
    object.kind = Kind::dictionary;
    object.first = references_.size();
    object.count = (pending_.size() - mark) / 2;
    for (auto k = mark; k < pending_.size(); k += 2) references_.push_back(pending_[k]);
    for (auto v = mark + 1; v < pending_.size(); v += 2) references_.push_back(pending_[v]);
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
    case Json::value_t::null: notRepresentable("null has no property-list form");
    case Json::value_t::boolean: return boolean(value.get<bool>());
    case Json::value_t::number_integer: return integer(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            notRepresentable("integer above the largest signed 64-bit integer");
        return integer(value.get<std::int64_t>());
    case Json::value_t::number_float: return real(value.get<double>());
    case Json::value_t::binary:
        if (isDateValue(value)) {
            const auto seconds = wholeSeconds(dateFromValue(value, {}));
            if (seconds < std::numeric_limits<std::int32_t>::min() || seconds > std::numeric_limits<std::int32_t>::max())
                notRepresentable("date outside the years 1933-2069");
        }
        return add({Kind::binary, 0, {}, &value});
    case Json::value_t::discarded: notRepresentable("a discarded JSON value");
    }
    notRepresentable("a JSON value of no known type");
}

std::uint64_t BinaryPropertyListWriter::text(std::string_view text) {
    // A text met before was checked then: dictionary keys come again in every record.
    if (const auto found = texts_.find(text); found != texts_.end()) return found->second;
    if (text.find('\0') != std::string_view::npos) notRepresentable("text holds a NUL character");
    if (!UTF8::isValid(text)) notRepresentable("text is not valid UTF-8");
    const auto index = add({Kind::text, 0, text});
    texts_.emplace(text, index);
    return index;
}

void BinaryPropertyListWriter::writeObject(const Object& object) {
    switch (object.kind) {
    case Kind::text: return writeText(object.text);
    case Kind::array:
    case Kind::dictionary: {
        writeMarker(object.kind == Kind::dictionary ? kDictionary : kArray, object.count);
        const auto refs = object.kind == Kind::dictionary ? 2 * object.count : object.count;
        for (std::size_t i = 0; i < refs; ++i) writeBigEndian(references_[object.first + i], referenceWidth_);
        return;
    }
    case Kind::boolean: out_.push_back(object.bits ? kTrue : kFalse); return;
    case Kind::integer: {
        // Negative values take eight bytes, as the format reads eight-byte integers signed.
        const auto bits = object.bits;
        const unsigned width = static_cast<std::int64_t>(bits) < 0 ? 8 : widthOf(bits);
        out_.push_back(static_cast<std::uint8_t>(kInteger | std::countr_zero(width)));
        writeBigEndian(bits, width);
        return;
    }
    case Kind::real:
        out_.push_back(kReal | 3);
        writeBigEndian(object.bits, 8);
        return;
    case Kind::binary: {
        const Json& value = *object.binary;
        if (isDateValue(value)) {
            const auto date = dateFromValue(value, {});
            const std::int64_t seconds = wholeSeconds(date), fraction = date.microsSinceReference - seconds * 1'000'000;
            out_.push_back(kDate | 3);
            const double at = static_cast<double>(seconds) + static_cast<double>(fraction) / 1'000'000;
            writeBigEndian(std::bit_cast<std::uint64_t>(at), 8);
            return;
        }
        const auto& bytes = value.get_binary();
        writeMarker(kData, bytes.size());
        out_.insert(out_.end(), bytes.begin(), bytes.end());
        return;
    }
    }
}

void BinaryPropertyListWriter::writeText(std::string_view text) {
    if (isASCII(text)) {
        writeMarker(kASCII, text.size());
        out_.insert(out_.end(), text.begin(), text.end());
        return;
    }
    const auto units = utf16(text);
    writeMarker(kUTF16, units.size());
    for (const auto unit : units) writeBigEndian(unit, 2);
}

// A marker with its count: in the marker below 15, else as an integer object after it.
void BinaryPropertyListWriter::writeMarker(std::uint8_t type, std::uint64_t count) {
    if (count < 15) {
        out_.push_back(static_cast<std::uint8_t>(type | count));
        return;
    }
    out_.push_back(static_cast<std::uint8_t>(type | 0x0F));
    const unsigned width = widthOf(count);
    out_.push_back(static_cast<std::uint8_t>(kInteger | std::countr_zero(width)));
    writeBigEndian(count, width);
}

void BinaryPropertyListWriter::writeBigEndian(std::uint64_t value, unsigned width) {
    const auto at = out_.size();
    out_.resize(at + width);
    for (unsigned i = 0; i < width; ++i) out_[at + i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
}

// Markers, references, offsets and texts as ASCII, with room for scalars: one allocation as a rule.
std::size_t BinaryPropertyListWriter::estimatedSize() const {
    std::size_t bytes = 64 + objects_.size() * (2 + 9 + sizeof(std::uint32_t)) + references_.size() * referenceWidth_;
    for (const auto& [text, index] : texts_) bytes += text.size();
    return bytes;
}

void BinaryPropertyListWriter::notRepresentable(const std::string& problem) const {
    std::string path;
    for (const auto& step : path_) path = step.isKey ? childPath(path, step.key) : indexPath(path, step.index);
    throw DecodingError(DecodingError::Kind::notRepresentable, path, problem);
}

} // namespace kadro::plist
