#pragma once
// Test-only: one folder per test program under the temporary root, holding its scratch folders. A
// watcher started with it waits for the program to end in any way (an abort or a kill included), then
// kills whatever still runs from a program inside the folder (a daemon installed there) and removes
// the folder, so an ended test program leaves nothing behind.
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

extern char** environ;

namespace kadro::testing {

class RunFolder {
public:
    // Made, with its watcher, on first use.
    static const RunFolder& get() {
        static const RunFolder folder;
        return folder;
    }

    const std::filesystem::path& root() const { return root_; } // the temporary root it lies under
    const std::filesystem::path& path() const { return path_; }

    // The watcher's script: $1 is the folder; its standard input ends when the test program does.
    static constexpr const char* watcherScript =
        "read -r _\n"
        "for process in /proc/[0-9]*; do\n"
        "  case \"$(readlink \"$process/exe\" 2>/dev/null)\" in \"$1\"/*) kill -KILL \"${process#/proc/}\" 2>/dev/null;; esac\n"
        "done\n"
        "chmod -R u+rwx -- \"$1\" 2>/dev/null\n"
        "rm -rf -- \"$1\"\n";

private:
    RunFolder() : root_(std::filesystem::temp_directory_path()) {
        std::string pattern = (root_ / "kadro-run-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        startWatcher();
    }

    // The watcher reads a pipe whose only writer is this process (close-on-exec keeps it from the
    // children), in a session of its own so that a signal to the test's process group spares it.
    void startWatcher() const {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attributes;
        ::posix_spawnattr_init(&attributes);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        std::string shell = "/bin/sh", option = "-c", script = watcherScript, name = "kadro-run-watcher",
                    folder = path_.string();
        char* argv[] = {shell.data(), option.data(), script.data(), name.data(), folder.data(), nullptr};
        pid_t pid = 0;
        const int failed = ::posix_spawn(&pid, shell.c_str(), &actions, &attributes, argv, environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
        ::close(ends[0]);
        if (failed != 0) {
            ::close(ends[1]);
            throw std::runtime_error("the run folder's watcher did not start");
        }
        // ends[1] stays open for the life of the program: its closing is the watcher's signal.
    }

    std::filesystem::path root_;
    std::filesystem::path path_;
};

} // namespace kadro::testing
