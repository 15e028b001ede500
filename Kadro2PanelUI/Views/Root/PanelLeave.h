#pragma once
#include <string>
#include <string_view>

namespace kadro {

// The texts of the leave confirmation, and of the close question over an open editor.
class PanelLeave {
public:
    PanelLeave() = delete;

    static constexpr const char* title = "Leave the editor?";
    static constexpr const char* leaveLabel = "Clear the Editor and Leave";
    static constexpr const char* keepEditing = "Keep Editing";

    // "This clears the <count> <noun> shown in the editor. Your Pro Tools session isn't touched."; the
    // noun is plural for every count but 1, zero included, and in lower case unless it is an acronym.
    static std::string message(long long itemCount, std::string_view itemNoun);
    // "<count> <noun>" by the same rules.
    static std::string items(long long itemCount, std::string_view itemNoun);
};

} // namespace kadro
