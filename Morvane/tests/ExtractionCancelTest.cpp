// Extraction with many tools at once: the process-wide bound on running tools, and cancellation, which
// must kill and reap every tool and leave nothing in the output folder. A shell script plays ffmpeg: it
// notes its process, writes the start of its output, and then hangs or finishes.
#include "KadroShared/Core/Async/CancelSource.h"
#include "Morvane/Extraction/FFmpegRunner.h"
#include "Morvane/MorvaneFixtures/EmbeddedExtractionTestAAF.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "Morvane/tests/ExtractionTestAudio.h"

#include <algorithm>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

using namespace morvane;
using namespace morvane::testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// An AAF whose source mobs link to `count` MXF files beside it (only their first bytes are MXF; the
// stand-in tool never reads them).
fs::path linkedSession(const fs::path& folder, int count) {
    fs::create_directories(folder);
    const std::vector<std::uint8_t> mxfHead{0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01,
                                            0x0D, 0x01, 0x02, 0x01, 0x01, 0x02, 0x04, 0x00};
    std::vector<TestObject> mobs;
    for (int i = 0; i < count; ++i) {
        const auto name = "take" + std::to_string(i) + ".mxf";
        writeBytes(folder / name, mxfHead);
        mobs.push_back(linkedMob(0x100 + std::uint32_t(i), {name}));
    }
    const auto root = extractionFileRoot(mobs);
    writeBytes(folder / "session.aaf", compoundImage(root.rootChildren(), root.classID()));
    return folder / "session.aaf";
}

// The stand-in tool. Each run leaves a marker named by its process ID in "running", appends how many
// markers it saw to "counts", and writes "RIFF" to its output; then it hangs (replacing itself with
// `sleep`, so its process ID is the one killed) or ends after a pause, taking its marker away.
struct FakeTool {
    fs::path folder;
    fs::path path = folder / "ffmpeg";

    FakeTool(fs::path where, bool hangs) : folder(std::move(where)) {
        fs::create_directories(folder / "running");
        const auto running = (folder / "running").string();
        std::ofstream(path) << "#!/bin/sh\n"
                            << "for last; do :; done\n"
                            << ": > \"" << running << "/$$\"\n"
                            << "ls \"" << running << "\" | wc -l >> \"" << (folder / "counts").string()
                            << "\"\n"
                            << "printf RIFF > \"${last#file:}\"\n"
                            << (hangs ? "exec sleep 300\n" : "sleep 0.3\nrm \"" + running + "/$$\"\n");
        fs::permissions(path, fs::perms::owner_all);
    }

    std::vector<pid_t> started() const {
        std::vector<pid_t> pids;
        for (const auto& entry : fs::directory_iterator(folder / "running"))
            pids.push_back(pid_t(std::stol(entry.path().filename().string())));
        return pids;
    }
    int mostAtOnce() const {
        std::ifstream in(folder / "counts");
        int most = 0;
        for (int count = 0; in >> count;)
            most = std::max(most, count);
        return most;
    }
};

int toolBound() {
    return int(FFmpegRunner::toolSlots().permits());
}

bool processGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

TEST(ExtractionCancel, CancellingKillsAndReapsEveryToolAndLeavesNoOutput) {
    ScratchDir dir("cancel");
    const FakeTool tool(dir.path / "tool", true);
    const int files = toolBound() + 4; // more than may run: some wait for a slot
    const auto aaf = linkedSession(dir.path / "project", files);
    const auto out = dir.path / "out";

    asio::io_context io;
    kadro::CancelSource cancel;
    auto run =
        NativeAAFValidator().extract(aaf, out, false, tool.path.string(), tool.path.string(), cancel.token());
    auto done = asio::co_spawn(io, std::move(run), asio::use_future);
    std::thread runner([&] { io.run(); });

    // Real processes start in real time: wait until every slot holds a hung tool that has begun its
    // output, then cancel whatever happened, so the run never outlives the test.
    const auto begunOutput = [&] {
        std::error_code error;
        return !fs::is_empty(out, error) && !error;
    };
    for (int tries = 0; tries < 3000 && (int(tool.started().size()) < toolBound() || !begunOutput()); ++tries)
        std::this_thread::sleep_for(10ms);
    const auto startedBeforeCancel = tool.started().size();
    const bool outputBeforeCancel = begunOutput();

    const auto cancelledAt = std::chrono::steady_clock::now();
    cancel.cancel();
    const bool ended = done.wait_for(60s) == std::future_status::ready;
    const auto took = std::chrono::steady_clock::now() - cancelledAt;
    if (!ended) io.stop(); // a hang guard, so the test fails instead of waiting out the tools
    runner.join();
    ASSERT_EQ(int(startedBeforeCancel), toolBound()) << "the tools did not all start";
    ASSERT_TRUE(outputBeforeCancel);
    ASSERT_TRUE(ended) << "the run outlived its cancellation";
    RecordProperty("cancel_to_end_ms",
                   int(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));

    try {
        done.get();
        FAIL() << "a cancelled run reported success";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), asio::error::operation_aborted);
    }
    const auto pids = tool.started();
    EXPECT_EQ(int(pids.size()), toolBound()) << "no tool starts after the cancellation";
    for (const auto pid : pids)
        EXPECT_TRUE(processGone(pid)) << pid << " was left running or unreaped";
    EXPECT_TRUE(fs::is_empty(out)) << "no partial or finished output is left";
}

TEST(ExtractionCancel, ConcurrentExtractionsNeverRunMoreToolsThanTheBound) {
    ScratchDir dir("bound");
    const FakeTool tool(dir.path / "tool", false);
    const int perRun = toolBound() / 2 + 2, runs = 3; // together well past the bound

    asio::io_context io;
    std::vector<std::future<std::string>> documents;
    for (int r = 0; r < runs; ++r) {
        const auto folder = dir.path / ("run" + std::to_string(r));
        const auto aaf = linkedSession(folder, perRun);
        auto run =
            NativeAAFValidator().extract(aaf, folder / "out", false, tool.path.string(), tool.path.string());
        documents.push_back(asio::co_spawn(io, std::move(run), asio::use_future));
    }
    std::thread second([&] { io.run(); });
    io.run();
    second.join();

    for (int r = 0; r < runs; ++r) {
        EXPECT_NO_THROW(documents[std::size_t(r)].get());
        const auto out = dir.path / ("run" + std::to_string(r)) / "out";
        for (int i = 0; i < perRun; ++i)
            EXPECT_TRUE(fs::is_regular_file(out / ("ext_take" + std::to_string(i) + ".wav")))
                << r << " " << i;
    }
    EXPECT_TRUE(tool.started().empty()) << "every tool ended";
    EXPECT_LE(tool.mostAtOnce(), toolBound());
    EXPECT_GE(tool.mostAtOnce(), 2) << "tools of one run and of several run side by side";
}

TEST(ExtractionCancel, AlreadyCancelledEmbeddedExtractionWritesNothing) {
    ScratchDir dir("cancel-embedded");
    const auto root =
        extractionFileRoot({sourceMob(0x0a, rational(48000, 1), 24, 1)},
                           {essenceData(0x0a, Bytes(9000, 1)), essenceData(0x0b, Bytes(30, 2))});
    writeBytes(dir.path / "embedded.aaf", compoundImage(root.rootChildren(), root.classID()));
    kadro::CancelSource cancel;
    cancel.cancel();
    const NativeAAFValidator facade;
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "extract" : "extractEmbeddedEssence");
        const auto out = dir.path / (whole ? "whole" : "embedded");
        try {
            if (whole)
                awaitResult(facade.extract(dir.path / "embedded.aaf", out, false, ffmpegTool, ffprobeTool,
                                           cancel.token()));
            else
                awaitResult(facade.extractEmbeddedEssence(dir.path / "embedded.aaf", out, ffmpegTool,
                                                          ffprobeTool, cancel.token()));
            ADD_FAILURE() << "a cancelled extraction reported success";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), asio::error::operation_aborted);
        }
        EXPECT_TRUE(!fs::exists(out) || fs::is_empty(out));
    }
}
