#pragma once
// The settings window's state: the draft of the import settings the pages edit and the last committed
// copy, the presets with the one in force, the session template in force, the template-track picker and
// the playback output device. Every persistent or external operation goes through the template and
// preset actions, `onCommit` and the output route. Bound to the main thread: create it with
// `makeMainBound`; its asynchronous operations run on the main executor and hold the model until they end.
#include "Kadro2PanelUI/Core/Services/Audio/AudioOutputDeviceList.h"
#include "Kadro2PanelUI/Views/Settings/SettingsTemplateActions.h"

#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Core/Managers/SettingsPresetActions.h"
#include "KadroShared/Models/Classification/Subcategory.h"
#include "KadroShared/Models/Settings/AudioOutputDevice.h"

#include <chrono>
#include <exception>
#include <memory>
#include <set>

namespace kadro {

class SettingsPanelModel : public ObservableObject, public std::enable_shared_from_this<SettingsPanelModel> {
public:
    // Whose template track is being chosen: a category row, or a subcategory inside a category.
    struct TrackOwner {
        ClipCategory category = ClipCategory::unknown;
        std::optional<std::string> bucket;

        static TrackOwner ofCategory(ClipCategory c) { return {c, std::nullopt}; }
        static TrackOwner ofBucket(std::string id, ClipCategory in) { return {in, std::move(id)}; }
        bool operator==(const TrackOwner&) const = default;
    };
    enum class TrackPickerRoute { showPicker, needsTemplate, none };

    struct Configuration {
        ImportSettings settings;                       // the settings in force
        std::optional<AudioOutputDevice> outputDevice; // as saved
        bool isFromAAF = false;
        std::shared_ptr<AudioOutputDeviceList> deviceList;
        std::optional<std::string> templatePath;
        SettingsTemplateActions templateActions;
        SettingsPresetActions presetStore;
        std::function<void(const AudioOutputDevice&)> routeOutput;
    };

    static constexpr std::size_t presetNameLimit = 40; // user-perceived characters

    explicit SettingsPanelModel(Configuration configuration);

    // Draft and commit.
    const ImportSettings& draft() const { return draft_; }
    // Marks the preset modified unless a preset is being applied, even when the value is the same.
    void setDraft(ImportSettings settings);
    const ImportSettings& committed() const { return committed_; }
    std::function<void(const ImportSettings&)> onCommit;
    void commitNow();
    void editCategories(const std::function<CategorySettings(const CategorySettings&)>& transform);

    // Presets.
    const std::vector<SettingsPreset>& presets() const { return presets_; }
    const std::optional<std::string>& activePresetName() const { return activePresetName_; }
    bool isPresetModified() const { return isPresetModified_; }
    bool isApplyingPreset() const { return isApplyingPreset_; }
    void loadPreset(const std::string& named);
    void savePreset(const std::string& named);
    void deletePreset(const std::string& named);
    // Applies the settings a preset file holds; false (nothing changed) when it holds none.
    bool importSettings(std::string_view from);
    std::string presetButtonTitle() const;

    // Template.
    const std::optional<std::string>& templatePath() const { return templatePath_; }
    bool isOpeningTemplate() const { return isOpeningTemplate_; }
    const std::optional<std::string>& templateError() const { return templateError_; }
    void clearTemplateError();
    const std::optional<std::string>& templateDownloadMessage() const { return templateDownloadMessage_; }
    bool isDefaultTemplate() const;
    const std::string& factoryTemplateName() const { return template_.factoryTemplateName; }
    asio::awaitable<void> loadTemplate(std::string at);
    void restoreDefaultTemplate();
    void downloadDefaultTemplate();
    // The user's text for a template operation's failure.
    static std::string describe(std::exception_ptr error);

    // Categories.
    const std::set<ClipCategory>& expandedCategories() const { return expandedCategories_; }
    bool isFromAAF() const { return isFromAAF_; }
    void toggleExpanded(ClipCategory category);
    void createBucket(ClipCategory in, std::chrono::system_clock::time_point now);
    static std::string newBucketID(std::chrono::system_clock::time_point at,
                                   const std::set<std::string>& avoiding);
    static std::vector<std::string> recognitionChips(const std::vector<Subcategory>& of);
    static std::string recognitionHelp(const std::vector<Subcategory>& of);

    // Template-track picker.
    const std::optional<TrackOwner>& openingTrackOwner() const { return openingTrackOwner_; }
    const std::optional<std::vector<TemplateTrack>>& pickerTracks() const { return pickerTracks_; }
    // The picker's tracks in the colours they land in under the draft, as the import's rows show them.
    std::optional<std::vector<TemplateTrack>> landedPickerTracks() const;
    bool pickerFailed() const { return pickerFailed_; }
    asio::awaitable<void> loadPickerTracks();
    asio::awaitable<TrackPickerRoute> routeTrackPicker(TrackOwner owner);
    // The colour the template's track of that name lands in under the draft; none before its tracks are read.
    std::optional<std::uint32_t> trackColor(const std::string& named) const;

    // Output device.
    const std::optional<AudioOutputDevice>& outputDevice() const { return outputDevice_; }
    const AudioOutputDeviceList& deviceList() const { return *deviceList_; }
    std::optional<AudioOutputDevice> shownOutputDevice() const;
    void selectOutputDevice(const std::string& uid);

private:
    // Tells the observers, then assigns.
    template <class T, class V> void publish(T& member, V&& value) {
        objectWillChange();
        member = std::forward<V>(value);
    }
    void apply(const ImportSettings& settings);
    void refreshPresets();

    static asio::awaitable<void> loadTemplateOnMain(std::shared_ptr<SettingsPanelModel> self, std::string at);
    static asio::awaitable<void> loadPickerTracksOnMain(std::shared_ptr<SettingsPanelModel> self);
    static asio::awaitable<TrackPickerRoute> routeTrackPickerOnMain(std::shared_ptr<SettingsPanelModel> self,
                                                                    TrackOwner owner);

    ImportSettings draft_;
    ImportSettings committed_;
    std::vector<SettingsPreset> presets_;
    std::optional<std::string> activePresetName_;
    bool isPresetModified_ = false;
    bool isApplyingPreset_ = false;
    std::optional<std::string> templatePath_;
    bool isOpeningTemplate_ = false;
    std::optional<TrackOwner> openingTrackOwner_;
    std::set<ClipCategory> expandedCategories_;
    std::optional<std::string> templateError_;
    std::optional<std::vector<TemplateTrack>> pickerTracks_;
    bool pickerFailed_ = false;
    std::optional<AudioOutputDevice> outputDevice_;
    bool isFromAAF_ = false;
    std::shared_ptr<AudioOutputDeviceList> deviceList_;
    std::function<void(const AudioOutputDevice&)> routeOutput_;
    SettingsTemplateActions template_;
    SettingsPresetActions presetStore_;
    std::optional<std::string> templateDownloadMessage_;
};

} // namespace kadro
