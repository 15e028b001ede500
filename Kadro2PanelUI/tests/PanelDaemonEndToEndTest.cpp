// The panel's services over the real daemon: with no daemon running, the first request installs the
// helper from a bundle laid out here and starts it; then the daemon checks and reads a real AAF and
// makes a playable copy of an MXF written by ffmpeg. HOME and the XDG folders lie in the test's folder.
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonAAFReader.h"
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonAudioConverter.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/LaidOutDaemon.h"

#include "KadroShared/Core/Async/HelperProcess.h"
#include "KadroShared/Testing/RequiredTool.h"

#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using namespace kadro::testing;
using namespace std::chrono_literals;

// Runs a tool to its end on a context of its own.
HelperProcess::Exited endToEndRun(const fs::path& tool, std::vector<std::string> arguments) {
    HelperProcess process(tool, std::move(arguments), {});
    asio::io_context io;
    auto outcome = asio::co_spawn(io, process.run(60s), asio::use_future);
    io.run();
    return std::get<HelperProcess::Exited>(outcome.get());
}

// Processes whose program is `executable`.
std::vector<pid_t> endToEndProcessesOf(const fs::path& executable) {
    std::vector<pid_t> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (fs::read_symlink(entry.path() / "exe", ec) == executable) out.push_back(std::stoi(name));
    }
    return out;
}

using PanelDaemonEndToEndTest = LaidOutCorpusDaemonTest;

TEST_F(PanelDaemonEndToEndTest, FirstRequestInstallsAndStartsTheDaemonWhichThenServesTheServices) {
    KADRO_REQUIRE_TOOLS("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    const auto aaf = corpusAAFs / "PR_WAV_Internal.aaf";
    const auto mxf = folder / "media" / "tone 1.mxf";
    fs::create_directories(mxf.parent_path());
    const auto made = endToEndRun("/usr/bin/ffmpeg", {"-hide_banner", "-y", "-f", "lavfi", "-i",
                                                      "sine=frequency=440:sample_rate=48000:duration=0.5",
                                                      "-c:a", "pcm_s16le", "-f", "mxf_opatom", mxf.string()});
    ASSERT_EQ(made.status, 0) << made.stderr;

    const auto configuration = laidOutConfiguration();
    const auto installed = configuration.paths.helperInstallURL() / configuration.paths.helperExecutableName;
    ASSERT_TRUE(endToEndProcessesOf(installed).empty());

    auto client = KadroPanelClient::make(configuration);
    DaemonAAFReader reader(client);
    DaemonAudioConverter converter(client);

    const auto check = runOnMain(reader.check(aaf));
    EXPECT_FALSE(check.summary.empty());
    EXPECT_TRUE(fs::exists(installed));
    EXPECT_EQ(endToEndProcessesOf(installed).size(), 1u);

    const auto session = runOnMain(reader.session(aaf));
    EXPECT_FALSE(session.tracks.empty());
    EXPECT_GT(session.info.sampleRate, 0);

    const auto copy = runOnMain(converter.playableCopy(mxf.string()));
    ASSERT_TRUE(copy) << client->error().value_or("") << daemonLog();
    EXPECT_EQ(fs::path(*copy).extension(), ".wav");
    EXPECT_TRUE(fs::is_regular_file(*copy));
    EXPECT_EQ(client->error(), std::nullopt);

    // The panel leaves the daemon running; without a panel it stops itself when idle.
    runOnMain(client->close());
    client.reset();
    for (int i = 0; i < 3000 && !endToEndProcessesOf(installed).empty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(endToEndProcessesOf(installed).empty());
}

} // namespace
} // namespace kadro
