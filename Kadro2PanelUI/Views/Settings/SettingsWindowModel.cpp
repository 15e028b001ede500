/*
 * Holds the state of the settings window: the selected section, the panel model and the closing
 * sequence. `appeared` builds the panel model from the services, and its draft is what closing
 * compares with the committed copy. Closing with uncommitted edits asks first; saving commits the
 * draft, waits until the shared writer has nothing pending, and then either calls `onDone_` or
 * shows a new save failure, whose acknowledgement calls it instead.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsWindowModel.h"

#include "Kadro2PanelUI/Core/Services/Audio/AudioOutputDeviceList.h"
#include "Kadro2PanelUI/Views/Settings/SettingsLinks.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPresentation.h"

#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Managers/SettingsManager.h"
#include "KadroShared/Core/Managers/SettingsWriter.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace kadro {
namespace {

constexpr int writesPollMilliseconds = 5;

} // namespace

SettingsWindowModel::SettingsWindowModel(SettingsWindowServices services, std::function<void()> onDone,
                                         std::function<void()> onReplayOnboarding)
    : services_(std::move(services)), onDone_(std::move(onDone)), onReplayOnboarding_(std::move(onReplayOnboarding)) {}

// Callbacks queued on `qApp` can outlive this object, so they check this flag before touching it.
SettingsWindowModel::~SettingsWindowModel() { *alive_ = false; }

const std::vector<SettingsWindowModel::SidebarEntry>& SettingsWindowModel::sidebar() {
    using S = SettingsSection;
    static const std::vector<SidebarEntry> entries = [] {
        auto of = [](S section, const char* header) {
            return SidebarEntry{section, SettingsSections::label(section), SettingsSections::symbol(section),
                                QString::fromUtf8(header)};
        };
        return std::vector<SidebarEntry>{
            of(S::categories, "Import & Zedizove defaults"),
            of(S::importOptions, "AAF import options"),
            of(S::shortcuts, "Shortcuts editor"),
            of(S::general, "General"),
            of(S::onboarding, "Onboarding"),
            SidebarEntry{std::nullopt, "Manual", "book", {}},
            of(S::reportBug, "Report a bug"),
            of(S::requestFeature, "Request a feature"),
        };
    }();
    return entries;
}

// `account` and `about` have no sidebar entry and give an empty title, which makes `select` ignore
// them. The manual's entry has no section and so never matches.
QString SettingsWindowModel::headerTitle(SettingsSection section) {
    for (const auto& entry : sidebar())
        if (entry.section == section) return entry.header;
    return {};
}

void SettingsWindowModel::select(SettingsSection section) {
    if (section == section_ || headerTitle(section).isEmpty()) return;
    objectWillChange();
    section_ = section;
}

void SettingsWindowModel::openManual() const { SettingsLinks::open(services_.manualAddress); }

bool SettingsWindowModel::showsPresetBar() const {
    return model_ && (section_ == SettingsSection::categories || section_ == SettingsSection::importOptions);
}

void SettingsWindowModel::appeared() {
    if (model_) return;
    const auto& manager = *services_.settingsManager;
    // Failures already present are remembered when the model is built, so that `newSaveFailure`
    // can tell later ones apart.
    failuresAtOpening_ = manager.saveFailures();
    deviceList_ = services_.makeDeviceList();
    SettingsPanelModel::Configuration c;
    c.settings = services_.importSettings();
    c.outputDevice = manager.outputDevices();
    c.isFromAAF = services_.presentation->isFromAAF();
    c.deviceList = deviceList_;
    c.templatePath = services_.templatePath();
    c.templateActions = services_.templateActions();
    c.presetStore = services_.presetActions();
    // Captures the manager and the engine function instead of `this`, so the callback does not
    // depend on this object's lifetime. An empty engine function is skipped.
    c.routeOutput = [manager = services_.settingsManager, engine = services_.setEngineOutputDevice](
                        const AudioOutputDevice& device) {
        manager->setOutputDevices(device);
        if (engine) engine(device.uid);
    };
    auto model = makeMainBound<SettingsPanelModel>(std::move(c));
    model->onCommit = services_.saveSettings;
    objectWillChange();
    model_ = std::move(model);
    services_.presentation->setPresented(true);
}

void SettingsWindowModel::disappeared() { services_.presentation->setPresented(false); }

void SettingsWindowModel::requestClose() {
    if (isFinishing_) return;
    // Without a panel model, or with the draft equal to the committed copy, there is nothing to
    // ask and `onDone_` is called at once.
    if (model_ && model_->draft() != model_->committed()) {
        isAskingToSave_.set(true);
        return;
    }
    if (onDone_) onDone_();
}

void SettingsWindowModel::done() { commitAndFinish(); }

void SettingsWindowModel::answerSave() { commitAndFinish(); }

void SettingsWindowModel::answerDontSave() {
    if (onDone_) onDone_();
}

// The commit comes last so that it follows both the default settings and the request to restore
// the template. `onDone_` is not called, so this does not finish the window.
void SettingsWindowModel::restoreDefaults() {
    if (!model_) return;
    model_->setDraft(ImportSettings{});
    model_->restoreDefaultTemplate();
    model_->commitNow();
}

// `isFinishing_` stays true until the queued step in `settle` clears it, so a second request
// meanwhile does nothing.
void SettingsWindowModel::commitAndFinish() {
    if (isFinishing_) return;
    if (model_) model_->commitNow();
    objectWillChange();
    isFinishing_ = true;
    settle();
}

// Once the writes are done and their outcomes published (they were posted before the check).
void SettingsWindowModel::settle() {
    std::weak_ptr<bool> alive = alive_;
    if (SettingsWriter::shared().pending() > 0) {
        // Polling through the event loop keeps the main thread free while writes are pending.
        QTimer::singleShot(writesPollMilliseconds, qApp, [this, alive] {
            if (alive.lock() && *alive.lock()) settle();
        });
        return;
    }
    QMetaObject::invokeMethod(
        qApp,
        [this, alive] {
            if (!alive.lock() || !*alive.lock()) return;
            objectWillChange();
            isFinishing_ = false;
            saveFailure_ = newSaveFailure();
            // A new failure holds back `onDone_` until `acknowledgeSaveFailure`.
            if (saveFailure_)
                saveFailureShown_.set(true);
            else if (onDone_)
                onDone_();
        },
        Qt::QueuedConnection);
}

// A failure counts as new when its file had none at opening or had a different reason; a file
// listed with the same reason both times is passed over. The first new one found is returned.
std::optional<std::string> SettingsWindowModel::newSaveFailure() const {
    for (const auto& [file, reason] : services_.settingsManager->saveFailures()) {
        auto before = failuresAtOpening_.find(file);
        if (before == failuresAtOpening_.end() || before->second != reason) return reason;
    }
    return std::nullopt;
}

void SettingsWindowModel::acknowledgeSaveFailure() {
    objectWillChange();
    saveFailure_.reset();
    if (onDone_) onDone_();
}

} // namespace kadro
