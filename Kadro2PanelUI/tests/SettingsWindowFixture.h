/*
 * Runs the settings window, or its model alone, over real stores kept in scratch folders, and
 * offers helpers to find widgets, wait, and press dialog buttons. A test calls open(), which
 * builds the view from services(), then drives it with select(), escape() or answer(), and reads
 * the effects from the stores, the counters and the recorded device ids. Several callbacks hold a
 * pointer to the fixture, so it has to outlive the view and any model or service set taken from
 * it.
 */
#pragma once
// Test-only: the settings window over real stores in a scratch home, a template library, a device list
// with a fixed reader, a recorded engine output and scripted file panels.
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCardView.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogOverlay.h"
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"
#include "Kadro2PanelUI/Core/Services/Audio/AudioOutputDeviceList.h"
#include "Kadro2PanelUI/Views/Settings/PanelSettingsView.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPresentation.h"
#include "Kadro2PanelUI/Views/Settings/SettingsSidebarRow.h"
#include "Kadro2PanelUI/tests/SettingsTestBindings.h"

#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Managers/SettingsWriter.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace kadro::testing {

// Waits in real time, with a generous bound.
inline bool eventually(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }

// The widgets of type T inside `parent` (the settings views have no meta-objects of their own, so
// findChildren would take every widget for one).
template <class T> std::vector<T*> childrenOf(const QObject& parent) {
    // The search is recursive, so widgets at any depth are found, but `parent` itself is not
    // included.
    std::vector<T*> out;
    for (auto* child : parent.findChildren<QObject*>())
        if (auto* typed = dynamic_cast<T*>(child)) out.push_back(typed);
    return out;
}

// The dialog card up in `window`, if any.
inline KadroDialogOverlay* overlayIn(QWidget& window) {
    // Visibility is checked because a dismissed overlay may still be a child of the window; the
    // first visible one found is taken.
    for (auto* child : window.findChildren<QWidget*>())
        if (auto* overlay = dynamic_cast<KadroDialogOverlay*>(child); overlay && overlay->isVisible()) return overlay;
    return nullptr;
}

// Clicks the card's button of that label; false when no card shows it.
inline bool answer(QWidget& window, const QString& label) {
    if (!eventually([&] { return overlayIn(window) != nullptr; })) return false;
    for (PlateButton* button : overlayIn(window)->cardView().buttons())
        if (button->text() == label) {
            // Returns straight after the click, since that can take the card down and the loop
            // must not touch its buttons again.
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    return false;
}

// Member order matters. HOME is redirected before the stores are built, and the bindings come
// after the stores they copy. Destruction runs in reverse, so the variable's scope ends before the
// folder it points to goes away.
struct SettingsWindowFixture {
    ScratchFolder home;
    ScopedEnvironment homeVariable{"HOME", home.path().c_str()};
    ScratchFolder support;
    std::vector<AudioOutputDevice> devices = {{"sink.studio", "Studio Monitors"}, {"sink.phones", "Headphones"}};
    // One entry per routing call, in order, from the window's engine callback and from models made
    // by makeModel().
    std::vector<std::optional<std::string>> engineUIDs;
    // The scripted panels read these two when they are called, so a test can set them after
    // open(); left unset, the panel answers with no file.
    std::optional<std::filesystem::path> exportChoice;
    std::optional<std::filesystem::path> importChoice;
    std::shared_ptr<KadroPanelClient> client = KadroPanelClient::make();
    std::shared_ptr<PanelTemplateLibrary> library = std::make_shared<PanelTemplateLibrary>(support / "Panel");
    std::shared_ptr<SettingsManager> settings = makeMainBound<SettingsManager>(support.path());
    std::shared_ptr<PanelTemplateRouteStore> routes = std::make_shared<PanelTemplateRouteStore>(support / "Panel");
    std::shared_ptr<SettingsPresentation> presentation = std::make_shared<SettingsPresentation>();
    // Holds its own copies of the pointers: assigning a new store to a member above would leave
    // the bindings on the old one.
    SettingsTestBindings bindings{client, library, settings, routes, home.path()};
    int dones = 0;
    int replays = 0;
    std::unique_ptr<PanelSettingsView> view;

    ~SettingsWindowFixture() {
        // The view goes first, while everything its callbacks reach through the fixture still
        // exists; then pending writes finish before the scratch folders are destroyed.
        view.reset();
        settle();
    }

    // Lets the settings writes end.
    static void settle() {
        // The result is dropped, so after ten seconds the code carries on even with writes still
        // pending.
        eventually([] { return SettingsWriter::shared().pending() == 0; });
        QCoreApplication::processEvents();
    }

    SettingsWindowServices services() {
        SettingsWindowServices s;
        s.importSettings = [settings = settings] { return settings->importSettings(); };
        s.templatePath = [library = library]() -> std::optional<std::string> {
            if (!library->selection()) return std::nullopt;
            return library->selection()->path;
        };
        s.templateActions = [this] { return bindings.templateActions(); };
        s.presetActions = [this] { return bindings.presetActions(); };
        s.saveSettings = [settings = settings](const ImportSettings& given) { settings->update(given); };
        s.settingsManager = settings;
        s.presentation = presentation;
        s.setEngineOutputDevice = [this](const std::optional<std::string>& uid) { engineUIDs.push_back(uid); };
        // The device vector is copied when a list is made: a change to `devices` afterwards
        // reaches only lists made later.
        s.makeDeviceList = [this] {
            return makeMainBound<AudioOutputDeviceList>([devices = devices] { return devices; }, false);
        };
        s.fileChooser = {[this](QWidget*) { return exportChoice; }, [this](QWidget*) { return importChoice; }};
        s.versionText = QString("2.4.0 (812)");
        return s;
    }

    // A new window, shown and active; the presenter dismisses it on `onDone`.
    PanelSettingsView& open() {
        // Destroys the previous window before the next is built; assigning directly would
        // construct the new one while the old still existed.
        view.reset();
        view = std::make_unique<PanelSettingsView>(
            services(),
            [this] {
                // `view` is assigned only once the constructor has returned, so this callback
                // relies on not being called during construction.
                ++dones;
                view->dismiss();
            },
            [this] { ++replays; });
        view->show();
        view->activateWindow();
        // EXPECT and not ASSERT, because ASSERT needs a function returning void; a failure is
        // recorded and the view is still returned.
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        EXPECT_TRUE(eventually([&] { return view->page() != nullptr; }));
        return *view;
    }
    // A settings model alone, over the same stores, for a page shown without the window.
    std::shared_ptr<SettingsPanelModel> makeModel(bool isFromAAF = true,
                                                  std::shared_ptr<AudioOutputDeviceList> list = nullptr) {
        SettingsPanelModel::Configuration c;
        c.settings = settings->importSettings();
        c.outputDevice = settings->outputDevices();
        c.isFromAAF = isFromAAF;
        // Without a list from the caller the model gets a fresh one over the current `devices`;
        // pass one in to share it or inspect it.
        c.deviceList = list ? list : services().makeDeviceList();
        c.templateActions = bindings.templateActions();
        c.presetStore = bindings.presetActions();
        // Stores the choice in the manager and records its id, so a test can check both.
        c.routeOutput = [this](const AudioOutputDevice& device) {
            settings->setOutputDevices(device);
            engineUIDs.push_back(device.uid);
        };
        auto model = makeMainBound<SettingsPanelModel>(std::move(c));
        // Attached after construction, so it sees only commits made from here on. It captures the
        // manager and not the model, which avoids an ownership cycle.
        model->onCommit = [settings = settings](const ImportSettings& given) { settings->update(given); };
        return model;
    }
    // Needs a prior open() whose page has appeared, as the pointers are dereferenced unchecked.
    SettingsPanelModel& model() const { return *view->windowModel().model(); }
    void select(const QString& sidebarText) {
        // The click is delivered synchronously; processing events afterwards lets queued updates
        // run before the test looks at the page.
        QTest::mouseClick(view->sidebarRow(sidebarText), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void escape() {
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    // A dismissed view is hidden but kept until the next open() or the destructor. Before the
    // first open() this is false.
    bool closed() const { return view && view->isHidden(); }
};

} // namespace kadro::testing
