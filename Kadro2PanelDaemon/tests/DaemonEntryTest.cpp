// The daemon program from its entry point: self-install without services, removal of helper copies
// of an earlier version, the idle stop, and a start without accessibility permission.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"

#include "StandIns/ProTools/ProToolsStandIn.h"
#include "StandIns/ProTools/UI/UIModel.h"
#include "StandIns/ProTools/UI/UISocketServer.h"
#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Panel/PanelTrust.h"

#include <gtest/gtest.h>

namespace kadro::testing {
namespace {

constexpr const char* legacyName = "Kadro2 Panel Helper";
constexpr const char* removedLine = "[Helper] removed the copy from before the rename: Kadro2 Panel Helper";

std::string infoPlist(const std::string& identifier) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>" +
           identifier + "</string></dict></plist>\n";
}

TEST(DaemonEntry, SelfInstallEndsWithoutBuildingAnything) {
    DaemonProgram daemon;
    const auto outcome = daemon.runAnother({"--quillon-install-self"});
    const auto* exited = std::get_if<HelperProcess::Exited>(&outcome);
    ASSERT_NE(exited, nullptr);
    EXPECT_EQ(exited->status, 0) << exited->stderr;
    EXPECT_EQ(daemon.logText(), "") << "no container, so no log file";
    EXPECT_FALSE(fs::exists(daemon.socket()));
}

TEST(DaemonEntry, OnlyARealFolderWithTheHelpersIdentityIsRemoved) {
    const std::string own(quillon::Kadro2Wire::helperBundleIdentifier);
    struct Case {
        std::string what;
        std::function<void(const fs::path& candidate, const fs::path& scratch)> arrange;
        bool removed;
    };
    const Case cases[] = {
        {"the helper's identity",
         [&](const fs::path& c, const fs::path&) {
             ScratchFolder::write(c / "Contents" / "Info.plist", infoPlist(own));
         },
         true},
        {"another identity",
         [](const fs::path& c, const fs::path&) {
             ScratchFolder::write(c / "Contents" / "Info.plist", infoPlist("com.example.other"));
         },
         false},
        {"a plain folder", [](const fs::path& c, const fs::path&) { fs::create_directories(c / "Contents"); },
         false},
        {"a symbolic link to a helper",
         [&](const fs::path& c, const fs::path& scratch) {
             ScratchFolder::write(scratch / "elsewhere" / "Contents" / "Info.plist", infoPlist(own));
             fs::create_directory_symlink(scratch / "elsewhere", c);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DaemonProgram daemon;
        const fs::path candidate = daemon.helperFolder() / (std::string(legacyName) + ".app");
        daemon.makePrivateFolder(candidate.parent_path());
        c.arrange(candidate, daemon.folder.path());
        auto client = daemon.start();
        ASSERT_NE(client, nullptr);
        client->handshake();
        EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
        EXPECT_EQ(!fs::exists(fs::symlink_status(candidate)), c.removed);
        // Removal comes before the log file is attached: the line goes to the system log.
        EXPECT_EQ(daemon.systemLog().find(removedLine) != std::string::npos, c.removed) << daemon.systemLog();
        EXPECT_TRUE(fs::exists(daemon.folder / "elsewhere") || c.what != "a symbolic link to a helper");
    }
}

TEST(DaemonEntry, TheRunningHelperUnderTheOldNameKeepsItself) {
    DaemonProgram daemon;
    const fs::path bundle = daemon.helperFolder() / (std::string(legacyName) + ".app");
    daemon.makePrivateFolder(bundle);
    fs::copy_file(daemon.program, bundle / "kadro2-panel-daemon");
    ScratchFolder::write(bundle / "Info.plist",
                         infoPlist(std::string(quillon::Kadro2Wire::helperBundleIdentifier)));
    daemon.program = (bundle / "kadro2-panel-daemon").string();
    auto client = daemon.start();
    ASSERT_NE(client, nullptr);
    client->handshake();
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
    EXPECT_TRUE(fs::exists(bundle / "kadro2-panel-daemon"));
    EXPECT_EQ(daemon.systemLog().find(removedLine), std::string::npos);
}

TEST(DaemonEntry, AnIdleCheckWithoutConnectionsDrainsToStatusZero) {
    DaemonProgram daemon;
    daemon.environment["KADRO_IDLE_TIMEOUT_S"] = "1";
    auto client = daemon.start();
    ASSERT_NE(client, nullptr);
    client->handshake();
    // An open connection keeps the daemon serving through several checks.
    EXPECT_EQ(daemon.exitStatus(2500ms), std::nullopt);
    client->close();
    EXPECT_EQ(daemon.exitStatus(), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(daemon.socket())));
}

// Without the permission the daemon serves, asks the system once per start and reports the block once.
TEST(DaemonEntry, UntrustedItServesPromptsOnceAndRefusesJobs) {
    DaemonProgram daemon;
    standin::ProToolsStandIn standIn;
    standIn.start();
    auto workspace = std::make_shared<standin::StandInWorkspace>();
    auto model = std::make_shared<standin::UIModel>(workspace, standIn.host(), [] { return Duration{}; });
    model->setTrusted(false);
    norvi::analytics::testing::FakeAnalyticsService analytics;
    standin::UISocketServer ui(model, true);
    ui.start(daemon.useStandIn(standIn.port(), analytics.host()));

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        auto client = daemon.start();
        ASSERT_NE(client, nullptr);
        client->handshake();
        client->command(KadroCommand::trust, 1, false);
        EXPECT_FALSE(client->answer(1).value<PanelTrust>().trusted);
        client->request(quillon::PanelOpcode{0x03}, 2, quillon::Bytes{0x01});
        const auto refused = client->answer(2);
        ASSERT_TRUE(refused.error.has_value());
        EXPECT_EQ(refused.error->code(), "axNotTrusted");
        EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
        EXPECT_EQ(model->prompts(), static_cast<std::size_t>(start));
    }
    std::size_t blocked = 0;
    for (const auto& event : analytics.events())
        blocked += event["event"] == "onboarding_blocked";
    EXPECT_EQ(blocked, 1u);
    EXPECT_TRUE(standIn.host().requests().empty()) << "nothing reached Pro Tools";
}

} // namespace
} // namespace kadro::testing
