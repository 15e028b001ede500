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
    writer.flatten(value, 0);
    const auto count = writer.objects_.size();
    writer.referenceWidth_ = widthOf(count - 1);
    auto& out = writer.out_;
    out.reserve(writer.estimatedSize());
    const char header[] = "bplist00";
    out.assign(header, header + 8);
    std::vector<std::uint64_t> offsets;
    offsets.reserve(count);
    for (const auto& object : writer.objects_) {
        offsets.push_back(out.size());
        writer.writeObject(object);
    }
    const std::uint64_t table = out.size();
    const unsigned offsetWidth = widthOf(offsets.empty() ? 0 : offsets.back());
    for (const auto offset : offsets) writer.writeBigEndian(offset, offsetWidth);
    out.insert(out.end(), 6, 0);
    out.push_back(static_cast<std::uint8_t>(offsetWidth));
    out.push_back(static_cast<std::uint8_t>(writer.referenceWidth_));
    writer.writeBigEndian(count, 8);
    writer.writeBigEndian(0, 8); // the top object is the first
    writer.writeBigEndian(table, 8);
    return std::move(out);
}

// Gives `value` and what it holds their object numbers, depth first, the value's own first.
std::uint64_t BinaryPropertyListWriter::flatten(const Json& value, int depth) {
    if (depth > maxDepth) notRepresentable("nesting deeper than " + std::to_string(maxDepth));
    switch (value.type()) {
    case Json::value_t::string: return checkedText(value.get_ref<const std::string&>());
    case Json::value_t::object:
    case Json::value_t::array: {
        const auto index = objects_.size();
        objects_.push_back({&value, {}, 0, 0});
        // A container's references wait on one stack above `mark` while its children take their own
        // numbers (a dictionary's as key, value pairs), then move in place: keys first, then values.
        const auto mark = pending_.size();
        if (value.is_object()) {
            for (auto it = value.begin(); it != value.end(); ++it) {
                path_.push_back({it.key(), 0, true});
                pending_.push_back(checkedText(it.key()));
                pending_.push_back(flatten(it.value(), depth + 1));
                path_.pop_back();
            }
        } else {
            for (std::size_t i = 0; i < value.size(); ++i) {
                path_.push_back({{}, i, false});
                pending_.push_back(flatten(value[i], depth + 1));
                path_.pop_back();
            }
        }
        auto& object = objects_[index];
        object.first = references_.size();
        if (value.is_object()) {
            object.count = (pending_.size() - mark) / 2;
            for (auto k = mark; k < pending_.size(); k += 2) references_.push_back(pending_[k]);
            for (auto v = mark + 1; v < pending_.size(); v += 2) references_.push_back(pending_[v]);
        } else {
            object.count = pending_.size() - mark;
            references_.insert(references_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(mark), pending_.end());
        }
        pending_.resize(mark);
        return index;
    }
    case Json::value_t::null: notRepresentable("null has no property-list form");
    case Json::value_t::number_unsigned:
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            notRepresentable("integer above the largest signed 64-bit integer");
        break;
    case Json::value_t::binary:
        if (isDateValue(value)) {
            const auto seconds = wholeSeconds(dateFromValue(value, {}));
            if (seconds < std::numeric_limits<std::int32_t>::min() || seconds > std::numeric_limits<std::int32_t>::max())
                notRepresentable("date outside the years 1933-2069");
        }
        break;
    case Json::value_t::discarded: notRepresentable("a discarded JSON value");
    default: break;
    }
    objects_.push_back({&value, {}, 0, 0});
    return objects_.size() - 1;
}

std::uint64_t BinaryPropertyListWriter::checkedText(std::string_view text) {
    // A text met before was checked then: dictionary keys come again in every record.
    if (const auto found = texts_.find(text); found != texts_.end()) return found->second;
    if (text.find('\0') != std::string_view::npos) notRepresentable("text holds a NUL character");
    if (!UTF8::isValid(text)) notRepresentable("text is not valid UTF-8");
    texts_.emplace(text, objects_.size());
    objects_.push_back({nullptr, text, 0, 0});
    return objects_.size() - 1;
}

void BinaryPropertyListWriter::writeObject(const Object& object) {
    if (!object.value) return writeText(object.text);
    const Json& value = *object.value;
    switch (value.type()) {
    case Json::value_t::object:
    case Json::value_t::array: {
        writeMarker(value.is_object() ? kDictionary : kArray, object.count);
        const auto refs = value.is_object() ? 2 * object.count : object.count;
        for (std::size_t i = 0; i < refs; ++i) writeBigEndian(references_[object.first + i], referenceWidth_);
        return;
    }
    case Json::value_t::boolean: out_.push_back(value.get<bool>() ? kTrue : kFalse); return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
        // Negative values take eight bytes, as the format reads eight-byte integers signed.
        const auto bits = static_cast<std::uint64_t>(value.get<std::int64_t>());
        const unsigned width = value.get<std::int64_t>() < 0 ? 8 : widthOf(bits);
        out_.push_back(static_cast<std::uint8_t>(kInteger | std::countr_zero(width)));
        writeBigEndian(bits, width);
        return;
    }
    case Json::value_t::number_float:
        out_.push_back(kReal | 3);
        writeBigEndian(std::bit_cast<std::uint64_t>(value.get<double>()), 8);
        return;
    case Json::value_t::binary: {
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
    default: return; // refused while flattening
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
