/*
 * Composes the leave texts from a count and a noun; message() wraps the phrase that items() makes.
 */
#include "Kadro2PanelUI/Views/Root/PanelLeave.h"

#include <algorithm>
#include <cctype>

namespace kadro {

std::string PanelLeave::items(long long itemCount, std::string_view itemNoun) {
    std::string noun(itemNoun);
    // An all-capital noun is kept: 3 and "AAF" give "3 AAFs", while 1 and "Track" give "1 track".
    const bool acronym = std::all_of(noun.begin(), noun.end(), [](unsigned char c) { return std::isupper(c); });
    if (!acronym && !noun.empty()) noun[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(noun[0])));
    return std::to_string(itemCount) + " " + noun + (itemCount == 1 ? "" : "s");
}

std::string PanelLeave::message(long long itemCount, std::string_view itemNoun) {
    return "This clears the " + items(itemCount, itemNoun) +
           " shown in the editor. Your Pro Tools session isn't touched.";
}

} // namespace kadro
