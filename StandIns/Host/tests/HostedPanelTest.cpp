// The laid-out plug-in bundle loaded through the host stand-in's library: the exports (manifest, task
// contract, the main-thread rule), a library that cannot be loaded, and panel views over the real
// daemon that the panel installs and starts from the bundle, with the workstation stand-in's trust
// switched off and then on.
#include "StandIns/Host/HostWindow.h"
#include "StandIns/Host/HostedPanelLibrary.h"
#include "StandIns/Host/tests/PanelProbes.h"
#include "StandIns/ProTools/StandInTesting/StandInProgramProcess.h"

#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace standin {
namespace {

namespace fs = std::filesystem;
using kadro::testing::ScopedEnvironment;
using kadro::testing::ScratchFolder;
using testing::pumpUntil;
using testing::shows;
using testing::texts;
using testing::uiCall;

fs::path bundleLibrary() {
    return HostedPanelLibrary::libraryOf(kadro::testing::build::pluginBundle);
}

TEST(HostedPanelExports, ManifestTaskContractAndTheMainThreadRule) {
    auto& library = HostedPanelLibrary::load(bundleLibrary());
    EXPECT_EQ(&HostedPanelLibrary::load(bundleLibrary()), &library); // once per path

    const std::string text = library.manifest();
    std::string unescaped = text;
    for (auto at = unescaped.find("\\/"); at != std::string::npos; at = unescaped.find("\\/", at))
        unescaped.erase(at, 1);
    const auto manifest = nlohmann::json::parse(unescaped);
    EXPECT_EQ(manifest.dump(), unescaped); // compact, keys sorted at every level
    EXPECT_NE(text.find("\"Kadro2PanelUI.Kadro2Panel\""), std::string::npos);
    EXPECT_NE(text.find("\"kadro2-panel-daemon\""), std::string::npos);
    EXPECT_NE(text.find("\"kadro2-panel.sock\""), std::string::npos);

    EXPECT_EQ(library.taskHandler(1), nullptr); // the panel handles no host tasks
    try {
        library.taskHandler(2);
        ADD_FAILURE() << "version 2 was accepted";
    } catch (const HostedPanelLibrary::Failure& e) {
        EXPECT_EQ(std::string(e.what()), "QuillonTaskHandlerV1 speaks task contract version 1, and the shim asked for "
                                         "2. Rebuild the bundle and the plug-in from the same kit.");
    }

    std::string refusal;
    std::thread([&] {
        try {
            library.manifest();
        } catch (const HostedPanelLibrary::Failure& e) {
            refusal = e.what();
        }
    }).join();
    EXPECT_TRUE(refusal.starts_with("QuillonCopyManifestV1 must be called on the main thread: ")) << refusal;
    std::string viewRefusal;
    std::thread([&] {
        try {
            library.createView(1);
        } catch (const HostedPanelLibrary::Failure& e) {
            viewRefusal = e.what();
        }
    }).join();
    EXPECT_TRUE(viewRefusal.starts_with("QuillonCreateViewControllerV1 must be called on the main thread")) << viewRefusal;
}

TEST(HostedPanelExports, ALibraryThatCannotBeLoadedIsAClearTextInThePanelsPlace) {
    ScratchFolder folder;
    HostWindow window("Kadro");
    try {
        HostedPanelLibrary::load(HostedPanelLibrary::libraryOf(folder / "Missing.aaxplugin"));
        ADD_FAILURE() << "a missing library loaded";
    } catch (const HostedPanelLibrary::Failure& e) {
        window.showFailure(e.what());
    }
    EXPECT_TRUE(window.failureText().contains("could not be loaded"));
    EXPECT_EQ(window.panel(), nullptr);
    for (const char* name : {"kadro.window.close", "kadro.window.minimise", "kadro.window.zoom"})
        EXPECT_NE(window.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_NE(window.toolBar(), nullptr);
}

// The real daemon, installed and started by the panel from the bundle into the test's folders, and the
// workstation stand-in without the helper's trust.
class HostedPanelWithDaemon : public ::testing::Test {
protected:
    HostedPanelWithDaemon() {
        fs::create_directories(folder / "ui");
        fs::create_directories(folder / "sessions");
        fs::permissions(folder / "ui", fs::perms::owner_all);
        standIn.emplace(folder.path(),
                        std::vector<std::string>{"--port", "0", "--untrusted", "--test-mode", "--ui-socket-dir",
                                                 (folder / "ui").string(), "--new-session", "Reel Seven", "--in",
                                                 (folder / "sessions").string()});
        const auto port = standIn->port();
        if (!port) throw std::runtime_error("the stand-in did not start: " + standIn->errors());
        portText = std::to_string(*port);
        portVariable.emplace("KADRO_PTSL_PORT", portText.c_str());
    }
    ~HostedPanelWithDaemon() override {
        windows.clear();
        if (standIn) standIn->signal(SIGTERM);
    }

    HostWindow& open(std::uint32_t instance) {
        auto& window = *windows.emplace_back(std::make_unique<HostWindow>("Kadro"));
        window.showPanel(HostedPanelLibrary::load(bundleLibrary()).createView(instance));
        window.show();
        return window;
    }

    ScratchFolder folder;
    ScopedEnvironment home{"HOME", folder.path().c_str()};
    ScopedEnvironment data{"XDG_DATA_HOME", (folder / "support").c_str()};
    ScopedEnvironment temporary{"TMPDIR", folder.path().c_str()};
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", nullptr};
    ScopedEnvironment idle{"KADRO_IDLE_TIMEOUT_S", "2"};
    ScopedEnvironment ui{"KADRO_UI_SOCKET_DIR", (folder / "ui").c_str()};
    std::optional<testing::StandInProgramProcess> standIn;
    std::string portText;
    std::optional<ScopedEnvironment> portVariable;
    std::vector<std::unique_ptr<HostWindow>> windows;
};

TEST_F(HostedPanelWithDaemon, ConnectsThenGatesUntilTrustIsGrantedThenShowsTheSessionAndTwoViewsShareTheRootView) {
    auto& first = open(1);
    EXPECT_TRUE(shows(first, "Connecting to Kadro"));
    ASSERT_TRUE(pumpUntil([&] { return shows(first, "Allow Accessibility"); })) << standIn->errors();

    // Granted while the gate shows: the next poll, a quarter second later, brings the start screen.
    EXPECT_EQ(uiCall(folder / "ui" / "ui.sock", {{"op", "control.setTrusted"}, {"trusted", true}}).is_discarded(), false);
    ASSERT_TRUE(pumpUntil([&] { return !shows(first, "Allow Accessibility"); }, std::chrono::seconds(5)));
    // The start screen follows the stand-in's open session through the panel's own connection.
    ASSERT_TRUE(pumpUntil([&] { return shows(first, "Reel Seven"); }, std::chrono::seconds(20))) << texts(first);

    // A second view of the same instance takes the root view.
    const QWidget* root = first.findChild<QWidget*>("kadro.root");
    ASSERT_NE(root, nullptr);
    auto& second = open(1);
    EXPECT_EQ(second.findChild<QWidget*>("kadro.root"), root);
    EXPECT_EQ(first.findChild<QWidget*>("kadro.root"), nullptr);
}

} // namespace
} // namespace standin
