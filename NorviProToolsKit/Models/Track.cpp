#include "NorviProToolsKit/Models/Track.h"

#include "NorviProToolsKit/Models/PTSLReplyValues.h"

#include <charconv>

namespace norvi::protools {

namespace values = PTSLReplyValues;

namespace {

// A format's text: as written, or the text of its number.
std::string trackFormatToken(const kadro::Json* value) {
    if (value && value->is_number_integer())
        return std::string(trackFormatTextOfNumber(value->get<std::int64_t>()).value_or("TF_Unknown"));
    return values::text(value).value_or("");
}

} // namespace

Track Track::fromEntry(const kadro::Json& entry) {
    Track t;
    t.name = values::text(values::member(entry, "name")).value_or("");
    // Either enum is read by name or by its number, which no generation moved.
    const auto* type = values::member(entry, "type");
    if (const auto number = type && type->is_number_integer() ? values::integer(type) : std::nullopt)
        t.type = trackTypeFromRaw(*number).value_or(TrackType::unknown);
    else
        t.type = trackTypeFromString(values::text(type).value_or(""));
    const auto format = trackFormatToken(values::member(entry, "format"));
    t.format = trackFormatFromString(format);
    t.channels = trackChannelsFromString(format);
    t.parent = values::text(values::member(entry, "parent_folder_name")).value_or("");
    t.color = parseHexColor(values::text(values::member(entry, "color")));
    const auto* attributes = values::member(entry, "track_attributes");
    t.isOnline =
        attributes ? values::boolean(values::member(*attributes, "is_online")).value_or(false) : false;
    return t;
}

std::optional<std::uint32_t> Track::parseHexColor(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string_view digits = *text;
    if (digits.starts_with('#')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return digits.size() < 7 ? (value | 0xFF000000u) : value;
}

void encodeFields(kadro::KeyedEncoder& e, const Track& t) {
    e("id", t.id);
    e("name", t.name);
    e("type", static_cast<std::uint8_t>(t.type));
    e("format", static_cast<std::uint8_t>(t.format));
    e.optional("channels", t.channels);
    e("category", t.category);
    e("input", t.input);
    e("parent", t.parent);
    e("output", t.output);
    e.optional("color", t.color);
    e("isExportable", t.isExportable);
    e("isOnline", t.isOnline);
}

void decodeFields(const kadro::KeyedDecoder& d, Track& t) {
    if (const auto* id = d.find("id"); id && id->is_string())
        if (auto parsed = kadro::Uuid::parse(id->get_ref<const std::string&>())) t.id = *parsed;
    d.field("name", t.name);
    // A kind this build does not know is unknown, not a failure.
    if (auto raw = d.optional<std::int64_t>("type"))
        t.type = trackTypeFromRaw(*raw).value_or(TrackType::unknown);
    if (auto raw = d.optional<std::int64_t>("format")) {
        auto format = trackFormatFromRaw(*raw);
        if (!format) d.fail("format", "no track format has the number " + std::to_string(*raw));
        t.format = *format;
    }
    d.field("channels", t.channels);
    d.field("category", t.category);
    d.field("input", t.input);
    d.field("parent", t.parent);
    d.field("output", t.output);
    d.field("color", t.color);
    d.field("isExportable", t.isExportable);
    d.field("isOnline", t.isOnline);
}

} // namespace norvi::protools
