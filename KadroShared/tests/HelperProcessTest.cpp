/*
 * Runs real system tools through HelperProcess and checks how each run ends: with a status and
 * captured output, a time-out, a cancellation or an exception. The output tests go through shell,
 * which insists on a normal end, while others build the process themselves to control its path,
 * arguments and environment. Where a tool must be killed, it first writes its process id into a
 * Scratch folder, and isRunning probes that id afterwards.
 */
#include "KadroShared/Core/Async/HelperProcess.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/RunToEnd.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

using namespace kadro;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

HelperProcess::Outcome runToEnd(HelperProcess& process, Duration timeout) {
    return kadro::testing::runToEnd(process.run(timeout));
}

// Turns a time-out into an exception, so a hung tool fails the test with a message instead of a
// null dereference.
HelperProcess::Exited exited(HelperProcess::Outcome outcome) {
    auto* value = std::get_if<HelperProcess::Exited>(&outcome);
    if (!value) throw std::runtime_error("the tool timed out");
    return *value;
}

// The environment is empty unless one is given, so scripts can't depend on variables of the test
// run.
HelperProcess::Exited shell(const std::string& script, std::map<std::string, std::string> environment = {}) {
    HelperProcess process("/bin/sh", {"-c", script}, std::move(environment));
    return exited(runToEnd(process, 30s));
}

bool isRunning(pid_t pid) {
    // Signal 0 delivers nothing and only checks that the process exists. A zombie still exists, so
    // a false answer also shows that the process was reaped.
    return ::kill(pid, 0) == 0;
}

// A temporary folder removed at the end of the test.
struct Scratch {
    // The process id keeps parallel test programs apart. Within one program every Scratch has the
    // same path, so two must not be alive together: the first destroyed would delete the other's
    // files.
    fs::path dir = fs::temp_directory_path() / ("kadro-helper-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() { fs::remove_all(dir); }
    fs::path file(const std::string& name, const std::string& text, fs::perms perms) const {
        const auto path = dir / name;
        // The unnamed stream closes at the end of this statement, so the text is on disk and no
        // writer holds the file when it is launched later.
        std::ofstream(path) << text;
        fs::permissions(path, perms);
        return path;
    }
};

} // namespace

TEST(HelperProcess, ReportsStatusAndBothStreamsSeparately) {
    const auto result = shell("printf 'to out'; printf 'to err' >&2; exit 3");
    EXPECT_EQ(result, (HelperProcess::Exited{3, "to out", "to err"}));
}

TEST(HelperProcess, MegabytesOnBothPipesDoNotDeadlock) {
    // 8 MiB on each stream, interleaved, then a last line written just before exit.
    const auto result =
        shell("head -c 8388608 /dev/zero | tr '\\0' o & head -c 8388608 /dev/zero | tr '\\0' e >&2; "
              "wait; echo last");
    // The shell waits for the background pipeline before its echo, so "last\n" comes after all
    // 8388608 letters and adds the 5 bytes expected below.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdout.size(), 8388608u + 5);
    EXPECT_EQ(result.stdout.substr(result.stdout.size() - 5), "last\n");
    EXPECT_EQ(result.stderr, std::string(8388608, 'e'));
    EXPECT_FALSE(result.stdoutTruncated || result.stderrTruncated);
}

TEST(HelperProcess, OutputPastTheLimitIsDrainedAndDroppedVisibly) {
    // The echo runs once head has finished, so "done" shows that the pipe was read to its end even
    // after the limit was reached. Each stream has its own truncation flag.
    const auto result = shell("head -c 68157440 /dev/zero; echo done >&2"); // 65 MiB
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdout.size(), HelperProcess::outputLimit);
    EXPECT_TRUE(result.stdoutTruncated);
    EXPECT_EQ(result.stderr, "done\n");
    EXPECT_FALSE(result.stderrTruncated);
}

TEST(HelperProcess, InvalidUtf8BecomesReplacementCharacters) {
    // Valid "é", a lone continuation byte, a truncated 3-byte sequence, an overlong "/", valid "€".
    const auto result = shell(R"(printf 'a\303\251b\200c\342\202d\300\257e\342\202\254')");
    // The number of replacement characters matters: the cut-off sequence E2 82 gives one for its
    // two bytes, while the overlong C0 AF gives one for each byte.
    EXPECT_EQ(result.stdout, "a\u00e9b\ufffdc\ufffdd\ufffd\ufffde\u20ac");
}

TEST(HelperProcess, EnvironmentIsExactlyTheGivenMap) {
    HelperProcess empty("/usr/bin/env", {}, {});
    EXPECT_EQ(exited(runToEnd(empty, 5s)).stdout, "");
    HelperProcess one("/usr/bin/env", {}, {{"ONLY", "a b=c"}});
    EXPECT_EQ(exited(runToEnd(one, 5s)).stdout, "ONLY=a b=c\n");
}

TEST(HelperProcess, StandardInputIsAtEndOfFile) {
    // With no arguments cat copies its input until end of file, so an input left open would make
    // this run into the time-out.
    HelperProcess process("/bin/cat", {}, {});
    EXPECT_EQ(exited(runToEnd(process, 5s)), (HelperProcess::Exited{0, "", ""}));
}

TEST(HelperProcess, ArgumentsArePassedVerbatimWithoutAShell) {
    // printf reuses its format for each further argument, so the brackets show where every
    // argument begins and ends.
    HelperProcess process("/usr/bin/printf", {"[%s]", "$HOME", "a b", "'q'", ";ls"}, {});
    EXPECT_EQ(exited(runToEnd(process, 5s)).stdout, "[$HOME][a b]['q'][;ls]");
}

TEST(HelperProcess, SignalledToolReportsTheSignalNumber) {
    // The signal number stands in the status itself, without the 128 a shell would add.
    EXPECT_EQ(shell("kill -TERM $$").status, SIGTERM);
}

TEST(HelperProcess, HungToolIsKilledAtItsTimeOutAndReaped) {
    Scratch scratch;
    const auto pidFile = scratch.dir / "pid";
    // exec replaces the shell with sleep under the same process id, so the id in the file belongs
    // to the process that has to die and no child is left behind.
    HelperProcess process("/bin/sh", {"-c", "echo $$ > " + pidFile.string() + "; exec sleep 600"}, {});
    EXPECT_EQ(runToEnd(process, 300ms), HelperProcess::Outcome(HelperProcess::TimedOut{}));
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    // An id of 0 would make kill address the test's own process group, so the check after it would
    // say nothing about the tool.
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(isRunning(pid)) << "killed and reaped: no process, not even a zombie";
}

TEST(HelperProcess, CancellingTheAwaitingCoroutineKillsTheTool) {
    // The test never advances this clock, so the one-hour time-out can't end the run.
    auto clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    Scratch scratch;
    const auto pidFile = scratch.dir / "pid";
    HelperProcess process("/bin/sh", {"-c", "echo $$ > " + pidFile.string() + "; exec sleep 600"}, {}, clock);
    asio::io_context io;
    asio::cancellation_signal signal;
    auto outcome =
        asio::co_spawn(io, process.run(1h), asio::bind_cancellation_slot(signal.slot(), asio::use_future));
    // The redirection creates the file before echo fills it, so existing isn't enough; the size
    // shows that the id was written. Running the context in short slices lets the coroutine
    // proceed meanwhile.
    while (!fs::exists(pidFile) || fs::file_size(pidFile) == 0)
        io.run_for(5ms);
    signal.emit(asio::cancellation_type::terminal);
    io.run();
    // A cancellation is no time-out: the run ends as cancelled.
    try {
        outcome.get();
        ADD_FAILURE() << "a cancelled run returned an outcome";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), asio::error::operation_aborted);
    }
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    EXPECT_FALSE(isRunning(pid));
    EXPECT_EQ(clock->now(), 0s) << "the time-out never came: the cancellation ended the run";
}

TEST(HelperProcess, UnlaunchableExecutablesFailBeforeAnythingStarts) {
    Scratch scratch;
    const auto notExecutable =
        scratch.file("plain", "#!/bin/sh\nexit 0\n", fs::perms::owner_read | fs::perms::owner_write);
    // The execute permission is set but the content is no valid program, so this fails later than
    // the plain file does. The literal is split because the E would otherwise be read as part of
    // the hex escape.
    const auto notAProgram = scratch.file("garbage",
                                          "\x7f"
                                          "ELF garbage",
                                          fs::perms::owner_all);
    const fs::path missing = scratch.dir / "missing";
    for (const auto& path : {missing, notExecutable, scratch.dir, notAProgram, fs::path()}) {
        SCOPED_TRACE(path.string());
        HelperProcess process(path, {}, {});
        try {
            runToEnd(process, 5s);
            ADD_FAILURE() << "launched";
        } catch (const HelperProcessError& e) {
            // An empty path is reported as "/".
            EXPECT_EQ(e, HelperProcessError::notLaunchable(path.empty() ? fs::path("/") : path));
        }
    }
}

TEST(HelperProcess, RejectsMalformedEnvironmentAndRunsOnce) {
    // An equals sign in a name would move the border between name and value, and a zero byte would
    // cut an argument short, so the constructor throws before any run. A value may contain an
    // equals sign.
    EXPECT_THROW(HelperProcess("/bin/true", {}, {{"A=B", "x"}}), std::invalid_argument);
    EXPECT_THROW(HelperProcess("/bin/true", {}, {{"", "x"}}), std::invalid_argument);
    EXPECT_THROW(HelperProcess("/bin/true", {std::string("a\0b", 3)}, {}), std::invalid_argument);
    HelperProcess process("/bin/true", {}, {});
    runToEnd(process, 5s);
    EXPECT_THROW(runToEnd(process, 5s), std::logic_error);
}
