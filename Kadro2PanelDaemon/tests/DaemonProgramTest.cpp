#include "Kadro2PanelDaemon/tests/support/DaemonProgram.h"

#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"

#include "KadroShared/Core/Async/HelperProcess.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace quillon;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

using kadro::testing::DaemonProgram;

TEST(DaemonProgram, ServesPingRefusesUnknownCommandsAndExitsAfterAShutdownRequest) {
    DaemonProgram daemon;
    auto client = daemon.start();
    ASSERT_NE(client, nullptr) << "the daemon's socket never answered";
    const PanelHelloAck ack = client->handshake();
    EXPECT_EQ(ack.negotiatedCapabilities.rawValue, 7u);
    EXPECT_EQ(ack.daemonBuild, "1.0.0");

    client->request(PanelOpcode::ping, 1);
    EXPECT_EQ(client->next().opcode, PanelOpcode::pong);
    client->request(PanelOpcode{0x0a}, 2);
    const auto refusal = quillon::testing::PanelTestClient::errorOf(client->next());
    EXPECT_EQ(refusal.code(), "unknownCommand");

    client->request(PanelOpcode::shutdown, 3);
    EXPECT_TRUE(client->closedWithoutMoreFrames());
    EXPECT_EQ(daemon.exitStatus(), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(daemon.socket())));
    EXPECT_TRUE(fs::exists(daemon.socket().parent_path() / "daemon.lock"));
}

TEST(DaemonProgram, ASecondDaemonForTheSameUserExitsWithStatusOne) {
    DaemonProgram daemon;
    auto client = daemon.start();
    ASSERT_NE(client, nullptr) << "the daemon's socket never answered";
    const auto outcome = daemon.runAnother();
    const auto* exited = std::get_if<kadro::HelperProcess::Exited>(&outcome);
    ASSERT_NE(exited, nullptr) << "the second daemon did not end";
    EXPECT_EQ(exited->status, 1);
    // The system log (standard error here) holds the reason, then the program's own line.
    EXPECT_NE(exited->stderr.find("cannot serve: lockUnavailable\n"), std::string::npos) << exited->stderr;
    EXPECT_TRUE(exited->stderr.ends_with("\nkadro2-panel-daemon: lockUnavailable\n")) << exited->stderr;

    // The first daemon still serves.
    client->handshake();
    client->request(PanelOpcode::ping, 1);
    EXPECT_EQ(client->next().opcode, PanelOpcode::pong);
}

TEST(DaemonProgram, SelfInstallModeNeverServesAndReportsAFailedInstall) {
    DaemonProgram daemon;
    // An application-support root that is a file cannot hold the helper.
    kadro::testing::ScratchFolder::write(daemon.folder / "not-a-folder", "x");
    daemon.environment["XDG_DATA_HOME"] = (daemon.folder / "not-a-folder").string();
    const auto outcome = daemon.runAnother({"--verbose", "--quillon-install-self"});
    const auto* exited = std::get_if<kadro::HelperProcess::Exited>(&outcome);
    ASSERT_NE(exited, nullptr);
    EXPECT_EQ(exited->status, 70);
    EXPECT_NE(exited->stderr.find("self-install failed ("), std::string::npos) << exited->stderr;
    EXPECT_EQ(exited->stderr.find("listening on"), std::string::npos) << exited->stderr;
}
