/*
 * Writes short WAV files to a scratch folder, streams them and checks which samples reach the
 * consumer, how windows are batched and what the summary counts. Every test except the
 * cancellation one goes through streamWindows, which runs the coroutine to its end on its own
 * loop, so batches and summary can be read afterwards as plain data. The ramp signal stores each
 * frame's index in its value, which lets a test read positions back out of a window. The
 * cancellation test spawns the stream itself because it has to bind a cancellation slot.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinAudioWindows.h"
#include "KadroApp/Classification/Kelvrin/KelvrinError.h"

#include "KadroApp/KadroAppFixtures/KelvrinFixtures.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

namespace kadro {
namespace {

using Window = KelvrinAudioWindows::Window;
constexpr int rate = 32000;
// One window is 10 s: 10 * 32000 = 320000 samples.
constexpr std::size_t length = 320000;

// Sample i of a rampSample is i / 2^23: exact in float32, so a window's first sample tells where it began.
float rampSample(std::int64_t frame, int) {
    // The longest ramp written here has 60 * 32000 = 1920000 frames, below 2^23, so the samples
    // stay under 1.
    return float(double(frame) * 0x1p-23);
}
// Inverse of rampSample: frame 320000 is stored as about 0.0381 and comes back as 320000.
std::int64_t rampPosition(float sample) {
    return std::int64_t(std::llround(double(sample) * 0x1p23));
}

struct StreamedWindows {
    KelvrinAudioWindows::Summary summary;
    std::vector<std::vector<Window>> batches;
    // Flattens the batches in arrival order into copies, so streamWindows(file).windows() stays
    // valid after the temporary is gone.
    std::vector<Window> windows() const {
        std::vector<Window> all;
        for (const auto& b : batches)
            all.insert(all.end(), b.begin(), b.end());
        return all;
    }
};

// Both consumers write to the test's locals, which outlive the stream.
asio::awaitable<void> keepBatch(StreamedWindows& out, std::vector<Window> batch) {
    out.batches.push_back(std::move(batch));
    co_return;
}

// Emits from inside the consumer, so the cancellation arrives while the stream still awaits its
// first batch.
asio::awaitable<void> countThenCancel(std::size_t& batches, asio::cancellation_signal& cancel) {
    ++batches;
    cancel.emit(asio::cancellation_type::terminal);
    co_return;
}

// start and end are sample positions, not seconds; left empty, the stream covers the whole file.
StreamedWindows streamWindows(const std::filesystem::path& file, std::optional<std::int64_t> start = {},
                              std::optional<std::int64_t> end = {}, std::size_t batchSize = 8) {
    testing::TestLoop loop;
    StreamedWindows out;
    // The lambda is not a coroutine itself. It passes out to keepBatch as an argument, so the
    // coroutine frame holds the reference and does not depend on the closure.
    auto consume = [&out](std::vector<Window> batch) { return keepBatch(out, std::move(batch)); };
    out.summary = loop.await(KelvrinAudioWindows::stream(file, start, end, batchSize, consume));
    return out;
}

TEST(KelvrinAudioWindows, SpansBecomeWindows) {
    testing::ScratchFolder scratch;
    struct Case {
        const char* name;
        double seconds;
        std::vector<std::int64_t> starts;
    };
    // 25 s: the final window is the last 10 s and overlaps the second one.
    for (const auto& c : std::vector<Case>{{"25 s", 25, {0, 320000, 480000}}, {"20 s", 20, {0, 320000}}}) {
        SCOPED_TRACE(c.name);
        const auto file = scratch / (std::string(c.name) + ".wav");
        // 25 s are 800000 samples: windows start at 0 and 320000, and the last at 800000 - 320000
        // = 480000. 20 s divide evenly, so no overlapping window is added.
        testing::writeWav(file, rate, 1, std::int64_t(c.seconds * rate), rampSample);
        const auto got = streamWindows(file);
        const auto windows = got.windows();
        ASSERT_EQ(windows.size(), c.starts.size());
        for (std::size_t i = 0; i < windows.size(); ++i) {
            ASSERT_EQ(windows[i].size(), length);
            EXPECT_EQ(rampPosition(windows[i].front()), c.starts[i]);
            // For the last window of the 25 s file this is 480000 + 319999 = 799999, the file's
            // final frame.
            EXPECT_EQ(rampPosition(windows[i].back()), c.starts[i] + std::int64_t(length) - 1);
        }
        // Counts the samples of the span, 800000 for 25 s, not the 960000 that its three
        // overlapping windows hold.
        EXPECT_EQ(got.summary.sampleCount, std::int64_t(c.seconds * rate));
        // The first window ramps only from 0 to about 0.038, but its root mean square of about
        // 0.022 still keeps it.
        EXPECT_EQ(got.summary.quietWindowCount, 0);
    }
}

TEST(KelvrinAudioWindows, ShortSpanIsLooped) {
    testing::ScratchFolder scratch;
    const auto file = scratch / "4s.wav";
    testing::writeWav(file, rate, 1, 4 * rate, rampSample);
    const auto windows = streamWindows(file).windows();
    ASSERT_EQ(windows.size(), 1u);
    // The 128000 samples repeat from 128000 and 256000, and the third copy is cut short: index
    // 319999 holds frame 319999 - 256000 = 63999.
    for (std::size_t at : {0, 127999, 128000, 256000, 319999})
        EXPECT_EQ(rampPosition(windows[0][at]), std::int64_t(at % 128000)) << at;

    // A span of the same file from 1 s to 3 s.
    const auto span = streamWindows(file, rate, 3 * rate).windows();
    ASSERT_EQ(span.size(), 1u);
    EXPECT_EQ(rampPosition(span[0][0]), rate);
    // The span itself is looped, not the file: after its 64000 samples it starts again at frame
    // 32000, where reading on would give frame 96000.
    EXPECT_EQ(rampPosition(span[0][2 * rate]), rate);
}

TEST(KelvrinAudioWindows, EmptySpansReadNothing) {
    testing::ScratchFolder scratch;
    const auto file = scratch / "2s.wav";
    testing::writeWav(file, rate, 1, 2 * rate, rampSample);
    struct Case {
        std::optional<std::int64_t> start, end;
    };
    // In order: a start beyond the 64000 frames, a start equal to the end, an end before the
    // start, and a range that lies wholly before frame 0.
    for (const auto& c : std::vector<Case>{{1'000'000'000, {}}, {1000, 1000}, {1000, 10}, {-5, 0}}) {
        const auto got = streamWindows(file, c.start, c.end);
        EXPECT_TRUE(got.batches.empty());
        EXPECT_EQ(got.summary, KelvrinAudioWindows::Summary{});
    }
}

TEST(KelvrinAudioWindows, QuietWindowsAreDropped) {
    testing::ScratchFolder scratch;
    const auto noise = scratch / "quiet.wav";
    // A square wave of 0.0009 has exactly that root mean square.
    testing::writeWav(noise, rate, 1, 10 * rate,
                      [](std::int64_t i, int) { return i % 2 ? 0.0009f : -0.0009f; });
    const auto silence = scratch / "silence.wav";
    testing::writeWav(silence, rate, 1, 15 * rate, [](std::int64_t, int) { return 0.0f; });
    // 15 s of silence make two windows, at 0 and at 480000 - 320000 = 160000, so both count as
    // quiet.
    for (const auto& [file, quiet] :
         std::vector<std::pair<std::filesystem::path, std::int64_t>>{{noise, 1}, {silence, 2}}) {
        const auto got = streamWindows(file);
        // Dropped windows leave no empty batch behind: the consumer is not called at all.
        EXPECT_TRUE(got.batches.empty());
        EXPECT_EQ(got.summary.quietWindowCount, quiet);
        EXPECT_LT(got.summary.rms, 0.001);
    }
}

TEST(KelvrinAudioWindows, BatchesOfEight) {
    testing::ScratchFolder scratch;
    const auto file = scratch / "200s.wav";
    // 200 s hold 20 windows, which the default batch size splits into 8, 8 and 4. The sine has a
    // period of about 32 samples and half scale, so no window is dropped as quiet.
    testing::writeWav(
        file, rate, 1, 200 * rate,
        [](std::int64_t i, int) { return 0.5f * std::sin(float(i % 32) * 0.19635f); },
        testing::SampleFormat::pcm16);
    const auto got = streamWindows(file);
    std::vector<std::size_t> sizes;
    for (const auto& b : got.batches)
        sizes.push_back(b.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{8, 8, 4}));
}

TEST(KelvrinAudioWindows, CancellationStopsBeforeTheNextChunk) {
    testing::ScratchFolder scratch;
    const auto file = scratch / "60s.wav";
    testing::writeWav(file, rate, 1, 60 * rate, rampSample);
    testing::TestLoop loop;
    asio::cancellation_signal cancel;
    std::size_t batches = 0;
    auto consume = [&batches, &cancel](std::vector<Window>) { return countThenCancel(batches, cancel); };
    // With one window per batch, 60 s would give six batches if nothing stopped the stream.
    auto streaming = KelvrinAudioWindows::stream(file, {}, {}, 1, consume);
    // The signal must outlive the spawned coroutine, because the bound slot refers to it.
    auto done = asio::co_spawn(loop.context(), std::move(streaming),
                               asio::bind_cancellation_slot(cancel.slot(), asio::use_future));
    // Polls the future with a zero wait, so the loop keeps running until the coroutine has ended
    // and get does not block.
    loop.runUntil([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    try {
        done.get();
        ADD_FAILURE() << "not cancelled";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), asio::error::operation_aborted);
    }
    EXPECT_EQ(batches, 1u);
}

TEST(KelvrinAudioWindows, SixteenBitFixturesClipBeyondFullScale) {
    testing::ScratchFolder scratch;
    const auto file = scratch / "hot.wav";
    // Decoded recordings peak beyond full scale: 1.5 and -1.5 must read back at full scale, same sign.
    testing::writeWav(
        file, rate, 1, 10 * rate, [](std::int64_t i, int) { return i % 2 ? -1.5f : 1.5f; },
        testing::SampleFormat::pcm16);
    const auto windows = streamWindows(file).windows();
    ASSERT_EQ(windows.size(), 1u);
    // Even and odd positions at both ends check both signs. The tolerance allows for 16-bit full
    // scale being 32767 / 32768, about 0.00003 below 1.
    for (std::size_t i : {std::size_t(0), std::size_t(1), length - 2, length - 1})
        EXPECT_NEAR(windows.front()[i], i % 2 ? -1.0f : 1.0f, 1e-4f) << i;
}

TEST(KelvrinAudioWindows, StereoAt48kHzReadsChannelZero) {
    testing::ScratchFolder scratch;
    const auto file = scratch / "stereo.wav";
    // Channel 0 is a 1 kHz sine at half scale, channel 1 silent: a down-mix would halve the level.
    testing::writeWav(file, 48000, 2, 10 * 48000, [](std::int64_t i, int channel) {
        return channel == 0 ? 0.5f * float(std::sin(2 * M_PI * 1000.0 * double(i) / 48000.0)) : 0.0f;
    });
    const auto got = streamWindows(file);
    // 480000 frames at 48 kHz become 320000 samples at 32 kHz, exactly one window.
    EXPECT_EQ(got.summary.sampleCount, 320000);
    ASSERT_EQ(got.windows().size(), 1u);
    // The sine alone has a root mean square of about 0.354; averaged with the silent channel it
    // would be about 0.177, far outside the tolerance.
    EXPECT_NEAR(got.summary.rms, 0.5 / std::sqrt(2.0), 0.01);
}

TEST(KelvrinAudioWindows, UnreadableFiles) {
    testing::ScratchFolder scratch;
    testing::writeRawWav(scratch / "0Hz.wav", 0, 1000);
    testing::writeRawWav(scratch / "1Hz.wav", 1, 1000);
    // A blocking open of a FIFO for reading waits for a writer, and none ever comes here, so the
    // file type has to be refused before that.
    ASSERT_EQ(::mkfifo((scratch / "fifo.wav").c_str(), 0600), 0);
    testing::ScratchFolder::write(scratch / "text.wav", "not audio");
    // The second column is a fragment that the error text must contain, not the full text.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"0Hz.wav", ""},
        {"1Hz.wav", "unsupported sample rate of 1 Hz"},
        {"fifo.wav", "not a regular file"},
        {"text.wav", ""},
        {"missing.wav", "No such file"}};
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        try {
            streamWindows(scratch / name);
            ADD_FAILURE() << "read";
        } catch (const KelvrinError& e) {
            EXPECT_EQ(e.kind(), KelvrinError::Case::unreadableAudio);
            // The error has to carry the path as it was passed in, so a caller can tell which file
            // failed.
            EXPECT_EQ(e.url(), scratch / name);
            EXPECT_FALSE(e.text().empty());
            EXPECT_NE(e.text().find(reason), std::string::npos) << e.text();
        }
    }
}

} // namespace
} // namespace kadro
