/*
 * Gives each link option two texts: a code name through the EnumTexts table and the menu title
 * through optionTitle, both usable at compile time.
 */
#pragma once
// Pro Tools' two edit-selection link options.
#include "KadroShared/Core/Coding/EnumTexts.h"

#include <string_view>

namespace kadro {

enum class ProToolsSelectionLink { timelineAndEditSelection, trackAndEditSelection };

template <> struct EnumTexts<ProToolsSelectionLink> {
    static constexpr auto table = textTable<ProToolsSelectionLink>({
        {ProToolsSelectionLink::timelineAndEditSelection, "timelineAndEditSelection"},
        {ProToolsSelectionLink::trackAndEditSelection, "trackAndEditSelection"},
    });
};

// The option's title in Pro Tools' menus.
constexpr std::string_view optionTitle(ProToolsSelectionLink link) {
    // Only the first option is tested, so an added enumerator would get the second title here.
    return link == ProToolsSelectionLink::timelineAndEditSelection ? "Link Timeline and Edit Selection"
                                                                   : "Link Track and Edit Selection";
}

} // namespace kadro
