#include "KadroApp/Classification/Kelvrin/KelvrinLightOutput.h"

#include "KadroApp/Classification/Kelvrin/KelvrinError.h"
#include "KadroApp/Classification/Kelvrin/KelvrinNumbers.h"
#include "KadroShared/Core/Utils/RegularExpression.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <utility>
#include <vector>

namespace kadro {

namespace {

constexpr double defaultConfidence = 0.6;

// Tab and the space separators (Zs), as UTF-8.
constexpr std::array<std::string_view, 18> spaceCharacters{
    "\t",     " ",      "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
    "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000"};

// Line feed, vertical tab, form feed, carriage return, U+0085, U+2028, U+2029.
constexpr std::array<std::string_view, 7> lineBreaks{"\n", "\v", "\f", "\r", "\u0085", "\u2028", "\u2029"};

std::string_view trimmedSpaces(std::string_view text) {
    for (bool changed = true; changed && !text.empty();) {
        changed = false;
        for (auto space : spaceCharacters) {
            if (text.starts_with(space)) text.remove_prefix(space.size()), changed = true;
            if (text.ends_with(space)) text.remove_suffix(space.size()), changed = true;
        }
    }
    return text;
}

// Non-empty lines; CR LF is one break.
std::vector<std::string_view> outputLines(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t breakLength = 0;
        for (auto b : lineBreaks)
            if (text.substr(i).starts_with(b)) breakLength = b.size();
        if (breakLength == 0) {
            ++i;
            continue;
        }
        if (text.substr(i).starts_with("\r\n")) breakLength = 2;
        if (i > start) out.push_back(text.substr(start, i - start));
        i += breakLength;
        start = i;
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

std::map<std::string, std::string> fieldLines(std::string_view text) {
    std::map<std::string, std::string> fields;
    for (auto rawLine : outputLines(text)) {
        const auto line = trimmedSpaces(rawLine);
        const auto comma = line.find(',');
        if (!line.starts_with("Key:") || comma == std::string_view::npos) continue;
        const auto key = trimmedSpaces(line.substr(4, comma - 4));
        const auto rest = trimmedSpaces(line.substr(comma + 1));
        if (!rest.starts_with("Value:")) continue;
        fields[std::string(key)] = std::string(trimmedSpaces(rest.substr(6)));
    }
    return fields;
}

std::string unquotedLabel(std::string_view value) {
    value = trimmedSpaces(value);
    if (value.starts_with('"')) value.remove_prefix(1);
    if (value.ends_with('"')) value.remove_suffix(1);
    return std::string(value);
}

std::optional<std::string> legacyLabel(std::string_view text) {
    static const RegularExpression fragment(R"re("Value":\s*"([^"]+)")re");
    try {
        if (auto match = fragment.firstMatch(text)) return std::string(trimmedSpaces(match->group(1)));
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The leading run of lowercase letters; nothing when it is empty.
std::optional<std::string> stemWord(std::string_view value) {
    std::int32_t i = 0;
    const auto length = std::int32_t(value.size());
    while (i < length) {
        std::int32_t next = i;
        UChar32 c;
        U8_NEXT(value.data(), next, length, c);
        if (c < 0 || !u_islower(c)) break;
        i = next;
    }
    if (i == 0) return std::nullopt;
    return std::string(value.substr(0, std::size_t(i)));
}

// Splits at `separator` dropping empty pieces, after at most `maxSplits` kept pieces.
std::vector<std::string_view> splitKeepingPieces(std::string_view text, char separator,
                                                 std::size_t maxSplits) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != separator) continue;
        const bool appended = i > start;
        if (appended) pieces.push_back(text.substr(start, i - start));
        start = i + 1;
        if (appended && pieces.size() == maxSplits) break;
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

std::optional<std::map<ClipCategory, double>> parsedMasses(std::string_view value) {
    std::map<ClipCategory, double> out;
    for (auto piece : splitKeepingPieces(value, ';', std::string_view::npos)) {
        const auto parts = splitKeepingPieces(piece, '=', 1);
        if (parts.size() != 2) continue;
        const auto number = KelvrinNumbers::parse(trimmedSpaces(parts[1]));
        const auto category = KelvrinLightOutput::category(trimmedSpaces(parts[0]));
        if (number && category) out[*category] = *number;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::pair<ClipCategory, std::optional<std::string>> categoryAndSubcategory(std::string_view label) {
    const auto lowered = UnicodeText::lowerCased(label);
    const auto text = trimmedSpaces(lowered);
    if (text == "silence") return {ClipCategory::others, std::nullopt};
    if (auto id = SubcategoryCatalog::subcategoryID(text))
        if (auto entry = SubcategoryCatalog::subcategory(*id)) return {entry->category, entry->id};
    return {clipCategoryFromText(text), std::nullopt};
}

} // namespace

std::optional<ClipCategory> KelvrinLightOutput::category(std::string_view ofStem) {
    static constexpr std::array<std::pair<std::string_view, ClipCategory>, 4> stems{{
        {"dialogue", ClipCategory::speech},
        {"music", ClipCategory::music},
        {"effects", ClipCategory::sfx},
        {"silence", ClipCategory::others},
    }};
    for (const auto& [word, category] : stems)
        if (word == ofStem) return category;
    return std::nullopt;
}

KelvrinLightOutput KelvrinLightOutput::parse(std::string_view output) {
    const auto fields = fieldLines(output);
    const auto field = [&fields](const char* name) -> const std::string* {
        const auto it = fields.find(name);
        return it == fields.end() ? nullptr : &it->second;
    };
    KelvrinLightOutput result;
    if (const auto* label = field("MAIN_INSTRUMENT"))
        result.label = unquotedLabel(*label);
    else if (auto legacy = legacyLabel(output))
        result.label = std::move(*legacy);
    else
        throw KelvrinError::noLabel(std::string(output));
    if (const auto* confidence = field("CONFIDENCE")) result.confidence = KelvrinNumbers::parse(*confidence);
    if (const auto* stem = field("STEM")) result.stem = stemWord(*stem);
    if (const auto* stemMasses = field("STEM_MASSES")) result.stemMasses = parsedMasses(*stemMasses);
    return result;
}

MLClassification KelvrinLightOutput::classification() const {
    auto [category, subcategoryID] = categoryAndSubcategory(label);
    if (stem)
        if (auto fromStem = KelvrinLightOutput::category(*stem)) category = *fromStem;
    if (subcategoryID) {
        const auto entry = SubcategoryCatalog::subcategory(*subcategoryID);
        if (groupsOnly || !entry || entry->category != category) subcategoryID.reset();
    }
    return MLClassification{category, subcategoryID, confidence.value_or(defaultConfidence), stemMasses,
                            groupsOnly ? std::optional(true) : std::nullopt};
}

} // namespace kadro
