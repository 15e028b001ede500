// The laid-out plug-in bundle loaded through the host stand-in's library: the exports (manifest, task
// contract, the main-thread rule), a library that cannot be loaded, and panel views over the real
// daemon that the panel installs and starts from the bundle, with the workstation stand-in's trust
// switched off and then on.
#include "StandIns/Host/HostWindow.h"
#include "StandIns/Host/HostedPanelLibrary.h"
#include "StandIns/Host/HostedPlugin.h"
#include "StandIns/Host/StandInDropTask.h"
#include "StandIns/Host/tests/PanelProbes.h"
#include "StandIns/Host/tests/PrivateFolders.h"
#include "StandIns/ProTools/StandInTesting/StandInProgramProcess.h"

#include "KadroShared/Testing/BlockingUIFrames.h"
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ChildProcess.h"
#include "KadroShared/Testing/RunFolder.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <nlohmann/json.hpp>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <dlfcn.h>
#include <thread>

namespace standin {
namespace {

namespace fs = std::filesystem;
using kadro::testing::ScopedEnvironment;
using kadro::testing::ScratchFolder;
using testing::pumpUntil;
using testing::shows;
using testing::texts;

// Grants the accessibility permission through the stand-in's user-interface socket; whether it answered.
bool grantTrust(const fs::path& folder) {
    const auto reply = kadro::testing::BlockingUIFrames::call(folder / "ui" / "ui.sock",
                                                              {{"op", "control.setTrusted"}, {"trusted", true}});
    return !reply.is_discarded();
}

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
    // The identity's bundle identifier is the plug-in bundle's, which its effect IDs are formed from.
    EXPECT_EQ(manifest.at("panel").at("identity").at("bundleID"), "com.kadro.Kadro2.aax.kadro2panel") << unescaped;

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
class HostedPanelWithDaemon : public ::testing::Test, protected testing::PrivateFolders {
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
    EXPECT_TRUE(grantTrust(folder.path()));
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

// A copy of the bundle's property list, panel library and resources, without the helper application: the
// panel cannot install or start the daemon from it.
fs::path bundleWithoutHelper(const ScratchFolder& folder) {
    const fs::path from = fs::path(kadro::testing::build::pluginBundle) / "Contents";
    const fs::path contents = folder / "Late.aaxplugin" / "Contents";
    fs::create_directories(contents / "Frameworks");
    fs::create_directories(contents / "Resources");
    fs::copy_file(from / "Info.plist", contents / "Info.plist");
    fs::copy_file(from / "Frameworks" / "libKadro2PanelUI.so", contents / "Frameworks" / "libKadro2PanelUI.so");
    fs::copy(from / "Resources" / "Kadro2Panel_Kadro2PanelUI.bundle", contents / "Resources" / "Kadro2Panel_Kadro2PanelUI.bundle",
             fs::copy_options::recursive);
    return contents / "Frameworks" / "libKadro2PanelUI.so";
}

// The daemon program run by the test itself, with the test's environment; stopped at the end.
class DaemonProgram {
public:
    explicit DaemonProgram(const fs::path& folder)
        : process_(kadro::testing::build::daemonProgram, {}, {.errors = folder / "daemon.err"}) {}
    ~DaemonProgram() { process_.stop(SIGTERM); }
    bool started() const { return process_.started(); }

private:
    kadro::testing::ChildProcess process_;
};

// Whether this process holds the bundle's panel library: it then cannot load a copy of it from another
// path as well (both would register the same generated protocol types, which aborts).
bool holdsTheBundlesLibrary() {
    void* handle = ::dlopen(bundleLibrary().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

TEST_F(HostedPanelWithDaemon, ADaemonStartedLateIsReachedWithoutAnyClick) {
    if (holdsTheBundlesLibrary()) {
        // The same case, in a program of its own, under this program's temporary root (the socket's
        // path must stay short).
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto out = folder / "alone.txt";
        ScopedEnvironment root{"TMPDIR", kadro::testing::RunFolder::get().root().c_str()};
        kadro::testing::ChildProcess alone(fs::read_symlink("/proc/self/exe").string(),
                                           {std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()},
                                           {out, out});
        EXPECT_EQ(alone.exitStatus(std::chrono::minutes(5)), 0) << ScratchFolder::contents(out);
        return;
    }
    ASSERT_TRUE(grantTrust(folder.path()));
    auto& window = *windows.emplace_back(std::make_unique<HostWindow>("Kadro"));
    window.showPanel(HostedPanelLibrary::load(bundleWithoutHelper(folder)).createView(1));
    window.show();
    EXPECT_TRUE(shows(window, "Connecting to Kadro"));
    // No daemon: the panel's first attempt fails and it says so, polling on.
    ASSERT_TRUE(pumpUntil([&] { return shows(window, "Could not connect to Kadro"); })) << texts(window);
    EXPECT_FALSE(shows(window, "Reel Seven")) << texts(window);

    // Its idle check must not end it before the panel's next poll reaches it, however late that comes.
    ScopedEnvironment patient{"KADRO_IDLE_TIMEOUT_S", "300"};
    DaemonProgram daemon(folder.path());
    ASSERT_TRUE(daemon.started());
    ASSERT_TRUE(pumpUntil([&] { return shows(window, "Reel Seven"); }))
        << texts(window) << ScratchFolder::contents(folder / "daemon.err");
}

// The plug-in's "bridge" channel with a sink the test reads; the plug-in takes the channel as it is.
std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> bridgeLines() {
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
    sink->set_pattern("%v");
    auto log = spdlog::get("bridge");
    if (!log) log = spdlog::stderr_color_mt("bridge");
    log->sinks().push_back(sink);
    return sink;
}

size_t count(const std::vector<std::string>& lines, const std::string& part) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST_F(HostedPanelWithDaemon, ThePluginOpensThePanelPassesAudioAndReleasesTheViewOnClose) {
    const auto lines = bridgeLines();
    ASSERT_TRUE(grantTrust(folder.path()));
    HostedPlugin plugin(kadro::testing::build::pluginBundle, 2);
    auto& window = *windows.emplace_back(std::make_unique<HostWindow>("Kadro"));
    window.show();
    plugin.open(window.container(), 1);
    plugin.startAudio();
    ASSERT_TRUE(pumpUntil([&] { return shows(window, "Reel Seven"); })) << texts(window) << standIn->errors();
    ASSERT_TRUE(pumpUntil([&] { return plugin.passedBlocks() >= 5; }));
    EXPECT_EQ(plugin.alteredBlocks(), 0u);

    // The panel declares no task handler: every family is refused.
    uint64_t id = 0;
    for (const char* family : {"track", "timeline", "host", "file"}) {
        auto record = std::make_shared<StandInTaskRecord>();
        EXPECT_EQ(plugin.sendTask(StandInDropTask::make(*StandInDropTask::familyNamed(family), ++id, "clip", record)
                                      .release()),
                  -20009)
            << family;
        EXPECT_EQ(record->status(), kadro::shim::HostTaskStatus::error) << family;
    }

    QPointer<QWidget> root = window.container()->findChild<QWidget*>("kadro.root");
    ASSERT_TRUE(root);
    plugin.close();
    EXPECT_EQ(window.container()->findChildren<QWidget*>().size(), 0) << "the container holds nothing";
    plugin.open(window.container(), 1);
    ASSERT_TRUE(pumpUntil([&] { return shows(window, "Reel Seven"); }, std::chrono::seconds(20))) << texts(window);
    EXPECT_EQ(count(lines->last_formatted(), "UI library loaded: libKadro2PanelUI.so"), 1u);
    plugin.stopAudio();
    plugin.close();
}

// Instances side by side while they fit in the screen, then stepped: no two windows at one place.
TEST(HostWindowPlacement, SideBySideThenStepped) {
    const QSize window(342, 900);
    const QRect screen(0, 0, 1600, 1000);
    std::vector<QPoint> places;
    for (int index = 0; index < 6; ++index) places.push_back(HostWindow::placement(index, window, screen));
    EXPECT_EQ(places[0], QPoint(24, 24));
    EXPECT_EQ(places[1], QPoint(24 + 366, 24));
    EXPECT_EQ(places[3], QPoint(24 + 3 * 366, 24));
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j) EXPECT_NE(places[i], places[j]) << i << " " << j;
    // A screen narrower than one window still keeps them apart.
    EXPECT_NE(HostWindow::placement(0, window, QRect(0, 0, 300, 800)),
              HostWindow::placement(1, window, QRect(0, 0, 300, 800)));
}


} // namespace
} // namespace standin
