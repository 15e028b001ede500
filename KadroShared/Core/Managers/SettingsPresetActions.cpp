#include "KadroShared/Core/Managers/SettingsPresetActions.h"

#include <algorithm>
#include <memory>

namespace kadro {

SettingsPresetActions SettingsPresetActions::inert() {
    struct Holder {
        std::vector<SettingsPreset> presets;
        std::optional<std::string> active;
    };
    auto holder = std::make_shared<Holder>();
    return {
        [holder] { return holder->presets; },
        [holder] { return holder->active; },
        [holder](const std::string& name, const ImportSettings& settings) {
            auto it = std::find_if(holder->presets.begin(), holder->presets.end(),
                                   [&](const SettingsPreset& p) { return p.name == name; });
            if (it != holder->presets.end())
                it->settings = settings;
            else
                holder->presets.push_back({name, settings});
            holder->active = name;
        },
        [holder](const std::string& name) {
            std::erase_if(holder->presets, [&](const SettingsPreset& p) { return p.name == name; });
            if (holder->active == name) holder->active.reset();
        },
        [holder](const std::optional<std::string>& name) { holder->active = name; },
    };
}

} // namespace kadro
