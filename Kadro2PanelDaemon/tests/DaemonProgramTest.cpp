#include "Kadro2PanelDaemon/Kadro2Wire.h"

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

namespace {

// The daemon program under scratch roots: its own application-support and temporary folders.
class DaemonProgram {
public:
    DaemonProgram() {
        fs::create_directories(folder / "support");
        environment = {{"HOME", folder.path().string()},
                       {"XDG_DATA_HOME", (folder / "support").string()},
                       {"TMPDIR", folder.path().string()},
                       {"PATH", "/usr/bin:/bin"}};
    }
    ~DaemonProgram() {
        if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    fs::path socket() const {
        return kadro::Kadro2Wire::standard().paths()
            .socketLocation(folder / "support", folder / ("kadro-" + std::to_string(::geteuid())))
            .socket;
    }

    // Starts the daemon in the background and connects once its socket answers.
    std::unique_ptr<quillon::testing::PanelTestClient> start() {
        std::vector<std::string> texts;
        for (const auto& [name, value] : environment)
            texts.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (auto& t : texts)
            envp.push_back(t.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(KADRO2_PANEL_DAEMON), nullptr};
        if (::posix_spawn(&pid_, KADRO2_PANEL_DAEMON, nullptr, nullptr, argv, envp.data()) != 0)
            return nullptr;
        for (int i = 0; i < 500; ++i) {
            try {
                return std::make_unique<quillon::testing::PanelTestClient>(socket());
            } catch (const std::system_error&) {
                std::this_thread::sleep_for(10ms);
            }
        }
        return nullptr;
    }

    // The exit status of the background daemon once it ends by itself, or none after `wait`.
    std::optional<int> exitStatus(std::chrono::milliseconds wait = 10s) {
        for (auto waited = 0ms; waited < wait; waited += 10ms) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

    // Runs another daemon to its end and returns what it did.
    kadro::HelperProcess::Outcome runAnother(std::vector<std::string> arguments = {}) const {
        kadro::HelperProcess process(KADRO2_PANEL_DAEMON, std::move(arguments), environment);
        asio::io_context io;
        auto outcome = asio::co_spawn(io, process.run(20s), asio::use_future);
        io.run();
        return outcome.get();
    }

    kadro::testing::ScratchFolder folder;
    std::map<std::string, std::string> environment;

private:
    pid_t pid_ = -1;
};

} // namespace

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
