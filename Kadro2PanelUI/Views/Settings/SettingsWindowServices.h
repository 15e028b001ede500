#pragma once
// What the settings window takes from the panel, filled by the root view from its composition root;
// tests fill it over real stores.
#include "Kadro2PanelUI/Views/Settings/PresetBar.h"
#include "Kadro2PanelUI/Views/Settings/SettingsTemplateActions.h"

#include "KadroShared/Core/Managers/SettingsPresetActions.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kadro {

class AudioOutputDeviceList;
class SettingsManager;
class SettingsPresentation;

struct SettingsWindowServices {
    // The import settings in force and the path of the session template in force.
    std::function<ImportSettings()> importSettings;
    std::function<std::optional<std::string>()> templatePath;
    std::function<SettingsTemplateActions()> templateActions;
    std::function<SettingsPresetActions()> presetActions;
    // Stores committed settings as the ones in force and brings the project and timeline in line.
    std::function<void(const ImportSettings&)> saveSettings;
    std::shared_ptr<SettingsManager> settingsManager;
    std::shared_ptr<SettingsPresentation> presentation;
    // The editor engine's output switch.
    std::function<void(const std::optional<std::string>& uid)> setEngineOutputDevice;
    // A new device list per window; by default the sound server's, kept current.
    std::function<std::shared_ptr<AudioOutputDeviceList>()> makeDeviceList;
    PresetBar::FileChooser fileChooser = PresetBar::FileChooser::dialogs();
    // The version text of the general page; by default the installed panel's.
    std::optional<QString> versionText;
    std::string bugReportFormAddress;
    std::string featureRequestFormAddress;
    std::string manualAddress;

    // The product's addresses and the sound server's device list.
    SettingsWindowServices();
};

} // namespace kadro
