/*
 * Converts media into playable WAV copies, with the real ffmpeg or with shell scripts in its
 * place, and checks the copies, their names and the log lines. The fixture gives each test its own
 * temporary and helpers folders and an io_context, which await runs until a coroutine has
 * finished. A test that wants a particular ffmpeg puts it into the helpers folder before it
 * constructs the converter. Source material is a sine whose raw samples are kept, so that a copy
 * read back through libsndfile can be compared sample by sample.
 */
#include "KadroApp/PTX/FFmpegAudioConverter.h"

#include "KadroShared/Core/Async/HelperProcess.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/RequiredTool.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <sndfile.h>

#include <cstring>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using Copy = std::optional<std::string>;

// Makes the test material, stands behind the link in the helpers folder, and is the path expected
// when that folder has no ffmpeg.
const std::string ffmpegTool = "/usr/bin/ffmpeg";

// Takes the bytes as samples in the machine's own byte order, which matches s16le on a
// little-endian machine. The division drops an odd last byte: 5 bytes give 2 samples.
std::vector<std::int16_t> rawSamples(const fs::path& file) {
    const auto bytes = ScratchFolder::contents(file);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

struct WaveRead {
    SF_INFO info{};
    std::vector<std::int16_t> samples;
};

WaveRead readWave(const fs::path& file) {
    WaveRead out;
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &out.info);
    // A file that cannot be opened gives zeroed info and no samples, so the caller's channel check
    // fails with 0 against 1.
    if (!sf) return out;
    // sf_read_short counts single samples rather than frames, hence frames times channels: 24000
    // stereo frames would need room for 48000.
    out.samples.resize(static_cast<std::size_t>(out.info.frames * out.info.channels));
    sf_read_short(sf, out.samples.data(), static_cast<sf_count_t>(out.samples.size()));
    sf_close(sf);
    return out;
}

class FFmpegAudioConverterTest : public ::testing::Test {
protected:
    // Must stay the first member: folders and helpers are built from its path, and members are
    // destroyed in reverse order, so the scratch folder outlives them.
    ScratchFolder scratch;
    ScopedPlatformFolders folders{{.temporary = scratch / "tmp"}};
    fs::path helpers = scratch / "helpers";
    asio::io_context io;

    void SetUp() override { fs::create_directories(helpers); }

    BundledTools tools() const { return {helpers, scratch / "resources"}; }

    // create_symlink throws if the name is already there, so a test that links a second time has
    // to remove the first link.
    void useRealFFmpeg() { fs::create_symlink(ffmpegTool, helpers / "ffmpeg"); }

    // A stand-in ffmpeg: a shell script (the converter gives it no environment, so no search path).
    void useScript(const std::string& body) {
        ScratchFolder::write(helpers / "ffmpeg", "#!/bin/sh\n" + body + "\n");
        // Without the execute permission the system would refuse to start the script.
        fs::permissions(helpers / "ffmpeg", fs::perms::owner_all);
    }

    // Runs a coroutine to its end on this thread and returns its result; an exception thrown
    // inside it comes out of get().
    template <class T> T await(asio::awaitable<T> body) {
        auto result = asio::co_spawn(io, std::move(body), asio::use_future);
        // A run that has used up its work leaves the context stopped. Without the restart the next
        // run would return at once and get() would wait forever on a coroutine that nobody drives.
        io.restart();
        io.run();
        return result.get();
    }

    HelperProcess::Exited runFFmpeg(std::vector<std::string> arguments) {
        // The arguments are passed as a parameter because parameters are kept in the coroutine's
        // own frame, while captures would live only as long as the lambda object.
        auto running = [](std::vector<std::string> arguments) -> asio::awaitable<HelperProcess::Outcome> {
            HelperProcess process(ffmpegTool, std::move(arguments), {});
            co_return co_await process.run(std::chrono::seconds(60));
        };
        const auto outcome = await(running(std::move(arguments)));
        // Throws if the process ended in some way other than exiting, such as running into the 60
        // seconds.
        return std::get<HelperProcess::Exited>(outcome);
    }

    // A sine made by ffmpeg as raw 16-bit samples, and the same samples in OP-Atom MXF.
    std::vector<std::int16_t> writeSineMXF(const fs::path& mxf, int frequency) {
        // Two passes: the first writes 0.5 s at 48000 Hz, which is 24000 samples, as a headerless
        // file beside the MXF; the second wraps those very samples. The comparison thus rests on
        // the bytes that went into the MXF, not on a second sine.
        fs::create_directories(mxf.parent_path());
        const auto raw = mxf.parent_path() / (mxf.stem().string() + ".raw");
        const auto sine = "sine=frequency=" + std::to_string(frequency) + ":sample_rate=48000:duration=0.5";
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
        EXPECT_EQ(
            runFFmpeg({"-hide_banner", "-y", "-f", "lavfi", "-i", sine, "-f", "s16le", raw.string()}).status,
            0);
        const auto made = runFFmpeg({"-hide_banner", "-y", "-f", "s16le", "-ar", "48000", "-ac", "1", "-i",
                                     raw.string(), "-c:a", "pcm_s16le", "-f", "mxf_opatom", mxf.string()});
        EXPECT_EQ(made.status, 0) << made.stderr;
        return rawSamples(raw);
    }

    // The copy's samples are the source's; the MXF writer may pad its last frame with silence.
    static void expectSameSamples(const std::string& copy, const std::vector<std::int16_t>& expected) {
        const auto wave = readWave(copy);
        EXPECT_EQ(wave.info.channels, 1);
        EXPECT_EQ(wave.info.samplerate, 48000);
        EXPECT_EQ(wave.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // Guards the two comparisons below: with a shorter copy, std::equal would read past its
        // end. ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_GE(wave.samples.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wave.samples.begin()));
        EXPECT_TRUE(std::all_of(wave.samples.begin() + std::ptrdiff_t(expected.size()), wave.samples.end(),
                                [](std::int16_t s) { return s == 0; }));
    }
};

TEST_F(FFmpegAudioConverterTest, OPAtomMXFBecomesAWaveWithTheSameSamplesOnce) {
    KADRO_REQUIRE_TOOLS(ffmpegTool);
    useRealFFmpeg();
    const auto source = scratch / "media" / "take.final.mxf";
    const auto samples = writeSineMXF(source, 440);
    FFmpegAudioConverter converter(tools(), io.get_executor());
    testing::LogCapture log;

    const auto copy = await(converter.playableCopy(source.string()));
    ASSERT_TRUE(copy);
    // Only the last extension is replaced: "take.final.mxf" keeps "take.final" and gains "_1".
    EXPECT_EQ(fs::path(*copy).filename(), "take.final_1.wav");
    // Two levels up, because the copy lies in a subfolder of Kadro-ImportTemp rather than directly
    // in it.
    EXPECT_EQ(fs::path(*copy).parent_path().parent_path(), scratch / "tmp" / "Kadro-ImportTemp");
    expectSameSamples(*copy, samples);
    EXPECT_EQ(log.messages("[MXF] ", "audio"),
              std::vector<std::string>{"[MXF] take.final.mxf → take.final_1.wav"});

    // Asked again: the same copy without running ffmpeg (it is gone from the helpers folder now).
    fs::remove(helpers / "ffmpeg");
    EXPECT_EQ(await(converter.playableCopy(source.string())), copy);

    // A copy whose file has gone is made again rather than handed out.
    useRealFFmpeg();
    fs::remove(*copy);
    const auto again = await(converter.playableCopy(source.string()));
    ASSERT_TRUE(again);
    EXPECT_TRUE(fs::exists(*again));
    expectSameSamples(*again, samples);
}

TEST_F(FFmpegAudioConverterTest, SourcesOfOneNameNeverShareACopy) {
    KADRO_REQUIRE_TOOLS(ffmpegTool);
    useRealFFmpeg();
    const auto first = scratch / "reel1" / "x.mxf";
    const auto second = scratch / "reel2" / "x.mxf";
    const auto firstSamples = writeSineMXF(first, 440);
    // A different pitch from the first source, so that a mixed-up or overwritten copy shows in its
    // samples.
    const auto secondSamples = writeSineMXF(second, 1000);
    FFmpegAudioConverter converter(tools(), io.get_executor());

    // Both in flight at once: each holds its own output name while ffmpeg runs.
    auto a = asio::co_spawn(io, converter.playableCopy(first.string()), asio::use_future);
    // Neither conversion starts until io.run() below, which then carries both to their end.
    auto b = asio::co_spawn(io, converter.playableCopy(second.string()), asio::use_future);
    io.restart();
    io.run();
    const auto copyA = a.get();
    const auto copyB = b.get();
    ASSERT_TRUE(copyA && copyB);
    // Which source gets which number is left open; the names must differ and the folder be the
    // same.
    EXPECT_NE(*copyA, *copyB);
    EXPECT_EQ(fs::path(*copyA).parent_path(), fs::path(*copyB).parent_path());
    expectSameSamples(*copyA, firstSamples);
    expectSameSamples(*copyB, secondSamples);

    // One after the other: "_1", then "_2" beside it.
    FFmpegAudioConverter later(tools(), io.get_executor());
    // A new converter counts from "_1" again, although the earlier one has already made two copies
    // of x.
    EXPECT_EQ(fs::path(*await(later.playableCopy(first.string()))).filename(), "x_1.wav");
    EXPECT_EQ(fs::path(*await(later.playableCopy(second.string()))).filename(), "x_2.wav");
}

TEST_F(FFmpegAudioConverterTest, FailuresGiveNoCopyAndSayWhy) {
    {
        testing::LogCapture log;
        FFmpegAudioConverter converter(tools(), io.get_executor());
        const auto missing = (scratch / "gone.mxf").string();
        EXPECT_EQ(await(converter.playableCopy(missing)), Copy());
        EXPECT_EQ(log.messages("[MXF] ", "audio"), std::vector<std::string>{"[MXF] Not found: " + missing});
        EXPECT_FALSE(fs::exists(scratch / "tmp" / "Kadro-ImportTemp")); // no folder made for it
    }
    const auto source = scratch / "media" / "clip";
    ScratchFolder::write(source, "not audio");
    struct Case {
        std::string script;
        std::string logLine;
    };
    // An exit status of 0 is not enough: a run that leaves no output file is a failure too. The
    // newline that ends the script's error text does not reach the log line.
    const std::vector<Case> cases = {
        {"printf 'bad input\\n' >&2; exit 1", "[MXF] ffmpeg exited with 1 on clip: bad input"},
        {"exit 0", "[MXF] ffmpeg exited with 0 on clip: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logLine);
        // In the first round there is nothing to remove, which fs::remove reports as false without
        // throwing.
        fs::remove(helpers / "ffmpeg");
        useScript(c.script);
        FFmpegAudioConverter converter(tools(), io.get_executor());
        testing::LogCapture log;
        EXPECT_EQ(await(converter.playableCopy(source.string())), Copy());
        const auto lines = log.messages("[MXF] ", "audio");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.logLine);

        // The failure used no number: the next success is the first copy.
        useScript("for last; do :; done; : > \"${last#file:}\"");
        // The script now in place walks through its arguments, so that "last" ends up as the
        // output, strips the "file:" prefix and creates that file empty. It uses shell built-ins
        // only. An empty output file is enough for the converter to hand out a copy.
        const auto copy = await(converter.playableCopy(source.string()));
        ASSERT_TRUE(copy);
        EXPECT_EQ(fs::path(*copy).filename(), "clip_1.wav");
    }
}

TEST_F(FFmpegAudioConverterTest, AHungConverterIsKilledAtItsTimeOut) {
    // exec turns the shell itself into the sleep, so killing the started process leaves no child
    // behind. The path is absolute because there is no search path.
    useScript("exec /bin/sleep 1000");
    ScratchFolder::write(scratch / "x.mxf", "");
    // The time-out passes on this clock instead of in real time, and the clock records the one
    // sleep that stood for it.
    auto clock = std::make_shared<ManualClock>();
    FFmpegAudioConverter converter(tools(), io.get_executor(), clock);
    testing::LogCapture log;
    EXPECT_EQ(await(converter.playableCopy((scratch / "x.mxf").string())), Copy());
    EXPECT_EQ(clock->sleeps(), std::vector<Duration>{FFmpegAudioConverter::timeout});
    EXPECT_EQ(log.messages("[MXF] ", "audio"),
              std::vector<std::string>{"[MXF] ffmpeg killed after 120 s on x.mxf"});
}

TEST_F(FFmpegAudioConverterTest, TheSourceIsReadAsAFileByAbsolutePath) {
    // A colon in a name could make ffmpeg read its start as a protocol. The relative source
    // becomes "file:" plus its absolute path, the output gets the same prefix, and the whitelist
    // admits no protocol but file.
    const auto arguments = FFmpegAudioConverter::arguments("media/pipe:0.mxf", "/tmp/out/pipe:0_1.wav");
    const std::vector<std::string> expected = {"-hide_banner",
                                               "-loglevel",
                                               "error",
                                               "-protocol_whitelist",
                                               "file",
                                               "-i",
                                               "file:" + (fs::current_path() / "media/pipe:0.mxf").string(),
                                               "-ac",
                                               "1",
                                               "-sample_fmt",
                                               "s16",
                                               "-y",
                                               "file:/tmp/out/pipe:0_1.wav"};
    EXPECT_EQ(arguments, expected);
}

TEST_F(FFmpegAudioConverterTest, WithoutABundledFFmpegTheSystemsOneConverts) {
    KADRO_REQUIRE_TOOLS(ffmpegTool);
    const auto source = scratch / "media" / "take.mxf";
    const auto samples = writeSineMXF(source, 440);
    // Nothing was put into the helpers folder in this test, so the converter has to settle on the
    // system's path.
    FFmpegAudioConverter converter(tools(), io.get_executor());
    EXPECT_EQ(converter.ffmpeg(), ffmpegTool);
    const auto copy = await(converter.playableCopy(source.string()));
    ASSERT_TRUE(copy);
    expectSameSamples(*copy, samples);
}

} // namespace
} // namespace kadro
