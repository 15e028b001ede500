#include "NorviQuillonKit/Quillon/PanelHelperLauncher.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"
#include "NorviQuillonKit/tests/PanelHelperBundles.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include "KadroShared/Testing/BuildPaths.h"

using namespace quillon;
using namespace quillon::testing;
namespace fs = std::filesystem;

namespace {

constexpr const char* launcherNoDisclaimLine = "responsibility_spawnattrs_setdisclaim is unavailable — the "
                                               "helper will inherit the host as its responsible "
                                               "process, so its permission prompts will name the HOST";

// The test helper program laid out as a shipped helper bundle, with its settings beside it.
void writeLauncherBundle(const fs::path& bundle, const std::map<std::string, std::string>& settings) {
    writeHelperBundle(bundle);
    fs::copy_file(kadro::testing::build::launcherTestHelper, bundle / "helperd", fs::copy_options::overwrite_existing);
    std::string text;
    for (const auto& [key, value] : settings)
        text += key + "=" + value + "\n";
    writeHelperFile(bundle / "launcher-test.conf", text);
}

std::map<std::string, std::string> readLauncherReport(const fs::path& file) {
    std::map<std::string, std::string> values;
    std::istringstream in(readHelperFile(file));
    for (std::string line; std::getline(in, line);)
        if (auto at = line.find('='); at != std::string::npos)
            values[line.substr(0, at)] = line.substr(at + 1);
    return values;
}

bool launcherProcessGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

struct LauncherFolders {
    TempFolder tmp;
    fs::path root = tmp.path() / "support";
    fs::path shipped = tmp.path() / "plugin/Contents/Resources/Test Helper.app";
    fs::path installed = root / "com.norvi.test/PanelDaemon/Test Helper.app";
    fs::path report = tmp.path() / "daemon.report";
    fs::path selfReport = tmp.path() / "self-install.report";
    asio::io_context io;
    std::shared_ptr<kadro::ManualClock> clock =
        std::make_shared<kadro::ManualClock>(kadro::ManualClock::Sleeps::waitForAdvance);

    LauncherFolders() { fs::create_directories(root); }

    std::shared_ptr<PanelHelperLauncher> launcher(std::vector<fs::path> sources) {
        return PanelHelperLauncher::make(io.get_executor(), helperTestPaths(), helperTestPackaging(),
                                         PanelHelperSignaturePolicy::development(), std::move(sources), root,
                                         "com.norvi.test", {}, clock);
    }
    std::shared_ptr<PanelHelperLauncher> launcher() { return launcher({shipped}); }

    // The started daemon's report, once it has exited and been reaped.
    std::map<std::string, std::string> reportOfReaped(pid_t pid) {
        EXPECT_TRUE(runHelperLoopUntil(io, [&] { return fs::exists(report) && launcherProcessGone(pid); }));
        return readLauncherReport(report);
    }
};

std::optional<QuillonError> launcherError(asio::io_context& io,
                                          const std::shared_ptr<PanelHelperLauncher>& l) {
    try {
        runHelperCall(io, l->installAndStartProcess());
        return std::nullopt;
    } catch (const QuillonError& e) {
        return e;
    }
}

} // namespace

TEST(PanelHelperLauncher, InstallsAndStartsADaemonThatInheritsNothing) {
    LauncherFolders f;
    writeLauncherBundle(f.shipped, {{"report", f.report}});
    // A descriptor of the host that is not closed on exec must not reach the daemon.
    const int hostDescriptor = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(hostDescriptor, 3);
    kadro::testing::LogCapture log;

    const pid_t pid = runHelperCall(f.io, f.launcher()->installAndStartProcess());
    ::close(hostDescriptor);
    const auto report = f.reportOfReaped(pid);
    EXPECT_EQ(report.at("pid"), std::to_string(pid));
    EXPECT_EQ(report.at("arguments"), "1");
    EXPECT_EQ(report.at("sessionLeader"), "1");
    EXPECT_EQ(report.at("descriptors"), "0,1,2");
    EXPECT_EQ(report.at("stdin"), "/dev/null");
    EXPECT_EQ(report.at("stdout"), "/dev/null");
    EXPECT_EQ(report.at("stderr"), "/dev/null");
    EXPECT_EQ(readHelperFile(f.installed / "helperd"), readHelperFile(f.shipped / "helperd"));
    EXPECT_EQ(log.messages("", "helper-installer"),
              (std::vector<std::string>{"helper installed, version 1.0"}));
    EXPECT_EQ(log.messages("", "helper-launcher"),
              (std::vector<std::string>{launcherNoDisclaimLine,
                                        "helper started (pid " + std::to_string(pid) + ")"}));
}

TEST(PanelHelperLauncher, StartsWhatIsInstalledWithoutCopyingAgain) {
    LauncherFolders f;
    writeLauncherBundle(f.shipped, {{"report", f.report}});
    runHelperCall(f.io, f.launcher()->installAndStartProcess());
    writeHelperFile(f.installed / "marker", "still here");
    fs::remove(f.report);

    // Identical shipped copy: no copy, one start.
    kadro::testing::LogCapture log;
    EXPECT_TRUE(runHelperCall(f.io, f.launcher()->installAndStart()));
    EXPECT_TRUE(runHelperLoopUntil(f.io, [&] { return fs::exists(f.report); }));
    EXPECT_TRUE(fs::exists(f.installed / "marker"));
    EXPECT_TRUE(log.messages("", "helper-installer").empty());

    // No shipped bundle at all: the installed copy is started.
    fs::remove(f.report);
    const pid_t pid =
        runHelperCall(f.io, f.launcher({f.tmp.path() / "nowhere.app"})->installAndStartProcess());
    EXPECT_EQ(f.reportOfReaped(pid).at("arguments"), "1");
    EXPECT_EQ(log.messages("no packaged", "helper-launcher"),
              (std::vector<std::string>{"no packaged helper bundle to install from"}));
}

TEST(PanelHelperLauncher, FailuresBeforeTheStart) {
    struct Row {
        const char* name;
        std::function<void(LauncherFolders&)> layOut;
        QuillonError error;
        std::vector<std::string> lines; // of the launcher, after the disclaim line where a spawn was tried
    };
    const std::vector<Row> rows{
        {"nothing shipped, nothing installed",
         [](LauncherFolders& f) { fs::remove_all(f.shipped); },
         QuillonError::executableMissing(),
         {"no packaged helper bundle to install from",
          "the helper did not start: the helper has no executable"}},
        {"shipped bundle of another helper",
         [](LauncherFolders& f) { writeHelperBundle(f.shipped, {.identifier = "com.norvi.other"}); },
         QuillonError::bundleIdentifierMismatch(),
         {"the helper did not start: the helper carries an unexpected bundle identifier"}},
        {"daemon the system cannot run",
         [](LauncherFolders& f) { writeHelperBundle(f.shipped, {.executable = "not a program"}); },
         QuillonError::spawnFailed(ENOEXEC),
         {launcherNoDisclaimLine, "posix_spawn refused the helper (errno 8)",
          "the helper did not start: the helper could not be started (errno 8)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LauncherFolders f;
        writeLauncherBundle(f.shipped, {{"report", f.report}});
        row.layOut(f);
        EXPECT_EQ(launcherError(f.io, f.launcher()), row.error);
        kadro::testing::LogCapture log;
        EXPECT_FALSE(runHelperCall(f.io, f.launcher()->installAndStart()));
        EXPECT_EQ(log.messages("", "helper-launcher"), row.lines);
        EXPECT_FALSE(fs::exists(f.report));
    }
}

// The host cannot create the install location (a file stands where its container belongs); the
// shipped helper is asked to install itself and behaves as each row says.
TEST(PanelHelperLauncher, SelfInstallWhenTheHostCannotWrite) {
    struct Row {
        const char* mode;
        std::optional<QuillonError> error;
        std::string lastLine;
    };
    const std::vector<Row> rows{
        {"ok", std::nullopt, "helper installed by itself"},
        {"fail", QuillonError::copyFailed(), "the self-install failed (status 17920)"},
        {"other", QuillonError::copyFailed(), "the self-install left a different helper in place"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        LauncherFolders f;
        const fs::path blocker = f.root / "com.norvi.test";
        writeHelperFile(blocker, "in the way");
        writeLauncherBundle(f.shipped, {{"mode", row.mode},
                                        {"root", f.root},
                                        {"unblock", blocker},
                                        {"report", f.report},
                                        {"selfReport", f.selfReport}});
        kadro::testing::LogCapture log;
        std::optional<QuillonError> error;
        std::optional<pid_t> pid;
        try {
            pid = runHelperCall(f.io, f.launcher()->installAndStartProcess());
        } catch (const QuillonError& e) {
            error = e;
        }
        EXPECT_EQ(error, row.error);
        const auto self = readLauncherReport(f.selfReport);
        EXPECT_EQ(self.at("arguments"), "2");
        EXPECT_EQ(self.at("sessionLeader"), "0");
        EXPECT_EQ(self.at("descriptors"), "0,1,2");
        EXPECT_TRUE(launcherProcessGone(std::stoi(self.at("pid"))));
        EXPECT_EQ(f.clock->now(), kadro::Duration::zero()); // the helper's exit ended the wait, not time
        EXPECT_EQ(log.messages("", "helper-installer"),
                  (std::vector<std::string>{"the helper container could not be created (20)"}));
        auto lines = log.messages("", "helper-launcher");
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "the host could not install the helper; asking the helper to install itself");
        EXPECT_EQ(lines[2], row.lastLine);
        if (pid) {
            EXPECT_EQ(f.reportOfReaped(*pid).at("arguments"), "1");
            EXPECT_EQ(lines.back(), "helper started (pid " + std::to_string(*pid) + ")");
        }
    }
}

TEST(PanelHelperLauncher, SelfInstallThatNeverEndsIsKilledAtThirtySeconds) {
    LauncherFolders f;
    writeHelperFile(f.root / "com.norvi.test", "in the way");
    writeLauncherBundle(f.shipped, {{"mode", "hang"}, {"selfReport", f.selfReport}});
    kadro::testing::LogCapture log;
    auto call = asio::co_spawn(f.io, f.launcher()->installAndStart(), asio::use_future);

    // The helper runs and the launcher waits on the clock; only time passing ends the wait.
    ASSERT_TRUE(
        runHelperLoopUntil(f.io, [&] { return fs::exists(f.selfReport) && f.clock->parkedSleeps() == 1; }));
    const pid_t helper = std::stoi(readLauncherReport(f.selfReport).at("pid"));
    f.clock->advance(PanelHelperLauncher::selfInstallTimeout - std::chrono::milliseconds(1));
    f.io.restart();
    f.io.poll();
    EXPECT_FALSE(launcherProcessGone(helper));
    f.clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(runHelperLoopUntil(
        f.io, [&] { return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));

    EXPECT_FALSE(call.get());
    EXPECT_TRUE(launcherProcessGone(helper)); // killed and reaped before the call returned
    EXPECT_EQ(f.clock->sleeps(), (std::vector<kadro::Duration>{PanelHelperLauncher::selfInstallTimeout}));
    EXPECT_EQ(log.messages("", "helper-launcher"),
              (std::vector<std::string>{
                  "the host could not install the helper; asking the helper to install itself",
                  launcherNoDisclaimLine, "the self-install did not finish in time",
                  "the helper did not start: the helper could not be copied into its container"}));
}
