#pragma once
// Test-only: the daemon's container and command router behind a real socket server, on a main thread
// of their own, over the scripting stand-in (real gRPC) and its user-interface model in process.
// Pro Tools runs with the saved session "Reel 1" open; every wait on Pro Tools runs on `clock`.
#include "Kadro2PanelDaemon/Composition/DaemonContainer.h"
#include "Kadro2PanelDaemon/Router/PanelCommandRouter.h"
#include "Kadro2PanelDaemon/tests/support/RecordingAnalyticsSink.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemon.h"
#include "NorviQuillonKit/QuillonTesting/DaemonServerHarness.h"
#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"

#include "KadroApp/KadroAppFixtures/ScriptedStep.h"

#include "StandIns/ProTools/ProToolsStandIn.h"
#include "StandIns/ProTools/UI/InProcessUIBackends.h"
#include "StandIns/ProTools/UI/UIModel.h"
#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Managers/UserDefaults.h"
#include "KadroShared/Core/Services/Diagnostics/LogFileSink.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <future>
#include <thread>

namespace kadro::testing {

class RouterFixture : public ::testing::Test {
protected:
    using Client = quillon::testing::PanelTestClient;
    static constexpr const char* sessionPath = "/Sessions/Reel 1/Reel 1.ptx";

    // Sleeps of `clock` wait for the test to advance it.
    explicit RouterFixture(ManualClock::Sleeps sleeps = ManualClock::Sleeps::advanceAtOnce)
        : clock(std::make_shared<ManualClock>(sleeps)) {}

    void SetUp() override {
        standIn.start();
        model->launchProTools();
        openSession("Reel 1", sessionPath);
        thread_ = std::thread([this] { io.run(); });
        onMain([this] { build(); });
        // The container writes the log file's header from a task nothing waits for: a test starts after
        // it, so stopping the main loop at the end leaves no task holding the log sink.
        const auto header = folder / "Logs" / LogFileSink::fileName;
        ASSERT_TRUE(eventually([&header] { return std::filesystem::exists(header); })) << "no log file header";
    }

    void TearDown() override {
        if (server) {
            auto stopped = std::make_shared<std::promise<void>>();
            auto ended = stopped->get_future();
            asio::co_spawn(io, server->stop(), [stopped](std::exception_ptr) { stopped->set_value(); });
            ended.wait_for(std::chrono::seconds(5));
        }
        onMain([this] {
            server.reset();
            router.reset();
            container.reset();
        });
        work.reset();
        io.stop();
        thread_.join();
    }

    // Runs `f` on the main thread and returns its result.
    template <class F> auto onMain(F f) -> decltype(f()) {
        std::packaged_task<decltype(f())()> task(std::move(f));
        auto result = task.get_future();
        asio::post(io, [&task] { task(); });
        return result.get();
    }

    // Whether `condition` (asked on the main thread) holds within a few seconds.
    template <class F> bool eventually(F condition) {
        return kadro::testing::waitUntil([&] { return onMain(condition); }, std::chrono::seconds(5),
                                         std::chrono::milliseconds(10));
    }

    std::unique_ptr<Client> connect() {
        auto client = std::make_unique<Client>(server->socketURL());
        client->handshake();
        return client;
    }

    void openSession(std::string name, std::string path,
                     std::function<void(standin::StandInSession&)> arrange = {}) {
        standIn.host().withSessions([&](standin::SessionStore& store) {
            standin::StandInSession session;
            session.name = std::move(name);
            session.path = std::move(path);
            if (arrange) arrange(session);
            store.open(std::move(session));
        });
    }

    // A single-AAF job of one audio clip into the open session.
    static ImportJob job() {
        ImportJob j;
        j.id = Uuid::random();
        j.kind = ImportJob::Kind::singleAAF;
        j.targetSession = ProToolsSessionIdentity{"Reel 1", sessionPath};
        Track track;
        track.id = EntityID<Track>{Uuid::random()};
        track.name = track.proToolsName = "A1";
        track.clips.push_back(PlacedClip{EntityID<Clip>{Uuid::random()}, 0});
        j.edited.tracks.push_back(track);
        j.original = j.edited;
        return j;
    }

    // Jobs run these steps on the given row, each after its gate opens (when it has one).
    struct ScriptedSteps {
        ImportRow row = ImportRow::preparingTracks;
        std::vector<std::string> names;
        std::map<std::string, OneShot<bool>> gates;
        std::map<std::string, std::string> failures; // name: what it throws
    };
    // A scripted step's work. Not a lambda with captures: its frame keeps its own copies, so it
    // never reads a closure that is gone while it waits.
    static asio::awaitable<void> scriptedWork(std::optional<OneShot<bool>> waitFor,
                                              std::optional<std::string> fails) {
        if (waitFor) {
            auto opened = waitFor->future().wait();
            co_await std::move(opened);
        }
        if (fails) throw std::runtime_error(*fails);
    }
    void scriptJobs(ScriptedSteps script) {
        onMain([this, script] {
            router->buildPipeline = [this, script](const ImportJob&) {
                ImportPipeline::Steps steps;
                for (const auto& name : script.names) {
                    auto gate = script.gates.find(name);
                    auto failure = script.failures.find(name);
                    std::optional<OneShot<bool>> waitFor;
                    if (gate != script.gates.end()) waitFor = gate->second;
                    std::optional<std::string> fails;
                    if (failure != script.failures.end()) fails = failure->second;
                    steps.push_back(std::make_shared<ScriptedStep>(
                        name, script.row, ImportFailurePolicy::continues,
                        [waitFor, fails](ImportRunContext&) { return scriptedWork(waitFor, fails); },
                        ran));
                }
                return ImportPipeline({script.row}, std::move(steps), std::chrono::seconds(5),
                                      std::chrono::seconds(1), {}, clock);
            };
        });
    }
    std::vector<std::string> stepsRun() {
        return onMain([this] { return *ran; });
    }

    ScratchFolder folder;
    quillon::testing::ScratchRoots roots;
    standin::ProToolsStandIn standIn;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<standin::StandInWorkspace> workspace = std::make_shared<standin::StandInWorkspace>();
    std::shared_ptr<standin::UIModel> model =
        std::make_shared<standin::UIModel>(workspace, standIn.host(), [this] { return clock->now(); });
    std::shared_ptr<standin::InProcessUIBackends> backends =
        std::make_shared<standin::InProcessUIBackends>(model);
    std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
    UserDefaults defaults{folder / "helper.defaults.json"};
    norvi::analytics::Analytics analytics{defaults};
    AppBundle bundle{folder / "no-bundle"};
    DaemonAnalytics daemonAnalytics{analytics, defaults, bundle, "12.0.0"};
    std::shared_ptr<std::vector<std::string>> ran = std::make_shared<std::vector<std::string>>();

    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    std::unique_ptr<DaemonContainer> container;
    std::shared_ptr<PanelCommandRouter> router;
    std::shared_ptr<quillon::PanelDaemonServer> server;

private:
    void build() {
        MainExecutor::install(io.get_executor());
        DaemonContainerOptions options;
        options.ptslPort = standIn.port();
        options.accessibility = backends;
        options.workspace = backends;
        options.input = backends;
        options.bundledTools = {folder / "helpers", folder / "resources"};
        options.logDirectory = folder / "Logs";
        options.clock = clock;
        container = std::make_unique<DaemonContainer>(options);
        analytics.start(sink);
        router = std::make_shared<PanelCommandRouter>(*container, daemonAnalytics, analytics);
        server = quillon::QuillonDaemon::makeServer(io.get_executor(), roots.paths, router,
                                                    quillon::QuillonDaemon::capabilities,
                                                    quillon::testing::DaemonServerHarness::daemonLimits());
        asio::co_spawn(io, server->run(), asio::detached);
    }

    std::thread thread_;
};

} // namespace kadro::testing
