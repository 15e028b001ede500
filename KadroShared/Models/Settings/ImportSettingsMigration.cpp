#include "KadroShared/Models/Settings/ImportSettingsMigration.h"

#include "KadroShared/Core/Coding/JsonText.h"

#include <array>
#include <cmath>
#include <limits>

namespace kadro {
namespace {

template <class T> using Table = std::map<std::string, T>;

// The value under `key` of an object, or null.
const Json* member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// JSON true, false, 0 or 1.
std::optional<bool> asBool(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number() && (value == 0 || value == 1)) return value != 0;
    return std::nullopt;
}

// A number's integer part when it lies in lowest … highest; checked before any conversion.
std::optional<std::int64_t> integerIn(const Json& value, long double lowest, long double highest) {
    long double whole;
    if (value.is_number_unsigned())
        whole = static_cast<long double>(value.get<std::uint64_t>());
    else if (value.is_number_integer())
        whole = static_cast<long double>(value.get<std::int64_t>());
    else if (value.is_number_float())
        whole = std::trunc(static_cast<long double>(value.get<double>()));
    else
        return std::nullopt;
    if (!std::isfinite(whole) || whole < lowest || whole > highest) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

std::optional<std::uint32_t> asColor(const Json& value) {
    auto n = integerIn(value, 0, 0xFFFFFFFF);
    if (!n) return std::nullopt;
    return static_cast<std::uint32_t>(*n);
}

std::optional<ProToolsPaletteCell> asCell(const Json& value) {
    if (!value.is_array() || value.size() != 2) return std::nullopt;
    const auto lowest = static_cast<long double>(std::numeric_limits<std::int64_t>::min());
    const auto highest = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
    auto row = integerIn(value[0], lowest, highest);
    auto column = integerIn(value[1], lowest, highest);
    if (!row || !column) return std::nullopt;
    return ProToolsPaletteCell{*row, *column};
}

std::optional<std::string> asText(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

// A list of JSON strings, else none.
std::optional<std::vector<std::string>> asTexts(const Json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& item : value) {
        if (!item.is_string()) return std::nullopt;
        out.push_back(item.get<std::string>());
    }
    return out;
}

// The entries of an object that `read` accepts; a value that is not an object gives an empty table.
template <class Read> auto entries(const Json* object, Read read) {
    Table<typename std::invoke_result_t<Read, const Json&>::value_type> out;
    if (!object || !object->is_object()) return out;
    for (const auto& [key, value] : object->items())
        if (auto accepted = read(value)) out.emplace(key, *accepted);
    return out;
}

Table<std::string> strings(const Json* object) {
    return entries(object, asText);
}
Table<std::uint32_t> argbs(const Json* object) {
    return entries(object, asColor);
}
Table<ProToolsPaletteCell> paletteCells(const Json* object) {
    return entries(object, asCell);
}
Table<bool> bools(const Json* object) {
    return entries(object, asBool);
}

template <class T> std::optional<T> lookup(const Table<T>& table, const std::string& key) {
    auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::vector<ClipCategory> order(const Json& fromV1) {
    std::vector<ClipCategory> kept;
    const Json* listed = member(fromV1, "categoryOrder");
    const auto& defaults = CategorySettings::defaultOrder();
    auto isDefault = [&](ClipCategory c) {
        return std::find(defaults.begin(), defaults.end(), c) != defaults.end();
    };
    auto isKept = [&](ClipCategory c) { return std::find(kept.begin(), kept.end(), c) != kept.end(); };
    for (const auto& text : (listed ? asTexts(*listed) : std::nullopt).value_or(std::vector<std::string>{}))
        if (auto c = enumFromText<ClipCategory>(text); c && isDefault(*c) && !isKept(*c)) kept.push_back(*c);
    for (ClipCategory c : defaults)
        if (!isKept(c)) kept.push_back(c);
    return kept;
}

// Only spaces and tabs, at both ends.
std::string trimmedOfSpaces(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The five per-row tables of the first version, each read from its key.
struct RowTables {
    using Keys = std::array<const char*, 5>; // names, colours, cells, tracks, mono-to-stereo

    explicit RowTables(const Json& fromV1, const Keys& keys)
        : names(strings(member(fromV1, keys[0]))), colors(argbs(member(fromV1, keys[1]))),
          cells(paletteCells(member(fromV1, keys[2]))), tracks(strings(member(fromV1, keys[3]))),
          monos(bools(member(fromV1, keys[4]))) {}

    Table<std::string> names;
    Table<std::uint32_t> colors;
    Table<ProToolsPaletteCell> cells;
    Table<std::string> tracks;
    Table<bool> monos;
};

CategorySettings::CategoryRows categoryRows(const Json& fromV1) {
    const RowTables tables(fromV1, {"categoryCustomNames", "categoryColors", "categoryProToolsColors",
                                    "categorySelectedTracks", "categoryMonoToStereo"});
    const auto& [names, colors, cells, tracks, monos] = tables;
    CategorySettings::CategoryRows rows;
    for (ClipCategory c : allCases<ClipCategory>()) {
        std::string key(enumText(c));
        CategoryRowSettings row;
        if (auto name = lookup(names, key)) {
            std::string trimmed = trimmedOfSpaces(*name);
            if (!trimmed.empty() && trimmed != CategorySettings::defaultTitle(c)) row.name = trimmed;
        }
        if (auto color = lookup(colors, key); color && *color != CategorySettings::defaultColor(c))
            row.color = color;
        if (auto cell = lookup(cells, key); cell && *cell != CategorySettings::defaultProToolsColor(c))
            row.proToolsColor = cell;
        if (auto track = lookup(tracks, key); track && !track->empty()) row.templateTrack = track;
        if (lookup(monos, key) == true) row.isMonoToStereo = true;
        if (row != CategoryRowSettings{}) rows.emplace(c, std::move(row));
    }
    return rows;
}

CategorySettings::BucketRows bucketRows(const Json& fromV1) {
    const RowTables::Keys keys = {"subCustomNames", "subColorOverride", "subProToolsColorOverride",
                                  "subTrackOverride", "subMonoOverride"};
    const RowTables tables(fromV1, keys);
    const auto& [names, colors, cells, tracks, monos] = tables;
    std::set<std::string> ids;
    for (const char* key : keys)
        if (const Json* table = member(fromV1, key); table && table->is_object())
            for (const auto& [id, value] : table->items())
                ids.insert(id);
    CategorySettings::BucketRows rows;
    for (const auto& id : ids) {
        CategoryRowSettings row;
        if (auto name = lookup(names, id); name && !name->empty()) row.name = name;
        row.color = lookup(colors, id);
        row.proToolsColor = lookup(cells, id);
        row.templateTrack = lookup(tracks, id);
        row.isMonoToStereo = lookup(monos, id);
        rows.emplace(id, std::move(row));
    }
    return rows;
}

// Fills `target` from the value under `key` when `read` accepts it.
template <class T, class Read> void take(const Json& object, const char* key, T& target, Read read) {
    if (const Json* value = member(object, key))
        if (auto accepted = read(*value)) target = *accepted;
}

} // namespace

CategorySettings ImportSettingsMigration::categorySettings(const Json& fromV1) {
    CategorySettings s;
    s.order = order(fromV1);
    s.categoryRows = CategorySettings::repaintingCategoryRows(categoryRows(fromV1));
    s.bucketRows = CategorySettings::repaintingBucketRows(bucketRows(fromV1));
    if (const Json* table = member(fromV1, "subOrder"); table && table->is_object())
        for (const auto& [key, value] : table->items()) {
            auto c = enumFromText<ClipCategory>(key);
            auto ids = asTexts(value);
            if (c && ids) s.bucketOrder[*c] = *ids;
        }
    s.tagHome = strings(member(fromV1, "tagHome"));
    for (const auto& [id, text] : strings(member(fromV1, "customSubBuckets")))
        if (auto c = enumFromText<ClipCategory>(text)) s.customBuckets.emplace(id, *c);
    if (const Json* removed = member(fromV1, "removedSubBuckets"))
        if (auto ids = asTexts(*removed)) s.removedBuckets = {ids->begin(), ids->end()};
    return s;
}

ImportSettings ImportSettingsMigration::migrated(std::string_view fromV1) {
    ImportSettings settings;
    Json object;
    try {
        object = parseJsonText(fromV1);
    } catch (const DecodingError&) {
        return settings;
    }
    if (!object.is_object()) return settings;

    using S = ImportSettings;
    take(object, "trackRenameOption", settings.trackRenaming,
         [](const Json& v) -> std::optional<S::TrackRenaming> {
             if (v == "keepOriginalname") return S::TrackRenaming::keepOriginalNames;
             if (v == "renameAll") return S::TrackRenaming::renameAll;
             return std::nullopt;
         });
    take(object, "colorStyle", settings.colorStyle, [](const Json& v) -> std::optional<S::ColorStyle> {
        if (v == "defaultColoryStyle") return S::ColorStyle::proToolsDefault;
        if (v == "colorPalette") return S::ColorStyle::colorPalette;
        if (v == "none") return S::ColorStyle::none;
        return std::nullopt;
    });
    take(object, "namingStyle", settings.namingStyle, [](const Json& v) -> std::optional<S::NamingStyle> {
        return v.is_string() ? enumFromText<S::NamingStyle>(v.get<std::string>()) : std::nullopt;
    });
    take(object, "createBackup", settings.createsBackup, asBool);
    take(object, "showVideoTracks", settings.showsVideoTracks, asBool);
    take(object, "highlightIncompleteMetadata", settings.highlightsIncompleteMetadata, asBool);
    take(object, "chainToNextMinute", settings.chainsToNextMinute, asBool);
    settings.categorySettings = categorySettings(object);
    return settings;
}

} // namespace kadro
