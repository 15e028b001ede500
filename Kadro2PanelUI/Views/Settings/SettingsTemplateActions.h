#pragma once
// The session-template operations the settings model uses, filled by the composition root. The members
// marked optional may be left empty; the model then does without them.
#include "KadroShared/Models/Settings/ImportSettings.h"
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <asio/awaitable.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct SettingsTemplateActions {
    std::function<asio::awaitable<bool>()> isProToolsReady;
    // Makes a template the one in force; answers the path now in force.
    std::function<asio::awaitable<std::string>(std::string path)> loadTemplate;
    std::function<asio::awaitable<void>(std::string path)> openTemplate;
    // The tracks of the template in force already known, without reading.
    std::function<std::optional<std::vector<TemplateTrack>>()> cachedTracks;
    std::function<asio::awaitable<std::vector<TemplateTrack>>()> readTracks;
    std::function<void(const std::optional<std::string>& path)> saveTemplatePath;
    std::function<void()> clearTracks;
    std::string factoryTemplateName;
    // Optional: copies the supplied template into the user's Downloads folder; answers the copy.
    std::function<std::filesystem::path()> downloadTemplate;
    // Optional: clears the template library's selection.
    std::function<void()> removeTemplate;
    // Optional: the supplied template in force again; answers its path.
    std::function<std::optional<std::string>()> restoreDefault;
    std::function<bool()> isDefaultTemplate;
    // Optional: settings rewritten to refer to the supplied template's tracks.
    std::function<ImportSettings(const ImportSettings&)> defaultSettings;
};

} // namespace kadro
