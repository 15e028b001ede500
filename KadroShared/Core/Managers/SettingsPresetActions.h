#pragma once
// Five stored operations on presets, so that a settings view can work against any preset keeper.
#include "KadroShared/Models/Settings/ImportSettings.h"
#include "KadroShared/Models/Settings/SettingsPreset.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct SettingsPresetActions {
    std::function<std::vector<SettingsPreset>()> presets;
    std::function<std::optional<std::string>()> activeName;
    std::function<void(const std::string& name, const ImportSettings& settings)> save;
    std::function<void(const std::string& name)> delete_;
    std::function<void(const std::optional<std::string>& name)> setActive;

    // Connected to no store: works on a private holder of its own. `save` replaces a preset of the same
    // name in place or appends one and makes it active; `delete_` removes every preset of that name.
    static SettingsPresetActions inert();
};

} // namespace kadro
