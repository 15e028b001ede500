#pragma once
// The user's settings: import settings in force, template session, output device, presets and the
// active preset, kept in version-2 JSON files of one folder; the first version's files are carried over
// (read only) while their second-version file cannot be read. Single-threaded: the panel creates, uses
// and releases it on its main thread. Operations never fail towards the caller; file errors are logged,
// the published value keeps its new state and the failure is published until that file is written.
#include "KadroShared/Core/Managers/SettingsManaging.h"

#include <exception>
#include <filesystem>
#include <map>
#include <memory>

namespace kadro {

// Bound to the main thread: create it with `makeMainBound` so its release always happens there.
class SettingsManager final : public SettingsManaging {
public:
    static constexpr const char* importSettingsFile = "importSettings-v2.json";
    static constexpr const char* audioDeviceFile = "audioDevice-v2.json";
    static constexpr const char* presetsFile = "importSettingsPresets-v2.json";
    static constexpr const char* templateFile = "ptxTemplate-v2.txt";
    // The first version's files.
    static constexpr const char* v1ImportSettingsFile = "importSettings.json";
    static constexpr const char* v1TemplateFile = "ptxTemplate.txt";
    static constexpr const char* v1AudioDeviceFile = "audio_device.txt";
    static constexpr const char* v1PresetsFile = "importSettingsPresets.json";
    static constexpr std::size_t presetNameLimit = 40; // user-perceived characters

    // Loads every value at once; writes nothing.
    explicit SettingsManager(const std::filesystem::path& directory);
    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

    const ImportSettings& importSettings() const override { return importSettings_; }
    const std::optional<std::string>& templatePath() const override { return templatePath_; }
    const std::optional<AudioOutputDevice>& outputDevices() const override { return outputDevices_; }
    const std::vector<SettingsPreset>& presets() const override { return presets_; }
    const std::optional<std::string>& activePresetName() const override { return activePresetName_; }
    const std::filesystem::path& directory() const { return directory_; }
    // File name to the description of its last failed write, until a later write of it succeeds.
    const std::map<std::string, std::string>& saveFailures() const { return saveFailures_; }

    void update(const ImportSettings& settings) override;
    void setOutputDevices(const AudioOutputDevice& device) override;
    // Trims the name and keeps its first 40 characters; replaces the first preset of that name in place or
    // appends; makes it active. A blank name does nothing.
    void savePreset(const std::string& named, const ImportSettings& settings) override;
    // Removes every preset of exactly that name; the presets file is written in any case.
    void deletePreset(const std::string& named) override;
    void setActivePresetName(const std::optional<std::string>& name) override;

private:
    void save(const char* file, const Json& value);
    void savePresets();
    void recordSave(const std::string& file, std::exception_ptr error);

    ImportSettings importSettings_;
    std::optional<std::string> templatePath_;
    std::optional<AudioOutputDevice> outputDevices_;
    std::vector<SettingsPreset> presets_;
    std::optional<std::string> activePresetName_;
    std::filesystem::path directory_;
    std::map<std::string, std::string> saveFailures_;
    // Dropped with the store: writes that end later find it gone.
    std::shared_ptr<SettingsManager*> self_ = std::make_shared<SettingsManager*>(this);
};

} // namespace kadro
