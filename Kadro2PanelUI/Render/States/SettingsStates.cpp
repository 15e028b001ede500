// The settings window: each section, the import options away from AAFs, the general page with and
// without devices, the save question, the restore confirmation, the preset menu, the save-preset sheet,
// the import failure, an open styled menu and both states of the hosted form pane.
#include "Kadro2PanelUI/Core/Services/Audio/AudioOutputDeviceList.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Views/Settings/EmbeddedFormModel.h"
#include "Kadro2PanelUI/Views/Settings/GeneralPage.h"
#include "Kadro2PanelUI/Views/Settings/HostedFormSettingsPane.h"
#include "Kadro2PanelUI/Views/Settings/PanelSettingsView.h"
#include "Kadro2PanelUI/Views/Settings/PresetBar.h"
#include "Kadro2PanelUI/Views/Settings/SavePresetSheet.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPresentation.h"
#include "Kadro2PanelUI/Views/Settings/SettingsWindowStyle.h"

#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Managers/SettingsManager.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace kadro {
namespace settings_states {

// The stores of one drawn window, in a folder of their own that goes with the window.
struct Stores {
    // Declared first because `settings` is built from its path. It is also destroyed last, and
    // QTemporaryDir then removes the folder with its contents.
    QTemporaryDir folder;
    std::shared_ptr<SettingsManager> settings = makeMainBound<SettingsManager>(folder.path().toStdString());
    std::shared_ptr<SettingsPresentation> presentation = std::make_shared<SettingsPresentation>();
    SettingsPresetActions presets = SettingsPresetActions::inert();
};

// A loopback port: one that takes connections and never answers (kept open for the program's life), or
// one that nothing listens on any more.
int loopbackPort(bool answersNever) {
    // The port in `address` stays zero, so bind takes a free one and getsockname reads back which.
    // Parallel runs therefore do not compete for a fixed port. Binding to the loopback address
    // keeps the socket unreachable from other machines.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Both input and output for getsockname: it must hold the buffer's size before the call.
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 8);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // While the socket listens, the system completes connections by itself although nothing calls
    // accept, so a client connects and then waits for a reply. Once it is closed, a connection to
    // the port is refused.
    if (!answersNever) ::close(fd);
    // The port is stored in network byte order. Port 8080 is 0x1F90; read unconverted on a
    // little-endian machine it would come out as 0x901F, or 36895.
    return ntohs(address.sin_port);
}

// Fills the window's services with fixed answers, so a drawn window opens no file dialog and lists
// no real audio device. The lambdas capture shared pointers and values, not `stores`, so they stay
// valid after this call returns.
SettingsWindowServices services(Stores& stores, bool withDevices, bool fromAAF) {
    stores.presentation->setFromAAF(fromAAF);
    SettingsWindowServices s;
    s.importSettings = [settings = stores.settings] { return settings->importSettings(); };
    s.templatePath = [] { return std::optional<std::string>(); };
    s.templateActions = [] {
        SettingsTemplateActions actions;
        actions.factoryTemplateName = "Kadro_template";
        return actions;
    };
    s.presetActions = [presets = stores.presets] { return presets; };
    // Saving is accepted and dropped, so nothing reaches the settings manager through this
    // callback.
    s.saveSettings = [](const ImportSettings&) {};
    s.settingsManager = stores.settings;
    s.presentation = stores.presentation;
    // Each call makes a new list. The flag is captured a second time inside because the inner
    // function outlives this one's call.
    s.makeDeviceList = [withDevices] {
        return makeMainBound<AudioOutputDeviceList>(
            [withDevices] {
                return withDevices ? std::vector<AudioOutputDevice>{{"sink.studio", "Studio Monitors"},
                                                                    {"sink.phones", "Headphones"}}
                                   : std::vector<AudioOutputDevice>{};
            },
            false);
    };
    // Both choosers return no path at once; a real dialog would block the render.
    s.fileChooser = {[](QWidget*) { return std::optional<std::filesystem::path>(); },
                     [](QWidget*) { return std::optional<std::filesystem::path>(); }};
    s.versionText = QString("2.4.0 (812)");
    // The two form pages differ on purpose: the bug report's address refuses connections, while
    // the feature request's accepts them and stays silent. Each call of services() sets up a fresh
    // pair of ports.
    s.bugReportFormAddress = QString("http://127.0.0.1:%1/report-a-bug").arg(loopbackPort(false)).toStdString();
    s.featureRequestFormAddress =
        QString("http://127.0.0.1:%1/request-a-feature").arg(loopbackPort(true)).toStdString();
    return s;
}

// Builds the window on one section. The defaults, with devices and from an AAF, are what most
// states use; callers pass only what differs.
std::unique_ptr<PanelSettingsView> window(SettingsSection section, bool withDevices = true, bool fromAAF = true) {
    auto stores = std::make_shared<Stores>();
    auto view = std::make_unique<PanelSettingsView>(services(*stores, withDevices, fromAAF), [] {}, [] {});
    // The stores, and with them the temporary folder, must last as long as the view that reads
    // them.
    keepWith(*view, stores);
    view->windowModel().appeared();
    // Comes after appeared(), so the section asked for is the last one chosen.
    view->windowModel().select(section);
    pumpEvents(60);
    return view;
}

// The section is captured by value, since the builder runs after this function has returned.
RenderState section(std::string name, SettingsSection shown) {
    return {std::move(name), [shown] { return std::unique_ptr<QWidget>(window(shown)); }};
}

std::unique_ptr<QWidget> notFromAAF() { return window(SettingsSection::importOptions, true, false); }

std::unique_ptr<QWidget> noDevices() { return window(SettingsSection::general, false); }

std::unique_ptr<QWidget> saveQuestion() {
    auto view = window(SettingsSection::importOptions);
    ImportSettings changed = view->windowModel().model()->draft();
    changed.showsVideoTracks = false;
    view->windowModel().model()->setDraft(changed);
    // Asked only after the draft has been changed and set; with an unchanged draft there would be
    // nothing to ask about.
    view->windowModel().requestClose();
    return view;
}

std::unique_ptr<QWidget> restoreConfirmation() {
    auto view = window(SettingsSection::general);
    // The page is a GeneralPage only while that section is selected. Any other page fails the
    // cast, and the window is then drawn without the confirmation.
    if (auto* page = dynamic_cast<GeneralPage*>(view->page())) page->restore()->click();
    return view;
}

// A model with two presets, the second in force and changed since.
std::shared_ptr<SettingsPanelModel> modifiedPresetModel(QObject& owner) {
    auto stores = std::make_shared<Stores>();
    // Tied to `owner`, so the stores last as long as the widget the caller draws.
    keepWith(owner, stores);
    SettingsPanelModel::Configuration c;
    // Of all the services only the device list is used here, and it is empty.
    c.deviceList = services(*stores, false, true).makeDeviceList();
    c.presetStore = stores->presets;
    auto model = makeMainBound<SettingsPanelModel>(std::move(c));
    model->savePreset("Dialogue");
    model->savePreset("Music stems");
    // The draft is taken after the second save and then altered, so it differs from Music stems,
    // the preset saved last. Saving after this change would leave nothing modified to show.
    ImportSettings changed = model->draft();
    changed.createsBackup = true;
    model->setDraft(changed);
    return model;
}

// A menu drawn as a widget of its own, dressed as inside the window.
std::unique_ptr<QWidget> openMenu(const std::function<void(QMenu&)>& fill, int highlighted) {
    auto menu = std::make_unique<QMenu>();
    SettingsWindowStyle::apply(*menu);
    fill(*menu);
    // popup returns at once, whereas exec would wait here for a choice.
    menu->popup(QPoint(0, 0));
    pumpEvents(30);
    // `value` returns null for an index past the end, which highlights nothing. A negative index
    // skips the step.
    if (highlighted >= 0) menu->setActiveAction(menu->actions().value(highlighted));
    return menu;
}

std::unique_ptr<QWidget> presetMenu() {
    auto holder = std::make_unique<QWidget>();
    auto model = modifiedPresetModel(*holder);
    auto* bar = new PresetBar(model, {}, holder.get());
    // The menu has to be filled before its actions are copied below.
    bar->rebuildMenu();
    auto menu = openMenu(
        [bar](QMenu& into) {
            // Adding an existing action does not transfer its ownership: these still belong to the
            // bar's own menu.
            for (QAction* action : bar->menu()->actions())
                into.addAction(action);
        },
        2);
    // For that reason the holder, with the bar inside it, is kept for as long as the drawn menu;
    // otherwise its actions would vanish from it.
    keepWith(*menu, std::shared_ptr<QWidget>(std::move(holder)));
    return menu;
}

std::unique_ptr<QWidget> barWithButton() {
    auto view = std::make_unique<QWidget>();
    view->resize(660, 44);
    SettingsWindowStyle::apply(*view);
    auto model = modifiedPresetModel(*view);
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PresetBar(model, {}));
    return view;
}

std::unique_ptr<QWidget> importFailure() {
    auto view = std::make_unique<QWidget>();
    view->resize(660, 420);
    SettingsWindowStyle::apply(*view);
    SettingsWindowStyle::fillWithBackground(*view);
    auto model = modifiedPresetModel(*view);
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the free height and pushes the bar to the bottom edge of the view.
    layout->addStretch(1);
    const auto unreadable = std::filesystem::path(QDir::tempPath().toStdString()) / "kadro-render-no-such.kadro";
    // The second chooser returns the path of a file that is not there, without a dialog, so the
    // import below has nothing to read and fails.
    auto* bar = new PresetBar(model, {{}, [unreadable](QWidget*) { return std::optional(unreadable); }});
    layout->addWidget(bar);
    bar->importFromFile();
    return view;
}

std::unique_ptr<QWidget> savePresetSheet() {
    auto sheet = std::make_unique<SavePresetSheet>([](const std::string&) {}, [] {}, nullptr);
    sheet->nameField()->setText("Dialogue stems");
    return sheet;
}

std::unique_ptr<QWidget> styledPopup() {
    return openMenu(
        [](QMenu& menu) {
            menu.addAction("Keep original file name");
            QAction* chosen = menu.addAction("Rename all");
            chosen->setCheckable(true);
            chosen->setChecked(true);
            // A separator is an action too and counts in openMenu's index: here it is 2, and More
            // is 3.
            menu.addSeparator();
            menu.addMenu("More")->addAction("Inside");
            menu.addAction("Not available")->setEnabled(false);
        },
        0);
}

// With `answersNever` the form's request stays open and the pane keeps loading; without it the
// connection is refused and the pane fails.
std::unique_ptr<QWidget> formPane(bool answersNever) {
    auto pane = std::make_unique<HostedFormSettingsPane>(
        QString("http://127.0.0.1:%1/form").arg(loopbackPort(answersNever)));
    pane->resize(664, 480);
    return pane;
}

const RenderStateGroup states{
    section("settings-categories", SettingsSection::categories),
    section("settings-import-options", SettingsSection::importOptions),
    {"settings-import-options-not-from-aaf", notFromAAF},
    section("settings-shortcuts", SettingsSection::shortcuts),
    section("settings-general", SettingsSection::general),
    {"settings-general-no-devices", noDevices},
    section("settings-onboarding", SettingsSection::onboarding),
    section("settings-report-bug", SettingsSection::reportBug),
    section("settings-request-feature", SettingsSection::requestFeature),
    {"settings-save-question", saveQuestion},
    {"settings-restore-confirmation", restoreConfirmation},
    {"settings-preset-bar", barWithButton},
    {"settings-preset-menu", presetMenu},
    {"settings-save-preset-sheet", savePresetSheet},
    {"settings-import-failure", importFailure},
    {"settings-styled-popup", styledPopup},
    {"settings-form-loading", [] { return formPane(true); },
     [](QWidget&) { pumpEvents(400); }},
    {"settings-form-failed", [] { return formPane(false); },
     [](QWidget& widget) {
         // The cast holds because this entry's builder, formPane, returns exactly this type.
         auto& pane = static_cast<HostedFormSettingsPane&>(widget);
         // Stops as soon as the pane reports a failure. Otherwise it gives up after 100 rounds of
         // 50, or 5000 in all, and the pane is drawn as it is.
         for (int i = 0; i < 100 && !pane.model().failure(); ++i)
             pumpEvents(50);
     }},
};

} // namespace settings_states
} // namespace kadro
