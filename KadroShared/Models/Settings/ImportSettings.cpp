#include "KadroShared/Models/Settings/ImportSettings.h"

#include "KadroShared/Core/Utils/StereoSuffix.h"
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
    // A stereo side's suffix ("SFX 1_L") keeps its case: it is what pairs the two tracks again.
    if (const auto side = StereoSuffix::ofCreated(to))
        return apply(style, side->base) + std::string(side->suffix);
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

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ImportSettings>& r) {
    f.defaulted("categorySettings", r.categorySettings);
    f.defaulted("trackRenaming", r.trackRenaming);
    f.defaulted("namingStyle", r.namingStyle);
    f.defaulted("colorStyle", r.colorStyle);
    f.defaulted("createsBackup", r.createsBackup);
    f.defaulted("showsVideoTracks", r.showsVideoTracks);
    f.defaulted("highlightsIncompleteMetadata", r.highlightsIncompleteMetadata);
    f.defaulted("chainsToNextMinute", r.chainsToNextMinute);
}
KADRO_RECORD_FIELDS(ImportSettings);

} // namespace kadro
