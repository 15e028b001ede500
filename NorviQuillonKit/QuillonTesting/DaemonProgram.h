#pragma once
// Test-only: the daemon program run as a child under scratch roots.
#include "NorviQuillonKit/QuillonWire/Kadro2Wire.h"

#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"

#include "KadroShared/Core/Async/HelperProcess.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ChildProcess.h"
#include "KadroShared/Testing/RunToEnd.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <map>
#include <optional>
#include <thread>
#include <unistd.h>

namespace kadro::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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

    fs::path socket() const {
        return quillon::Kadro2Wire::standard()
            .paths()
            .socketLocation(folder / "support", folder / ("kadro-" + std::to_string(::geteuid())))
            .socket;
    }

    // Starts the daemon in the background and connects once its socket answers.
    std::unique_ptr<quillon::testing::PanelTestClient> start(std::chrono::milliseconds readTimeout = 5s) {
        // Standard error (the system log here) goes to a file the test can read.
        process_.emplace(program, std::vector<std::string>{},
                         ChildProcess::Streams{.errors = systemLogFile(), .appendErrors = true}, environment);
        if (!process_->started()) return nullptr;
        for (int i = 0; i < 500; ++i) {
            try {
                return std::make_unique<quillon::testing::PanelTestClient>(socket(), readTimeout);
            } catch (const std::system_error&) {
                std::this_thread::sleep_for(10ms);
            }
        }
        return nullptr;
    }

    // The exit status of the background daemon once it ends by itself, or none after `wait`.
    std::optional<int> exitStatus(std::chrono::milliseconds wait = 10s) {
        return process_ ? process_->exitStatus(wait) : std::nullopt;
    }

    // Sends a signal to the background daemon.
    void signal(int number) const {
        if (process_) process_->signal(number);
    }

    // Runs another daemon to its end and returns what it did.
    kadro::HelperProcess::Outcome runAnother(std::vector<std::string> arguments = {}) const {
        kadro::HelperProcess process(program, std::move(arguments), environment);
        return kadro::testing::runToEnd(process.run(20s));
    }

    // Asks the daemon to shut down and returns its exit status.
    std::optional<int> shutDown(quillon::testing::PanelTestClient& client) {
        client.request(quillon::PanelOpcode::shutdown, 999);
        client.closedWithoutMoreFrames();
        return exitStatus();
    }

    // The helper's folder under these roots, where helpers of earlier versions lie.
    fs::path helperFolder() const {
        const ScopedPlatformFolders roots({folder / "support", folder.path(), {}});
        return quillon::Kadro2Wire::standard().paths().daemonDirectory();
    }

    // Makes `path` and its missing parents below the scratch folder, each private to the user, as the
    // daemon wants its folders.
    void makePrivateFolder(const fs::path& path) const {
        fs::create_directories(path);
        for (fs::path p = path; p != folder.path() && p.has_relative_path(); p = p.parent_path())
            fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
    }

    // Points the daemon at a stand-in: its scripting port, a fake analytics host, and the private folder
    // (returned) where the stand-in's user-interface socket is to be served.
    fs::path useStandIn(std::uint16_t ptslPort, const std::string& analyticsHost) {
        const auto ui = folder / "ui";
        makePrivateFolder(ui);
        environment["KADRO_UI_SOCKET_DIR"] = ui.string();
        environment["KADRO_PTSL_PORT"] = std::to_string(ptslPort);
        environment["POSTHOG_API_KEY"] = "phc_test";
        environment["POSTHOG_HOST"] = analyticsHost;
        return ui;
    }

    // What the daemons started here wrote to standard error.
    fs::path systemLogFile() const { return folder / "stderr.txt"; }
    std::string systemLog() const { return ScratchFolder::contents(systemLogFile()); }

    // The end of standard error, where a daemon that failed says why (a sanitizer's report included).
    std::string systemLogEnd(std::size_t characters = 8000) const {
        const auto text = systemLog();
        return text.size() <= characters ? text : text.substr(text.size() - characters);
    }

    // The daemon's log file so far, empty when there is none.
    std::string logText() const {
        for (const auto& entry : fs::recursive_directory_iterator(folder / "support"))
            if (entry.path().filename() == "kadro.log") return ScratchFolder::contents(entry.path());
        return {};
    }

    ScratchFolder folder;
    std::map<std::string, std::string> environment;
    std::string program = kadro::testing::build::daemonProgram;

private:
    std::optional<ChildProcess> process_;
};

} // namespace kadro::testing
