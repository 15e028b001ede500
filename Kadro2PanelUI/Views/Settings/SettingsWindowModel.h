#pragma once
// The settings window's state: the selected section, the settings model built when the window is shown,
// the save question, and the report of a failed settings write that comes before closing. Decides when
// the draft is committed, dropped or asked about; every way out goes through `onDone`. Main thread only.
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"
#include "Kadro2PanelUI/Views/Settings/SettingsSection.h"
#include "Kadro2PanelUI/Views/Settings/SettingsWindowServices.h"

#include "KadroShared/Core/Managers/ObservableObject.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kadro {

class SettingsPanelModel;

class SettingsWindowModel final : public ObservableObject {
public:
    // One row of the sidebar: a section, or the manual link when `section` is none.
    struct SidebarEntry {
        std::optional<SettingsSection> section;
        QString text;
        QString symbol;
        QString header;
    };

    static constexpr const char* saveQuestionTitle = "Save changes to your settings?";
    static constexpr const char* saveQuestionMessage = "You changed some settings and haven’t saved them yet.";
    static constexpr const char* saveFailureTitle = "Couldn't save your settings";
    static constexpr const char* saveFailurePrefix = "Kadro could not write your settings to disk: ";
    static constexpr const char* saveFailureSuffix = ". They stay in force until the panel closes.";

    SettingsWindowModel(SettingsWindowServices services, std::function<void()> onDone,
                        std::function<void()> onReplayOnboarding);
    ~SettingsWindowModel() override;

    static const std::vector<SidebarEntry>& sidebar();
    // The header of a sidebar section; empty for one that is not in the sidebar.
    static QString headerTitle(SettingsSection section);

    const SettingsWindowServices& services() const { return services_; }
    SettingsSection section() const { return section_; }
    // Sections that are not in the sidebar are never selected.
    void select(SettingsSection section);
    // The manual link: opens the manual, the section stays.
    void openManual() const;
    bool showsPresetBar() const;

    // Built on the first appearance: none before.
    const std::shared_ptr<SettingsPanelModel>& model() const { return model_; }
    const std::shared_ptr<AudioOutputDeviceList>& deviceList() const { return deviceList_; }
    void appeared();
    void disappeared();

    // Escape and the dialog's own close: asks when the draft differs from the committed settings.
    void requestClose();
    // "Done": commits, then closes (after the failure report when a write failed).
    void done();
    void restoreDefaults();
    const std::function<void()>& onReplayOnboarding() const { return onReplayOnboarding_; }

    PresentationFlag& saveQuestion() { return isAskingToSave_; }
    bool isAskingToSave() const { return isAskingToSave_.isPresented(); }
    // The question's three answers.
    void answerSave();
    void answerDontSave();

    // Waiting for the settings writes of "Done" or "Save" before closing.
    bool isFinishing() const { return isFinishing_; }
    const std::optional<std::string>& saveFailure() const { return saveFailure_; }
    PresentationFlag& saveFailureShown() { return saveFailureShown_; }
    // "OK" on the failure report: closes.
    void acknowledgeSaveFailure();

private:
    void commitAndFinish();
    void settle();
    std::optional<std::string> newSaveFailure() const;

    SettingsWindowServices services_;
    std::function<void()> onDone_;
    std::function<void()> onReplayOnboarding_;
    SettingsSection section_ = SettingsSection::categories;
    std::shared_ptr<SettingsPanelModel> model_;
    std::shared_ptr<AudioOutputDeviceList> deviceList_;
    PresentationFlag isAskingToSave_;
    PresentationFlag saveFailureShown_;
    std::optional<std::string> saveFailure_;
    std::map<std::string, std::string> failuresAtOpening_;
    bool isFinishing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace kadro
