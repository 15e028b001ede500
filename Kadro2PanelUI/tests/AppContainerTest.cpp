// The composition root over the stand-in and a scripted daemon: what building does (and does not) send,
// the route file rules over temporary folders, the settings in force, the saved output device over
// PulseAudio null sinks, and the settings, template and preset actions.
#include "Kadro2PanelUI/Core/Errors/PanelError.h"
#include "Kadro2PanelUI/Navigation/AppNavigator.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"
#include "Kadro2PanelUI/tests/AppContainerFixture.h"
#include "Kadro2PanelUI/tests/ProjectEditFixtures.h"

#include "NorviEditorEngine/Core/Audio/Output/PulseOutputBackend.h"
#include "NorviEditorEngine/EditorTesting/AudioTools.h"
#include "NorviProToolsKit/Client/GRPCPTSLExtensionClient.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"

#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTemplateReply.h"
#include "KadroShared/Testing/LogCapture.h"

#include <asio/io_context.hpp>
#include <fstream>
#include <unistd.h>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using namespace kadro::testing;
using namespace std::chrono_literals;

// The parent folders are made first because an ofstream does not create them. A file already there
// is replaced, and binary mode writes the text byte for byte.
void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The daemon refuses everything and records what reached it.
ScriptedPanelRouter::Script refusingEverything() {
    // The co_return after the throw never runs, but it makes the lambda a coroutine, so the
    // refusal comes out when the router awaits the reply and not at the call itself.
    return [](const ReceivedRequest&, auto) -> asio::awaitable<quillon::Bytes> {
        throw quillon::QuillonDaemonError::refused("operationFailed", "not scripted");
        co_return quillon::Bytes{};
    };
}

// Tests start with a daemon that answers no request, so whatever the container sends shows up in
// the router's record. A test that needs replies swaps the daemon for one with its own script
// before it calls build().
class AppContainerTest : public AppContainerFixture {
protected:
    void SetUp() override {
        AppContainerFixture::SetUp();
        serve(refusingEverything());
    }
    // The routes the file holds now, read afresh.
    std::optional<PanelTemplateRoutes> storedRoutes() const { return PanelTemplateRouteStore(panelFolder()).routes(); }
    // Puts a user's template in force before the container is built.
    void chooseUserTemplate() const {
        // This library object is gone before build() runs, so the choice can reach the container
        // only through what it left in the panel folder.
        PanelTemplateLibrary(panelFolder()).useCurrent("/Sessions/Mine.ptx", {dialogTrack()});
    }
};

TEST_F(AppContainerTest, BuildingSendsNothingLogsOnceAndKeepsItsLazyMembers) {
    // Pro Tools runs with a session open before the build, so a connection would succeed if
    // building tried to make one.
    model->launchProTools();
    standIn.host().withSessions([](standin::SessionStore& store) {
        standin::StandInSession session;
        session.name = "Reel 1";
        session.path = "/Sessions/Reel 1/Reel 1.ptx";
        store.open(std::move(session));
    });
    // The capture has to exist before build(), since the message it checks is logged while the
    // graph is built.
    LogCapture log;
    auto& built = build();
    // The monitor is the only one to talk to Pro Tools: it finds the open session.
    ASSERT_TRUE(runUntil([&] { return built.sessionMonitor->currentSession().has_value(); }));
    EXPECT_EQ(built.sessionMonitor->currentSession()->name, "Reel 1");
    EXPECT_FALSE(built.proToolsSession->channels().kitIsConnected());
    EXPECT_FALSE(built.proToolsSession->channels().extensionIsConnected());
    EXPECT_EQ(std::dynamic_pointer_cast<norvi::protools::GRPCPTSLExtensionClient>(built.ptslExtension)->sessionID(), "");
    EXPECT_TRUE(daemon->router->received().empty());
    EXPECT_EQ(client->error(), std::nullopt);
    EXPECT_EQ(log.messages("AppContainer:"), std::vector<std::string>{"AppContainer: graph built"});

    // The navigator is handed out by reference and the same address comes back the second time, so
    // state such as the current route outlives a single call.
    AppNavigator& navigator = built.panelNavigator();
    EXPECT_EQ(&navigator, &built.panelNavigator());
    EXPECT_EQ(navigator.route(), AppRoute::start());
    EXPECT_EQ(navigator.direction(), AppNavigator::Direction::forward);
    EXPECT_EQ(built.trackActions->singleRename.value(), std::nullopt);
    EXPECT_EQ(built.trackActions->batchRename.value(), std::nullopt);
    EXPECT_EQ(built.trackActions->newTrack.value(), std::nullopt);
    const auto run = built.panelImportRun();
    // As with the navigator, asking twice gives the same run. The router's record is checked again
    // afterwards because these members are first asked for after the earlier check.
    EXPECT_EQ(run, built.panelImportRun());
    EXPECT_FALSE(run->isPresented());
    EXPECT_TRUE(daemon->router->received().empty());
}

// What the build leaves in the route file depends on what it finds. With no file it seeds the
// supplied template's tracks, or the default routes when a user's template is in force. A file it
// can decode stays as it is, and one it cannot decode is set aside and replaced by the defaults.
TEST_F(AppContainerTest, RouteFileRules) {
    struct Case {
        const char* name;
        bool userTemplate;
        std::optional<std::string> file; // the route file's text before the start
        bool factoryReferences;          // the seeded routes carry the supplied template's tracks
    };
    // One route with a name of its own is enough to tell stored routes from seeded ones.
    const PanelTemplateRoutes mine = [] {
        PanelTemplateRoutes routes;
        routes.categories["speech"] = "My dialog";
        return routes;
    }();
    const std::vector<Case> cases = {
        {"empty folder, supplied template", false, std::nullopt, true},
        {"empty folder, user template", true, std::nullopt, false},
        {"undecodable file", true, "{not json", false},
        {"stored routes, user template", true, encode(mine).dump(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings writes from the round before must be finished, or a late one could put files
        // back into the folder just removed.
        ASSERT_TRUE(settingsWritten());
        fs::remove_all(AppContainer::supportDirectory());
        if (c.userTemplate) chooseUserTemplate();
        const fs::path file = panelFolder() / PanelTemplateRouteStore::fileName;
        const fs::path kept = file.string() + AppContainer::unreadableRoutesSuffix;
        if (c.file) writeText(file, *c.file);
        // An older copy already sits under the kept name, so the check further down also shows
        // that the newer unreadable text replaces it.
        if (c.file == "{not json") writeText(kept, "an older copy");
        LogCapture log;
        auto& built = build();
        // The file is read through a separate store, then compared with the routes the container
        // holds, so the two cannot drift apart unnoticed.
        const auto routes = storedRoutes();
        ASSERT_TRUE(routes) << "the file decodes";
        EXPECT_EQ(built.panelTemplateRoutes->routes(), routes);
        const auto defaults = PanelTemplateRoutes(ImportSettings{}.categorySettings);
        // A decodable file is looked at first, whatever the template. The last branch takes two
        // cases: a user's template without a file, and "{not json", whose factoryReferences is
        // false, so both expect the defaults.
        if (c.file && *c.file != "{not json") {
            EXPECT_EQ(*routes, mine);
        } else if (c.factoryReferences) {
            // Without this check an empty set of category tracks would let the loop below pass
            // without comparing anything.
            EXPECT_FALSE(built.panelTemplates->categoryTracks().empty()) << "the supplied template is there";
            for (const auto& [category, track] : built.panelTemplates->categoryTracks())
                EXPECT_EQ(routes->categories.at(category), track) << category;
        } else {
            EXPECT_EQ(*routes, defaults);
        }
        const auto unreadable = log.messages("AppContainer: unreadable");
        if (c.file == "{not json") {
            EXPECT_EQ(ScratchFolder::contents(kept), "{not json");
            EXPECT_EQ(unreadable, std::vector<std::string>{"AppContainer: unreadable template routes kept as " +
                                                           kept.filename().string()});
        } else {
            EXPECT_FALSE(fs::exists(kept));
            EXPECT_TRUE(unreadable.empty());
        }
        // The container goes before the next round clears the support folder and builds another
        // one.
        release();
    }
}

// Routes exist twice, in the settings and in the route store. The container's importSettings()
// merges them: the store decides the routes, the settings manager everything else.
TEST_F(AppContainerTest, ImportSettingsAreReadAnewWithTheRouteStoresRoutesWinning) {
    chooseUserTemplate();
    auto& built = build();
    const auto routes = *built.panelTemplateRoutes->routes();
    ImportSettings changed = built.settingsManager->importSettings();
    // A flag that is no route is flipped after the build, so seeing the new value below proves the
    // settings are read at the call and not kept from the start.
    changed.showsVideoTracks = !changed.showsVideoTracks;
    PanelTemplateRoutes fileRoutes;
    fileRoutes.categories["speech"] = "From the file";
    changed.categorySettings = fileRoutes.applied(changed.categorySettings);
    built.settingsManager->update(changed);

    const auto now = built.importSettings();
    EXPECT_EQ(now.showsVideoTracks, changed.showsVideoTracks);
    EXPECT_EQ(PanelTemplateRoutes(now.categorySettings), routes);
    // The merge changes only the returned copy. The manager still holds "From the file" for
    // speech.
    EXPECT_EQ(PanelTemplateRoutes(built.settingsManager->importSettings().categorySettings), fileRoutes);
}

TEST_F(AppContainerTest, TemplateActionsAskTheDaemonOnlyForTheOpenSession) {
    // The daemon started in SetUp refuses everything, so it is dropped before one with another
    // script is served.
    daemon.reset();
    serve([](const ReceivedRequest& request, auto) -> asio::awaitable<quillon::Bytes> {
        // Only 0x15 gets an answer. Any other request would be refused and would also raise the
        // count checked at the end.
        if (request.opcode.rawValue != 0x15) throw quillon::QuillonDaemonError::refused("operationFailed", "no");
        co_return replyOf(PanelTemplateReply{"/Sessions/Open.ptx", std::nullopt});
    });
    auto& built = build();
    auto actions = built.settingsTemplateActions();
    EXPECT_TRUE(daemon->router->received().empty()) << "building the bundle sends nothing";
    EXPECT_EQ(actions.factoryTemplateName, built.panelTemplates->factory()->name);
    EXPECT_TRUE(actions.isDefaultTemplate());

    // The argument has no effect on the request or the result: the path returned is the one in the
    // daemon's reply, which also becomes the selection.
    EXPECT_EQ(runOnMain(actions.loadTemplate("/any/text.ptx")), "/Sessions/Open.ptx");
    const auto asked = daemon->router->received(0x15);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].value<PanelPath>(), (PanelPath{"", false}));
    ASSERT_TRUE(built.panelTemplates->selection());
    EXPECT_EQ(built.panelTemplates->selection()->path, "/Sessions/Open.ptx");
    EXPECT_TRUE(built.panelTemplates->selection()->tracks.empty()) << "a reply without tracks";
    EXPECT_FALSE(actions.isDefaultTemplate()) << "read at each call";
    // An empty list and no list differ here. A chosen template without tracks gives an empty list,
    // while after removal there is nothing cached and the result is nullopt.
    EXPECT_EQ(actions.cachedTracks(), std::vector<TemplateTrack>{});
    EXPECT_EQ(built.templatePath(), "/Sessions/Open.ptx");

    // The error thrown inside the coroutine comes out of runOnMain on this thread. The ADD_FAILURE
    // is reached only if nothing was thrown.
    try {
        runOnMain(actions.openTemplate("/a.ptx"));
        ADD_FAILURE() << "opening a template always fails";
    } catch (const PanelError& error) {
        EXPECT_STREQ(error.what(), "Open your template in Pro Tools, then use the current session.");
    }
    // The action is tested for being set before it is called, and the assertion ends the test if
    // it is not.
    ASSERT_TRUE(actions.removeTemplate);
    actions.removeTemplate();
    EXPECT_EQ(actions.cachedTracks(), std::nullopt);
    EXPECT_EQ(runOnMain(actions.readTracks()), std::vector<TemplateTrack>{});
    EXPECT_EQ(built.templateTrackNames(), std::nullopt);
    // The one request is the loadTemplate call. The failed open, the removal and the reads after
    // it sent nothing.
    EXPECT_EQ(daemon->router->received().size(), 1u);
}

// Three different speech routes are in play. The preset is passed in with "Preset's own", is
// stored with the routes of the settings file, and is shown with "Store track" from the route
// store.
TEST_F(AppContainerTest, PresetsCarryTheFilesRoutesAndShowTheStoresOnes) {
    chooseUserTemplate();
    auto& built = build();
    PanelTemplateRoutes store;
    store.categories["speech"] = "Store track";
    built.panelTemplateRoutes->save(store);
    auto presets = built.settingsPresetActions();

    ImportSettings preset = built.settingsManager->importSettings();
    PanelTemplateRoutes other;
    other.categories["speech"] = "Preset's own";
    preset.categorySettings = other.applied(preset.categorySettings);
    presets.save("Mix", preset);

    const auto fileRoutes = PanelTemplateRoutes(built.settingsManager->importSettings().categorySettings);
    ASSERT_EQ(built.settingsManager->presets().size(), 1u);
    // The manager's own list shows what was stored, whereas presets.presets() below shows the same
    // preset after the store's routes were laid over it.
    EXPECT_EQ(PanelTemplateRoutes(built.settingsManager->presets()[0].settings.categorySettings), fileRoutes);
    ASSERT_EQ(presets.presets().size(), 1u);
    EXPECT_EQ(PanelTemplateRoutes(presets.presets()[0].settings.categorySettings), store);
    EXPECT_EQ(presets.activeName(), "Mix");

    // The same name again writes nothing; no name clears the active one and writes the file.
    const fs::path file = AppContainer::supportDirectory() / SettingsManager::presetsFile;
    // The write caused by saving the preset must be over before the file is removed, or it could
    // bring the file back and look like a write by setActive.
    ASSERT_TRUE(settingsWritten());
    fs::remove(file);
    presets.setActive(std::string("Mix"));
    // Waiting here gives a wrongly started write time to land, so the missing file does mean that
    // none was made.
    ASSERT_TRUE(settingsWritten());
    EXPECT_FALSE(fs::exists(file));
    presets.setActive(std::nullopt);
    EXPECT_EQ(presets.activeName(), std::nullopt);
    ASSERT_TRUE(settingsWritten());
    EXPECT_TRUE(fs::exists(file));
    presets.delete_("Mix");
    EXPECT_TRUE(presets.presets().empty());
}

// One save is split three ways: routes go to the route store, the other settings to the settings
// file, and the new colour to the lanes of the loaded project.
TEST_F(AppContainerTest, SavedSettingsSendTheirRoutesToTheStoreAndRebuildTheTimeline) {
    chooseUserTemplate();
    auto& built = build();
    // Taken before the save, to show later that the file's routes were left alone.
    const auto oldRoutes = PanelTemplateRoutes(built.settingsManager->importSettings().categorySettings);
    ProjectSketch sketch;
    const auto dialog = sketch.track("Dialog", ClipCategory::speech);
    sketch.clip(dialog, 0, 48000);
    built.projectManager->load(sketch.project, sketch.project, std::nullopt);
    // The first build of the timeline has to be finished, so that the colour seen at the end can
    // only come from the save.
    ASSERT_TRUE(runUntil([&] { return built.timelineEngine->tracks().size() == 1 && !built.timeline->isRunning(); }));

    ImportSettings edited = built.importSettings();
    PanelTemplateRoutes newRoutes;
    newRoutes.categories["speech"] = "New dialog";
    edited.categorySettings =
        newRoutes.applied(edited.categorySettings).coloring(ClipCategory::speech, 0xFF1969A4);
    edited.showsVideoTracks = !edited.showsVideoTracks;
    built.saveSettings(edited);
    ASSERT_TRUE(settingsWritten());

    EXPECT_EQ(built.panelTemplateRoutes->routes(), newRoutes);
    EXPECT_EQ(PanelTemplateRoutes(built.importSettings().categorySettings), newRoutes);
    EXPECT_EQ(built.importSettings().showsVideoTracks, edited.showsVideoTracks);
    // A second manager over the same folder reads what is on disk, which is why the pending write
    // was awaited first. The flag there is new and the routes are the old ones.
    const SettingsManager file(AppContainer::supportDirectory());
    EXPECT_EQ(PanelTemplateRoutes(file.importSettings().categorySettings), oldRoutes);
    EXPECT_EQ(file.importSettings().showsVideoTracks, edited.showsVideoTracks);
    // The project did not change; the lane takes the new colour all the same.
    EXPECT_TRUE(runUntil([&] {
        // The lane count is checked before the index, since the wait may look at the engine while
        // it holds no lane.
        const auto lanes = built.timelineEngine->tracks();
        return lanes.size() == 1 && lanes[0].category.color == 0xFF1969A4u;
    }));
}

// The sound server as the process found it, before the fixtures move HOME and the runtime folder.
struct PulseAtStart {
    std::string server;
    std::string cookie;
    // PULSE_SERVER wins if it is set. Otherwise the first existing socket is taken, in the order
    // PULSE_RUNTIME_PATH, XDG_RUNTIME_DIR, then the runtime folders under ~/.pulse. An unset
    // variable reads as empty, because building a string from a null pointer is undefined.
    PulseAtStart() {
        const auto from = [](const char* name) { return std::string(std::getenv(name) ? std::getenv(name) : ""); };
        server = from("PULSE_SERVER");
        cookie = from("PULSE_COOKIE");
        std::vector<fs::path> sockets;
        if (!from("PULSE_RUNTIME_PATH").empty()) sockets.push_back(fs::path(from("PULSE_RUNTIME_PATH")) / "native");
        if (!from("XDG_RUNTIME_DIR").empty()) sockets.push_back(fs::path(from("XDG_RUNTIME_DIR")) / "pulse/native");
        // With an error code a missing ~/.pulse gives an empty iteration instead of an exception,
        // which during static initialisation would end the program.
        std::error_code ec;
        if (!from("HOME").empty())
            for (const auto& entry : fs::directory_iterator(fs::path(from("HOME")) / ".pulse", ec))
                if (entry.path().filename().string().ends_with("-runtime")) sockets.push_back(entry.path() / "native");
        // Once server is filled the remaining sockets are passed over, so a later one cannot
        // replace an earlier find.
        for (const auto& socket : sockets)
            if (server.empty() && fs::exists(socket, ec)) server = "unix:" + socket.string();
        if (cookie.empty() && !from("HOME").empty()) cookie = (fs::path(from("HOME")) / ".config/pulse/cookie").string();
    }
};
// Being a namespace-scope object, it is built before any fixture and outlives them, so the c_str()
// pointers taken from it below stay valid.
const PulseAtStart pulseAtStart;

// The saved output device against a real PulseAudio server, over null sinks of the test's own.
class AppContainerOutputTest : public AppContainerTest {
protected:
    // As members of the derived class these are set after the base fixture's own members and
    // before SetUp runs. If no server was found, a null pointer is passed instead of an empty
    // text.
    ScopedEnvironment pulseServer{"PULSE_SERVER", pulseAtStart.server.empty() ? nullptr : pulseAtStart.server.c_str()};
    ScopedEnvironment pulseCookie{"PULSE_COOKIE", pulseAtStart.cookie.empty() ? nullptr : pulseAtStart.cookie.c_str()};

    void SetUp() override {
        AppContainerTest::SetUp();
        // The backend needs an executor to be constructed, but this context is never run: only the
        // connection state is asked for.
        asio::io_context unused;
        if (!fs::exists("/usr/bin/pactl") || !norvi::editor::PulseOutputBackend(unused.get_executor()).isConnected())
            GTEST_SKIP() << "no PulseAudio server answers (.ci/run starts one; see there how)";
        // The process id keeps sinks apart when several test processes share one server.
        const std::string name = "kadro_container_" + std::to_string(::getpid());
        auto loaded = norvi::editor::testing::runTool({"/usr/bin/pactl", "load-module", "module-null-sink",
                                                       "sink_name=" + name,
                                                       "sink_properties=device.description=" + name + "-speakers"});
        ASSERT_EQ(loaded.status, 0);
        // pactl prints the module's index with a line end, which must go before the index can
        // serve as an argument. The cast is needed because isspace is undefined for negative char
        // values.
        while (!loaded.output.empty() && std::isspace(static_cast<unsigned char>(loaded.output.back())))
            loaded.output.pop_back();
        // Set only after a successful load. TearDown also runs after a skip or a failed assertion,
        // and then finds the name empty and unloads nothing.
        module = loaded.output;
        sink = name;
    }
    void TearDown() override {
        // The base goes first, so the sink is still loaded while the fixture shuts down.
        AppContainerTest::TearDown();
        if (!module.empty()) norvi::editor::testing::runTool({"/usr/bin/pactl", "unload-module", module});
    }
    std::string module;
    std::string sink;
};

// A listed uid decides, then the name, and without either match nothing plays. What is saved
// changes only where the uid was missing: a stale name or a vanished uid is kept as the user left
// it.
TEST_F(AppContainerOutputTest, SavedDeviceByUidByNameOrNone) {
    struct Case {
        const char* name;
        AudioOutputDevice saved;
        bool plays;
        AudioOutputDevice storedAfter;
    };
    const std::string speakers = sink + "-speakers";
    const std::vector<Case> cases = {
        {"by uid", {sink, "Renamed since"}, true, {sink, "Renamed since"}},
        {"by name only: stored with its uid", {std::nullopt, speakers}, true, {sink, speakers}},
        {"uid gone, name listed: keeps its uid", {"gone-uid", speakers}, true, {"gone-uid", speakers}},
        {"none", {"gone-uid", "Gone speakers"}, false, {"gone-uid", "Gone speakers"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(settingsWritten());
        fs::remove_all(AppContainer::supportDirectory());
        // This manager stores the device before the container exists. The wait after it makes sure
        // that the build finds it on disk.
        SettingsManager(AppContainer::supportDirectory()).setOutputDevices(c.saved);
        ASSERT_TRUE(settingsWritten());
        LogCapture log;
        auto& built = build();
        // The line carries the listed name and not the saved one: the first case saves "Renamed
        // since", yet the log says the sink's name with "-speakers".
        const std::string line = "AppContainer: playing through " + speakers;
        if (c.plays) {
            // The list of devices is read in the background, so the message may come some time
            // after build() returns.
            EXPECT_TRUE(runUntil([&] { return !log.messages("AppContainer: playing").empty(); }));
            EXPECT_EQ(log.messages("AppContainer: playing"), std::vector<std::string>{line});
        } else {
            // Nothing to wait for: the list is read within this bound.
            runUntil([] { return false; }, 2);
            EXPECT_TRUE(log.messages("AppContainer: playing").empty());
        }
        EXPECT_EQ(built.settingsManager->outputDevices(), c.storedAfter);
        release();
    }
}

} // namespace
} // namespace kadro
