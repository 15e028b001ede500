/*
 * Holds the state behind the settings window: an editable draft beside the last committed
 * settings, plus presets, the template, picker tracks and the output device. Edits pass through
 * setDraft, and commitNow hands them to onCommit once they differ from the committed copy. State
 * that views watch is changed through publish, while the work itself is done by the preset store
 * and the functions supplied in the configuration. The template and picker coroutines run against
 * the main executor and hold a shared pointer to the model, so it must be owned by a shared_ptr.
 * Errors are turned into text by describe.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"

#include "Kadro2PanelUI/Core/Pipeline/MatchTemplateRows.h"
#include "Kadro2PanelUI/Core/Services/Audio/AudioOutputRouting.h"

#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroApp/Pipeline/Template/TemplateMaterializer.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"

#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Managers/SettingsPresetFile.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <system_error>

namespace kadro {
namespace {

// Words a materializer failure for the user. The payload's meaning depends on the kind: a file, a
// session or template name, or for the staging and create failures the complete message.
std::string describeMaterializer(const TemplateMaterializer::Failure& failure) {
    using Case = TemplateMaterializeFailure;
    const std::string& value = failure.payload();
    switch (failure.kind()) {
    case Case::templateNotFound:
        return "the file " + value + " was not found";
    case Case::stagingFailed:
    case Case::createFailed:
        return value;
    case Case::couldNotCloseSession:
        return "Pro Tools could not close the current session (" + value + ")";
    case Case::sessionNeverOpened:
        return "Pro Tools did not open the template session \"" + value + "\" in time";
    case Case::emptyTemplate:
        return "Template \"" + value + "\" reported no tracks — refusing to cache an empty template";
    case Case::sessionNotRestored:
        return "your session " + value + " could not be reopened";
    case Case::sessionNotReopened:
        // This kind has no wording of its own and leaves the switch to use the exception's own
        // text.
        break;
    }
    return failure.what();
}

} // namespace

// draft_ copies the settings before committed_ moves them out. Members are initialised in
// declaration order, so draft_ has to stay declared ahead of committed_.
SettingsPanelModel::SettingsPanelModel(Configuration c)
    : draft_(c.settings), committed_(std::move(c.settings)), templatePath_(std::move(c.templatePath)),
      outputDevice_(std::move(c.outputDevice)), isFromAAF_(c.isFromAAF), deviceList_(std::move(c.deviceList)),
      routeOutput_(std::move(c.routeOutput)), template_(std::move(c.templateActions)),
      presetStore_(std::move(c.presetStore)) {
    presets_ = presetStore_.presets();
    activePresetName_ = presetStore_.activeName();
}

// Marks the active preset as modified unless apply is running. The new draft isn't compared with
// the old one, so setting equal settings counts as an edit too.
void SettingsPanelModel::setDraft(ImportSettings settings) {
    publish(draft_, std::move(settings));
    if (!isApplyingPreset_) publish(isPresetModified_, true);
}

void SettingsPanelModel::commitNow() {
    if (draft_ == committed_) return;
    // The committed copy is updated before the callback, so a commitNow made from inside onCommit
    // finds no difference and returns.
    committed_ = draft_;
    if (onCommit) onCommit(committed_);
}

void SettingsPanelModel::editCategories(
    const std::function<CategorySettings(const CategorySettings&)>& transform) {
    ImportSettings edited = draft_;
    edited.categorySettings = transform(draft_.categorySettings);
    setDraft(std::move(edited));
}

// Replaces the draft as a whole without it counting as an edit. The flag around setDraft prevents
// a brief modified state, and the last line clears one left from before. Nothing is committed
// here.
void SettingsPanelModel::apply(const ImportSettings& settings) {
    isApplyingPreset_ = true;
    setDraft(settings);
    isApplyingPreset_ = false;
    publish(isPresetModified_, false);
}

// Reads the list and the active name back from the store, so callers must change the store first.
void SettingsPanelModel::refreshPresets() {
    publish(presets_, presetStore_.presets());
    publish(activePresetName_, presetStore_.activeName());
}

// Looks the name up in the published list and ignores one that isn't there. The iterator points
// into presets_, which refreshPresets replaces, so the settings are applied before that.
void SettingsPanelModel::loadPreset(const std::string& named) {
    auto preset =
        std::find_if(presets_.begin(), presets_.end(), [&](const auto& p) { return p.name == named; });
    if (preset == presets_.end()) return;
    apply(preset->settings);
    presetStore_.setActive(named);
    refreshPresets();
}

void SettingsPanelModel::savePreset(const std::string& named) {
    // Trimming comes before cutting, so leading blanks don't use up the limit: "  Mix " is stored
    // as "Mix".
    std::string name(UnicodeText::leadingCharacters(UnicodeText::trimmed(named), presetNameLimit));
    if (name.empty()) return;
    // The draft is stored, including edits that haven't been committed.
    presetStore_.save(name, draft_);
    publish(isPresetModified_, false);
    refreshPresets();
}

void SettingsPanelModel::deletePreset(const std::string& named) {
    presetStore_.delete_(named);
    refreshPresets();
}

// Bytes that don't decode return false before anything has changed. Imported settings belong to no
// preset, so the active name is cleared and the button reads "Presets" again.
bool SettingsPanelModel::importSettings(std::string_view from) {
    auto settings = SettingsPresetFile::decoded(from);
    if (!settings) return false;
    apply(*settings);
    presetStore_.setActive(std::nullopt);
    refreshPresets();
    return true;
}

// An active preset "Mix" with later edits gives "Mix *". Without an active preset the modified
// flag isn't shown.
std::string SettingsPanelModel::presetButtonTitle() const {
    if (!activePresetName_) return "Presets";
    return *activePresetName_ + (isPresetModified_ ? " *" : "");
}

void SettingsPanelModel::clearTemplateError() {
    publish(templateError_, std::nullopt);
}

bool SettingsPanelModel::isDefaultTemplate() const {
    return template_.isDefaultTemplate && template_.isDefaultTemplate();
}

// Passing shared_from_this keeps the model alive until the load has finished, even if its window
// lets go of it.
asio::awaitable<void> SettingsPanelModel::loadTemplate(std::string at) {
    return isolated(MainExecutor::get(), loadTemplateOnMain(shared_from_this(), std::move(at)));
}

asio::awaitable<void> SettingsPanelModel::loadTemplateOnMain(std::shared_ptr<SettingsPanelModel> self,
                                                             std::string at) {
    // A second load requested while one is running ends here and does not queue; the flag is
    // raised before the first suspension so that this check works.
    if (self->isOpeningTemplate_) co_return;
    self->publish(self->isOpeningTemplate_, true);
    std::exception_ptr failure;
    try {
        // An empty loadTemplate function throws std::bad_function_call here, which ends up as an
        // error message like any other failure.
        auto loading = self->template_.loadTemplate(std::move(at));
        std::string path = co_await std::move(loading);
        self->publish(self->templatePath_, path);
        // An exception from saving the path is reported as a failed load too, although the new
        // path has already been published.
        if (self->template_.saveTemplatePath) self->template_.saveTemplatePath(path);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) self->publish(self->templateError_, "Failed to load template: " + describe(failure));
    self->publish(self->isOpeningTemplate_, false);
}

void SettingsPanelModel::restoreDefaultTemplate() {
    if (!template_.restoreDefault) return;
    std::optional<std::string> path;
    try {
        // If this throws, the function leaves after publishing the error, with path, draft and
        // committed settings untouched.
        path = template_.restoreDefault();
    } catch (...) {
        publish(templateError_,
                "Could not restore the default template: " + describe(std::current_exception()));
        return;
    }
    publish(templatePath_, std::move(path));
    // The defaults are derived from the current draft and count as an edit, then commitNow passes
    // them on at once.
    if (template_.defaultSettings) setDraft(template_.defaultSettings(draft_));
    commitNow();
}

void SettingsPanelModel::downloadDefaultTemplate() {
    // Clears the message of an earlier copy first, so a failure now doesn't leave an old "Saved"
    // text next to the error.
    publish(templateDownloadMessage_, std::nullopt);
    try {
        // A missing action is thrown as a "no such file" error so that it takes the same path to
        // the user as a failed copy.
        if (!template_.downloadTemplate)
            throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory));
        auto copy = template_.downloadTemplate();
        publish(templateDownloadMessage_, "Saved " + copy.filename().string() + " to Downloads.");
    } catch (...) {
        publish(templateError_,
                "Couldn\u2019t copy the template to Downloads: " + describe(std::current_exception()));
    }
}

// Rethrows the exception to sort it by type. Handlers are tried in order, so the specific types
// must stay above std::exception. The pointer must not be null.
std::string SettingsPanelModel::describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TemplateMaterializer::Failure& e) {
        return describeMaterializer(e);
    } catch (const ProToolsSessionError& e) {
        return e.message();
    } catch (const quillon::QuillonWireError& e) {
        // A daemon's refusal carries the user's message in its error frame.
        if (const auto& frame = e.errorFrame()) return frame->message();
        // Used when the error carries no frame.
        return e.what();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

void SettingsPanelModel::toggleExpanded(ClipCategory category) {
    auto expanded = expandedCategories_;
    // erase returns 0 when the category wasn't in the set, which means it was collapsed and is now
    // added. The copy lets publish replace the set in one step.
    if (!expanded.erase(category)) expanded.insert(category);
    publish(expandedCategories_, std::move(expanded));
}

void SettingsPanelModel::createBucket(ClipCategory in, std::chrono::system_clock::time_point now) {
    // Collects the ids already in use so that two buckets created within the same millisecond
    // still get different ones.
    std::set<std::string> taken;
    for (const auto& [id, category] : draft_.categorySettings.customBuckets)
        taken.insert(id);
    editCategories([&](const CategorySettings& s) { return s.creatingBucket(newBucketID(now, taken), in); });
}

// Counts up from the time in milliseconds until the id is free: at 5 ms with "custom-5" taken, the
// answer is "custom-6".
std::string SettingsPanelModel::newBucketID(std::chrono::system_clock::time_point at,
                                            const std::set<std::string>& avoiding) {
    std::int64_t count = std::chrono::floor<std::chrono::milliseconds>(at.time_since_epoch()).count();
    while (avoiding.contains("custom-" + std::to_string(count)))
        ++count;
    return "custom-" + std::to_string(count);
}

// Shows at most two names and a count of the rest: five tags give two names and "+3".
std::vector<std::string> SettingsPanelModel::recognitionChips(const std::vector<Subcategory>& of) {
    std::vector<std::string> chips;
    for (std::size_t i = 0; i < of.size() && i < 2; ++i) {
        const std::string& name = of[i].name;
        // A name of 14 characters stays whole; one of 15 becomes its first 13 and an ellipsis, so
        // a chip never exceeds 14.
        chips.push_back(UnicodeText::characterCount(name) >= 15
                            ? std::string(UnicodeText::leadingCharacters(name, 13)) + "\u2026"
                            : name);
    }
    if (of.size() >= 3) chips.push_back("+" + std::to_string(of.size() - 2));
    return chips;
}

// Joins all names with a middle dot, uncut, so it also shows those the chips shorten or leave out.
std::string SettingsPanelModel::recognitionHelp(const std::vector<Subcategory>& of) {
    if (of.empty()) return "Choose what lands here";
    std::string help;
    for (const auto& tag : of)
        help += (help.empty() ? "" : " \u00B7 ") + tag.name;
    return help;
}

asio::awaitable<void> SettingsPanelModel::loadPickerTracks() {
    return isolated(MainExecutor::get(), loadPickerTracksOnMain(shared_from_this()));
}

asio::awaitable<void> SettingsPanelModel::loadPickerTracksOnMain(std::shared_ptr<SettingsPanelModel> self) {
    std::optional<std::vector<TemplateTrack>> tracks;
    try {
        auto reading = self->template_.readTracks();
        tracks = co_await std::move(reading);
    } catch (const std::exception&) {
    }
    // The failure flag is raised before the list is published, so a view reacting to the list
    // already finds it set.
    if (!tracks) self->publish(self->pickerFailed_, true);
    // A failed read publishes an empty list, which differs from the unset value that stands for no
    // read yet.
    self->publish(self->pickerTracks_, tracks.value_or(std::vector<TemplateTrack>{}));
}

asio::awaitable<SettingsPanelModel::TrackPickerRoute> SettingsPanelModel::routeTrackPicker(TrackOwner owner) {
    return isolated(MainExecutor::get(), routeTrackPickerOnMain(shared_from_this(), std::move(owner)));
}

// Reads the tracks for one owner and tells the caller whether to show the picker. The owner is
// published for as long as the read takes and cleared on both outcomes. A failed read leaves the
// earlier picker tracks in place and publishes an error.
asio::awaitable<SettingsPanelModel::TrackPickerRoute>
SettingsPanelModel::routeTrackPickerOnMain(std::shared_ptr<SettingsPanelModel> self, TrackOwner owner) {
    self->publish(self->openingTrackOwner_, std::move(owner));
    std::exception_ptr failure;
    try {
        auto reading = self->template_.readTracks();
        auto tracks = co_await std::move(reading);
        self->publish(self->pickerTracks_, std::move(tracks));
        self->publish(self->pickerFailed_, false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        self->publish(self->templateError_,
                      "Could not read the current Pro Tools session: " + describe(failure));
    self->publish(self->openingTrackOwner_, std::nullopt);
    co_return failure ? TrackPickerRoute::none : TrackPickerRoute::showPicker;
}

// The mapping is worked out on each call from the stored tracks and the current draft, so category
// or colour edits show without reading the session again.
std::optional<std::vector<TemplateTrack>> SettingsPanelModel::landedPickerTracks() const {
    if (!pickerTracks_) return std::nullopt;
    return MatchTemplateRows::landedTemplate(*pickerTracks_, draft_.categorySettings, draft_.colorStyle);
}

// Uses cached tracks only and starts no read. The first track with the name decides; an empty
// cache or an unknown name gives none.
std::optional<std::uint32_t> SettingsPanelModel::trackColor(const std::string& named) const {
    auto tracks = template_.cachedTracks ? template_.cachedTracks() : std::nullopt;
    if (!tracks) return std::nullopt;
    for (const auto& track :
         MatchTemplateRows::landedTemplate(std::move(*tracks), draft_.categorySettings, draft_.colorStyle))
        if (track.name == named) return track.colorARGB;
    return std::nullopt;
}

// Falls back to the first device in the list when the chosen one isn't found, without changing the
// stored choice.
std::optional<AudioOutputDevice> SettingsPanelModel::shownOutputDevice() const {
    const auto& devices = deviceList_->devices();
    if (auto found = AudioOutputRouting::device(outputDevice_, devices)) return found;
    if (!devices.empty()) return devices.front();
    return std::nullopt;
}

void SettingsPanelModel::selectOutputDevice(const std::string& uid) {
    const auto& devices = deviceList_->devices();
    auto device = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.uid == uid; });
    // An unknown uid is ignored, and choosing the current device again doesn't route the output a
    // second time.
    if (device == devices.end() || outputDevice_ == *device) return;
    // The copy stays valid if the device list changes while publish or the routing callback runs.
    AudioOutputDevice chosen = *device;
    publish(outputDevice_, chosen);
    if (routeOutput_) routeOutput_(chosen);
}

} // namespace kadro
