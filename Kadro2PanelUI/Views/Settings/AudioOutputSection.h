#pragma once
// The preview output of the general page: one entry per listed device, the model's shown choice
// selected, a pick handed to the model (which stores it and switches the engine at once). Follows the
// device list and the model as they change.
#include "Kadro2PanelUI/Views/Settings/SettingsFormSection.h"

#include <memory>

class QComboBox;
class QLabel;

namespace kadro {

class AudioOutputDeviceList;
class QueuedRefresh;
class SettingsPanelModel;
class SettingsRow;

class AudioOutputSection final : public SettingsFormSection {
public:
    static constexpr const char* footnoteText = "The visualizer plays through this output. A change applies at once.";
    static constexpr const char* noDevicesText = "No devices found";

    AudioOutputSection(std::shared_ptr<SettingsPanelModel> model, std::shared_ptr<AudioOutputDeviceList> list,
                       QWidget* parent = nullptr);
    ~AudioOutputSection() override;

    QComboBox* picker() const { return picker_; }     // hidden while no device is listed
    QWidget* noDevices() const { return noDevices_; } // shown while no device is listed

private:
    void refresh();

    std::shared_ptr<SettingsPanelModel> model_;
    std::shared_ptr<AudioOutputDeviceList> list_;
    QComboBox* picker_;
    QWidget* noDevices_;
    std::unique_ptr<QueuedRefresh> modelRefresh_;
    std::unique_ptr<QueuedRefresh> listRefresh_;
};

} // namespace kadro
