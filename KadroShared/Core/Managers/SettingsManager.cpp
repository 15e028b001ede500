#include "KadroShared/Core/Managers/SettingsManager.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"
#include "KadroShared/Core/Managers/SettingsWriter.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Settings/ImportSettingsMigration.h"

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

ImportSettings loadImportSettings(const std::filesystem::path& directory) {
    if (SettingsFiles::read(directory / SettingsManager::importSettingsFile))
        return loadFile<ImportSettings>(
                   directory / SettingsManager::importSettingsFile,
                   [] {
                       Log::general().info(fmt::format("SettingsManager: {} unreadable, using the defaults",
                                                       SettingsManager::importSettingsFile));
                   })
            .value_or(ImportSettings{});
    auto v1 = SettingsFiles::read(directory / SettingsManager::v1ImportSettingsFile);
    if (!v1) return ImportSettings{};
    Log::general().info(fmt::format("SettingsManager: carrying the import settings over from V1's {}",
                                    SettingsManager::v1ImportSettingsFile));
    return ImportSettingsMigration::migrated(*v1);
}

std::optional<std::string> loadTemplatePath(const std::filesystem::path& directory) {
    auto text = SettingsFiles::read(directory / SettingsManager::templateFile);
    if (!text) text = SettingsFiles::read(directory / SettingsManager::v1TemplateFile);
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

std::optional<AudioOutputDevice> loadOutputDevices(const std::filesystem::path& directory) {
    if (SettingsFiles::read(directory / SettingsManager::audioDeviceFile))
        return loadFile<AudioOutputDevice>(directory / SettingsManager::audioDeviceFile, [] {});
    auto name = trimmed(SettingsFiles::read(directory / SettingsManager::v1AudioDeviceFile).value_or(""));
    if (name.empty()) return std::nullopt;
    return AudioOutputDevice{std::nullopt, name};
}

std::optional<Json> parsedFile(const std::filesystem::path& file) {
    auto text = SettingsFiles::read(file);
    if (!text) return std::nullopt;
    try {
        return parseJsonText(*text);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

// The first version's presets with the active name its settings file recorded.
PresetsFile loadV1Presets(const std::filesystem::path& directory) {
    auto list = parsedFile(directory / SettingsManager::v1PresetsFile);
    if (!list || !list->is_array() ||
        !std::all_of(list->begin(), list->end(), [](const Json& item) { return item.is_object(); }))
        return {};
    PresetsFile converted;
    for (const Json& item : *list) {
        auto name = item.find("name");
        auto settings = item.find("settings");
        if (name == item.end() || !name->is_string() || name->get<std::string>().empty()) continue;
        if (settings == item.end() || !settings->is_object()) continue;
        converted.presets.push_back(
            {name->get<std::string>(), ImportSettingsMigration::migrated(jsonText(*settings, -1))});
    }
    if (auto v1Settings = parsedFile(directory / SettingsManager::v1ImportSettingsFile);
        v1Settings && v1Settings->is_object())
        if (auto active = v1Settings->find("activePresetName");
            active != v1Settings->end() && active->is_string())
            converted.activePresetName = active->get<std::string>();
    Log::general().info(fmt::format("SettingsManager: carrying {} preset(s) over from V1's {}",
                                    converted.presets.size(), SettingsManager::v1PresetsFile));
    return converted;
}

PresetsFile loadPresets(const std::filesystem::path& directory) {
    if (!SettingsFiles::read(directory / SettingsManager::presetsFile)) return loadV1Presets(directory);
    return loadFile<PresetsFile>(directory / SettingsManager::presetsFile,
                                 [] {
                                     Log::general().info(
                                         fmt::format("SettingsManager: {} unreadable, no presets",
                                                     SettingsManager::presetsFile));
                                 })
        .value_or(PresetsFile{});
}

} // namespace

SettingsManager::SettingsManager(const std::filesystem::path& directory)
    : importSettings_(loadImportSettings(directory)), templatePath_(loadTemplatePath(directory)),
      outputDevices_(loadOutputDevices(directory)), directory_(directory) {
    auto presets = loadPresets(directory);
    presets_ = std::move(presets.presets);
    activePresetName_ = std::move(presets.activePresetName);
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
    std::string name(UnicodeText::leadingCharacters(trimmed(named), presetNameLimit));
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

void SettingsManager::save(const char* file, const Json& value) {
    MainExecutor::require("SettingsManager");
    auto log = SettingsWriter::logFailure("SettingsManager", file);
    std::weak_ptr<SettingsManager*> self = self_;
    SettingsWriter::shared().write(directory_ / file, value,
                                   [log, self, name = std::string(file)](std::exception_ptr error) {
                                       log(error);
                                       if (auto alive = self.lock()) (*alive)->recordSave(name, error);
                                   });
}

void SettingsManager::recordSave(const std::string& file, std::exception_ptr error) {
    if (!error && !saveFailures_.contains(file)) return;
    objectWillChange();
    if (!error) {
        saveFailures_.erase(file);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        saveFailures_[file] = e.what();
    }
}

void SettingsManager::savePresets() {
    save(presetsFile, encode(PresetsFile{activePresetName_, presets_}));
}

} // namespace kadro
