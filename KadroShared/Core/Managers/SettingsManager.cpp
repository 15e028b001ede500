#include "KadroShared/Core/Managers/SettingsManager.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"
#include "KadroShared/Core/Managers/SettingsWriter.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <fmt/format.h>

namespace kadro {
namespace {

// The presets file: the list and the name of the preset in force.
struct PresetsFile {
    std::optional<std::string> activePresetName;
    std::vector<SettingsPreset> presets;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PresetsFile>& r) {
    f.optional("activePresetName", r.activePresetName);
    f.required("presets", r.presets);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// The first `count` user-perceived characters.
std::string prefixCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < count && end < text.size(); ++i)
        end += UnicodeText::firstCharacterLength(text.substr(end));
    return std::string(text.substr(0, end));
}

bool sameName(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) return !a && !b;
    return UnicodeText::canonicallyEqual(*a, *b);
}

// Decodes a file of the folder; a missing file gives none, an undecodable one `onFailure()`.
template <class T, class OnFailure>
std::optional<T> loadFile(const std::filesystem::path& file, OnFailure onFailure) {
    auto text = SettingsFiles::read(file);
    if (!text) return std::nullopt;
    try {
        return decode<T>(parseJsonText(*text));
    } catch (const DecodingError&) {
        onFailure();
        return std::nullopt;
    }
}

std::optional<std::string> loadTemplatePath(const std::filesystem::path& directory) {
    auto text = SettingsFiles::read(directory / SettingsManager::templateFile);
    if (!text) return std::nullopt;
    std::string path = trimmed(*text);
    if (path.empty()) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        Log::general().info(
            fmt::format("SettingsManager: the template {} no longer exists, none in force", path));
        return std::nullopt;
    }
    return path;
}

} // namespace

SettingsManager::SettingsManager(const std::filesystem::path& directory) : directory_(directory) {
    importSettings_ = loadFile<ImportSettings>(directory / importSettingsFile, [] {
                          Log::general().info(fmt::format(
                              "SettingsManager: {} unreadable, using the defaults", importSettingsFile));
                      }).value_or(ImportSettings{});
    templatePath_ = loadTemplatePath(directory);
    outputDevices_ = loadFile<AudioOutputDevice>(directory / audioDeviceFile, [] {});
    if (auto file = loadFile<PresetsFile>(directory / presetsFile, [] {
            Log::general().info(fmt::format("SettingsManager: {} unreadable, no presets", presetsFile));
        })) {
        presets_ = std::move(file->presets);
        activePresetName_ = std::move(file->activePresetName);
    }
}

void SettingsManager::update(const ImportSettings& settings) {
    if (settings == importSettings_) return;
    objectWillChange();
    importSettings_ = settings;
    save(importSettingsFile, encode(importSettings_));
}

void SettingsManager::setOutputDevices(const AudioOutputDevice& device) {
    if (outputDevices_ && *outputDevices_ == device) return;
    objectWillChange();
    outputDevices_ = device;
    save(audioDeviceFile, encode(device));
}

void SettingsManager::savePreset(const std::string& named, const ImportSettings& settings) {
    std::string name = prefixCharacters(trimmed(named), presetNameLimit);
    if (name.empty()) return;
    objectWillChange();
    auto existing = std::find_if(presets_.begin(), presets_.end(), [&](const SettingsPreset& p) {
        return UnicodeText::canonicallyEqual(p.name, name);
    });
    if (existing != presets_.end())
        *existing = SettingsPreset{name, settings};
    else
        presets_.push_back(SettingsPreset{name, settings});
    activePresetName_ = name;
    savePresets();
}

void SettingsManager::deletePreset(const std::string& named) {
    const std::string name = named; // `named` may be the name of a preset this removes
    objectWillChange();
    std::erase_if(presets_,
                  [&](const SettingsPreset& p) { return UnicodeText::canonicallyEqual(p.name, name); });
    if (sameName(activePresetName_, name)) activePresetName_.reset();
    savePresets();
}

void SettingsManager::setActivePresetName(const std::optional<std::string>& name) {
    if (sameName(activePresetName_, name)) return;
    objectWillChange();
    activePresetName_ = name;
    savePresets();
}

void SettingsManager::save(const char* file, const Json& value) const {
    MainExecutor::require("SettingsManager");
    SettingsWriter::shared().write(directory_ / file, value, SettingsWriter::logFailure("SettingsManager", file));
}

void SettingsManager::savePresets() const {
    save(presetsFile, encode(PresetsFile{activePresetName_, presets_}));
}

} // namespace kadro
