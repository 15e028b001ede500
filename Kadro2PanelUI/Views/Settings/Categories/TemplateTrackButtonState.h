#pragma once
// What a row's template-track button shows, read from the settings model: the track the row is routed
// to in effect (a subcategory falls back to its category's), the row's own pick, the title, its style
// and the icon. `pick` routes the row's own track in the draft.
#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

struct TemplateTrackButtonState {
    enum class Icon { progress, none, routed };
    static constexpr std::size_t titleLimit = 14; // user-perceived characters
    static constexpr std::uint32_t unknownColour = 0xB3FFFFFF; // white at 70 %
    static constexpr const char* failureText = "Could not connect to Pro Tools";

    std::optional<std::string> chosen;
    std::optional<std::string> picked;
    bool isOpening = false;
    std::string title;
    bool isTitleTertiary = false;
    Icon icon = Icon::none;
    std::uint32_t iconColour = unknownColour; // for `routed`
    std::string tooltip;

    static TemplateTrackButtonState of(const SettingsPanelModel& model, const SettingsPanelModel::TrackOwner& owner);
    static void pick(SettingsPanelModel& model, const SettingsPanelModel::TrackOwner& owner,
                     const std::optional<std::string>& name);
};

} // namespace kadro
