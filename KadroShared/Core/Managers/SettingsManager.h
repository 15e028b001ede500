#pragma once
// The user's settings: import settings in force, template session, output device, presets and the
// active preset, kept in version-2 JSON files of one folder. Single-threaded: the panel creates, uses
// and releases it on its main thread. Operations never fail towards the caller; file errors are logged
// and the published value keeps its new state.
#include "KadroShared/Core/Managers/SettingsManaging.h"

#include <filesystem>

namespace kadro {

// Bound to the main thread: create it with `makeMainBound` so its release always happens there.
class SettingsManager final : public SettingsManaging {
public:
    static constexpr const char* importSettingsFile = "importSettings-v2.json";
    static constexpr const char* audioDeviceFile = "audioDevice-v2.json";
    static constexpr const char* presetsFile = "importSettingsPresets-v2.json";
    static constexpr const char* templateFile = "ptxTemplate-v2.txt";
    static constexpr std::size_t presetNameLimit = 40; // user-perceived characters

    // Loads every value at once; writes nothing.
    explicit SettingsManager(const std::filesystem::path& directory);

    const ImportSettings& importSettings() const override { return importSettings_; }
    const std::optional<std::string>& templatePath() const override { return templatePath_; }
    const std::optional<AudioOutputDevice>& outputDevices() const override { return outputDevices_; }
    const std::vector<SettingsPreset>& presets() const override { return presets_; }
    const std::optional<std::string>& activePresetName() const override { return activePresetName_; }
    const std::filesystem::path& directory() const { return directory_; }

    void update(const ImportSettings& settings) override;
    void setOutputDevices(const AudioOutputDevice& device) override;
    // Trims the name and keeps its first 40 characters; replaces the first preset of that name in place or
    // appends; makes it active. A blank name does nothing.
    void savePreset(const std::string& named, const ImportSettings& settings) override;
    // Removes every preset of exactly that name; the presets file is written in any case.
    void deletePreset(const std::string& named) override;
    void setActivePresetName(const std::optional<std::string>& name) override;

private:
    void save(const char* file, const Json& value) const;
    void savePresets() const;

    ImportSettings importSettings_;
    std::optional<std::string> templatePath_;
    std::optional<AudioOutputDevice> outputDevices_;
    std::vector<SettingsPreset> presets_;
    std::optional<std::string> activePresetName_;
    std::filesystem::path directory_;
};

} // namespace kadro
