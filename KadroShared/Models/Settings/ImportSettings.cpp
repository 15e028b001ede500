#include "KadroShared/Models/Settings/ImportSettings.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

namespace kadro {
namespace {

// First character upper-cased, the rest lower-cased.
std::string capitalized(std::string_view text) {
    std::size_t first = UnicodeText::firstCharacterLength(text);
    return UnicodeText::upperCased(text.substr(0, first)) + UnicodeText::lowerCased(text.substr(first));
}

std::string titleCased(std::string_view name) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        std::size_t space = name.find(' ', start);
        std::string_view piece = name.substr(start, space == std::string_view::npos ? space : space - start);
        if (!piece.empty()) out += capitalized(piece);
        if (space == std::string_view::npos) break;
        out += ' ';
        start = space + 1;
    }
    return out;
}

} // namespace

std::string ImportSettings::apply(NamingStyle style, std::string_view to) {
    if (to.empty()) return {};
    switch (style) {
    case NamingStyle::titleCasing:
        return titleCased(to);
    case NamingStyle::uppercase:
        return UnicodeText::upperCased(to);
    case NamingStyle::capitalize:
        return capitalized(to);
    case NamingStyle::lowercase:
        return UnicodeText::lowerCased(to);
    }
    return std::string(to);
}

void encodeFields(KeyedEncoder& e, const ImportSettings& s) {
    e("categorySettings", s.categorySettings);
    e("trackRenaming", s.trackRenaming);
    e("namingStyle", s.namingStyle);
    e("colorStyle", s.colorStyle);
    e("createsBackup", s.createsBackup);
    e("showsVideoTracks", s.showsVideoTracks);
    e("highlightsIncompleteMetadata", s.highlightsIncompleteMetadata);
    e("chainsToNextMinute", s.chainsToNextMinute);
}

void decodeFields(const KeyedDecoder& d, ImportSettings& s) {
    d.field("categorySettings", s.categorySettings);
    d.field("trackRenaming", s.trackRenaming);
    d.field("namingStyle", s.namingStyle);
    d.field("colorStyle", s.colorStyle);
    d.field("createsBackup", s.createsBackup);
    d.field("showsVideoTracks", s.showsVideoTracks);
    d.field("highlightsIncompleteMetadata", s.highlightsIncompleteMetadata);
    d.field("chainsToNextMinute", s.chainsToNextMinute);
}

} // namespace kadro
