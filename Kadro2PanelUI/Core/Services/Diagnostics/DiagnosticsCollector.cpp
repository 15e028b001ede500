/*
 * Starts the collector script as a child process, captures what it prints and turns the outcome
 * into an archive path or a PanelError. Control runs from collect through runCollector, which owns
 * the pipe and the child, to archiveIn, which searches the captured text. A zero exit status alone
 * is not success: the output must also name an archive that exists.
 */
#include "Kadro2PanelUI/Core/Services/Diagnostics/DiagnosticsCollector.h"

#include "Kadro2PanelUI/Platform/PanelResourceBundle.h"
#include "KadroShared/Core/Utils/UTF8.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

extern char** environ;

namespace kadro {

namespace fs = std::filesystem;

namespace {

struct CollectorRun {
    std::int32_t status = 0;
    std::string output;
};

[[noreturn]] void throwLaunchError(int error) {
    throw PanelError::collectorLaunchFailed(error);
}

// Both output streams into one pipe; standard input from the null device; no other descriptor.
pid_t spawnCollector(const fs::path& script, const fs::path& folder, int pipeWrite) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeWrite, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeWrite, STDERR_FILENO);
    // File actions run in the order they were added, so the pipe is already on descriptors 1 and 2
    // when everything from 3 up is closed.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    std::vector<std::string> arguments{DiagnosticsCollector::shell, script.string(), "--output", folder.string()};
    // These pointers lead into the strings of `arguments`, which must stay unchanged until the
    // spawn returns; the null entry ends the list.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, DiagnosticsCollector::shell, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno.
    if (error != 0) throwLaunchError(error);
    return pid;
}

// Reads the pipe to its end before waiting, so a collector that writes much never blocks.
CollectorRun runCollector(const fs::path& script, const fs::path& folder) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throwLaunchError(errno);
    pid_t pid;
    try {
        pid = spawnCollector(script, folder, fds[1]);
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    ::close(fds[1]);

    // The parent's write end had to be closed first: while it stayed open, the read below would
    // never see the end of the pipe.
    CollectorRun run;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) run.output.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    ::close(fds[0]);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // For a collector killed by a signal the signal's number serves as the status, so signal 9
    // reports 9.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : status;
    run.output = UTF8::repaired(std::move(run.output));
    return run;
}

} // namespace

fs::path DiagnosticsCollector::collect(const fs::path& folder) {
    return collect(PanelResourceBundle::resource(scriptName, scriptExtension), folder);
}

fs::path DiagnosticsCollector::collect(const std::optional<fs::path>& script, const fs::path& folder) {
    if (!script) throw PanelError::collectorMissing();
    const CollectorRun run = runCollector(*script, folder);
    // Status 0 without a usable archive falls through to the throw, which then carries status 0
    // and the output.
    if (run.status == 0)
        if (auto archive = archiveIn(run.output)) return *archive;
    throw PanelError::collectorFailed(run.status, run.output);
}

std::optional<fs::path> DiagnosticsCollector::archiveIn(std::string_view output) {
    constexpr std::string_view marker = "Created: ";
    while (!output.empty()) {
        const auto end = output.find('\n');
        const std::string_view line = output.substr(0, end);
        // A last line without a newline leaves `output` empty, which ends the loop after that
        // line.
        output = end == std::string_view::npos ? std::string_view{} : output.substr(end + 1);
        if (!line.starts_with(marker)) continue;
        const fs::path archive(std::string(line.substr(marker.size())));
        // With the error code, a failed existence check counts as no archive instead of throwing.
        std::error_code ec;
        if (line.ends_with(".zip") && fs::exists(archive, ec)) return archive;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace kadro
