/*
 * Checks how the host system is described from os-release text, and how a whole environment record
 * is put together from a bundle's property list, the kernel's names and a workspace without Pro
 * Tools. The first test gives each text its own scratch folder and calls the parsing functions
 * directly. The second goes through readIn, which runs the coroutine to its end. Its expected
 * system values come from uname and the reader's own systemName, so they follow the host it runs
 * on.
 */
#include "Kadro2PanelDaemon/Diagnostics/RuntimeEnvironmentReader.h"

#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Testing/RunToEnd.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>

#include <sys/utsname.h>

namespace kadro {
namespace {

using R = RuntimeEnvironmentReader;

// Missing version parts count as zero and parts are numbers, so 22.04 becomes {22, 4, 0} and
// prints as "22.4.0", while the name keeps the text "22.04". The name is PRETTY_NAME if there is
// one, then NAME with any VERSION_ID after it; without a NAME it is plain "Linux", even when a
// version is given.
TEST(RuntimeEnvironmentReader, SystemVersionsAndNames) {
    const struct {
        const char* osRelease;
        R::SystemVersion version;
        const char* osVersion;
        const char* name;
    } cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n", {12, 0, 0},
         "12.0.0", "Debian GNU/Linux 12 (bookworm)"},
        {"NAME=Ubuntu\nVERSION_ID=22.04\n", {22, 4, 0}, "22.4.0", "Ubuntu 22.04"},
        {"VERSION_ID='3.19.1'\n", {3, 19, 1}, "3.19.1", "Linux"},
        {"NAME=rolling\n", {0, 0, 0}, "0.0.0", "rolling"},
    };
    for (const auto& c : cases) {
        testing::ScratchFolder folder;
        testing::ScratchFolder::write(folder / "os-release", c.osRelease);
        const auto version = R::systemVersion(folder / "os-release");
        EXPECT_EQ(version, c.version) << c.osRelease;
        EXPECT_EQ(R::osVersion(version), c.osVersion);
        EXPECT_EQ(R::systemName(folder / "os-release"), c.name);
    }
    EXPECT_EQ(R::systemLine("Debian GNU/Linux 12 (bookworm)", "6.1.0-test"), "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-test");
    EXPECT_EQ(R::systemLine("Ubuntu 22.04", std::nullopt), "Ubuntu 22.04");
    // A file that cannot be read gives the same fallbacks as one without the keys, and no error.
    EXPECT_EQ(R::systemVersion("/nonexistent/os-release"), (R::SystemVersion{}));
    EXPECT_EQ(R::systemName("/nonexistent/os-release"), "Linux");
}

// Reports no application as running or installed, so the result does not depend on the host.
struct NoProTools final : WorkspaceBackend {
    asio::awaitable<std::optional<RunningApplication>> frontmostApplication() override { co_return std::nullopt; }
    asio::awaitable<std::vector<RunningApplication>> runningApplications(std::string) override {
        co_return std::vector<RunningApplication>{};
    }
    asio::awaitable<std::optional<std::filesystem::path>> applicationURL(std::string) override {
        co_return std::nullopt;
    }
};

// The workspace and reader are locals that the coroutine works with, so it has to finish before
// this returns; runToEnd hands back the finished value.
RuntimeEnvironment readIn(const AppBundle& bundle) {
    NoProTools workspace;
    norvi::protools::ProToolsVersionReader reader(workspace);
    return testing::runToEnd(R::current(bundle, reader, WorkerPool::shared()));
}

TEST(RuntimeEnvironmentReader, CurrentFromTheBundle) {
    testing::ScratchFolder folder;
    testing::ScratchFolder::write(
        folder / "Info.plist",
        plist::toXml({{"CFBundleShortVersionString", "2.0.0"}, {"CFBundleVersion", "41"}}));
    utsname names{};
    ::uname(&names);
    const auto environment = readIn(AppBundle(folder.path()));
    EXPECT_EQ(environment.appVersion, "2.0.0");
    EXPECT_EQ(environment.appBuild, "41");
    EXPECT_EQ(environment.architecture, names.machine);
    EXPECT_EQ(environment.architecture.find("Rosetta"), std::string::npos);
    // Despite its name, the field holds the system's name and kernel release, in the form
    // systemLine builds.
    EXPECT_EQ(environment.macOSVersion, R::systemName() + ", Linux " + names.release);
    EXPECT_EQ(environment.logLines()[0].find("macOS"), std::string::npos) << environment.logLines()[0];
    EXPECT_EQ(environment.proTools, std::nullopt);

    // A bundle without a property list still yields a record, with "unknown" for both version and
    // build.
    const auto bare = readIn(AppBundle(folder / "missing"));
    EXPECT_EQ(bare.appVersion, "unknown");
    EXPECT_EQ(bare.appBuild, "unknown");
}

} // namespace
} // namespace kadro
