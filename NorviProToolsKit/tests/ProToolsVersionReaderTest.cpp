/*
 * Checks how a running or installed Pro Tools is found and how its version is read from the
 * Info.plist of its bundle. Most tests use a fake workspace that answers from plain maps, together
 * with a function from process id to bundle path, so no real process is needed. The bundles
 * themselves are real folders written to a scratch folder. The last test replaces both fakes with
 * the process table and a spawned program. The code under test is made of coroutines, which run()
 * drives to their end.
 */
#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"
#include "NorviProToolsKit/LiveSession/ProToolsVersionReader.h"

#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Core/Services/ProcessTableWorkspace.h"
#include "KadroShared/Testing/RunToEnd.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>

#include <map>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

namespace norvi::protools {
namespace {

namespace fs = std::filesystem;
using kadro::Json;
using kadro::ProToolsVersion;
using kadro::RunningApplication;
using Source = ProToolsVersion::Source;

constexpr const char* release = "com.avid.ProTools";
constexpr const char* developer = "com.avid.ProToolsDeveloper";

// Answers from fields that a test fills in directly, keyed by bundle identifier. Unset fields mean
// that nothing is in front, running or installed.
struct FakeWorkspace final : kadro::WorkspaceBackend {
    std::optional<RunningApplication> front;
    std::map<std::string, std::vector<RunningApplication>, std::less<>> running;
    std::map<std::string, fs::path, std::less<>> installed;

    asio::awaitable<std::optional<RunningApplication>> frontmostApplication() override { co_return front; }
    // The id is taken by value so that the coroutine frame owns it, whatever happens to the
    // caller's string before the body runs. An unknown id gives an empty list, not an error.
    asio::awaitable<std::vector<RunningApplication>> runningApplications(std::string id) override {
        auto it = running.find(id);
        co_return it == running.end() ? std::vector<RunningApplication>{} : it->second;
    }
    asio::awaitable<std::optional<fs::path>> applicationURL(std::string id) override {
        auto it = installed.find(id);
        co_return it == installed.end() ? std::nullopt : std::optional(it->second);
    }
};

// Runs `work` on a context of its own to its end.
template <class T> T run(asio::awaitable<T> work) {
    return kadro::testing::runToEnd(std::move(work));
}

// Returns the bundle path so that a bundle can be written and named in one expression. The values
// are JSON, not strings, which lets a test store a number where text is expected.
fs::path makeBundle(const fs::path& at, const Json& info) {
    kadro::testing::ScratchFolder::write(at / "Contents" / "Info.plist", kadro::plist::toXml(info));
    return at;
}

TEST(ProToolsAppIdentity, RunningApplication) {
    FakeWorkspace workspace;
    // Both applications run and neither is in front, so the release one is chosen. Once the
    // developer one is in front, it wins.
    workspace.running[release] = {{release, 10}};
    workspace.running[developer] = {{developer, 20}};
    EXPECT_EQ(run(ProToolsAppIdentity::runningApplication(workspace)), (RunningApplication{release, 10}));
    workspace.front = RunningApplication{developer, 20};
    EXPECT_EQ(run(ProToolsAppIdentity::runningApplication(workspace)), (RunningApplication{developer, 20}));

    FakeWorkspace other;
    // Another application in front must not be taken for Pro Tools, even though it is the one
    // application the workspace reports.
    other.front = RunningApplication{"org.example.Editor", 5};
    EXPECT_EQ(run(ProToolsAppIdentity::runningApplication(other)), std::nullopt);
    EXPECT_FALSE(run(ProToolsAppIdentity::isRunning(other)));
}

// The bundle the process runs from, looked up in `processes` (which outlive every read).
asio::awaitable<std::optional<fs::path>> bundleOfProcess(const std::map<std::int32_t, fs::path>& processes,
                                                         std::int32_t pid) {
    auto it = processes.find(pid);
    co_return it == processes.end() ? std::nullopt : std::optional(it->second);
}

TEST(ProToolsVersionReader, RunningThenInstalled) {
    kadro::testing::ScratchFolder folder;
    // The spaces and the line end around 2024.10 are there to be trimmed. Blank.app below holds
    // nothing but spaces, which has to count as no version.
    const auto runningBundle = makeBundle(folder / "Running.app",
                                          {{"CFBundleShortVersionString", " 2024.10\n"}, {"CFBundleVersion", "123"}});
    const auto blankBundle = makeBundle(folder / "Blank.app", {{"CFBundleShortVersionString", "  "}});
    const auto releaseBundle = makeBundle(folder / "Pro Tools.app", {{"CFBundleShortVersionString", "2024.6"}});
    const auto developerBundle = makeBundle(folder / "Developer.app",
                                            {{"CFBundleShortVersionString", "2025.1"}, {"CFBundleVersion", "9"}});
    // The short version is the number 7, not text. The readable CFBundleVersion beside it is not
    // enough to make a version.
    const auto noVersion = makeBundle(folder / "Broken.app", {{"CFBundleShortVersionString", 7}, {"CFBundleVersion", "1"}});
    // Process 3 is left out on purpose, as the "unknown process" case needs an id that leads to no
    // bundle.
    const std::map<std::int32_t, fs::path> processes = {{1, runningBundle}, {2, blankBundle}};
    // The lambda is not a coroutine itself: it hands the map to one by reference. The map must
    // therefore live until the last read, but the lambda's own captures need not.
    auto processBundle = [&processes](std::int32_t pid) { return bundleOfProcess(processes, pid); };

    // A running bundle is preferred, and the installed ones are the fallback. In the second case
    // the running developer bundle has a blank version; both applications are installed, and the
    // release one comes first, giving 2024.6 without a build number. In the third case process 3
    // has no bundle, so the installed developer one gives 2025.1 and 9.
    const struct {
        const char* name;
        std::optional<RunningApplication> runs;
        std::vector<std::pair<const char*, fs::path>> installs;
        std::optional<ProToolsVersion> expected;
    } cases[] = {
        {"running, values trimmed", RunningApplication{release, 1}, {{release, releaseBundle}},
         ProToolsVersion{"2024.10", "123", Source::running}},
        {"running without a readable version", RunningApplication{developer, 2},
         {{release, releaseBundle}, {developer, developerBundle}}, ProToolsVersion{"2024.6", std::nullopt, Source::installed}},
        {"an unknown process", RunningApplication{release, 3}, {{developer, developerBundle}},
         ProToolsVersion{"2025.1", "9", Source::installed}},
        {"installed bundle without a text version", std::nullopt, {{release, noVersion}}, std::nullopt},
        {"neither running nor installed", std::nullopt, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new workspace for each case keeps one row's applications out of the next.
        FakeWorkspace workspace;
        if (c.runs) workspace.running[c.runs->bundleIdentifier] = {*c.runs};
        for (const auto& [id, url] : c.installs) workspace.installed[id] = url;
        const ProToolsVersionReader reader(workspace, processBundle);
        EXPECT_EQ(run(reader.current(kadro::WorkerPool::shared())), c.expected) << c.name;
    }
}

// A real process started from an executable inside an application bundle.
TEST(ProToolsVersionReader, ReadsTheBundleOfARealProcess) {
    kadro::testing::ScratchFolder folder;
    const auto bundle = makeBundle(folder / "Pro Tools.app", {{"CFBundleIdentifier", release},
                                                              {"CFBundleShortVersionString", "2024.10"},
                                                              {"CFBundleVersion", "77"}});
    const auto executable = bundle / "Contents" / "Linux" / "ProTools";
    fs::create_directories(executable.parent_path());
    // A copy puts the real path of the running program inside the bundle; a symbolic link would
    // resolve to /bin/sleep, outside it.
    fs::copy_file("/bin/sleep", executable);
    const std::string program = executable.string();
    // The argument list must end in a null pointer. Thirty seconds outlasts the reads below and
    // also ends the process by itself if the test stops before the kill.
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("30"), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);

    kadro::ProcessTableWorkspace workspace;
    const auto running = run(workspace.runningApplications(release));
    // Without a function for process bundles, the reader has to find the bundle from the process
    // id itself.
    const ProToolsVersionReader reader(workspace);
    // Other Pro Tools processes (the stand-in program) may run beside this test: read this one's.
    const auto version = run(reader.runningVersion(pid, kadro::WorkerPool::shared()));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);

    // Checked after the process is killed and reaped, so a failure here leaves no process behind.
    // The list is searched, not compared whole, as it may hold other processes with the same
    // identifier.
    EXPECT_NE(std::find(running.begin(), running.end(), RunningApplication{release, pid}), running.end());
    EXPECT_EQ(version, (ProToolsVersion{"2024.10", "77", Source::running}));
}

} // namespace
} // namespace norvi::protools
