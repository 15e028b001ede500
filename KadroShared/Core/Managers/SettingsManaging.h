#pragma once
// The user's settings as the panel's views see them.
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Settings/AudioOutputDevice.h"
#include "KadroShared/Models/Settings/ImportSettings.h"
#include "KadroShared/Models/Settings/SettingsPreset.h"

#include <optional>
#include <string>
#include <vector>

namespace kadro {

class SettingsManaging : public ObservableObject {
public:
    virtual const ImportSettings& importSettings() const = 0;
    virtual const std::optional<std::string>& templatePath() const = 0;
    virtual const std::optional<AudioOutputDevice>& outputDevices() const = 0;
    virtual void update(const ImportSettings& settings) = 0;
    virtual void setOutputDevices(const AudioOutputDevice& device) = 0;
    virtual const std::vector<SettingsPreset>& presets() const = 0;
    virtual const std::optional<std::string>& activePresetName() const = 0;
    virtual void savePreset(const std::string& named, const ImportSettings& settings) = 0;
    virtual void deletePreset(const std::string& named) = 0;
    virtual void setActivePresetName(const std::optional<std::string>& name) = 0;
};

} // namespace kadro
