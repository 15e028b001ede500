/*
 * Runs the daemon as a separate process and judges it by what shows from outside: frames on its
 * socket, exit status, output and files left behind. Tests of a serving daemon call start(), check
 * the client for null, shake hands and then send requests. Tests of runs that should end call
 * runAnother() and take the Exited alternative from its outcome. Environment overrides are set on
 * the DaemonProgram before the run they are meant for.
 */
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"

#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"

#include "KadroShared/Core/Async/HelperProcess.h"
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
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
    // The opcode is built from a raw value to get one the daemon does not know; giving 0x0a a
    // meaning would break this check. The refusal must leave the connection open, as the shutdown
    // request goes over the same client.
    client->request(PanelOpcode{0x0a}, 2);
    const auto refusal = quillon::testing::PanelTestClient::errorOf(client->next());
    EXPECT_EQ(refusal.code(), "unknownCommand");

    client->request(PanelOpcode::shutdown, 3);
    // Shutdown gets no reply frame: the connection just closes. Both earlier answers must have
    // been read by now, or they would count as further frames.
    EXPECT_TRUE(client->closedWithoutMoreFrames());
    EXPECT_EQ(daemon.exitStatus(), 0);
    // symlink_status looks at the path itself, so even a dangling link left in the socket's place
    // would count as existing. The lock file, by contrast, is expected to stay.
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
    // The system log (standard error here) holds the reason, then the program's own line; a model load
    // already under way may log after them, as the daemon waits for it before exiting.
    const auto reason = exited->stderr.find("cannot serve: lockUnavailable\n");
    ASSERT_NE(reason, std::string::npos) << exited->stderr;
    // The search starts at `reason`, not after it, because the newline that ends the log's line
    // may be the same one that precedes the program's line. Starting there also enforces the order
    // of the two.
    EXPECT_NE(exited->stderr.find("\nkadro2-panel-daemon: lockUnavailable\n", reason), std::string::npos)
        << exited->stderr;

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
    // 70 keeps a failed install apart from the 1 of a taken lock and the 2 of a bad override.
    EXPECT_EQ(exited->status, 70);
    EXPECT_NE(exited->stderr.find("self-install failed ("), std::string::npos) << exited->stderr;
    EXPECT_EQ(exited->stderr.find("listening on"), std::string::npos) << exited->stderr;
}

TEST(DaemonProgram, HelpListsTheOverridesAndServesNothing) {
    DaemonProgram daemon;
    const auto outcome = daemon.runAnother({"--help"});
    const auto* exited = std::get_if<kadro::HelperProcess::Exited>(&outcome);
    ASSERT_NE(exited, nullptr);
    EXPECT_EQ(exited->status, 0);
    for (const char* text : {"Usage: kadro2-panel-daemon", "KADRO_PTSL_PORT", "KADRO_IDLE_TIMEOUT_S",
                             "KADRO_UI_SOCKET_DIR", "SIGTERM"})
        EXPECT_NE(exited->stdout.find(text), std::string::npos) << text << "\n" << exited->stdout;
    EXPECT_FALSE(fs::exists(fs::symlink_status(daemon.socket())));
}

// An override the daemon cannot take is refused with one line and status 2, before anything is served.
TEST(DaemonProgram, RefusesAnOverrideWithABadValue) {
    // Never run: it only lends its folder to the last case, so it has to outlive the loop.
    DaemonProgram probe;
    const auto open = probe.folder / "open";
    fs::create_directory(open);
    // permissions() replaces the mode whatever the umask: 0700 + 0040 + 0010 = 0750, the mode the
    // last case expects to see named.
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // Each case is a variable, its value and a part of the expected message. 0 and 65536 lie just
    // outside the port range, and 1.5 starts with a valid 1, so a parser that stopped at the first
    // odd character would take it.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"KADRO_PTSL_PORT", "abc", "KADRO_PTSL_PORT is not a port from 1 to 65535: abc"},
        {"KADRO_PTSL_PORT", "0", "not a port from 1 to 65535: 0"},
        {"KADRO_PTSL_PORT", "65536", "not a port from 1 to 65535: 65536"},
        {"KADRO_IDLE_TIMEOUT_S", "-5", "KADRO_IDLE_TIMEOUT_S is not a whole number of seconds above 0: -5"},
        {"KADRO_IDLE_TIMEOUT_S", "1.5", "not a whole number of seconds above 0: 1.5"},
        {"KADRO_UI_SOCKET_DIR", "relative/ui", "KADRO_UI_SOCKET_DIR is not an absolute path: relative/ui"},
        {"KADRO_UI_SOCKET_DIR", open.string(), "has mode 0750, not 0700"},
    };
    for (const auto& [name, value, says] : cases) {
        // A new daemon for each case keeps one case's override out of the next.
        DaemonProgram daemon;
        daemon.environment[name] = value;
        const auto outcome = daemon.runAnother();
        const auto* exited = std::get_if<kadro::HelperProcess::Exited>(&outcome);
        ASSERT_NE(exited, nullptr) << name << "=" << value << " did not end";
        EXPECT_EQ(exited->status, 2) << name << "=" << value;
        EXPECT_TRUE(exited->stderr.starts_with("kadro2-panel-daemon: ")) << exited->stderr;
        EXPECT_NE(exited->stderr.find(says), std::string::npos) << exited->stderr;
        // With the check on the line's start, a single newline shows that no log line came before
        // or after the refusal.
        EXPECT_EQ(std::count(exited->stderr.begin(), exited->stderr.end(), '\n'), 1) << exited->stderr;
        EXPECT_FALSE(fs::exists(fs::symlink_status(daemon.socket()))) << name << "=" << value;
    }
}

// Run from the build folder, the program finds the knowledge base in the source tree and recognises names.
TEST(DaemonProgram, RecognisesTrackNamesWhenRunFromTheBuildFolder) {
    DaemonProgram daemon;
    auto client = daemon.start(60s);
    ASSERT_NE(client, nullptr) << "the daemon's socket never answered";
    client->handshake();

    kadro::Project project;
    kadro::Clip clip;
    clip.id = kadro::EntityID<kadro::Clip>{kadro::Uuid::random()};
    clip.name = "take 4";
    clip.durationSamples = 96000;
    clip.channelCount = 1;
    project.clips.emplace(clip.id, clip);
    kadro::Track track;
    track.id = kadro::EntityID<kadro::Track>{kadro::Uuid::random()};
    // The track name is the only hint of speech here, since the clip is called just "take 4". Both
    // name fields are set alike, so the result does not depend on which one is read.
    track.name = track.proToolsName = "Dialog";
    track.channelCount = 1;
    track.clips.push_back({clip.id, 0});
    project.tracks.push_back(track);

    client->command(kadro::KadroCommand::classify, 1,
                    kadro::PanelClassification{project, kadro::ImportSettings{}, kadro::Uuid::random()});
    const auto result = client->answer(1).value<kadro::ClassificationResult>();
    ASSERT_FALSE(result.failure.has_value()) << *result.failure;
    ASSERT_EQ(result.project.tracks.size(), 1u);
    EXPECT_EQ(result.project.tracks[0].category, kadro::ClipCategory::speech) << result.project.tracks[0].name;
    // Checked besides the category: a daemon that logs recognition as unavailable fails even if it
    // answers speech.
    EXPECT_EQ(daemon.logText().find("Name recognition unavailable"), std::string::npos) << daemon.logText();
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}
