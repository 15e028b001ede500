#pragma once
#include <string>
#include <string_view>

namespace kadro {

// The texts of the leave confirmation.
class PanelLeave {
public:
    PanelLeave() = delete;

    static constexpr const char* title = "Leave the editor?";
    static constexpr const char* message = "Your Pro Tools session isn't touched.";
    static constexpr const char* keepEditing = "Keep Editing";

    // "Clear <count> <noun> and Leave"; the noun is plural for every count but 1, zero included.
    static std::string leaveLabel(long long itemCount, std::string_view itemNoun);
};

} // namespace kadro
