/*
 * Checks the runner in three stages: static helpers called directly, runs against small shell
 * scripts that play ffmpeg, then a run of the real tools. The scripted runs steer one outcome at a
 * time (exit status, stderr text, a hang), while the real run uses index-coded WAVs, so a cut that
 * is off by one sample shows in the values read back. The last part drives ParallelJobs on a
 * hand-polled io_context, where jobs log their start and end into a shared list. Polling runs only
 * what is ready, so the list shows which jobs are still held back.
 */
#include "Morvane/Extraction/FFmpegRunner.h"
#include "Morvane/Extraction/ParallelJobs.h"
#include "Morvane/Extraction/ParallelResults.h"
#include "Morvane/MorvaneFixtures/AwaitResult.h"
#include "Morvane/tests/ExtractionTestAudio.h"

#include "KadroShared/Core/Async/OneShot.h"

#include <algorithm>
#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using morvane::ExtractionError;
using morvane::FFmpegRunner;
using namespace morvane::testing;

namespace {

const fs::path ffmpeg = "/usr/bin/ffmpeg";
const fs::path ffprobe = "/usr/bin/ffprobe";

FFmpegRunner realRunner() { return FFmpegRunner(ffmpeg.string(), ffprobe.string(), 60s); }

// Writes an executable shell script, replacing any earlier one at that path. The stream is a
// temporary, so the file is flushed and closed at the end of its statement; a script still open
// for writing could be refused when it is executed.
fs::path script(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

// Returns a copy of the ExtractionError the call throws. Other exception types pass through, and a
// call that throws nothing ends in a runtime_error, so neither can be mistaken for the expected
// error.
template <typename F> ExtractionError errorOf(F&& call) {
    try {
        call();
    } catch (const ExtractionError& error) {
        return error;
    }
    throw std::runtime_error("no ExtractionError thrown");
}

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

} // namespace

TEST(FFmpegRunner, ConversionArgumentsPlaceSeekBeforeInputAndDurationBeforeOutput) {
    const auto plain = FFmpegRunner::convertArguments("/m/in.mxf", "/o/out.wav", {}, {}, {});
    EXPECT_FALSE(contains(plain, "-ss"));
    EXPECT_FALSE(contains(plain, "-t"));
    EXPECT_FALSE(contains(plain, "-ar"));
    EXPECT_EQ(plain.back(), "file:/o/out.wav");

    const auto cut = FFmpegRunner::convertArguments("/m/in.mxf", "/o/out.wav", 1.5, 2.0, 44100);
    // Gives the position of the first match, or cut.size() when there is none, so the index
    // lookups below rely on the option being present.
    const auto at = [&](const std::string& s) { return std::find(cut.begin(), cut.end(), s) - cut.begin(); };
    EXPECT_EQ(cut[at("-ss") + 1], "1.500000");
    EXPECT_LT(at("-ss"), at("-i"));
    EXPECT_EQ(cut[at("-i") + 1], "file:/m/in.mxf");
    EXPECT_EQ(cut[at("-i") - 1], "file"); // protocols limited to files
    EXPECT_EQ(cut[at("-ar") + 1], "44100");
    EXPECT_EQ(cut[at("-t") + 1], "2.000000");
    // Pins the tail of the command as "-t", its value, then the output: with -t at size - 3,
    // adding 2 gives size - 1. ffmpeg applies -t to the file named after it, so placed before -i
    // it would limit the input instead.
    EXPECT_EQ(at("-t") + 2, std::ptrdiff_t(cut.size()) - 1);
}

TEST(FFmpegRunner, ConcatenationGraphShortensOnlyInputsWithOverlaps) {
    // Regions are start and length in samples, and each overlap shortens the input at the same
    // position. Input 0 keeps 48000 - 480 = 47520 samples, or 0.99 s at 48000. Input 1 starts at
    // 96000 / 48000 = 2 s and, with no overlap listed for it, keeps its full 0.5 s.
    EXPECT_EQ(FFmpegRunner::concatenateGraph({{0, 48000}, {96000, 24000}, {0, 4800}}, {480}, 48000),
              "[0:a]atrim=start=0.000000:duration=0.990000,asetpts=PTS-STARTPTS[a0];"
              "[1:a]atrim=start=2.000000:duration=0.500000,asetpts=PTS-STARTPTS[a1];"
              "[2:a]atrim=start=0.000000:duration=0.100000,asetpts=PTS-STARTPTS[a2];"
              "[a0][a1][a2]concat=n=3:v=0:a=1");
}

TEST(FFmpegRunner, DurationTextMustBeOneNumber) {
    EXPECT_DOUBLE_EQ(FFmpegRunner::parseDuration("12.5\n"), 12.5);
    // The trailing newline of the tool's output is dropped before the text is quoted in the
    // message.
    EXPECT_EQ(errorOf([] { FFmpegRunner::parseDuration("N/A\n"); }).description(),
              "ffprobe returned no duration: 'N/A'");
    EXPECT_EQ(errorOf([] { FFmpegRunner::parseDuration(""); }).description(), "ffprobe returned no duration: ''");
    // A leading number is not enough: text left over after it makes the whole output invalid.
    EXPECT_THROW(FFmpegRunner::parseDuration("1.5 s"), ExtractionError);
}

// Each removal takes away the candidate that won the previous lookup, so the same call moves on
// from bin/ to the folder itself and then to the search path.
TEST(FFmpegRunner, ToolLookupPrefersBinFolderThenSearchPath) {
    ScratchDir dir("tools");
    fs::create_directories(dir.path / "bin");
    script(dir.path / "bin" / "ffmpeg", "exit 0");
    script(dir.path / "ffmpeg", "exit 0");
    EXPECT_EQ(FFmpegRunner::find("ffmpeg", dir.path), (dir.path / "bin" / "ffmpeg").string());
    fs::remove(dir.path / "bin" / "ffmpeg");
    EXPECT_EQ(FFmpegRunner::find("ffmpeg", dir.path), (dir.path / "ffmpeg").string());
    fs::remove(dir.path / "ffmpeg");
    // Falls back to the search path, always as an absolute path.
    EXPECT_TRUE(fs::path(FFmpegRunner::find("ffmpeg", dir.path)).is_absolute());
    // A name found nowhere comes back unchanged instead of throwing, so the problem surfaces only
    // when the tool is started.
    EXPECT_EQ(FFmpegRunner::find("no-such-tool-here", dir.path), "no-such-tool-here");
}

TEST(FFmpegRunner, ErrorsOfTheTool) {
    ScratchDir dir("fake");
    writeIndexCodedWAV(dir.path / "in.wav", 10, 48000);
    // The one script serves as both ffmpeg and ffprobe, and ends with 3 whatever its arguments
    // are.
    const auto failing = script(dir.path / "ffmpeg", "exit 3");
    FFmpegRunner runner(failing.string(), failing.string(), 30s);
    EXPECT_EQ(
        errorOf([&] { awaitResult(runner.trimAudio(dir.path / "in.wav", dir.path / "out.wav", 0, 5)); }),
        ExtractionError::failed("ffmpeg", 3));
    // With no inputs the reported code is -1, although the script could only have ended with 3, so
    // the code does not come from a run of the tool.
    EXPECT_EQ(errorOf([&] {
                  awaitResult(runner.concatenateAudio({}, {}, {}, 48000, dir.path / "out.wav"));
              }).description(),
              "ffmpeg exited with code -1");
    // Only std::exception is required here, so the type of error raised for a tool that cannot be
    // started is left open.
    EXPECT_THROW(awaitResult(FFmpegRunner("/nonexistent/ffmpeg", "/nonexistent/ffprobe")
                                 .trimAudio(dir.path / "in.wav", dir.path / "out.wav", 0, 5)),
                 std::exception);
}

// A tool that says its write failed is a failed write with that error, even when it ends with status 0.
TEST(FFmpegRunner, AWriteTheToolReportsFailedIsAWriteFailureWhateverItsStatus) {
    ScratchDir dir("full");
    writeIndexCodedWAV(dir.path / "in.wav", 10, 48000);
    // Status 0 shows that the stderr text alone is enough to fail the run, and status 1 that the
    // text wins over the plain exit code error. The script is rewritten for each round.
    for (const int status : {0, 1}) {
        SCOPED_TRACE(status);
        const auto full = script(dir.path / "ffmpeg", "echo 'Error writing trailer of out.wav: No space left on device' >&2; exit " +
                                                          std::to_string(status));
        FFmpegRunner runner(full.string(), full.string(), 30s);
        EXPECT_EQ(errorOf([&] { awaitResult(runner.trimAudio(dir.path / "in.wav", dir.path / "out.wav", 0, 5)); }),
                  ExtractionError::writeFailed("ffmpeg", ENOSPC));
    }
    // The error number is taken from the message's wording; ordinary log output gives nullopt, so
    // it does not turn a good run into a failed write.
    EXPECT_EQ(FFmpegRunner::writeError("av_interleaved_write_frame(): Input/output error"), EIO);
    EXPECT_EQ(FFmpegRunner::writeError("Guessed Channel Layout for Input Stream #0.0 : mono"), std::nullopt);
}

TEST(FFmpegRunner, HungToolIsKilledAtItsTimeOut) {
    ScratchDir dir("hung");
    writeIndexCodedWAV(dir.path / "in.wav", 10, 48000);
    // $$ is the shell's process id, and exec replaces the shell with sleep under that same id.
    // Without exec, sleep would be a child with an id of its own, and the file would not name the
    // process that hangs.
    const auto hung = script(dir.path / "ffmpeg", "echo $$ > \"" + (dir.path / "pid").string() + "\"\nexec sleep 60");
    FFmpegRunner runner(hung.string(), hung.string(), 300ms);
    EXPECT_EQ(
        errorOf([&] { awaitResult(runner.trimAudio(dir.path / "in.wav", dir.path / "out.wav", 0, 5)); }),
        ExtractionError::timedOut("ffmpeg"));
    int pid = 0;
    std::ifstream(dir.path / "pid") >> pid;
    // Guards the check below: pid stays 0 or becomes 0 if the file is missing or unreadable, and
    // kill(0, 0) would ask about the test's own process group.
    ASSERT_GT(pid, 0);
    // Signal 0 delivers nothing and only asks whether the process exists. A killed child that
    // nobody has waited for still exists as a zombie, so a non-zero result also needs the reaping.
    EXPECT_NE(::kill(pid, 0), 0); // killed and reaped
}

TEST(FFmpegRunner, InputsThatAreNotRegularFilesNeverReachTheTool) {
    ScratchDir dir("hostile");
    const auto marker = dir.path / "ran";
    // The script's only effect is to create the marker, so a marker that is still absent after the
    // loop proves that neither conversion nor probing started the tool.
    const auto tool = script(dir.path / "ffmpeg", "touch \"" + marker.string() + "\"");
    FFmpegRunner runner(tool.string(), tool.string(), 30s);
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir.path / "folder");
    // Besides a folder and a missing path, the list has two inputs that could stall a reader:
    // /dev/zero never ends, and opening a fifo for reading normally blocks until a writer appears.
    for (const fs::path& input : {dir.path / "folder", fs::path("/dev/zero"), dir.path / "fifo", dir.path / "absent"}) {
        EXPECT_EQ(errorOf([&] {
                      awaitResult(runner.convertMXFToWAV(input, dir.path / "out.wav", {}, {}));
                  }).kind(),
                  ExtractionError::Case::refusedInput)
            << input;
        EXPECT_THROW(awaitResult(runner.probeDuration(input)), ExtractionError);
    }
    EXPECT_FALSE(fs::exists(marker));
}

TEST(FFmpegRunner, RealToolsTrimConcatenateAndProbeSampleExact) {
    REQUIRE_FFMPEG();
    ScratchDir dir("real");
    writeIndexCodedWAV(dir.path / "a.wav", 44100, 44100);
    // Sample n of b holds 100000 + n, so its values cannot be confused with those of a, which end
    // at 44099.
    writeIndexCodedWAV(dir.path / "b.wav", 20000, 44100, 100000);
    const auto runner = realRunner();
    EXPECT_NEAR(awaitResult(runner.probeDuration(dir.path / "a.wav")), 1.0, 1e-6);

    // The range is start and end with the end left out: 1000 to 1500 gives 500 samples, the last
    // holding 1499.
    awaitResult(runner.trimAudio(dir.path / "a.wav", dir.path / "trim.wav", 1000, 1500));
    const auto trimmed = readIndexCoded(dir.path / "trim.wav");
    ASSERT_EQ(trimmed.size(), 500u);
    EXPECT_EQ(trimmed.front(), 1000);
    EXPECT_EQ(trimmed.back(), 1499);

    // 441 samples of a from 4410, then 882 of b from its sample 8820 (values 108820...).
    awaitResult(runner.concatenateAudio({dir.path / "a.wav", dir.path / "b.wav"}, {{4410, 882}, {8820, 882}},
                                        {441}, 44100, dir.path / "joined.wav"));
    const auto joined = readIndexCoded(dir.path / "joined.wav");
    ASSERT_EQ(joined.size(), 441u + 882u);
    EXPECT_EQ(joined[0], 4410);
    // The 441-sample overlap is cut from a's 882 samples, not mixed with b, so a's last value is
    // 4410 + 440 = 4850 and b follows at once.
    EXPECT_EQ(joined[440], 4850);
    EXPECT_EQ(joined[441], 108820);
    EXPECT_EQ(joined.back(), 108820 + 881);
}

namespace {

using morvane::ParallelJobs;

// A job that notes its start, waits for its gate (when it has one), and notes its end.
asio::awaitable<void> gatedJob(std::vector<std::string>& events, std::size_t index,
                               const kadro::OneShot<int>* gate) {
    // An asio::awaitable starts suspended, so the start is noted when the job is first awaited,
    // not when it is created. If the wait is cancelled it throws, and no end is noted. The events
    // and the gate are only referred to and must outlive the job.
    events.push_back("start" + std::to_string(index));
    if (gate) co_await gate->wait();
    events.push_back("end" + std::to_string(index));
}

// Turns the result of a run into text that can be compared. get() blocks until the result is ready
// and uses the future up, so call this once, after io.run() has returned.
std::string outcome(std::future<void>& done) {
    try {
        done.get();
        return "done";
    } catch (const std::system_error& e) {
        return e.code() == asio::error::operation_aborted ? "aborted" : e.what();
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Ten times the index; job 1 fails.
asio::awaitable<int> tenfoldButOne(std::size_t index) {
    // This is a coroutine, so the throw happens while the job is awaited and not in the call that
    // creates it.
    if (index == 1) throw std::runtime_error("job");
    co_return int(index) * 10;
}

} // namespace

TEST(ParallelJobs, EqualKeysRunInOrderOnTheCallersThread) {
    asio::io_context io;
    std::vector<std::string> events;
    const kadro::OneShot<int> gate;
    const auto caller = std::this_thread::get_id();
    std::set<std::thread::id> threads;
    // Jobs 0 and 2 share key "a" and job 0 is held at its gate, so job 1 can run to its end while
    // job 2 may not start.
    auto running = ParallelJobs::run<std::string>({"a", "b", "a"}, [&](std::size_t index) {
        threads.insert(std::this_thread::get_id());
        return gatedJob(events, index, index == 0 ? &gate : nullptr);
    });
    auto done = asio::co_spawn(io, std::move(running), asio::use_future);
    // poll() runs everything that is ready and returns without waiting for the gate, where run()
    // would block this thread with nobody left to open it.
    io.poll();
    EXPECT_EQ(events, (std::vector<std::string>{"start0", "start1", "end1"})) << "job 2 waits for job 0 only";
    gate.resume(0);
    io.run();
    EXPECT_EQ(outcome(done), "done");
    EXPECT_EQ(events.back(), "end2");
    EXPECT_EQ(threads, std::set<std::thread::id>{caller}) << "no thread of its own";

    // With no keys the job factory is never called, and the run still completes.
    int calls = 0;
    auto none = ParallelJobs::run<int>(
        {}, [&](std::size_t) { return gatedJob(events, std::size_t(++calls), nullptr); });
    awaitResult(std::move(none));
    EXPECT_EQ(calls, 0);
}

TEST(ParallelJobs, AFailingJobLetsTheOthersFinishThenRethrows) {
    morvane::ParallelResults<int> results(4);
    auto running = ParallelJobs::run<int>(
        {0, 1, 2, 3}, [&](std::size_t index) { return results.setWhenDone(index, tenfoldButOne(index)); });
    // The first job's failure does not cut the others short: job 3 still stores 3 * 10 = 30, while
    // slot 1 stays empty because its job produced no value.
    EXPECT_THROW(awaitResult(std::move(running)), std::runtime_error);
    EXPECT_EQ(results.get(0), 0);
    EXPECT_EQ(results.get(1), std::nullopt);
    EXPECT_EQ(results.get(3), 30);
}

TEST(ParallelJobs, CancellingTheCallerStopsEveryJobAndWaitsForThem) {
    asio::io_context io;
    std::vector<std::string> events;
    // These gates are never resumed, so cancellation is the only way the started jobs can end.
    const std::vector<kadro::OneShot<int>> never(3);
    asio::cancellation_signal cancel;
    auto running = ParallelJobs::run<int>(
        {0, 1, 0}, [&](std::size_t index) { return gatedJob(events, index, &never[index]); });
    auto done =
        asio::co_spawn(io, std::move(running), asio::bind_cancellation_slot(cancel.slot(), asio::use_future));
    io.poll();
    EXPECT_EQ(events, (std::vector<std::string>{"start0", "start1"}));
    // A coroutine started with co_spawn reacts to terminal cancellation by default, so this type
    // reaches it without further setup.
    cancel.emit(asio::cancellation_type::terminal);
    io.run();
    EXPECT_EQ(outcome(done), "aborted");
    EXPECT_EQ(events, (std::vector<std::string>{"start0", "start1"})) << "job 2 never started";
}
