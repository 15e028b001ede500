// Pro Tools coming and going as the stand-in's workspace announces it: the presence log lines and the
// running check of the session watcher.
#include "Kadro2PanelUI/Core/ProTools/ProToolsPresenceLogger.h"
#include "Kadro2PanelUI/Core/ProTools/ProToolsProcessDetection.h"

#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test drives one fake workspace that has a release and a developer build installed.
// Workspace launches and quits reach the logger or the detection under test, the version reads
// wait on `background` until a test runs them, and the captured log or the awaited answer is then
// checked. Nothing on `background` happens until `readVersions` is called, so each test decides
// when the reads finish.
class ProToolsPresence : public ::testing::Test {
protected:
    void SetUp() override {
        const auto release = folder / "Pro Tools.app";
        // The two keys become the two parts of the launch line: 2024.10 is the version and 123 the
        // build in "Pro Tools 2024.10 (123, running)".
        ScratchFolder::write(
            release / "Contents" / "Info.plist",
            plist::toXml(Json{{"CFBundleShortVersionString", "2024.10"}, {"CFBundleVersion", "123"}}));
        workspace->install("com.avid.ProTools", release);
        // A developer build whose bundle says nothing of its version.
        std::filesystem::create_directories(folder / "Pro Tools Dev.app");
        workspace->install("com.avid.ProToolsDeveloper", folder / "Pro Tools Dev.app");
    }

    // The version reads posted so far, run to their end.
    void readVersions() {
        // A run that finds no more work leaves the context stopped, and a later run would return
        // at once, so it is restarted first.
        background.restart();
        background.run();
    }

    // Launch and quit lines both begin with this text, so an empty result means that neither kind
    // was logged.
    std::vector<std::string> presenceLines() { return log.messages("Pro Tools "); }

    // Declared first and so destroyed last: the bundles stay on disk until the workspace and the
    // context are gone.
    ScratchFolder folder;
    std::shared_ptr<standin::StandInWorkspace> workspace = std::make_shared<standin::StandInWorkspace>();
    asio::io_context background;
    LogCapture log;
};

TEST_F(ProToolsPresence, LogsLaunchesWithTheirVersionAndQuitsOfEitherBuildOnce) {
    ProToolsPresenceLogger logger(workspace, background.get_executor());
    logger.start();
    // The second start must not subscribe again, or every launch and quit below would be logged
    // twice.
    logger.start();
    const auto release = workspace->run("com.avid.ProTools");
    const auto editor = workspace->run("org.example.Editor");
    const auto developer = workspace->run("com.avid.ProToolsDeveloper");
    // The reads run before the quits, so both launch lines stand ahead of both quit lines in the
    // expected order.
    readVersions();
    workspace->quit(editor.processIdentifier);
    workspace->quit(release.processIdentifier);
    workspace->quit(developer.processIdentifier);
    EXPECT_THAT(presenceLines(),
                ElementsAre("Pro Tools launched: Pro Tools 2024.10 (123, running)",
                            "Pro Tools launched: version unknown", "Pro Tools quit (com.avid.ProTools)",
                            "Pro Tools quit (com.avid.ProToolsDeveloper)"));
}

TEST_F(ProToolsPresence, NothingIsLoggedBeforeStartOrAfterTheLoggerIsGone) {
    {
        ProToolsPresenceLogger logger(workspace, background.get_executor());
        // This launch and quit happen before the start and must not be reported afterwards by the
        // start either.
        workspace->quit(workspace->run("com.avid.ProTools").processIdentifier);
        logger.start();
    }
    workspace->quit(workspace->run("com.avid.ProTools").processIdentifier);
    // Runs whatever read might still have been posted, so the empty log does not merely mean that
    // a line was waiting.
    readVersions();
    EXPECT_THAT(presenceLines(), IsEmpty());
}

TEST_F(ProToolsPresence, DetectionAnswersWhetherEitherBuildRuns) {
    ProToolsProcessDetection detection(workspace);
    asio::io_context caller;
    const auto running = [&] {
        // The coroutine is only queued here. Running `caller` until it is out of work finishes it,
        // so the `get` below finds the answer ready instead of blocking the one thread that could
        // produce it.
        auto answer = asio::co_spawn(caller, detection.isProToolsRunning(), asio::use_future);
        caller.restart();
        caller.run();
        return answer.get();
    };
    EXPECT_FALSE(running());
    // Another running application must not count as Pro Tools, and its quit further down must not
    // change the answer either.
    const auto editor = workspace->run("org.example.Editor", true);
    EXPECT_FALSE(running());
    const auto developer = workspace->run("com.avid.ProToolsDeveloper");
    EXPECT_TRUE(running());
    workspace->quit(developer.processIdentifier);
    EXPECT_FALSE(running());
    workspace->run("com.avid.ProTools", true);
    EXPECT_TRUE(running());
    workspace->quit(editor.processIdentifier);
    EXPECT_TRUE(running());
}

} // namespace
} // namespace kadro::testing
