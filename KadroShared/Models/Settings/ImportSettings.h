#pragma once
// How an import shapes the Pro Tools session: category settings, track renaming and casing, colouring
// and four switches.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Settings/CategorySettings.h"

#include <string>
#include <string_view>

namespace kadro {

struct ImportSettings {
    enum class TrackRenaming { renameAll, keepOriginalNames };
    enum class NamingStyle { titleCasing, uppercase, capitalize, lowercase };
    enum class ColorStyle { colorPalette, proToolsDefault, none };

    CategorySettings categorySettings = CategorySettings::initial();
    TrackRenaming trackRenaming = TrackRenaming::renameAll;
    NamingStyle namingStyle = NamingStyle::titleCasing;
    ColorStyle colorStyle = ColorStyle::colorPalette;
    bool createsBackup = false;
    bool showsVideoTracks = true;
    bool highlightsIncompleteMetadata = true;
    bool chainsToNextMinute = true;

    bool operator==(const ImportSettings&) const = default;

    // A track name in `style`'s casing; characters are user-perceived characters and case follows the
    // Unicode default full mappings, independent of locale.
    static std::string apply(NamingStyle style, std::string_view to);
};

template <> struct EnumTexts<ImportSettings::TrackRenaming> {
    static constexpr auto table = textTable<ImportSettings::TrackRenaming>({
        {ImportSettings::TrackRenaming::renameAll, "renameAll"},
        {ImportSettings::TrackRenaming::keepOriginalNames, "keepOriginalNames"},
    });
};
template <> struct EnumTexts<ImportSettings::NamingStyle> {
    static constexpr auto table = textTable<ImportSettings::NamingStyle>({
        {ImportSettings::NamingStyle::titleCasing, "titleCasing"},
        {ImportSettings::NamingStyle::uppercase, "uppercase"},
        {ImportSettings::NamingStyle::capitalize, "capitalize"},
        {ImportSettings::NamingStyle::lowercase, "lowercase"},
    });
};
template <> struct EnumTexts<ImportSettings::ColorStyle> {
    static constexpr auto table = textTable<ImportSettings::ColorStyle>({
        {ImportSettings::ColorStyle::colorPalette, "colorPalette"},
        {ImportSettings::ColorStyle::proToolsDefault, "proToolsDefault"},
        {ImportSettings::ColorStyle::none, "none"},
    });
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ImportSettings>& r);

} // namespace kadro
